#pragma once
// Where each page sits in the preview's scrolled content: rows of pages (one page a row unless
// the many-pages zoom asks for more), each page centred in its cell, with a gap around every
// page.
#include "platform/report/prepared_pages.h"

#include <QRect>
#include <QSize>
#include <vector>

namespace kx::report {

class PageStrip {
public:
    static constexpr int kGap = 10; // pixels between pages and around them

    // Places every page of `report` at `pixelsPerMm`, `columns` pages a row.
    void Layout(const PreparedReport& report, double pixelsPerMm, int columns = 1);
    // Places the pages appended to `report` since the last layout; the others keep their place.
    void Append(const PreparedReport& report);
    void Clear();

    int Count() const { return static_cast<int>(slots_.size()); }
    int Columns() const { return columns_; }
    double PixelsPerMm() const { return pixelsPerMm_; }
    QSize ContentSize() const;

    // The page's paper in content pixels.
    QRect PageRect(int index) const;
    // A rectangle in the page's millimetres, in content pixels.
    QRectF ToContent(int index, const QRectF& mm) const;
    // The first page of the row that holds content row y (a row owns the gap above it),
    // clamped to the pages; -1 when there are none.
    int PageAt(int y) const;
    // Top of the row that holds page `index`.
    int RowTop(int index) const;

private:
    struct Row {
        int top = 0;
        int height = 0;
        int first = 0; // index of its first page
    };
    std::vector<QSize> slots_; // page sizes in pixels
    std::vector<Row> rows_;
    double pixelsPerMm_ = 0;
    int columns_ = 1;
    int widest_ = 0;
};

} // namespace kx::report
