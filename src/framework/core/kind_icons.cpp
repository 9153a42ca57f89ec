/*
 * Each picture is painted on a transparent pixmap: a public function makes the blank, turns
 * antialiasing on and hands its painter to a draw routine picked by a switch. The routines use
 * fixed coordinates, a 32 unit square for the kind icons and a 16 unit square for the glyphs, so
 * changing the size constants alone does not scale the drawings. The small helpers leave their pen
 * and brush set on the shared painter, so the order of steps matters. Nothing is cached; each call
 * paints again.
 */
#include "framework/core/kind_icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

namespace kx {

namespace {

const QColor kBlue(0x1F, 0x5F, 0xC8);
const QColor kRed(0xD0, 0x26, 0x26);
const QColor kGreen(0x1E, 0x96, 0x3A);
const QColor kAmber(0xF2, 0xC2, 0x1B);

QPixmap Blank(int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content; the fill is what makes the area around the shape
    // see-through.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void Prepare(QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }

QPen RoundPen(const QColor& colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A shaded disc, the body of three of the four icons.
void Disc(QPainter& p, const QColor& colour)
{
    // The bright point sits up and left of the disc's centre (16, 16), so the light seems to come
    // from there. Beyond radius 20 the gradient goes on in the plain colour, which covers the far
    // lower right edge.
    QRadialGradient shade(QPointF(12, 10), 20);
    shade.setColorAt(0, colour.lighter(140));
    shade.setColorAt(1, colour);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(shade);
    // The outline is 1 wide and centred on this ellipse, so the disc reaches from 1 to 31 and
    // stays inside the 32 pixels.
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
}

void Dot(QPainter& p, const QColor& colour, QPointF centre, qreal radius)
{
    // Leaves the painter without a pen, so a caller that draws a line afterwards must set its pen
    // again, as DrawInformation does.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

void DrawInformation(QPainter& p)
{
    Disc(p, kBlue);
    Dot(p, Qt::white, QPointF(16, 9), 2.4);
    p.setPen(RoundPen(Qt::white, 3.6));
    p.drawLine(QPointF(16, 14.5), QPointF(16, 24));
}

void DrawWarning(QPainter& p)
{
    const QPolygonF triangle{QPointF(16, 2.5), QPointF(30, 28.5), QPointF(2, 28.5)};
    p.setPen(RoundPen(kAmber.darker(160), 1.5));
    p.setBrush(kAmber);
    p.drawPolygon(triangle);
    p.setPen(RoundPen(Qt::black, 3.2));
    p.drawLine(QPointF(16, 11), QPointF(16, 19));
    Dot(p, Qt::black, QPointF(16, 24), 1.9);
}

void DrawError(QPainter& p)
{
    Disc(p, kRed);
    p.setPen(RoundPen(Qt::white, 3.6));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void DrawQuestion(QPainter& p)
{
    Disc(p, kBlue);
    QPainterPath hook;
    const QRectF bow(11.5, 6.5, 9, 9);
    hook.arcMoveTo(bow, 160);
    // Angles count counter-clockwise, so the sweep of -250 runs clockwise from 160 over the top
    // and the right side to -90, the bottom of the bow at (16, 15.5). The line that follows then
    // goes straight down as the stem.
    hook.arcTo(bow, 160, -250);
    hook.lineTo(16, 19);
    p.setPen(RoundPen(Qt::white, 3.2));
    // Disc left its gradient as the brush; drawPath would fill the open hook with it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    Dot(p, Qt::white, QPointF(16, 24.5), 2.1);
}

// Strokes with whatever pen the caller has set. Each point is scaled first and then moved: with
// offset (4, 1) and scale 0.85 the end (13, 4.5) lands on (15.05, 4.825), still inside the 16
// pixels.
void Check(QPainter& p, QPointF offset, qreal scale)
{
    const QPointF a(3, 8.5), b(6.5, 12), c(13, 4.5);
    p.drawPolyline(QPolygonF{offset + a * scale, offset + b * scale, offset + c * scale});
}

void Arrowhead(QPainter& p, const QColor& colour, QPointF tip, qreal angleDegrees)
{
    // A small filled triangle pointing along angleDegrees (0 = right, counter-clockwise).
    const qreal a = angleDegrees * M_PI / 180.0;
    // The sine is negated because y grows downwards on the pixmap. For -55 degrees this gives
    // about (0.57, 0.82), pointing down to the right.
    const QPointF dir(std::cos(a), -std::sin(a));
    const QPointF side(-dir.y(), dir.x());
    // The base lies 5 units behind the tip and is 6.4 wide, 3.2 to each side.
    const QPolygonF head{tip, tip - dir * 5 + side * 3.2, tip - dir * 5 - side * 3.2};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void DrawGlyph(QPainter& p, ButtonGlyph glyph)
{
    // The curves below are open paths and must not be filled. Arrowhead sets a brush, so it is
    // called after the path it belongs to has been drawn.
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case ButtonGlyph::Ok:
        p.setPen(RoundPen(kGreen, 2.6));
        Check(p, QPointF(0, 0), 1.0);
        break;
    case ButtonGlyph::Cancel:
        p.setPen(RoundPen(kRed, 2.6));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case ButtonGlyph::Ignore: {
        // Jumping over: a bow that lands past the obstacle.
        QPainterPath bow;
        bow.moveTo(2, 12.5);
        bow.quadTo(6, 1.5, 11.5, 9);
        p.setPen(RoundPen(kBlue, 2.2));
        p.drawPath(bow);
        Arrowhead(p, kBlue, QPointF(14, 13), -55);
        // Arrowhead has switched the pen off, so the ground line needs a new one.
        p.setPen(RoundPen(Qt::darkGray, 1.6));
        p.drawLine(QPointF(2, 14.5), QPointF(14, 14.5));
        break;
    }
    case ButtonGlyph::All:
        p.setPen(RoundPen(kGreen, 2.2));
        Check(p, QPointF(-2, 0), 0.85);
        Check(p, QPointF(4, 1), 0.85);
        break;
    case ButtonGlyph::Retry: {
        QPainterPath turn;
        const QRectF ring(2.5, 2.5, 11, 11);
        turn.arcMoveTo(ring, 80);
        // Runs counter-clockwise from 80 to 350 degrees and leaves a gap of 90 degrees at the
        // upper right, where the arrowhead goes.
        turn.arcTo(ring, 80, 270);
        p.setPen(RoundPen(kGreen, 2.2));
        p.drawPath(turn);
        Arrowhead(p, kGreen, QPointF(13.5, 3.5), 40);
        break;
    }
    case ButtonGlyph::Print:
        p.setPen(QPen(Qt::darkGray, 1));
        p.setBrush(Qt::white);
        // Painted from back to front: the sheet going in, the body, then the sheet coming out,
        // which must cover the lower part of the body.
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0x70, 0x70, 0x78));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        Dot(p, kGreen.lighter(130), QPointF(12.3, 8.6), 0.9);
        break;
    }
}

QPixmap Disabled(const QPixmap& normal)
{
    // In this format the colour channels are not multiplied by alpha, so grey and alpha can be
    // changed independently, and each pixel is one QRgb.
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Squeezes the brightness into a middle range: black 0 becomes 96 and white 255
            // becomes 223. Alpha drops to two thirds, 255 to 170, and clear pixels stay clear.
            const int grey = qGray(line[x]) / 2 + 96;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 3);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

KindIcon KindIconFor(const QString& kind)
{
    // front() must not be called on an empty string; the null character used instead matches no
    // letter below and so ends as information.
    const QChar first = kind.isEmpty() ? QChar() : kind.front();
    if (first == u'C')
        return KindIcon::Question;
    if (first == u'E' || first == u'X')
        return KindIcon::Error;
    if (first == u'W')
        return KindIcon::Warning;
    return KindIcon::Information;
}

QPixmap KindIconPixmap(KindIcon icon)
{
    QPixmap pixmap = Blank(KindIconSize);
    QPainter p(&pixmap);
    Prepare(p);
    switch (icon) {
    case KindIcon::Information:
        DrawInformation(p);
        break;
    case KindIcon::Warning:
        DrawWarning(p);
        break;
    case KindIcon::Error:
        DrawError(p);
        break;
    case KindIcon::Question:
        DrawQuestion(p);
        break;
    }
    return pixmap;
}

QIcon ButtonGlyphIcon(ButtonGlyph glyph)
{
    QPixmap normal = Blank(ButtonGlyphSize);
    {
        // The inner block ends the painter before the pixmap is copied into the icon and read by
        // Disabled.
        QPainter p(&normal);
        Prepare(p);
        DrawGlyph(p, glyph);
    }
    QIcon icon;
    icon.addPixmap(normal, QIcon::Normal);
    // With its own disabled picture the icon does not depend on the greying of the current Qt
    // style.
    icon.addPixmap(Disabled(normal), QIcon::Disabled);
    return icon;
}

} // namespace kx
