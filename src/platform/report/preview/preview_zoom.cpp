/*
 * Works out zoom factors and column counts from page size and available room, without any state.
 */
#include "platform/report/preview/preview_zoom.h"

#include <algorithm>

namespace kx::report {

double ClampZoom(double zoom) { return std::clamp(zoom, kMinZoom, kMaxZoom); }

double FittingZoom(ZoomMode mode, const QSizeF& pageMm, const QSizeF& room, double pixelsPerMm)
{
    if (mode == ZoomMode::Default || pageMm.width() <= 0 || pageMm.height() <= 0 || pixelsPerMm <= 0)
        return 0;
    const double byWidth = room.width() / (pageMm.width() * pixelsPerMm);
    if (mode == ZoomMode::PageWidth)
        return ClampZoom(byWidth);
    const double byHeight = room.height() / (pageMm.height() * pixelsPerMm);
    // ManyPages goes by height alone, because the remaining width is left to further columns.
    return ClampZoom(mode == ZoomMode::ManyPages ? byHeight : std::min(byWidth, byHeight));
}

int FittingColumns(int pageWidthPx, int roomWidth, int gap)
{
    if (pageWidthPx <= 0)
        return 1;
    // n pages take n widths and n + 1 gaps: room 1000, page 300, gap 10 gives 990 / 310 = 3.
    return std::max(1, (roomWidth - gap) / (pageWidthPx + gap));
}

} // namespace kx::report
