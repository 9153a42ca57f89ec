#pragma once
// Writes the sheet of the Excel data export into an XLSX workbook.
#include "framework/excel_export/fp_sheet.h"

#include <QString>

namespace kx {

// Writes sheet to path through a temporary file beside it, so that a failure leaves nothing under
// path; raises report::ExportError with the library's reason.
void WriteWorkbook(const FPSheet& sheet, const QString& path);

} // namespace kx
