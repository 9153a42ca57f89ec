#include "platform/report/export/xlsx_layout.h"

#include "platform/report/engine/text_measure.h"
#include "platform/report/render/page_renderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kx::report {

namespace {

// Sorted edges, each closer than `minimum` to the previous one dropped; gaps wider than
// `maximum` split.
std::vector<double> Cut(std::vector<double> edges, double minimum, double maximum)
{
    std::sort(edges.begin(), edges.end());
    std::vector<double> kept;
    for (double edge : edges) {
        if (!kept.empty() && edge - kept.back() < minimum)
            continue;
        while (!kept.empty() && edge - kept.back() > maximum)
            kept.push_back(kept.back() + maximum);
        kept.push_back(edge);
    }
    return kept;
}

// The index of the edge at or just before `value` (after snapping to a nearby edge).
int EdgeIndex(const std::vector<double>& edges, double value, double minimum)
{
    const auto after = std::upper_bound(edges.begin(), edges.end(), value + minimum / 2);
    return std::max(0, int(after - edges.begin()) - 1);
}

bool Worth(const PreparedMemo& memo)
{
    const FrameLines& f = memo.frame;
    return !memo.text.isEmpty() || f.left || f.top || f.right || f.bottom
        || (memo.fill.isValid() && memo.fill.alpha() > 0);
}

struct Placed {
    QRectF rect; // mm in sheet coordinates
    const PreparedMemo* memo = nullptr;
    const PreparedPicture* picture = nullptr;
    const PreparedLine* line = nullptr;
};

bool Framed(const PreparedMemo& memo)
{
    const FrameLines& f = memo.frame;
    return f.left || f.top || f.right || f.bottom || (memo.fill.isValid() && memo.fill.alpha() > 0);
}

// The part of the memo's box its text stands in, by its alignment. Framed and filled memos keep
// the whole box: their cells show the frame.
QRectF InkRect(const PreparedMemo& memo, TextMeasure& measure)
{
    if (Framed(memo))
        return memo.rect;
    // A little room so that the spreadsheet's own font metrics do not wrap the text.
    const double width = std::min(memo.rect.width(),
                                  measure.Width(memo.text, memo.font) + 2 * kMemoGapXMm + 2.0);
    QRectF ink = memo.rect;
    ink.setWidth(width);
    if (memo.alignment & Qt::AlignRight)
        ink.moveRight(memo.rect.right());
    else if (memo.alignment & Qt::AlignHCenter)
        ink.moveLeft(memo.rect.center().x() - width / 2);
    return ink;
}

// Memos of one page whose boxes overlap another memo's box by more than the grid resolves.
std::vector<bool> Overlapping(const std::vector<const PreparedMemo*>& memos, const XlsxLayoutOptions& options)
{
    std::vector<bool> overlapping(memos.size(), false);
    for (size_t i = 0; i < memos.size(); ++i)
        for (size_t j = i + 1; j < memos.size(); ++j) {
            const QRectF common = memos[i]->rect.intersected(memos[j]->rect);
            if (common.width() >= options.minColumnMm && common.height() >= options.minRowMm)
                overlapping[i] = overlapping[j] = true;
        }
    return overlapping;
}

bool Straight(const PreparedLine& line)
{
    return std::abs(line.from.y() - line.to.y()) < 0.05 || std::abs(line.from.x() - line.to.x()) < 0.05;
}

void AddBorders(XlsxLayout& layout, const QRectF& line, const PreparedLine& source,
                const std::vector<double>& rows, const std::vector<double>& columns,
                const XlsxLayoutOptions& options)
{
    const XlsxBorder border{source.widthMm, source.color, source.style};
    const int lastRow = int(layout.rowHeightsMm.size()) - 1;
    const int lastColumn = int(layout.columnWidthsMm.size()) - 1;
    if (line.height() < 0.05) {
        const int row = EdgeIndex(rows, line.top(), options.minRowMm);
        const int first = EdgeIndex(columns, line.left(), options.minColumnMm);
        const int last = std::min(lastColumn, EdgeIndex(columns, line.right(), options.minColumnMm) - 1);
        for (int c = first; c <= last; ++c) {
            if (row <= lastRow)
                layout.borders[{row, c}].top = border;
            else
                layout.borders[{lastRow, c}].bottom = border;
        }
    } else {
        const int column = EdgeIndex(columns, line.left(), options.minColumnMm);
        const int first = EdgeIndex(rows, line.top(), options.minRowMm);
        const int last = std::min(lastRow, EdgeIndex(rows, line.bottom(), options.minRowMm) - 1);
        for (int r = first; r <= last; ++r) {
            if (column <= lastColumn)
                layout.borders[{r, column}].left = border;
            else
                layout.borders[{r, lastColumn}].right = border;
        }
    }
}

} // namespace

