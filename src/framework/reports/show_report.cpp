/*
 * Runs one report at a time around a preview window made for that run, even when nothing is shown
 * on screen. ShowFRReport saves the report's handlers, points them at the window, adapts the paper
 * size and then goes on to the modal preview, direct printing or the designer. The designer is
 * reached only through ReportDesignerHook, so InstallReportOutput has to run before the design
 * mode can work. CurrentReportId, CurrentReportList and DesignerResult are globals shared with
 * other report code, which ties a design run to the report list in use at that moment.
 */
#include "framework/reports/show_report.h"

#include "framework/core/error_report.h"
#include "framework/core/framework_settings.h"
#include "framework/core/module_starter.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/core/sql_text.h"
#include "framework/reports/default_formats.h"
#include "framework/reports/error_report_print.h"
#include "framework/reports/page_settings_store.h"
#include "framework/reports/preview_form.h"
#include "framework/reports/print_dialog.h"
#include "framework/reports/report_designer_hook.h"
#include "framework/reports/report_functions.h"
#include "framework/reports/report_list.h"
#include "framework/reports/report_notes.h"
#include "framework/reports/report_output.h"
#include "platform/data/query.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/report/page_cache_settings.h"
#include "platform/report/print/printer_list.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include <QApplication>
#include <QFileInfo>
#include <memory>

