/*
 * Draws a prepared page with whatever QPainter it is given, be it for a screen, a printer or an
 * image. RenderPage derives a PageMapping from millimetres to the target rectangle and draws the
 * bands' objects in their stored order, so later ones cover earlier ones. RenderPageImage sets up
 * an image of the right size and runs RenderPage on it. The helpers change pen and font freely and
 * rely on RenderPage to restore the painter.
 */
#include "platform/report/render/page_renderer.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace kx::report {

namespace {

// Maps the page's millimetres onto the target rectangle.
struct PageMapping {
    QPointF origin;
    double sx = 1, sy = 1; // device units per mm

    QPointF Point(const QPointF& mm) const { return {origin.x() + mm.x() * sx, origin.y() + mm.y() * sy}; }
    QRectF Rect(const QRectF& mm) const
    {
        return {Point(mm.topLeft()), QSizeF(mm.width() * sx, mm.height() * sy)};
    }
    // A line has one width even where the two scales differ, so their mean is used: 1 mm at scales
    // 2 and 4 becomes 3 units.
    double Length(double mm) const { return mm * (sx + sy) / 2; }
};

QColor Ink(const QColor& color, const RenderOptions& options)
{
    // An unset colour means black. In monochrome the set ones turn black too, so pale text and
    // lines stay solid.
    if (!color.isValid())
        return Qt::black;
    return options.monochrome ? QColor(Qt::black) : color;
}

// A line of 0.1 mm at 4 units per mm would be 0.4 wide and is raised to 1. Flat caps make it stop
// exactly at its end points.
QPen LinePen(const PageMapping& map, double widthMm, const QColor& color, Qt::PenStyle style,
             const RenderOptions& options)
{
    // Hairlines stay visible at small zoom factors: never thinner than one device unit.
    QPen pen(Ink(color, options), std::max(1.0, map.Length(widthMm)), style, Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

// The font at the size that gives the printed height at this scale on this device.
QFont ScaledFont(const QFont& font, const PageMapping& map, const QPaintDevice* device)
{
    QFont scaled = LayoutFont(font);
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
    // QFont reports -1 for whichever of the two sizes was not set; with neither, 9 points are
    // assumed.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF()
        : font.pixelSize() > 0                  ? font.pixelSize() * 72.0 / 96.0
                                                : 9.0;
    // 10 points are 3.53 mm, or 14.1 units at 4 units per mm; on a 96 dpi device that is asked for
    // as 10.6 points, which the device turns back into 14.1 units. Only the vertical scale counts,
    // so a target out of proportion does not stretch the letters.
    const double deviceHeight = PointsToMm(points) * map.sy;
    scaled.setPointSizeF(std::max(0.1, deviceHeight * 72.0 / dpi));
    return scaled;
}

void DrawFrame(QPainter& painter, const PageMapping& map, const QRectF& r, const FrameLines& frame,
               const RenderOptions& options)
{
    if (!frame.left && !frame.top && !frame.right && !frame.bottom)
        return;
    painter.setPen(LinePen(map, frame.widthMm, frame.color, Qt::SolidLine, options));
    if (frame.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (frame.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.right)
        painter.drawLine(r.topRight(), r.bottomRight());
}

void DrawMemo(QPainter& painter, const PageMapping& map, const PreparedMemo& memo,
              const RenderOptions& options)
{
    const QRectF r = map.Rect(memo.rect);
    if (options.fills && !options.monochrome && memo.fill.isValid() && memo.fill.alpha() > 0)
        painter.fillRect(r, memo.fill);
    // Compares addresses, not contents: `highlight` has to point at the memo inside this very
    // page, and a copy would not match. The colour goes over the fill but under the text.
    if (options.highlight == &memo)
        painter.fillRect(r, options.highlightColor);
    if (!memo.text.isEmpty()) {
        const QRectF textRect = r.adjusted(kMemoGapXMm * map.sx, kMemoGapYMm * map.sy, -kMemoGapXMm * map.sx,
                                           -kMemoGapYMm * map.sy);
        int flags = int(memo.alignment);
        if (!(flags & Qt::AlignHorizontal_Mask))
            flags |= Qt::AlignLeft;
        if (!(flags & Qt::AlignVertical_Mask))
            flags |= Qt::AlignTop;
        // Justified text is drawn left-aligned. Justify counts as a horizontal alignment, so the
        // default above did not add Left for it.
        if (flags & Qt::AlignJustify)
            flags = (flags & ~Qt::AlignJustify) | Qt::AlignLeft;
        if (memo.wordWrap)
            flags |= Qt::TextWordWrap;
        painter.setFont(ScaledFont(memo.font, map, painter.device()));
        painter.setPen(Ink(memo.color, options));
        painter.drawText(textRect, flags, memo.text);
    }
    // Drawn last, so that fill, highlight and text do not cover the frame.
    DrawFrame(painter, map, r, memo.frame, options);
}

void DrawPicture(QPainter& painter, const PageMapping& map, const PreparedPicture& picture)
{
    if (picture.image.isNull())
        return;
    QRectF r = map.Rect(picture.rect);
    if (picture.keepAspect) {
        // An image of 200 x 100 in a square of 50 becomes 50 x 25, centred in it.
        const QSizeF fitted = QSizeF(picture.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        r = QRectF(r.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    }
    painter.drawImage(r, picture.image);
}

void DrawLine(QPainter& painter, const PageMapping& map, const PreparedLine& line,
              const RenderOptions& options)
{
    painter.setPen(LinePen(map, line.widthMm, line.color, line.style, options));
    painter.drawLine(map.Point(line.from), map.Point(line.to));
}

} // namespace

// ScaledFont starts from this font, so whoever measures text for the layout needs the same
// settings to get matching widths. A size of 12 pixels becomes 9 points.
QFont LayoutFont(const QFont& font)
{
    QFont layout = font;
    // Sizes in pixels mean pixels of the 96 dpi layout; on a measuring or printing device they
    // would otherwise shrink to that device's dots.
    if (layout.pointSizeF() <= 0 && layout.pixelSize() > 0)
        layout.setPointSizeF(layout.pixelSize() * 72.0 / 96.0);
    // Hinting fits glyphs to a device's pixels, which can change text widths and line breaks
    // between screen and printer.
    layout.setHintingPreference(QFont::PreferNoHinting);
    // Without shaping there are no ligatures or contextual forms, glyphs that have no character
    // of their own and would make PDF text unsearchable.
    layout.setStyleStrategy(QFont::StyleStrategy(layout.styleStrategy() | QFont::PreferNoShaping));
    return layout;
}

void RenderPage(QPainter& painter, const PreparedPage& page, const QRectF& target,
                const RenderOptions& options)
{
    // Also keeps the divisions below from dividing by zero.
    if (page.paperSize.width() <= 0 || page.paperSize.height() <= 0 || target.isEmpty())
        return;
    PageMapping map;
    map.origin = target.topLeft();
    map.sx = target.width() / page.paperSize.width();
    map.sy = target.height() / page.paperSize.height();

    painter.save();
    // Smoothed edges would be grey, which a black and white result cannot show cleanly.
    painter.setRenderHint(QPainter::Antialiasing, !options.monochrome);
    painter.setRenderHint(QPainter::TextAntialiasing, !options.monochrome);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Intersects with the caller's clip instead of replacing it. DrawSheet passes the whole page
    // as target and clips to one piece; without this the rest of the page would spill over the
    // sheet.
    painter.setClipRect(target, Qt::IntersectClip);
    if (options.paperBackground)
        painter.fillRect(target, Qt::white);
    painter.setBrush(Qt::NoBrush);

    for (const PreparedBand& band : page.bands) {
        for (const PreparedObject& object : band.objects) {
            if (const auto* memo = std::get_if<PreparedMemo>(&object))
                DrawMemo(painter, map, *memo, options);
            else if (const auto* picture = std::get_if<PreparedPicture>(&object)) {
                if (options.pictures)
                    DrawPicture(painter, map, *picture);
            } else if (const auto* line = std::get_if<PreparedLine>(&object))
                DrawLine(painter, map, *line, options);
        }
    }
    painter.restore();
}

QImage RenderPageImage(const PreparedPage& page, double dpi, const RenderOptions& options,
                       QImage::Format format)
{
    // A page of 210 x 297 mm at 96 dpi gives 794 x 1123 pixels. At least one pixel each way keeps
    // the image from being null.
    const int width = std::max(1, int(std::lround(page.paperSize.width() / kMmPerInch * dpi)));
    const int height = std::max(1, int(std::lround(page.paperSize.height() / kMmPerInch * dpi)));
    // QPainter cannot draw on one-bit and palette images: those are drawn in grey or colour and
    // converted at the end.
    const bool paletted = format == QImage::Format_Mono || format == QImage::Format_MonoLSB
        || format == QImage::Format_Indexed8;
    const QImage::Format drawFormat = !paletted ? format
        : options.monochrome                    ? QImage::Format_Grayscale8
                                                : QImage::Format_RGB32;
    QImage image(width, height, drawFormat);
    // 96 dpi gives 3780 dots per metre. Set before painting, because ScaledFont reads the
    // resolution from the device.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage holds undefined pixels, and RenderPage paints no paper when
    // options.paperBackground is off.
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(painter, page, QRectF(0, 0, width, height), options);
    // The painter must let go of the image before it is replaced by the converted one.
    painter.end();
    if (paletted)
        image = image.convertToFormat(
            format, Qt::DiffuseDither | (options.monochrome ? Qt::MonoOnly : Qt::AutoColor));
    return image;
}

} // namespace kx::report
