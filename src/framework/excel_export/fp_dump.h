#pragma once
// Diagnostic dump of the Excel data export's columns, rows and grid as text files, written while a
// debugger watches the program.
#include "framework/excel_export/fp_records.h"

#include <QString>

namespace kx {

// Writes into folder the files of the comma-separated sections "Col", "GPV" (view groups under
// each column), "Row", "Page", "Cell"; an empty list means all. Each file is rewritten; errors
// are ignored since the dump is only a help for the developer.
void DumpGrid(const FPGrid& grid, const QString& folder, const QString& sections = {});

} // namespace kx
