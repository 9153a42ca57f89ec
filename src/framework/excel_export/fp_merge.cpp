/*
 * Folds close rows, then close columns, into the previously kept one as long as no place would be
 * filled twice. Both passes run once from low to high position and keep the places of the last
 * kept line in a hash set; a candidate too far away or colliding starts a new line. Rows go first
 * because column collisions are tested on the merged row numbers. At the end the cell references
 * and the placed items' numbers match the new lists.
 */
#include "framework/excel_export/fp_merge.h"

#include <algorithm>
#include <unordered_set>

namespace kx {

namespace {

// Each row is compared with the union of the rows merged into the last kept one: a lookup of its
// columns in that union's set, so a page costs the number of its places.
void MergeRows(TEXPage& page, std::vector<TFPItem>& items)
{
    std::vector<TRowItem> rows;
    std::vector<std::vector<TCellRef>> cells;
    std::unordered_set<int> taken; // columns of the last kept row
    for (size_t i = 0; i < page.Rows.size(); ++i) {
        const TRowItem& r = page.Rows[i];
        std::vector<TCellRef>& rCells = page.Cells[i];
        // With a kept row ending at 100, a row at 108 joins and moves the end to 108; one at 117
        // then joins as well, though it lies 17 from the first.
        const bool near = !rows.empty() && r.ExpY1 - rows.back().ExpY2 <= kRowMergeGap;
        const bool collides = near && std::any_of(rCells.begin(), rCells.end(), [&](const TCellRef& c) {
                                  return taken.count(c.first);
                              });
        if (near && !collides) {
            TRowItem& q = rows.back();
            q.ExpY2 = r.ExpY2;
            q.MinHeight = std::min(q.MinHeight, r.MinHeight);
            q.MaxHeight = std::max(q.MaxHeight, r.MaxHeight);
            q.MaxLines = std::max(q.MaxLines, r.MaxLines);
            q.Count += r.Count;
            std::vector<TCellRef>& qCells = cells.back();
            for (const TCellRef& c : rCells)
                taken.insert(c.first);
            // Both lists are sorted by column and share none, so merging the appended part
            // restores the order that later lookups and output rely on.
            const auto middle = qCells.insert(qCells.end(), rCells.begin(), rCells.end());
            std::inplace_merge(qCells.begin(), middle, qCells.end());
        } else {
            rows.push_back(r);
            rows.back().ExcelRow = int(rows.size()) - 1;
            cells.push_back(std::move(rCells));
            taken.clear();
            for (const TCellRef& c : cells.back())
                taken.insert(c.first);
        }
    }
    // The items are renumbered only now, through the places, because a row's final members are
    // known after the loop.
    for (size_t k = 0; k < cells.size(); ++k)
        for (const TCellRef& c : cells[k])
            items[size_t(c.second)].ExcelRow = int(k);
    page.Rows = std::move(rows);
    page.Cells = std::move(cells);
}

void MergeCols(FPGrid& grid)
{
    const size_t n = grid.Cols.size();
    // The places of every column over all pages, as (page, row) in one number.
    std::vector<std::vector<long long>> places(n);
    for (size_t p = 0; p < grid.Pages.size(); ++p) {
        const TEXPage& page = grid.Pages[p];
        // The row fills the low 32 bits: page 2, row 5 gives 8589934597. Equal numbers therefore
        // mean the same row of the same page.
        for (size_t r = 0; r < page.Cells.size(); ++r)
            for (const TCellRef& c : page.Cells[r])
                places[size_t(c.first)].push_back((static_cast<long long>(p) << 32)
                                                  | static_cast<long long>(r));
    }
    std::vector<TColItem> cols;
    // Old column number to new one: if column 1 of three joins column 0, this holds 0, 0, 1.
    std::vector<int> newIndex(n, 0);
    std::unordered_set<long long> taken; // places of the last kept column
    for (size_t i = 0; i < n; ++i) {
        TColItem& r = grid.Cols[i];
        const bool near = !cols.empty() && r.ExpX1 - cols.back().ExpX2 <= kColMergeGap;
        const bool collides = near
            && std::any_of(places[i].begin(), places[i].end(), [&](long long at) { return taken.count(at); });
        if (near && !collides) {
            TColItem& q = cols.back();
            q.ExpX2 = r.ExpX2;
            q.MinWidth = std::min(q.MinWidth, r.MinWidth);
            q.MaxWidth = std::max(q.MaxWidth, r.MaxWidth);
            q.Count += r.Count;
            // Groups are lined up, not combined: two of the same name from different anchors keep
            // separate counts and widths.
            std::move(r.GPViews.begin(), r.GPViews.end(), std::back_inserter(q.GPViews));
            taken.insert(places[i].begin(), places[i].end());
        } else {
            cols.push_back(std::move(r));
            cols.back().ExcelCol = int(cols.size()) - 1;
            taken.clear();
            taken.insert(places[i].begin(), places[i].end());
        }
        newIndex[i] = int(cols.size()) - 1;
    }
    grid.Cols = std::move(cols);
    for (TEXPage& page : grid.Pages)
        for (auto& row : page.Cells)
            for (TCellRef& c : row) {
                // The new numbers never decrease from left to right, and columns that share a row
                // were not joined, so each row stays sorted without duplicates.
                c.first = newIndex[size_t(c.first)];
                grid.FPItems[size_t(c.second)].ExcelCol = c.first;
            }
}

} // namespace

void MergeRowsAndCols(FPGrid& grid)
{
    for (TEXPage& page : grid.Pages)
        MergeRows(page, grid.FPItems);
    MergeCols(grid);
}

} // namespace kx
