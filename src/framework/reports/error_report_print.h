#pragma once
// The printed error report: the text the error window built, on one A4 page, shown in the
// report preview under the report id "SYS_ERR" with the print right granted.
#include <QString>
#include <memory>

namespace kx {

namespace report {
class Report;
}

// The report layout: one A4 page, 10 mm margins, the growing memo "mmERROR" in 細明體 16 pixels.
std::unique_ptr<report::Report> MakeErrorReport(const QString& text);

// Shows the error report in the preview, from which the user prints it.
void ShowErrorReportInPreview(const QString& text);

} // namespace kx
