#pragma once
// Column widths of the Excel data export: taken from the memos that repeat on the pages, not from
// headings that occur once.
#include "framework/excel_export/fp_records.h"

namespace kx {

// Orders each column's view groups by count (largest first) and sets each column's Width: the
// widest group seen more often than there are pages, else the widest seen exactly once a page,
// else 0 (the sheet's default).
void SizeColumns(FPGrid& grid);

} // namespace kx
