// The preview fed by the report engine as it prepares: pages show up while the run goes on.
#include "platform/data/dataset.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/model/band.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"
#include "platform/report/preview/report_preview.h"
#include "platform/report/preview/text_search.h"
#include "platform/report/print/report_printer.h"

#include "screenshot.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kx;
using namespace kx::report;

// One slot runs the whole story in order, from an empty preview through preparation and search to
// printing. The later steps depend on the pages that the earlier ones produced.
class PreviewEngineTest : public QObject {
    Q_OBJECT

private slots:
    void pagesAppearWhilePreparing();
};

void PreviewEngineTest::pagesAppearWhilePreparing()
{
    Dataset names;
    // The row source is called until it returns false, so the 151st call ends the load and the
    // rows run from "Name 001" to "Name 150". The number is padded to three digits so that a
    // search text such as "Name 140" matches one row only.
    names.Load(std::vector<FieldDef>{{QStringLiteral("NAME"), FieldType::WideString, 40}},
               [n = 0](QVariantList& row) mutable {
                   if (++n > 150)
                       return false;
                   row = {QStringLiteral("Name %1").arg(n, 3, 10, QLatin1Char('0'))};
                   return true;
               });

    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    Band* header = page->AddBand(BandType::PageHeader, QStringLiteral("PageHeader1"));
    header->height = 10;
    auto* title = header->Add<MemoView>(QStringLiteral("mmTitle"));
    title->text = QStringLiteral("Page [Page#]");
    title->SetRect(QRectF(0, 0, 60, 8));
    Band* data = page->AddBand(BandType::MasterData, QStringLiteral("MasterData1"));
    data->height = 6;
    data->dataset = QStringLiteral("T");
    auto* name = data->Add<MemoView>(QStringLiteral("mmName"));
    name->text = QStringLiteral("[T.\"NAME\"]");
    name->SetRect(QRectF(0, 0, 80, 6));
    report.BindDataset(QStringLiteral("T"), &names);

    ReportPreview preview;
    preview.resize(800, 600);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    PreparedReport prepared;
    preview.SetReport(&prepared);
    // The spy is attached after SetReport, so a signal from showing the still empty report would
    // not be counted.
    QSignalSpy changed(&preview, &ReportPreview::PageChanged);
    // The spy keeps only the signal's arguments. The page count at the moment of each signal is
    // gone later, so a second connection records it.
    std::vector<int> seen; // page counts the preview had at each signal
    connect(&preview, &ReportPreview::PageChanged, this, [&] { seen.push_back(preview.PageCount()); });

    PrepareOptions options;
    // Prepare calls this during the run. PagesAppended tells the preview that its report has
    // grown, and processEvents lets the window handle its events before the engine goes on.
    options.onPage = [&](const PreparedReport&, int) {
        preview.PagesAppended();
        QCoreApplication::processEvents();
    };
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(prepared, options));
    const int pages = int(prepared.pages.size());
    // With a single page the growth check below would prove nothing, so the data has to fill at
    // least three.
    QVERIFY2(pages > 2, qPrintable(QString::number(pages)));
    QCOMPARE(preview.PageCount(), pages);
    // One signal per page as it arrived, each naming the first page, still shown.
    QCOMPARE(changed.count(), pages);
    // For four pages the counts must be 1, 2, 3, 4. A preview told only at the end would have
    // recorded 4 each time.
    for (int i = 0; i < pages; ++i)
        QCOMPARE(seen[i], i + 1);
    for (const QList<QVariant>& args : changed)
        QCOMPARE(args.at(0).toInt(), 1);

    preview.SetZoom(1.5);
    QVERIFY(preview.FindText(QStringLiteral("Name 140")));
    // FoundMemo is a position, and MemoAt turns it into the memo in the prepared report.
    const PreparedMemo* found = MemoAt(prepared, preview.FoundMemo());
    QVERIFY(found);
    QCOMPARE(found->name, QStringLiteral("mmName"));
    // The position counts pages from zero and CurrentPage from one. Row 140 of 150 falls on the
    // last page, so the search must also have moved the preview away from page 1.
    QCOMPARE(preview.CurrentPage(), preview.FoundMemo().page + 1);
    QCOMPARE(preview.CurrentPage(), pages);
    test::SaveScreenshot(&preview, QStringLiteral("report_preview_engine_found"));

    // The same pages printed: the last page's title and row read back from the file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("engine.pdf"));
    PrintOptions last;
    // The selection is text, and a single number in it prints just that page.
    last.pageNumbers = QString::number(pages);
    const PrintResult result = PrintReportToPdf(prepared, last, pdf);
    QVERIFY2(result.ok, qPrintable(result.error));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains(QStringLiteral("Page %1").arg(pages)), qPrintable(printed.left(200)));
    QVERIFY(printed.contains(QStringLiteral("Name 140")));
    // The first row is on page 1, so its absence shows that the other pages were left out.
    QVERIFY(!printed.contains(QStringLiteral("Name 001")));
}

QTEST_MAIN(PreviewEngineTest)
#include "tst_preview_engine.moc"
