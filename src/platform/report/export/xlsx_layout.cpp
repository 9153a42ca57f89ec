#include "platform/report/export/xlsx_layout.h"

#include <algorithm>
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
    QRectF rect;           // mm in sheet coordinates
    const PreparedMemo* memo = nullptr;
    const PreparedPicture* picture = nullptr;
};

} // namespace

XlsxLayout LayoutSheet(const PreparedReport& report, const std::vector<int>& pages, const XlsxLayoutOptions& options)
{
    // Everything moved into one sheet coordinate system: x from the left margin, y from the
    // first page's top margin with each page's printable height stacked below.
    std::vector<Placed> placed;
    std::vector<double> xs{0}, ys, pageTops;
    double pageTop = 0, right = 0;
    for (int index : pages) {
        const PreparedPage& page = report.pages[size_t(index)];
        const double height = std::max(1.0, page.paperSize.height() - page.topMargin - page.bottomMargin);
        pageTops.push_back(pageTop);
        ys.push_back(pageTop);
        for (const PreparedBand& band : page.bands)
            for (const PreparedObject& object : band.objects) {
                Placed item;
                if (const auto* memo = std::get_if<PreparedMemo>(&object); memo && Worth(*memo)) {
                    item.memo = memo;
                    item.rect = memo->rect;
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
                if (item.memo) {
                    xs.push_back(item.rect.right());
                    ys.push_back(item.rect.bottom());
                }
                right = std::max(right, item.rect.right());
            }
        pageTop += height;
    }
    ys.push_back(pageTop);
    xs.push_back(std::max(right, 1.0));

    const std::vector<double> columns = Cut(xs, options.minColumnMm, 1e9);
    const std::vector<double> rows = Cut(ys, options.minRowMm, options.maxRowMm);
    XlsxLayout layout;
    for (size_t i = 0; i + 1 < columns.size(); ++i)
        layout.columnWidthsMm.push_back(columns[i + 1] - columns[i]);
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        layout.rowHeightsMm.push_back(rows[i + 1] - rows[i]);
    for (double top : pageTops)
        layout.pageFirstRows.push_back(EdgeIndex(rows, top, options.minRowMm));
    const int lastColumn = std::max(0, int(layout.columnWidthsMm.size()) - 1);
    const int lastRow = std::max(0, int(layout.rowHeightsMm.size()) - 1);

    // Each cell belongs to one memo; a memo that meets an occupied cell keeps only its
    // top-left cell, and when even that is taken its text joins the memo already there.
    std::map<std::pair<int, int>, size_t> owner;
    for (const Placed& item : placed) {
        const int row = std::min(lastRow, EdgeIndex(rows, item.rect.top(), options.minRowMm));
        const int col = std::min(lastColumn, EdgeIndex(columns, item.rect.left(), options.minColumnMm));
        if (item.picture) {
            layout.pictures.push_back(XlsxPicture{row, col, item.rect.left() - columns[size_t(col)],
                                                  item.rect.top() - rows[size_t(row)], item.rect, item.picture});
            continue;
        }
        XlsxCell cell{row, col,
                      std::clamp(EdgeIndex(rows, item.rect.bottom(), options.minRowMm) - 1, row, lastRow),
                      std::clamp(EdgeIndex(columns, item.rect.right(), options.minColumnMm) - 1, col, lastColumn),
                      item.memo, item.memo->text};
        bool free = true;
        for (int r = cell.row; r <= cell.lastRow && free; ++r)
            for (int c = cell.col; c <= cell.lastCol && free; ++c)
                free = !owner.count({r, c});
        if (!free) {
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
