#pragma once
// The Excel data export: turns prepared report pages into a worksheet whose cells hold the
// report's texts and numbers, with texts that stand under one another in one column.
#include "framework/excel_export/fp_records.h"
#include "framework/excel_export/fp_sheet.h"
#include "platform/report/prepared_pages.h"

#include <QString>

namespace kx {

class TExportFPEngine {
public:
    TFPExcelOption ExcelOption;
    QString FileName; // target; empty = TmpDir/FRExcel<n>.xlsx

    // Writes the workbook and opens it. Shows "報表轉檔中.." while it works. A report with nothing
    // to export shows its message and ends with the silent abort (no file); a file that cannot
    // be written raises report::ExportError and leaves nothing under the target name.
    bool ExportExcel(const report::PreparedReport& xFR);

    // The sheet ExportExcel writes, computed without writing it (same messages and aborts).
    FPSheet ComputeSheet(const report::PreparedReport& xFR);

    // The file the last ExportExcel wrote (FileName, or the numbered temporary file).
    const QString& WrittenFile() const { return written_; }

    // Where the diagnostic dump goes while a debugger watches: "D:\" on Windows, else TmpDir.
    static QString DumpFolder();

private:
    bool IsDbug = false;
    QString written_;
};

} // namespace kx
