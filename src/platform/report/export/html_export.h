#pragma once
// HTML export: one UTF-8 file, each page a box of the paper's size with its memos, pictures and
// lines absolutely positioned in millimetres. Pictures are embedded, so the file stands alone.
#include "platform/report/prepared_pages.h"

#include <QString>

#include <functional>
#include <vector>

namespace kx::report {

struct HtmlExportOptions {
    bool pictures = true;
    QString title; // empty: the report's name
};

// Hands the document to write piece by piece, a page at a time.
void WriteReportHtml(const PreparedReport& report, const std::vector<int>& pages,
                     const HtmlExportOptions& options, const std::function<void(const QString&)>& write);

// The document as text.
QString ReportHtml(const PreparedReport& report, const std::vector<int>& pages,
                   const HtmlExportOptions& options = {});

// Writes the pages of `pageRange` ("" = all) to `fileName` (".html" added when it has no suffix)
// and returns the written file name. Raises ExportError.
QString ExportHtml(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                   const HtmlExportOptions& options = {});

} // namespace kx::report