namespace kx {

int DesignerResult = 0;
std::function<void(report::Report&)> ReportDesignerHook;

namespace {

constexpr int kPaperLetter = 1;
constexpr int kPaperA4 = 9;

// The report's handlers as they were before the run, put back on every path.
class HandlerRestore {
public:
    // Copies the three handlers as they are now, so it must be constructed before ShowFRReport
    // assigns its own lambdas.
    HandlerRestore(report::Report& report, bool handlers)
        : report_(report), handlers_(handlers), userFunction_(report.OnUserFunction),
          beginDoc_(report.OnBeginDoc), paperSizeErr_(report.OnPaperSizeErr)
    {
    }
    ~HandlerRestore()
    {
        // This one is replaced in every mode and so goes back unconditionally; the other two go
        // back only if they were replaced. The lambdas hold a raw pointer to the run's window and
        // must not stay on the report afterwards.
        report_.OnPaperSizeErr = paperSizeErr_;
        if (handlers_) {
            report_.OnUserFunction = userFunction_;
            report_.OnBeginDoc = beginDoc_;
        }
    }
    HandlerRestore(const HandlerRestore&) = delete;
    HandlerRestore& operator=(const HandlerRestore&) = delete;

private:
    report::Report& report_;
    bool handlers_;
    report::Report::UserFunctionHandler userFunction_;
    report::Report::ReportEvent beginDoc_;
    report::Report::ReportEvent paperSizeErr_;
};

QString CompanyPrintDefault()
{
    Query q(xDB);
    q.SetSQL(QStringLiteral("select PRN_DEF from PAW0 where COMP_W0=") + QuotedN(CompCode));
    q.Open();
    // No PAW0 row for CompCode gives an empty text, which the caller treats like any value but
    // "T": print without asking.
    return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
}

void PrintWithoutPreview(TFRPreview_f& window)
{
    report::Report& report = *window.FReport;
    if (window.CannotPrint())
        return;
    RegisterReportFunctions(report);
    // xDB is tested first because the query runs on it; with no database the report prints without
    // the dialog.
    if (xDB && CompanyPrintDefault() == u"T") {
        // The dialog works on a copy, so declining it leaves the report's duplex option as it was.
        report::DuplexMode duplex = report.printOptions.duplex;
        if (!ExecPrintDialog(report, duplex))
            return;
        report.printOptions.duplex = duplex;
        if (!window.PrepareReport())
            return;
        window.PrintPrepared();
        // Reached only after the dialog was accepted and the report prepared; the path without the
        // dialog saves no page settings.
        SavePageSettings(report, false);
        return;
    }
    if (window.PrepareReport())
        window.PrintPrepared();
}

void Design(report::Report& report)
{
    if (!ReportDesignerHook) {
        ShowMsg(QStringLiteral("W"), QStringLiteral(u"報表設計功能無法使用"),
                QStringLiteral(u"本程式未安裝報表設計器,請洽詢電腦公司。"), QStringLiteral("001"));
        return;
    }
    RegisterReportFunctions(report);
    // Layouts may lack either object, so a name that is not found is skipped. The mark is set
    // before the designer opens, to hold while the user edits.
    for (const char* name : {"mmNoteSignin", "PageHeader1"}) {
        if (report::ReportObject* object = report.FindObject(QString::fromLatin1(name)))
            object->SetDontDelete(true);
    }
    const QString oldFileName = report.FileName();
    // Cleared first, so that a result left by an earlier design run cannot cause the notes to be
    // saved below.
    DesignerResult = 0;
    ReportDesignerHook(report);
    if (report.FileName() != oldFileName && CurrentReportList) {
        // Saved under a new name: that layout becomes the list's choice.
        QString name = QFileInfo(report.FileName()).fileName().mid(CurrentReportId.size() + 1);
        // With CurrentReportId "R01", the file "R01_Sales.FR3" has lost its first four characters
        // by now, and this cuts "Sales.FR3" to "Sales". The id and its separator are dropped by
        // length, without being compared.
        if (name.endsWith(QStringLiteral(".FR3"), Qt::CaseInsensitive))
            name.chop(4);
        // The first entry is read before the list is filled again and handed back as the standard
        // one.
        const QString standard = CurrentReportList->count() > 0 ? CurrentReportList->itemText(0) : QString();
        FillReportList(CurrentReportId, CurrentReportList, standard, QString(), name);
    }
    if (DesignerResult >= 1 && DesignerResult <= 3)
        SaveReportNotes(report, CompCode, CurrentReportId, CurrentReportName());
}

} // namespace

bool LetterToA4(report::Report& report, bool printerHasLetter)
{
    const std::vector<report::ReportPage*> pages = report.ReportPages();
    if (pages.empty() || printerHasLetter)
        return false;
    const report::ReportPage* first = pages.front();
    // Sizes are in millimetres, with a tolerance for rounded values: a height of 279.43 still
    // counts as Letter, 279.5 does not. A Letter page with its sides exchanged does not match.
    const bool letter = qAbs(first->paperHeight - 279.4) < 0.05 && qAbs(first->paperWidth - 215.9) < 0.05;
    if (!letter)
        return false;
    // The first page decides for all, so later pages of another size become A4 too.
    for (report::ReportPage* page : pages)
        page->SetPaper(kPaperA4);
    return true;
}

void ShowFRReport(report::Report& report, int mode, int)
{
    ResetReportRun();
    const bool replaceHandlers = mode != FRDesignerPreview;
    HandlerRestore restore(report, replaceHandlers);
    std::unique_ptr<TFRPreview_f> window(Form::Create<TFRPreview_f>(report, QApplication::activeWindow()));
    report.OnPaperSizeErr = [w = window.get()](report::Report& r) { w->OnPaperSizeErr(r); };
    if (replaceHandlers) {
        // The former handlers must be stored before the assignments below; otherwise
        // FoldUserFunction would hold the new lambda itself, and FRUserFunction would be given
        // that as the earlier handler.
        window->FoldUserFunction = report.OnUserFunction;
        window->FoldBeginDoc = report.OnBeginDoc;
        report.OnUserFunction = [w = window.get()](const QString& name, const QVariantList& params) {
            return FRUserFunction(*w, name, params, w->FoldUserFunction);
        };
        report.OnBeginDoc = [w = window.get()](report::Report& r) { w->FRBeginDoc(r); };
    }
    FieldDescriptions = FieldDescriptions.toUpper();
    ExportPageZoom = 75;
    // Done before any mode prepares the report, so that the pages are laid out on the paper they
    // will use.
    LetterToA4(report, report::PrinterHasPaper(report::CurrentPrinterName(), kPaperLetter));

    switch (mode) {
    case FRPreview:
    case FRDesignerPreview:
        RegisterReportFunctions(report);
        window->ShowModal();
        break;
    case FRPrint:
        PrintWithoutPreview(*window);
        break;
    case FRDesign:
        Design(report);
        break;
    default:
        break;
    }
}

namespace {

void ApplyPageCacheSettings()
{
    // The site's settings file may change the budget and the folder; the environment still wins.
    report::PageCacheSettings settings = report::CurrentPageCacheSettings();
    bool ok = false;
    const double mb = FrameworkSetting("KX_REPORT_PAGE_CACHE_MB", QStringLiteral("Report/PageCacheMB"),
                                       QString())
                          .toDouble(&ok);
    // Missing or non-numeric text leaves ok false, and the current budget stays, as it does for a
    // negative number. Zero is accepted, and 0.5 gives 524288 bytes.
    if (ok && mb >= 0)
        settings.budgetBytes = qint64(mb * 1024 * 1024);
    const QString folder = FrameworkSetting("KX_REPORT_PAGE_CACHE_DIR", QStringLiteral("Report/PageCacheDir"),
                                            QString());
    if (!folder.isEmpty())
        settings.folder = folder;
    report::SetPageCacheSettings(settings);
}

} // namespace

void InstallReportOutput()
{
    InstallReportDesigner();
    ErrorReportPreviewHook = ShowErrorReportInPreview;
    RunExe2Hook = [](const QString& cProg, const QString& cMainFormType, const QString& cData,
                     const QString& cRead, const QString& cComp) {
        // The order differs from the hook's: cComp goes before cRead here.
        RunModule(cProg, cMainFormType, cData, false, QString(), cComp, cRead);
    };
    ApplyPageCacheSettings();
}

} // namespace kx
