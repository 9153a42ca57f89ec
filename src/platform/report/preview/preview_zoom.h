#pragma once
// Zoom of the preview: a factor (1.0 = paper at its real size on the screen) or one of the
// report's zoom modes, which work the factor out from the room there is.
#include "platform/report/model/report_enums.h"

#include <QSizeF>

namespace kx::report {

inline constexpr double kZoomStep = 0.25; // zoom in/out, "+"/"-" and one Ctrl+wheel notch
inline constexpr double kMinZoom = 0.1;
inline constexpr double kMaxZoom = 10.0;

// Keeps a factor inside what the preview can draw sensibly.
double ClampZoom(double zoom);

// The factor at which `pageMm` fits `room` pixels: across its width for PageWidth, whole for
// WholePage and ManyPages. `pixelsPerMm` is the screen's resolution at factor 1.0. Default
// (a plain factor) returns 0.
double FittingZoom(ZoomMode mode, const QSizeF& pageMm, const QSizeF& room, double pixelsPerMm);

// How many pages of `pageWidthPx` stand side by side in `roomWidth` pixels with `gap` between
// and around them; at least one.
int FittingColumns(int pageWidthPx, int roomWidth, int gap);

} // namespace kx::report
