// A long report prepared from a dataset and exported to PDF, against drawing the same texts at
// the same places straight onto a QPdfWriter. Prints the lines bench/report reports.
#include "platform/data/dataset.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/export/pdf_export.h"
#include "platform/report/model/report_model.h"
#include "platform/report/render/page_renderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kx;
using namespace kx::report;

namespace {

// The page check in main depends on this number, on the data band's height of 20 and on the
// heights of page header and footer. Changing one of them alone makes the run fail.
constexpr int kRowsPerPage = 12;   // 247 mm of body, 20 mm a record
constexpr int kResolution = 1200;  // what the PDF export draws at

// Declared as not returning, so callers can carry on after a failed test without an else branch.
[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

void LoadRows(Dataset& rows, int count)
{
    int i = 0;
    rows.Load(std::vector<FieldDef>{{QStringLiteral("NO"), FieldType::WideString, 20},
                                    {QStringLiteral("DAT"), FieldType::DateTime},
                                    {QStringLiteral("NAME"), FieldType::WideString, 80},
                                    {QStringLiteral("AMOUNT"), FieldType::Float}},
              [&](QVariantList& row) {
                  // Tested before the counter moves, so count records are delivered, numbered from
                  // 1.
                  if (i >= count)
                      return false;
                  ++i;
                  // Values follow the field order above. Record 1 is S0000001, 2 January 2024,
                  // 12.5. The remainders keep values in range for any count: dates stay within the
                  // 366 days of 2024, and amounts start again from 0 at record 9973.
                  row = {QStringLiteral("S%1").arg(i, 7, 10, QLatin1Char('0')),
                         QDateTime(QDate(2024, 1, 1).addDays(i % 366), QTime(0, 0)),
                         QStringLiteral(u"客戶 customer %1 品名 item").arg(i % 997), (i % 9973) * 12.5};
                  return true;
              });
}

MemoView* Memo(Band* band, const QString& name, const QString& text, QRectF rect)
{
    auto* memo = band->Add<MemoView>(name);
    memo->text = text;
    // Millimetres, with the top counted from the band's own edge.
    memo->SetRect(rect);
    return memo;
}

// Page header with 3 memos, records of 4 memos (12 a page), a page footer with "n / total".
void BuildReport(Report& report)
{
    // Three header memos, 12 records of 4 and one footer memo make 52 memos on each full page, the
    // average main prints.
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    Band* header = page->AddBand(BandType::PageHeader, QStringLiteral("PageHeader1"));
    header->height = 20;
    MemoView* title = Memo(header, QStringLiteral("mmTitle"), QStringLiteral(u"銷貨明細表 Sales list"), {40, 0, 110, 10});
    title->font.setPointSizeF(16);
    title->hAlign = HAlign::haCenter;
    Memo(header, QStringLiteral("mmDate"), QStringLiteral(u"列印日期：2024/05/17"), {140, 12, 50, 6});
    Memo(header, QStringLiteral("mmCompany"), QStringLiteral("KX Demo Company"), {0, 12, 80, 6});

    Band* data = page->AddBand(BandType::MasterData, QStringLiteral("MasterData1"));
    data->top = 30;
    data->height = 20;
    // The name main binds the dataset to. The quoted field names in the memos below must match
    // those in LoadRows.
    data->dataset = QStringLiteral("T");
    Memo(data, QStringLiteral("mmNo"), QStringLiteral("[T.\"NO\"]"), {0, 1, 40, 6});
    MemoView* date = Memo(data, QStringLiteral("mmDat"), QStringLiteral("[T.\"DAT\"]"), {45, 1, 30, 6});
    // Without a format of its own the midnight time stored with each date could show as well.
    date->formats = {{FormatKind::DateTime, QStringLiteral("yyyy/mm/dd"), TfrxKXFieldKind::skDAT}};
    Memo(data, QStringLiteral("mmName"), QStringLiteral("[T.\"NAME\"]"), {0, 9, 120, 6});
    MemoView* amount = Memo(data, QStringLiteral("mmAmount"), QStringLiteral("[T.\"AMOUNT\"]"), {140, 9, 50, 6});
    amount->formats = {{FormatKind::Number, QStringLiteral("%2.2n"), TfrxKXFieldKind::skMTI}};
    amount->hAlign = HAlign::haRight;

    Band* footer = page->AddBand(BandType::PageFooter, QStringLiteral("PageFooter1"));
    footer->top = 60;
    footer->height = 10;
    MemoView* number = Memo(footer, QStringLiteral("mmPage"), QStringLiteral("[Page#] / [TotalPages#]"), {70, 2, 50, 6});
    number->hAlign = HAlign::haCenter;
}

// The baseline: every memo's text drawn where the prepared page has it, nothing else.
void DrawDirect(const PreparedReport& report, const QString& fileName)
{
    QPdfWriter writer(fileName);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // Destroyed before the writer, being declared after it, so the drawing is ended and the file
    // complete when the function returns.
    QPainter painter(&writer);
    // Converts millimetres to dots, about 47.24 to one: a record memo 6 mm high is about 283 dots
    // high.
    const double scale = kResolution / 25.4;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        // The first page is open from the start, so only later ones are asked for.
        if (p > 0)
            writer.newPage();
        // Memos are all there is to draw, as BuildReport adds no other kind of object.
        for (const PreparedMemo* memo : MemosOf(report.pages[p])) {
            painter.setFont(memo->font);
            const QRectF r(memo->rect.left() * scale, memo->rect.top() * scale, memo->rect.width() * scale,
                           memo->rect.height() * scale);
            // Wrapping is joined to the memo's own alignment, so long texts break inside their
            // rectangle.
            painter.drawText(r, int(memo->alignment) | Qt::TextWordWrap, memo->text);
        }
    }
}

// Leaves the timer running, so main can take two readings from one start.
double Seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any font or painter is used.
    QApplication app(argc, argv);
    // A missing argument gives 1000 pages. Zero, a negative number or plain text ends up as 1.
    const int pages = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    QTemporaryDir dir;
    if (!dir.isValid())
        Fail(QStringLiteral("no temporary folder"));

