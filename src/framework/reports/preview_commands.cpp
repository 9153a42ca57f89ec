// The preview's commands that reach beyond the window: printing, page settings, the begin of a
// report run and embedded documents.
#include "framework/core/msg_dialog.h"
#include "framework/reports/default_formats.h"
#include "framework/reports/page_settings_dialog.h"
#include "framework/reports/page_settings_store.h"
#include "framework/reports/preview_form.h"
#include "framework/reports/print_dialog.h"
#include "framework/reports/report_output.h"
#include "platform/report/model/ole_view.h"
#include "platform/report/model/report_page.h"
#include "platform/report/preview/report_preview.h"
#include "platform/report/print/report_printer.h"

#include <QFileInfo>

namespace kx {

void TFRPreview_f::btPrintClick()
{
    // The right is tested first, so a user without it gets one message, not two.
    if (CannotPrint() || ISRunning(true))
        return;
    report::DuplexMode duplex = report::DuplexMode::Default;
    if (ExecPrintDialog(*FReport, duplex)) {
        FReport->printOptions.duplex = duplex;
        // Saved before printing, so the choices are kept even if the print run fails.
        SavePageSettings(*FReport, false);
        PrintPrepared();
        // A page selection counts for one print only; left in place it would carry over to the
        // next.
        FReport->printOptions.pageNumbers.clear();
    }
    ShowPrinterPanels();
}

// Prints the pages already in prepared_ without running the report again. Only a successful print
// sets RptRights.Printed.
bool TFRPreview_f::PrintPrepared()
{
    const report::PrintResult result = report::PrintReportOn(prepared_, FReport->printOptions);
    if (!result.ok) {
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"報表列印失敗"), result.error, QStringLiteral("001"));
        return false;
    }
    RptRights.Printed = true;
    return true;
}

void TFRPreview_f::btPageSetClick()
{
    if (ISRunning(true))
        return;
    const std::vector<report::ReportPage*> pages = FReport->ReportPages();
    if (pages.empty())
        return;
    do {
        bool asUserDefault = false;
        if (!ExecPageSettingsDialog(*pages.front(), *FReport, &asUserDefault))
            break;
        // While this is 1, btExitClick and closeEvent stop only the preparation and keep the
        // window open.
        pageSetTag_ = 1;
        const report::ReportPage& chosen = *pages.front();
        // The other pages take over the first page's settings, so the last page, which
        // SavePageSettings reads, carries the chosen values too.
        for (report::ReportPage* page : pages) {
            if (page == &chosen)
                continue;
            page->SetOrientation(chosen.orientation);
            page->SetPaper(chosen.paperCode);
            if (chosen.paperCode == 256)
                page->SetPaperSize(chosen.paperWidth, chosen.paperHeight);
            page->leftMargin = chosen.leftMargin;
            page->topMargin = chosen.topMargin;
            page->rightMargin = chosen.rightMargin;
            page->bottomMargin = chosen.bottomMargin;
        }
        const bool complete = PrepareReport();
        // A run that was stopped or did not fit is not stored, so LoadPageSettings does not bring
        // its settings back.
        if (complete && !FReport->PaperSizeErr)
            SavePageSettings(*FReport, asUserDefault);
        pageSetTag_ = 0;
        // Settings that do not fit bring the dialog back until some that fit are applied.
    } while (FReport->PaperSizeErr);
    ShowPrinterPanels();
}

void TFRPreview_f::FRBeginDoc(report::Report& report)
{
    // The defaults go in before the caller's handler, which can therefore still change them.
    SetDefFormat(report);
    if (FoldBeginDoc)
        FoldBeginDoc(report);
}

void TFRPreview_f::OLEFromFile(const QString& cObjName, const QString& cFilePath)
{
    auto* object = FReport->Find<report::OleView>(cObjName);
    if (!object)
        return;
    // Hidden first, so an empty path, a missing file or a folder leaves the object out of the
    // report.
    object->visible = false;
    if (cFilePath.isEmpty() || !QFileInfo(cFilePath).isFile())
        return;
    object->visible = true;
    object->LoadFromFile(cFilePath);
}

} // namespace kx
