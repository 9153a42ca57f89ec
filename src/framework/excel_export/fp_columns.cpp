/*
 * Reorders each column's view groups in place and picks the column's width from how often each
 * group occurs compared with the page count.
 */
#include "framework/excel_export/fp_columns.h"

#include <algorithm>

namespace kx {

void SizeColumns(FPGrid& grid)
{
    for (TColItem& col : grid.Cols) {
        std::stable_sort(col.GPViews.begin(), col.GPViews.end(),
                         [](const TGPView& a, const TGPView& b) { return a.Count > b.Count; });
        int width = 0;
        for (const TGPView& group : col.GPViews)
            if (group.Count > grid.PagesCount)
                width = std::max(width, group.MaxWidth);
        if (width == 0)
            for (const TGPView& group : col.GPViews)
                if (group.Count == grid.PagesCount)
                    width = std::max(width, group.MaxWidth);
        // When neither pass finds a group, Width keeps its value, 0 from the record's initialiser.
        if (width != 0)
            col.Width = width;
    }
}

} // namespace kx
