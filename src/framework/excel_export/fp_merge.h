#pragma once
// Joins rows and columns of the Excel data export that lie close together and never hold items in
// the same place.
#include "framework/excel_export/fp_records.h"

namespace kx {

inline constexpr double kRowMergeGap = 10; // units between a row's end and the next row's start
inline constexpr double kColMergeGap = 50;

// Rows page by page (gap <= 10), then columns over all pages (gap <= 50); the gap is measured
// from the end of the last kept row or column, which grows with each merge.
void MergeRowsAndCols(FPGrid& grid);

} // namespace kx
