#pragma once
// CSV export: one record per line of text on the page, the memos of that line as its fields
// (a memo of several lines continues in the records below).
// Fields are put in columns by their left edge across all exported pages, so a column of the
// report stays one column in the spreadsheet.
#include "platform/report/prepared_pages.h"

#include <QString>

namespace kx::report {

struct CsvExportOptions {
    QChar separator = QLatin1Char(';');
    double columnToleranceMm = 1.0; // left edges this close share a column
    bool byteOrderMark = true; // spreadsheets read the file as UTF-8 only with it
    QString lineEnd = QStringLiteral("\r\n");
};

// `text` with a leading apostrophe when it starts with "=", "+", "-", "@", a tab or a carriage
// return and is not a number, so that a spreadsheet does not run it as a formula.
QString NeutraliseFormula(const QString& text);

// One field, neutralised as above and quoted when it holds the separator, a quote, a line break or edge
// spaces.
QString CsvField(const QString& text, QChar separator);

// Writes the pages of `pageRange` ("" = all) to `fileName` (".csv" added when it has no suffix)
// and returns the written file name. Raises ExportError.
QString ExportCsv(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                  const CsvExportOptions& options = {});

} // namespace kx::report
