#pragma once
// Columns and rows of the Excel data export: every distinct anchor x is a column, every distinct
// anchor y of a page a row, and each item takes its place in its page's grid.
#include "framework/excel_export/fp_records.h"

namespace kx {

// The first column whose x range holds the item's anchor x, or null (columns sorted by ExpX1,
// ranges not overlapping).
const TColItem* FindCol(const FPGrid& grid, const TFPItem& item);

// The first row of the item's page whose y range holds its anchor y, or null.
const TRowItem* FindRow(const FPGrid& grid, const TFPItem& item);

// Builds the columns, rows and places from grid.FPItems. A place taken by two items keeps the later.
// An item without its column or row is a fault: message and silent abort.
void BuildGrid(FPGrid& grid);

} // namespace kx
