#pragma once
// Draws prepared pages with QPainter: one code path for the preview, printing, PDF and the
// image exports, so that every output shows the same page.
#include "platform/report/prepared_pages.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>

class QPainter;

namespace kx::report {

struct RenderOptions {
    bool paperBackground = true; // fill the page white first (off when the device is paper)
    bool pictures = true;
    bool fills = true; // memo background colours
    bool monochrome = false; // black on white, for fax pages
    const PreparedMemo* highlight = nullptr; // memo marked by the preview's search
    QColor highlightColor = QColor(255, 255, 0, 110);
};

// Space between a memo's frame and its text.
inline constexpr double kMemoGapXMm = 0.5;
inline constexpr double kMemoGapYMm = 0.25;

// The font as pages lay text out: unhinted (the same line breaks at every zoom factor) and
// unshaped (every glyph maps back to its character in PDF text). Measure memo texts with it.
QFont LayoutFont(const QFont& font);

// Draws the page so that its paper fills `target` (device units of the painter's device; the
// painter's current transform applies). Any scale works: text sizes follow the target.
void RenderPage(QPainter& painter, const PreparedPage& page, const QRectF& target,
                const RenderOptions& options = {});

// The page as an image at `dpi` dots per inch (the image carries that resolution).
QImage RenderPageImage(const PreparedPage& page, double dpi, const RenderOptions& options = {},
                       QImage::Format format = QImage::Format_RGB32);

// Millimetres <-> inches helpers shared by the exports.
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;
inline double MmToPoints(double mm) { return mm * kPointsPerInch / kMmPerInch; }
inline double PointsToMm(double pt) { return pt * kMmPerInch / kPointsPerInch; }

} // namespace kx::report
