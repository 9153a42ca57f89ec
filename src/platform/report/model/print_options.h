#pragma once
// What a report asks of printing and of the preview when it opens.
#include "platform/report/model/report_enums.h"

#include <QString>

namespace kx::report {

struct PrintOptions {
    int copies = 1;
    bool collate = true;
    QString pageNumbers; // "1,3,5-12"; empty prints every page
    PrintPages printPages = PrintPages::All;
    bool reverse = false;
    PrintMode printMode = PrintMode::Default;
    int printOnPaper = 0; // paper code to print on in the split/join/scale modes; 0 none
    DuplexMode duplex = DuplexMode::Default;
    // Print into this file what would go to the printer (the driver's data on Windows, the PDF
    // job on CUPS) instead of sending it; empty sends it. Chosen per print, never stored.
    QString outputFile;
    friend bool operator==(const PrintOptions&, const PrintOptions&) = default;
};

struct PreviewOptions {
    double zoom = 1.0;
    ZoomMode zoomMode = ZoomMode::Default;
    friend bool operator==(const PreviewOptions&, const PreviewOptions&) = default;
};

} // namespace kx::report
