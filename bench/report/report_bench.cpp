// Long reports prepared from a dataset and exported to PDF, against drawing the same texts and
// pictures at the same places straight onto a QPdfWriter. Prints the lines bench/report/run
// reports: a plain list and a grouped report with totals, Chinese texts, a picture and a script.
#include "bench/report/sales_reports.h"
#include "platform/data/dataset.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/export/pdf_export.h"
#include "platform/report/model/report_model.h"
#include "platform/report/render/page_renderer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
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
using namespace kx::report::bench;

namespace {

constexpr int kResolution = 1200; // what the PDF export draws at

[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// The baseline: every memo's text and every picture drawn where the prepared page has it,
// nothing else.
void DrawDirect(const PreparedReport& report, const QString& fileName)
{
    // The writer is declared before the painter, so on return the painter is destroyed first and
    // ends its drawing while the writer still exists. The file is complete once this function is
    // back, which lets Measure read its size straight away.
    QPdfWriter writer(fileName);
    writer.setResolution(kResolution);
    // Zero margins put the origin at the corner of the sheet, so the prepared rectangles need no
    // offset.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    // Prepared rectangles are in millimetres and the writer draws in dots: 1200 / 25.4 is about
    // 47.24 dots a millimetre, so a memo 50 mm wide becomes about 2362 dots.
    const double scale = kResolution / 25.4;
    for (size_t p = 0; p < report.pages.size(); ++p) {
        // The writer already stands on its first page when painting begins. Calling newPage for
        // page 0 as well would put a blank sheet in front.
        if (p > 0)
            writer.newPage();
        for (const PreparedBand& band : report.pages[p]->bands)
            for (const PreparedObject& object : band.objects) {
                // Objects are drawn in stored order, so a later one covers an earlier one.
                // Anything that is neither a memo nor a picture is passed over.
                if (const auto* memo = std::get_if<PreparedMemo>(&object)) {
                    painter.setFont(memo->font);
                    const QRectF r(memo->rect.left() * scale, memo->rect.top() * scale,
                                   memo->rect.width() * scale, memo->rect.height() * scale);
                    // The alignment becomes an int so that it can be joined with the word-wrap
                    // flag. Without that flag long texts would stay on one line, and the baseline
                    // would do less work than it should.
                    painter.drawText(r, int(memo->alignment) | Qt::TextWordWrap, memo->text);
                } else if (const auto* picture = std::get_if<PreparedPicture>(&object)) {
                    const QRectF r(picture->rect.left() * scale, picture->rect.top() * scale,
                                   picture->rect.width() * scale, picture->rect.height() * scale);
                    painter.drawImage(r, picture->image);
                }
            }
    }
}

// Reading does not stop the timer, so one run can take several readings from the same start.
double Seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// The three times are minima and start at 1e30, so the first run replaces them. Counts and file
// sizes simply hold what the last run gave. The report time includes the prepare time.
struct Figures {
    int pages = 0, memos = 0;
    double prepare = 1e30, report = 1e30, direct = 1e30;
    qint64 reportBytes = 0, directBytes = 0;
};

// Best of three runs of preparing and exporting the report, and of drawing its pages directly.
Figures Measure(Report& report, const QTemporaryDir& dir, int expectedPages)
{
    Figures f;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A new result and engine for each run, made after the timer has started, so their
        // construction is part of the measured time.
        PreparedReport prepared;
        ReportEngine engine(report);
        if (!engine.Prepare(prepared))
            Fail(QStringLiteral("the report did not prepare"));
        const double prepare = Seconds(timer);
        const QString pdf = ExportPdf(prepared, QString(), dir.filePath(QStringLiteral("report.pdf")));
        // Same start as the reading above, so this covers preparing and exporting together: 2 s to
        // prepare and 3 s to export give 5 s here.
        const double total = Seconds(timer);
        // An expected count of 0 switches the check off, for reports whose page count is only
        // approximate. The check follows the timed part and does not add to it.
        if (expectedPages > 0 && int(prepared.pages.size()) != expectedPages)
            Fail(QStringLiteral("expected %1 pages, got %2").arg(expectedPages).arg(prepared.pages.size()));
        f.pages = int(prepared.pages.size());
        // Each minimum is kept by itself, so the best prepare time and the best total may come
        // from different runs.
        f.prepare = std::min(f.prepare, prepare);
        f.report = std::min(f.report, total);
        f.reportBytes = QFileInfo(pdf).size();

        // Reset in each run, otherwise the count would add up to three times the report's memos.
        f.memos = 0;
        for (const PreparedPage& page : prepared.pages)
            f.memos += int(MemosOf(page).size());
        // Restarting drops the time spent counting memos and reading the file size. The direct
        // drawing starts from pages already prepared, so its time holds no preparation.
        timer.restart();
        const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
        DrawDirect(prepared, direct);
        f.direct = std::min(f.direct, Seconds(timer));
        f.directBytes = QFileInfo(direct).size();
    }
    return f;
}

// The grouped report must show what it claims: group totals, the picture and the script's work.
void CheckGrouped(Report& report)
{
    // This preparation is outside the timed runs and its result is thrown away after the check.
    PreparedReport prepared;
    ReportEngine engine(report);
    if (!engine.Prepare(prepared))
        Fail(QStringLiteral("the grouped report did not prepare"));
    int footers = 0, pictures = 0, bold = 0;
    for (const PreparedPage& page : prepared.pages)
        for (const PreparedBand& band : page.bands) {
            footers += band.type == BandType::GroupFooter;
            for (const PreparedObject& object : band.objects) {
                pictures += std::holds_alternative<PreparedPicture>(object);
                // Only the memo the script works on is counted. Amounts are 12.5 times the record
                // number, so the first one above 1000 belongs to record 81. At 8 records for each
                // page asked for, the check needs a run of at least 11 pages.
                if (const auto* memo = std::get_if<PreparedMemo>(&object))
                    bold += memo->name == QLatin1String("mmAmount") && memo->font.bold();
            }
        }
    // The logo sits in the page header, so there must be exactly one picture for each page.
    // Footers and bold amounts depend on the data and need only occur.
    if (footers == 0 || pictures != int(prepared.pages.size()) || bold == 0)
        Fail(QStringLiteral("grouped report: %1 group footers, %2 pictures on %3 pages, %4 bold amounts")
                 .arg(footers)
                 .arg(pictures)
                 .arg(prepared.pages.size())
                 .arg(bold));
}

void Print(const char* label, const Figures& f)
{
    std::printf("%s pages: %d, memos: %d (%.1f a page)\n", label, f.pages, f.memos,
                double(f.memos) / f.pages);
    std::printf("%s prepare s: %.3f, prepare + pdf export s: %.3f, direct drawing s: %.3f\n", label,
                f.prepare, f.report, f.direct);
    std::printf("%s pdf bytes: report %lld, direct %lld\n", label, f.reportBytes, f.directBytes);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1, so there is always at least one
    // page to divide by.
    const int pages = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    QTemporaryDir dir;
    if (!dir.isValid())
        Fail(QStringLiteral("no temporary folder"));

    Dataset rows;
    // Exactly full pages: 1000 pages take 12000 records. Measure relies on this when it compares
    // the page count.
    LoadRows(rows, pages * kRowsPerPage);
    Report plain;
    BuildReport(plain);
    plain.BindDataset(QStringLiteral("T"), &rows);
    const Figures list = Measure(plain, dir, pages);

    // Groups take room of their own: fewer records give about as many pages.
    Dataset groupedRows;
    // This comes to 8 records for each page asked for, so 8000 for 1000 pages, with no remainder
    // for any page count.
    LoadRows(groupedRows, pages * kRowsPerPage * 2 / 3);
    Report grouped;
    BuildGroupedReport(grouped);
    grouped.BindDataset(QStringLiteral("T"), &groupedRows);
    // Checked before measuring, so a grouped report that lacks its totals, logo or bold amounts
    // ends the program before any figures are printed.
    CheckGrouped(grouped);
    const Figures groups = Measure(grouped, dir, 0);

    Print("plain", list);
    Print("grouped", groups);
    // Preparing plus exporting, divided by drawing alone: 6 s against 2 s prints 3.00.
    std::printf("report pdf ratio: %.2f\n", list.report / list.direct);
    std::printf("report pdf ratio (grouped): %.2f\n", groups.report / groups.direct);
    std::printf("report pages per second: %.0f\n", list.pages / list.report);
    return 0;
}
