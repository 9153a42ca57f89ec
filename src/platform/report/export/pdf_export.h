#pragma once
// PDF export: the pages drawn with the page renderer (text stays selectable), optionally
// encrypted so that the file asks for a password before it opens.
#include "platform/report/prepared_pages.h"

#include <QString>

namespace kx::report {

struct PdfExportOptions {
    QString userPassword; // empty: no encryption
    QString ownerPassword; // a setting; empty: a random one, so the user password never gives
                           // the right to change the document
    int resolution = 1200; // drawing units per inch inside the PDF
    QString title; // empty: the report's name
};

// Writes the pages of `pageRange` ("" = all) to `fileName` (".pdf" added when it has no suffix)
// and returns the written file name. Raises ExportError.
QString ExportPdf(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                  const PdfExportOptions& options = {});

} // namespace kx::report
