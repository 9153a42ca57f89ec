#pragma once
// Copying the company page header of a header template (report id "SYS_PH") into report files:
// one file, or in batch every bill report of the chosen languages in the report folder.
#include <QString>
#include <QStringList>
#include <functional>

namespace kx::report {
class Report;
}

namespace kx {

// Loads a header template with its report notes and default titles applied, ready to copy from.
// Throws the template reader's error for a file that cannot be read.
void PrepareHeaderTemplate(report::Report& report, const QString& fileName);

// Copies the template's page header into the file and saves it there (a file without a page
// header is reported by the copy and left unchanged).
void UpdatePageHeaderOfFile(const report::Report& headerTemplate, const QString& fileName);

struct PageHeaderBatch {
    bool chinese = true; // bills in no set language, the default one or Traditional Chinese
    bool english = false; // English bills
    std::function<void(const QString&)> notice; // progress texts; empty: ShowNotice
};

// Brings the delivered reports the report folder lacks into it, then updates every bill report
// there (except the SYS_ ones) whose language a category covers, and writes its report note
// titles. Returns the file names updated.
QStringList UpdatePageHeaders(const report::Report& headerTemplate, const PageHeaderBatch& batch);

} // namespace kx