XlsxLayout LayoutSheet(const PreparedReport& report, const std::vector<int>& pages,
                       const XlsxLayoutOptions& options)
{
    // Everything moved into one sheet coordinate system: x from the left margin, y from the
    // first page's top margin with each page's printable height stacked below.
    std::vector<Placed> placed;
    std::vector<PageRef> held;
    std::vector<double> xs{0}, ys, pageTops;
    double pageTop = 0, right = 0, lastPageBottom = 0;
    TextMeasure measure;
    for (int index : pages) {
        held.push_back(report.pages[size_t(index)]);
        const PreparedPage& page = *held.back();
        const double height = std::max(1.0, page.paperSize.height() - page.topMargin - page.bottomMargin);
        pageTops.push_back(pageTop);
        ys.push_back(pageTop);
        lastPageBottom = pageTop;
        std::vector<const PreparedMemo*> memos;
        for (const PreparedMemo* memo : MemosOf(page))
            if (Worth(*memo))
                memos.push_back(memo);
        const std::vector<bool> overlapping = Overlapping(memos, options);
        for (const PreparedBand& band : page.bands)
            for (const PreparedObject& object : band.objects) {
                Placed item;
                if (const auto* memo = std::get_if<PreparedMemo>(&object); memo && Worth(*memo)) {
                    item.memo = memo;
                    const size_t at = size_t(std::find(memos.begin(), memos.end(), memo) - memos.begin());
                    item.rect = overlapping[at] ? InkRect(*memo, measure) : memo->rect;
                } else if (const auto* line = std::get_if<PreparedLine>(&object); line && Straight(*line)) {
                    item.line = line;
                    item.rect = QRectF(line->from, line->to).normalized();
                } else if (const auto* picture = std::get_if<PreparedPicture>(&object);
                           picture && options.pictures && !picture->image.isNull()) {
                    item.picture = picture;
                    item.rect = picture->rect;
                } else {
                    continue;
                }
                item.rect.translate(-page.leftMargin, pageTop - page.topMargin);
                // Objects reaching into the margins are moved inside, keeping their size.
                item.rect.moveLeft(std::max(0.0, item.rect.left()));
                item.rect.moveTop(std::max(pageTop, item.rect.top()));
                placed.push_back(item);
                xs.push_back(item.rect.left());
                ys.push_back(item.rect.top());
                if (item.memo || item.line) {
                    xs.push_back(item.rect.right());
                    ys.push_back(item.rect.bottom());
                }
                right = std::max(right, item.rect.right());
                lastPageBottom = std::max(lastPageBottom, item.rect.bottom());
            }
        pageTop += height;
    }
    // The sheet ends with the last page's last object: the paper below it would only give empty
    // rows (thousands of them on a page as tall as a whole report).
    ys.push_back(std::min(
        pageTop, std::max(lastPageBottom, pageTops.empty() ? 1.0 : pageTops.back() + options.minRowMm)));
    xs.push_back(std::max(right, 1.0));

    const std::vector<double> columns = Cut(xs, options.minColumnMm, 1e9);
    const std::vector<double> rows = Cut(ys, options.minRowMm, options.maxRowMm);
    XlsxLayout layout;
    layout.pages = std::move(held);
    for (size_t i = 0; i + 1 < columns.size(); ++i)
        layout.columnWidthsMm.push_back(columns[i + 1] - columns[i]);
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        layout.rowHeightsMm.push_back(rows[i + 1] - rows[i]);
    for (double top : pageTops)
        layout.pageFirstRows.push_back(EdgeIndex(rows, top, options.minRowMm));
    const int lastColumn = std::max(0, int(layout.columnWidthsMm.size()) - 1);
    const int lastRow = std::max(0, int(layout.rowHeightsMm.size()) - 1);

    // Each cell belongs to one memo. A memo that starts inside an earlier memo's range cuts that
    // range short; one that still meets an occupied cell keeps only its top-left cell, and only
    // when even that is taken (the texts stand on each other on the page) its text joins the
    // memo already there.
    std::map<std::pair<int, int>, size_t> owner;
    const auto isFree = [&owner](const XlsxCell& cell) {
        for (int r = cell.row; r <= cell.lastRow; ++r)
            for (int c = cell.col; c <= cell.lastCol; ++c)
                if (owner.count({r, c}))
                    return false;
        return true;
    };
    const auto cutShort = [&owner, &layout](size_t hostIndex, int row, int col) {
        XlsxCell& host = layout.cells[hostIndex];
        const XlsxCell before = host;
        if (host.col < col)
            host.lastCol = col - 1;
        else if (host.row < row)
            host.lastRow = row - 1;
        else
            return;
        for (int r = before.row; r <= before.lastRow; ++r)
            for (int c = before.col; c <= before.lastCol; ++c)
                if (r > host.lastRow || c > host.lastCol)
                    owner.erase({r, c});
    };
    for (const Placed& item : placed) {
        const int row = std::min(lastRow, EdgeIndex(rows, item.rect.top(), options.minRowMm));
        const int col = std::min(lastColumn, EdgeIndex(columns, item.rect.left(), options.minColumnMm));
        if (item.line) {
            AddBorders(layout, item.rect, *item.line, rows, columns, options);
            continue;
        }
        if (item.picture) {
            layout.pictures.push_back(XlsxPicture{row, col, item.rect.left() - columns[size_t(col)],
                                                  item.rect.top() - rows[size_t(row)], item.rect,
                                                  item.picture});
            continue;
        }
        XlsxCell cell{
            row,
            col,
            std::clamp(EdgeIndex(rows, item.rect.bottom(), options.minRowMm) - 1, row, lastRow),
            std::clamp(EdgeIndex(columns, item.rect.right(), options.minColumnMm) - 1, col, lastColumn),
            item.memo,
            item.memo->text};
        if (auto taken = owner.find({cell.row, cell.col}); taken != owner.end())
            cutShort(taken->second, cell.row, cell.col);
        if (!isFree(cell)) {
            cell.lastRow = cell.row;
            cell.lastCol = cell.col;
            if (auto taken = owner.find({cell.row, cell.col}); taken != owner.end()) {
                XlsxCell& host = layout.cells[taken->second];
                if (!cell.text.isEmpty())
                    host.text += (host.text.isEmpty() ? QString() : QStringLiteral(" ")) + cell.text;
                continue;
            }
        }
        for (int r = cell.row; r <= cell.lastRow; ++r)
            for (int c = cell.col; c <= cell.lastCol; ++c)
                owner[{r, c}] = layout.cells.size();
        layout.cells.push_back(cell);
    }
    return layout;
}

} // namespace kx::report
