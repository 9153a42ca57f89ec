/*
 * Lays pages out in a grid and answers lookups both ways, from page to rectangle and from height
 * to page. Only page sizes and rows are stored; horizontal positions are worked out at each query
 * from the widest page. Layout sets the scale and columns that Append goes on using, and Clear
 * keeps both.
 */
#include "platform/report/preview/page_strip.h"

#include <algorithm>
#include <cmath>

namespace kx::report {

void PageStrip::Clear()
{
    slots_.clear();
    rows_.clear();
    widest_ = 0;
}

void PageStrip::Layout(const PreparedReport& report, double pixelsPerMm, int columns)
{
    Clear();
    pixelsPerMm_ = pixelsPerMm;
    columns_ = std::max(1, columns);
    Append(report);
}

void PageStrip::Append(const PreparedReport& report)
{
    // Starts at the first page not yet placed. Paper gives the size without reading a cached page
    // back.
    for (std::size_t i = slots_.size(); i < report.pages.size(); ++i) {
        const QSizeF mm = report.pages.Paper(i).paperSize;
        const QSize size(std::max(1, int(std::lround(mm.width() * pixelsPerMm_))),
                         std::max(1, int(std::lround(mm.height() * pixelsPerMm_))));
        const int index = int(slots_.size());
        slots_.push_back(size);
        widest_ = std::max(widest_, size.width());
        // The row before is full by now, so its height is final. With a first row 300 high, the
        // tops are 10 and 10 + 300 + 10 = 320.
        if (index % columns_ == 0) {
            const int top = rows_.empty() ? kGap : rows_.back().top + rows_.back().height + kGap;
            rows_.push_back({top, 0, index});
        }
        rows_.back().height = std::max(rows_.back().height, size.height());
    }
}

QSize PageStrip::ContentSize() const
{
    if (rows_.empty())
        return {};
    // Fewer pages than columns take only the width they need: 2 pages 100 wide make 2 * 110 + 10 =
    // 230, even with 4 columns.
    const int columns = std::min(columns_, Count());
    return {columns * (widest_ + kGap) + kGap, rows_.back().top + rows_.back().height + kGap};
}

QRect PageStrip::PageRect(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    const QSize size = slots_[index];
    const int column = index % columns_;
    // With the widest page at 200, a page 100 wide in column 1 starts at 10 + 210 + 50 = 270.
    const int left = kGap + column * (widest_ + kGap) + (widest_ - size.width()) / 2;
    return {QPoint(left, rows_[index / columns_].top), size};
}

QRectF PageStrip::ToContent(int index, const QRectF& mm) const
{
    const QRect page = PageRect(index);
    if (page.isNull())
        return {};
    return {page.left() + mm.left() * pixelsPerMm_, page.top() + mm.top() * pixelsPerMm_,
            mm.width() * pixelsPerMm_, mm.height() * pixelsPerMm_};
}

int PageStrip::PageAt(int y) const
{
    if (rows_.empty())
        return -1;
    // First row that ends below y; the gap above a row belongs to it.
    const auto it = std::partition_point(rows_.begin(), rows_.end(),
                                         [y](const Row& row) { return row.top + row.height <= y; });
    // Below the last row there is no match, so the last row answers.
    return it == rows_.end() ? rows_.back().first : it->first;
}

int PageStrip::RowTop(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    return rows_[index / columns_].top;
}

} // namespace kx::report
