#pragma once
// Page-faithful spreadsheet export: the pages' texts placed by position into cells (see
// xlsx_layout.h), numbers as numbers in the display format's style, fonts, colours, frames,
// optional pictures and the first page's paper settings.
#include "platform/report/prepared_pages.h"

#include <QString>

namespace kx::report {

struct XlsxExportOptions {
    bool pictures = true;
    int zoom = 100; // the sheet's view zoom, percent (10..400)
    QString sheetName; // empty: the report's name, else "Sheet1"
};

// Writes the pages of `pageRange` ("" = all) to `fileName` (".xlsx" added when it has no
// suffix) and returns the written file name. Raises ExportError.
QString ExportXlsx(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                   const XlsxExportOptions& options = {});

} // namespace kx::report
