#pragma once
// Alignment of several views' rectangles (mm) to the first one, or within their band.
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace kx::report {

enum class AlignOp {
    Left,
    HCenters,
    Right,
    Top,
    VCenters,
    Bottom,
    SameWidth,
    SameHeight,
    CenterInBandH,
    CenterInBandV
};

// The rectangles after the operation; the first rectangle is the reference for the others.
// band is the size of the band the views lie in (for the centring operations).
std::vector<QRectF> AlignRects(const std::vector<QRectF>& rects, AlignOp op, const QSizeF& band);

} // namespace kx::report
