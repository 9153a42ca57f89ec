#pragma once
// Prints prepared pages through QPrinter with a report's print options: page range, odd/even,
// reverse order, copies and collating, duplex and the print modes. Errors come back as a result
// with a message for the caller to show; nothing here opens a dialog.
#include "platform/report/model/print_options.h"
#include "platform/report/prepared_pages.h"

#include <QString>

class QPrinter;

namespace kx::report {

struct PrintResult {
    bool ok = false;
    QString error; // why nothing (or not everything) was printed
    int sheets = 0; // sheet sides sent, blank backs and copies included
};

// Prints on `printer` as it is set up (which printer or output file, resolution); the options
// decide the pages, copies, collating, duplex and papers.
PrintResult PrintReport(const PreparedReport& report, const PrintOptions& options, QPrinter& printer);

// Prints on the system printer `printerName`, or the current printer when it is empty; into
// options.outputFile instead of the queue when that is set. Without any printer installed the
// result carries NoPrinterMessage().
PrintResult PrintReportOn(const PreparedReport& report, const PrintOptions& options,
                          const QString& printerName = {});

// Prints into a PDF file through the printer's PDF output, as a PDF printer would.
PrintResult PrintReportToPdf(const PreparedReport& report, const PrintOptions& options,
                             const QString& fileName);

} // namespace kx::report
