/*
 * Loads the layout chosen in the report list and prepares the report for one user. The steps run
 * in a fixed order: printer check, file lookup, loading, rights, page settings, notes, and last
 * the record of the choice. A failure up to loading shows a message and leaves through Abort, so
 * callers get a path only for a file that was read.
 */
#include "framework/reports/report_file_loading.h"

#include "framework/core/key_upsert.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/rights.h"
#include "framework/core/session.h"
#include "framework/reports/page_settings_store.h"
#include "framework/reports/report_folders.h"
#include "framework/reports/report_notes.h"
#include "framework/reports/report_output.h"
#include "platform/base/silent_abort.h"
#include "platform/report/model/report.h"
#include "platform/report/model/template_io.h"
#include "platform/report/print/printer_list.h"

namespace kx {

namespace {

// Being marked noreturn, this lets the code after a failed check rely on the condition it tested.
[[noreturn]] void Fail(const QString& message, const QString& detail)
{
    ShowMsg(QStringLiteral("E"), message, detail, QStringLiteral("001"));
    Abort();
}

} // namespace

QString LoadReportFile(report::Report& report, bool loadTitle, bool loadSignOff)
{
    if (!report::HasPrinters())
        Fail(QStringLiteral(u"電腦未安裝印表機"), QStringLiteral(u"請先安裝印表機再執行本作業!"));

    report.Clear();
    // The name is read once and used for both the file and the stored choice, so the two agree.
    const QString reportName = CurrentReportName();
    const QString fileName = FindFileNoCase(ReportFolder(), ReportFileName(CurrentReportId, reportName));
    if (fileName.isEmpty())
        Fail(QStringLiteral(u"找不到報表檔"), QStringLiteral(u"找不到報表檔,請洽詢電腦公司協助處理!"));

    // Both marks are reset before loading so that values from an earlier report do not remain when
    // the file sets none.
    report.KXLanguage = report::TKXLanguage::lgNone;
    report.KXReportType = report::TKXReportType::rtNone;
    try {
        report.LoadFromFile(fileName);
    } catch (const report::TemplateError& error) {
        Fail(QStringLiteral(u"報表檔無法讀取"),
             error.Message() + QStringLiteral(u"\r\n請洽詢電腦公司協助處理!"));
    }

    RptRights.ShowPrice = HasRight(9, false);
    RptRights.CanPrint = HasRight(5, false);
    RptRights.ShowCost = HasRight(7, false);

    LoadPageSettings(report);
    if (loadTitle || loadSignOff)
        LoadReportNotes(report, loadTitle, loadSignOff);

    // Saved last, so a layout that could not be loaded is not remembered as the user's choice.
    KeyUpsert(QStringLiteral("SETUSRPT"), QStringLiteral("COMP_SR,USER_SR,RPTID_SR "),
              QStringLiteral("RPTNAM_SR"), false, true, {CompCode, UserNo, CurrentReportId, reportName});
    return fileName;
}

} // namespace kx
