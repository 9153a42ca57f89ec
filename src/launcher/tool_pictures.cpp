#include "launcher/tool_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

namespace {

// A rounded tile with two arrows pointing at each other: a two-way connection.
void DrawTwoWay(QPainter& p, const QColor& tile)
{
    p.setBrush(tile);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(3, 3, 44, 44), 10, 10);
    p.setBrush(Qt::white);
    QPainterPath arrows;
    arrows.moveTo(9, 25);
    arrows.lineTo(20, 15);
    arrows.lineTo(20, 21);
    arrows.lineTo(30, 21);
    arrows.lineTo(30, 15);
    arrows.lineTo(41, 25);
    arrows.lineTo(30, 35);
    arrows.lineTo(30, 29);
    arrows.lineTo(20, 29);
    arrows.lineTo(20, 35);
    arrows.closeSubpath();
    p.drawPath(arrows);
}

// Two overlapping squares turned on edge: two desktops.
void DrawDesktops(QPainter& p, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.translate(25, 25);
    p.rotate(45);
    p.setBrush(colour.lighter(130));
    p.drawRect(QRectF(-15, -15, 20, 20));
    p.setBrush(colour);
    p.drawRect(QRectF(-5, -5, 20, 20));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0, 0, 10, 10));
}

// A ring with a dot and a signal arc: a remote screen reached over the air.
void DrawSignal(QPainter& p, const QColor& colour)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QPointF(25, 25), 19, 19);
    p.setPen(QPen(colour.darker(120), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(14, 14, 22, 22), 30 * 16, 120 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.darker(120));
    p.drawEllipse(QPointF(25, 28), 4.5, 4.5);
}

} // namespace

QPixmap DrawToolPicture(ToolPicture which)
{
    QPixmap pixmap(50, 50);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (which) {
    case ToolPicture::TeamViewer:
        DrawTwoWay(p, QColor(0x1f, 0x6f, 0xd1));
        break;
    case ToolPicture::AnyDesk:
        DrawDesktops(p, QColor(0xd9, 0x3a, 0x2f));
        break;
    case ToolPicture::AweRay:
        DrawSignal(p, QColor(0x1c, 0xa3, 0x8f));
        break;
    }
    return pixmap;
}

} // namespace kx
