#pragma once
// Word (RTF) export in two encodings: positional accuracy puts every memo and picture in a
// frame at its place on the page (lines as drawn shapes); ease of editing writes the page as
// flowing paragraphs, one per line of text, with tab stops for the columns.
#include "platform/report/prepared_pages.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace kx::report {

enum class RtfEncoding { PositionalAccuracy, EaseOfEditing };

struct RtfExportOptions {
    RtfEncoding encoding = RtfEncoding::PositionalAccuracy;
    bool lines = true; // ease of editing only: positional always draws lines
    bool pictures = true; // ease of editing only: positional always shows pictures
};

class ExportStream;

// Writes the document of the given 0-based pages to out, a page at a time.
void WriteReportRtf(const PreparedReport& report, const std::vector<int>& pages,
                    const RtfExportOptions& options, ExportStream& out);

// Writes the pages of `pageRange` ("" = all) to `fileName` (".rtf" added when it has no suffix)
// and returns the written file name. Raises ExportError.
QString ExportRtf(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                  const RtfExportOptions& options = {});

} // namespace kx::report