    Dataset rows;
    // Fills every page exactly, 12000 records for 1000 pages, so the number of pages is known in
    // advance.
    LoadRows(rows, pages * kRowsPerPage);
    Report report;
    BuildReport(report);
    report.BindDataset(QStringLiteral("T"), &rows);

    // Starting far above any real time lets the first run set each minimum.
    double bestReport = 1e30, bestPrepare = 1e30, bestDirect = 1e30;
    int memos = 0;
    qint64 reportBytes = 0, directBytes = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        // Made anew in each run and inside the timing, so no run starts from the pages of the one
        // before.
        PreparedReport prepared;
        ReportEngine engine(report);
        if (!engine.Prepare(prepared))
            Fail(QStringLiteral("the report did not prepare"));
        const double prepare = Seconds(timer);
        const QString pdf = ExportPdf(prepared, QString(), dir.filePath(QStringLiteral("report.pdf")));
        // Counted from the same start as the prepare time, so it contains it.
        const double total = Seconds(timer);
        // Guards the comparison against a changed layout: if only 11 records fitted on a page,
        // 12000 of them would take 1091 pages and the run would stop here.
        if (int(prepared.pages.size()) != pages)
            Fail(QStringLiteral("expected %1 pages, got %2").arg(pages).arg(prepared.pages.size()));
        bestPrepare = std::min(bestPrepare, prepare);
        bestReport = std::min(bestReport, total);
        reportBytes = QFileInfo(pdf).size();

        // Counted afresh, so the figure is for one report and not for three. The counting falls
        // between the two timed parts.
        memos = 0;
        for (const PreparedPage& page : prepared.pages)
            memos += int(MemosOf(page).size());
        // From here only the direct drawing is timed, on pages that are already prepared.
        timer.restart();
        const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
        DrawDirect(prepared, direct);
        bestDirect = std::min(bestDirect, Seconds(timer));
        directBytes = QFileInfo(direct).size();
    }

    // The page count asked for can be printed as the real one, since each run has been checked
    // against it.
    std::printf("pages: %d, memos: %d (%.1f a page)\n", pages, memos, double(memos) / pages);
    std::printf("prepare s: %.3f, prepare + pdf export s: %.3f, direct drawing s: %.3f\n", bestPrepare,
                bestReport, bestDirect);
    std::printf("pdf bytes: report %lld, direct %lld\n", reportBytes, directBytes);
    // The upper figure includes preparing, the lower one only drawing, so the ratio shows what the
    // whole report path costs beyond bare PDF output.
    std::printf("report pdf ratio: %.2f\n", bestReport / bestDirect);
    std::printf("report pages per second: %.0f\n", pages / bestReport);
    return 0;
}
