#pragma once
// How prepared pages land on sheets of paper in the print modes: each page on its own paper
// (default), scaled to the chosen paper (scale), cut into pieces of the chosen paper (split), or
// several small pages one under another on the chosen paper (join).
#include "platform/report/model/print_options.h"
#include "platform/report/prepared_pages.h"

#include <QRectF>
#include <QSizeF>
#include <vector>

namespace kx::report {

// A page, or a piece of it, on a sheet.
struct SheetPlacement {
    int page = 0; // 0-based index into the report's pages
    QRectF sourceMm; // the part of the page, in its millimetres
    QRectF targetMm; // where that part goes on the sheet
};

struct Sheet {
    int paperCode = 9;
    QSizeF paperMm{210, 297}; // as oriented
    bool landscape = false;
    std::vector<SheetPlacement> placements;
};

// Sheets for `pages` (indexes into report.pages, in print order). `paperCode` is the paper of the
// split, join and scale modes, `paperMm` its portrait size; the default mode ignores both.
std::vector<Sheet> LayoutSheets(const PreparedReport& report, const std::vector<int>& pages, PrintMode mode,
                                int paperCode, const QSizeF& paperMm);

} // namespace kx::report
