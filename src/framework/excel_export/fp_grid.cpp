/*
 * Derives columns, page rows and cell places from the item list. Distinct anchors are gathered in
 * ordered maps, so columns and rows come out in ascending position and can be binary searched. The
 * order of the steps is fixed: rows take the page's grid width from the finished columns, and
 * placing looks up both. Placing writes the numbers back into each item and stores item indices in
 * the pages, so the item list must not be reordered afterwards.
 */
#include "framework/excel_export/fp_grid.h"

#include "framework/core/msg_dialog.h"
#include "platform/base/silent_abort.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <new>

namespace kx {

namespace {

// The column index stands for the anchor x, as each distinct x has its own column at this stage.
struct GroupKey {
    int col;
    QString name;
    THAlign align;
    bool operator==(const GroupKey&) const = default;
};

// QHash finds this function by argument-dependent lookup, so it has to stay in the key's
// namespace.
size_t qHash(const GroupKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.col, key.name, int(key.align));
}

template <typename T, typename Lo, typename Hi>
const T* FindRange(const std::vector<T>& list, double v, Lo lo, Hi hi)
{
    // The range before the first one starting beyond v is the only candidate. With ranges 10-20
    // and 50-60, 55 lands on the second and is inside, while 30 lands on the first, exceeds 20 and
    // gives null.
    auto after = std::upper_bound(list.begin(), list.end(), v,
                                  [&](double x, const T& e) { return x < lo(e); });
    if (after == list.begin())
        return nullptr;
    const T& found = *(after - 1);
    return v <= hi(found) ? &found : nullptr;
}

void Widen(TColItem& col, int width)
{
    col.MinWidth = std::min(col.MinWidth, width);
    col.MaxWidth = std::max(col.MaxWidth, width);
    ++col.Count;
}

void BuildColumns(FPGrid& grid)
{
    std::map<double, int> slot; // anchor x -> column, in ascending x
    for (const TFPItem& item : grid.FPItems)
        slot.emplace(item.ExpX, 0);
    grid.Cols.assign(slot.size(), TColItem());
    int n = 0;
    // Numbers can be given only when all anchors are known: anchors 300, 100, 300 make column 0 at
    // 100 and column 1 at 300.
    for (auto& [x, c] : slot) {
        c = n;
        TColItem& col = grid.Cols[size_t(n)];
        col.ExpX1 = col.ExpX2 = x;
        col.ExcelCol = n++;
    }
    QHash<GroupKey, int> groups;
    for (const TFPItem& item : grid.FPItems) {
        const int c = slot[item.ExpX];
        TColItem& col = grid.Cols[size_t(c)];
        // The first item sets both bounds; starting from the zeros of a new column, the minimum
        // could never rise above 0.
        if (col.Count == 0) {
            col.MinWidth = col.MaxWidth = item.Width;
            col.Count = 1;
        } else {
            Widen(col, item.Width);
        }
        const GroupKey key{c, item.Name, item.HAlign};
        auto found = groups.find(key);
        if (found == groups.end()) {
            // The hash keeps an index, not a pointer, because push_back may move the groups.
            found = groups.insert(key, int(col.GPViews.size()));
            // The group starts with count 0 and no text, since the lines below count and fill new
            // and known groups alike.
            col.GPViews.push_back({item.ExpX, item.HAlign, item.Name, {}, item.Width, item.Width, 0});
        }
        TGPView& group = col.GPViews[size_t(*found)];
        group.MinWidth = std::min(group.MinWidth, item.Width);
        group.MaxWidth = std::max(group.MaxWidth, item.Width);
        ++group.Count;
        if (group.Text.isEmpty())
            group.Text = item.Text;
    }
}

void BuildRows(FPGrid& grid)
{
    std::vector<std::map<double, TRowItem>> rows;
    for (const TFPItem& item : grid.FPItems) {
        // Pages are added up to the highest index seen, so a page without items in between gets an
        // empty row list. PageIndex must not be negative here.
        if (size_t(item.PageIndex) >= rows.size())
            rows.resize(size_t(item.PageIndex) + 1);
        auto [it, added] = rows[size_t(item.PageIndex)].try_emplace(item.ExpY);
        TRowItem& row = it->second;
        if (added) {
            row = {item.ExpY, item.ExpY, double(item.Height), double(item.Height), item.TextLines, 1, 0};
        } else {
            row.MinHeight = std::min(row.MinHeight, double(item.Height));
            row.MaxHeight = std::max(row.MaxHeight, double(item.Height));
            row.MaxLines = std::max(row.MaxLines, item.TextLines);
            ++row.Count;
        }
    }
    grid.Pages.assign(rows.size(), TEXPage());
    for (size_t p = 0; p < rows.size(); ++p) {
        TEXPage& page = grid.Pages[p];
        page.Rows.reserve(rows[p].size());
        for (auto& [y, row] : rows[p]) {
            row.ExcelRow = int(page.Rows.size());
            page.Rows.push_back(row);
        }
        // Cells runs parallel to Rows: index r means the same row in both.
        page.Cells.assign(page.Rows.size(), {});
        page.GridRows = int(page.Rows.size()) + 1;
        page.GridCols = int(grid.Cols.size()) + 10;
    }
}

void PlaceItems(FPGrid& grid)
{
    for (size_t i = 0; i < grid.FPItems.size(); ++i) {
        TFPItem& item = grid.FPItems[i];
        const TColItem* col = FindCol(grid, item);
        const TRowItem* row = FindRow(grid, item);
        // Each anchor has just become a range of its own, so a miss means broken data. Control
        // must not pass this block, as both pointers are dereferenced next.
        if (!col || !row) {
            ShowMsg(QStringLiteral("E"), QStringLiteral(u"轉檔錯誤(FindCol,FindRow)"),
                    QStringLiteral("%1 (%2)").arg(item.Name).arg(item.PageIndex + 1), QStringLiteral("001"));
            Abort();
        }
        item.ExcelRow = row->ExcelRow;
        item.ExcelCol = col->ExcelCol;
        grid.Pages[size_t(item.PageIndex)].Cells[size_t(item.ExcelRow)].push_back({item.ExcelCol, int(i)});
    }
    for (TEXPage& page : grid.Pages) {
        for (auto& cells : page.Cells) {
            // Stable, so that of two items on one place the later one comes last and stays.
            std::stable_sort(cells.begin(), cells.end(),
                             [](const TCellRef& a, const TCellRef& b) { return a.first < b.first; });
            // Compacts in place, kept being the end of the surviving part. Places (2,5), (2,9),
            // (4,7) become (2,9), (4,7); item 5 stays in the item list, but no place refers to it
            // any more.
            auto kept = cells.begin();
            for (auto it = cells.begin(); it != cells.end(); ++it) {
                if (kept != cells.begin() && (kept - 1)->first == it->first)
                    *(kept - 1) = *it;
                else
                    *kept++ = *it;
            }
            cells.erase(kept, cells.end());
        }
    }
}

} // namespace

const TColItem* FindCol(const FPGrid& grid, const TFPItem& item)
{
    return FindRange(
        grid.Cols, item.ExpX, [](const TColItem& c) { return c.ExpX1; },
        [](const TColItem& c) { return c.ExpX2; });
}

const TRowItem* FindRow(const FPGrid& grid, const TFPItem& item)
{
    // Guards the index below: an item on a page that was not built has no row.
    if (item.PageIndex < 0 || size_t(item.PageIndex) >= grid.Pages.size())
        return nullptr;
    return FindRange(
        grid.Pages[size_t(item.PageIndex)].Rows, item.ExpY, [](const TRowItem& r) { return r.ExpY1; },
        [](const TRowItem& r) { return r.ExpY2; });
}

void BuildGrid(FPGrid& grid)
{
    try {
        BuildColumns(grid);
        BuildRows(grid);
        PlaceItems(grid);
    } catch (const std::bad_alloc&) {
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"EXCell 配制錯誤"), QStringLiteral("std::bad_alloc"),
                QStringLiteral("001"));
        Abort();
    }
}

} // namespace kx
