#pragma once
// Plain-text export: each page laid out on a fixed character grid, so that columns of the report
// stay columns in the file.
#include "platform/report/prepared_pages.h"

#include <QString>

namespace kx::report {

struct TextExportOptions {
    double charWidthMm = 2.0; // one column of the grid
    double lineHeightMm = 4.5; // one line of the grid, for vertical gaps
    bool pageBreaks = true; // a form feed between pages
    bool byteOrderMark = true; // lets Windows editors recognise UTF-8
    QString lineEnd = QStringLiteral("\r\n");
};

// The pages as text lines (form feeds and line ends not yet added).
QStringList PageTextLines(const PreparedPage& page, const TextExportOptions& options = {});

// Writes the pages of `pageRange` ("" = all) as UTF-8 text to `fileName` (".txt" added when it
// has no suffix) and returns the written file name. Raises ExportError.
QString ExportText(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                   const TextExportOptions& options = {});

} // namespace kx::report
