/*
 * Computes new rectangles from old ones without touching any view, keeping count and order so that
 * a caller can match results to views by index.
 */
#include "platform/report/designer/view_alignment.h"

namespace kx::report {

std::vector<QRectF> AlignRects(const std::vector<QRectF>& rects, AlignOp op, const QSizeF& band)
{
    std::vector<QRectF> out = rects;
    if (rects.empty())
        return out;
    // For all but the two band operations this is the fixed measure, and it comes out unchanged
    // itself.
    const QRectF ref = rects.front();
    for (QRectF& r : out) {
        switch (op) {
        case AlignOp::Left:
            r.moveLeft(ref.left());
            break;
        case AlignOp::HCenters:
            // Reference left 10, width 40 has its centre at 30, so a width of 20 gets left 20.
            r.moveLeft(ref.center().x() - r.width() / 2);
            break;
        case AlignOp::Right:
            r.moveLeft(ref.right() - r.width());
            break;
        case AlignOp::Top:
            r.moveTop(ref.top());
            break;
        case AlignOp::VCenters:
            r.moveTop(ref.center().y() - r.height() / 2);
            break;
        case AlignOp::Bottom:
            r.moveTop(ref.bottom() - r.height());
            break;
        case AlignOp::SameWidth:
            // Left edge stays; the right one moves.
            r.setWidth(ref.width());
            break;
        case AlignOp::SameHeight:
            r.setHeight(ref.height());
            break;
        case AlignOp::CenterInBandH:
            // Positions are relative to the band: width 30 in 100 gives 35.
            r.moveLeft((band.width() - r.width()) / 2);
            break;
        case AlignOp::CenterInBandV:
            r.moveTop((band.height() - r.height()) / 2);
            break;
        }
    }
    return out;
}

} // namespace kx::report
