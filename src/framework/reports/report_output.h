#pragma once
// What the report output keeps between reports: the current report id and report list of the
// program, the user's print rights for the report shown, the display texts of the preview, the
// log of output kinds used, and the field dictionary that default formats read.
#include <QPointer>
#include <QString>

namespace kx {

class DBComboBox;

// Display texts of the preview, filled when a preview window is created and offered to report
// scripts as variables.
struct TFMSGLTexts {
    QString Processing; // 處理中
    QString AllPages; // 全部頁數
    QString ThenNextPage; // 〔接轉下頁〕
    QString NextBlank; // （以下空白）
    QString Page; // 頁次:
};
extern TFMSGLTexts TFMSGL;
void FillTFMSGL();

struct ReportRights {
    bool CanPrint = true; // print, fax, mail and export
    bool ShowCost = true;
    bool ShowPrice = true;
    bool Printed = false; // a print was sent since the last ShowFRReport
};
extern ReportRights RptRights;

// The id under which the program's report files, notes and page settings are kept (normally the
// program id; the error report uses "SYS_ERR"), and the program's report list box, whose items
// are "display TAB value" and whose value is the chosen report name (empty: the standard one).
extern QString CurrentReportId;
extern QPointer<DBComboBox> CurrentReportList;
// The report name the list has chosen: empty for the standard layout or without a list.
QString CurrentReportName();

// The output kinds used since the last ShowFRReport ("FAX", "Mail", export type names), comma-
// separated, each once.
extern QString ExportLog;
void AddExportLog(const QString& kind);

// The designer's field dictionary: lines DATASET.FIELD=caption;kind. Filled by the program;
// ShowFRReport upper-cases it.
extern QString FieldDescriptions;

// Set by LoadPageSettings when stored settings were applied.
extern bool PageSettingsLoaded;

// The page zoom of document exports; every ShowFRReport sets it to 75.
extern int ExportPageZoom;

// Settings of exports that the calling program sets; they outlive windows.
struct TExportSettings {
    bool SendDirect = false; // mail is sent without a window per message
    QString MailSubject; // subject of every mail
    QString ExportFileBase; // base name of export files; empty: FR + type + number
};
extern TExportSettings ExportSettings;
// Prepare the report again for every export, so its scripts can tell an export from the screen.
extern bool RePrepareOnExport;
// User password of PDF files exported from the menu, and of the recipient a fax or mail starts
// with when the list is empty. Never stored or shown.
extern QString DefaultPDFPassword;

// Clears Printed and the export log: the start of every ShowFRReport.
void ResetReportRun();

} // namespace kx
