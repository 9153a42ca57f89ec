/*
 * Builds a one-page report around an error text and shows it in the normal report preview. The
 * preview takes the report id and the print right from shared globals, so these are replaced for
 * the length of the call and put back afterwards.
 */
#include "framework/reports/error_report_print.h"

#include "framework/reports/report_output.h"
#include "framework/reports/show_report.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"

namespace kx {

std::unique_ptr<report::Report> MakeErrorReport(const QString& text)
{
    auto fr1 = std::make_unique<report::Report>();
    fr1->SetName(QStringLiteral("FR1"));
    report::ReportPage* page = fr1->AddReportPage(QStringLiteral("Page1"));
    page->SetPaper(9);
    page->leftMargin = page->topMargin = page->rightMargin = page->bottomMargin = 10;
    report::Band* band = page->AddBand(report::BandType::ReportTitle, QStringLiteral("ReportTitle1"));
    band->height = 10;
    // Band and memo both start 10 mm high and both may stretch, so a long text can grow downwards.
    band->stretch = true;
    auto* memo = band->Add<report::MemoView>(QStringLiteral("mmERROR"));
    // The printable width depends on paper and margins, so both must be set before this line.
    memo->SetRect(QRectF(0, 0, page->PrintableRect().width(), 10));
    memo->stretch = true;
    // Error texts may hold brackets; they are printed, never evaluated.
    memo->allowExpressions = false;
    QFont font(QStringLiteral(u"細明體"));
    font.setPixelSize(16);
    memo->font = font;
    memo->text = text;
    return fr1;
}

void ShowErrorReportInPreview(const QString& text)
{
    const std::unique_ptr<report::Report> fr1 = MakeErrorReport(text);
    const QString savedId = CurrentReportId;
    const bool savedCanPrint = RptRights.CanPrint;
    CurrentReportId = QStringLiteral("SYS_ERR");
    RptRights.CanPrint = true;
    // Putting the values back in a destructor covers an exception from the preview as well as a
    // normal return.
    struct Restore {
        QString id;
        bool canPrint;
        ~Restore()
        {
            CurrentReportId = id;
            RptRights.CanPrint = canPrint;
        }
    } restore{savedId, savedCanPrint};
    ShowFRReport(*fr1, FRPreview, 1);
}

} // namespace kx
