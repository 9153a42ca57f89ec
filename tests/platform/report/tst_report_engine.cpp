// Preparation of reports over datasets into prepared pages: page headers and footers, master
// and detail records, groups, totals, stretching, page breaks and numbering, the paper-size
// guard and stopping a run.
#include "platform/report/engine/paper_size_error.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/engine/script_error.h"
#include "report_engine_fixture.h"

#include <QtTest>
#include <numeric>

using namespace kx;
using namespace kx::report;
using namespace kx::report::test;

namespace {

// A4 with 10 mm margins: the body runs from 10 to 287 mm.
constexpr double kTop = 10, kBottom = 287, kLeft = 10;

// Takes an index from zero while the numbers start at one: 0 gives O0001 and 9 gives O0010. The
// fixed four digits let the group test cut groups by prefix.
QString OrderNo(int i) { return QStringLiteral("O%1").arg(i + 1, 4, 10, QLatin1Char('0')); }

// Collects in print order across pages, so the n-th entry can be matched with the n-th record. The
// pointers go into the report and hold only until it is prepared again or destroyed.
std::vector<const PreparedBand*> BandsNamed(const PreparedReport& report, const QString& name)
{
    std::vector<const PreparedBand*> found;
    for (const PreparedPage& page : report.pages)
        for (const PreparedBand& band : page.bands)
            if (band.name == name)
                found.push_back(&band);
    return found;
}

// Returns the first memo of that name, or null. Shape views are prepared as memos too, so the
// tests below also find a shape with it; lines and pictures are other alternatives of the variant
// and are passed over.
const PreparedMemo* MemoIn(const PreparedBand& band, const QString& name)
{
    for (const PreparedObject& object : band.objects)
        if (const auto* memo = std::get_if<PreparedMemo>(&object); memo && memo->name == name)
            return memo;
    return nullptr;
}

// Where bands of these heights land when each goes to a new page once it does not fit.
int PagesFor(const std::vector<double>& heights, double bodyTop, double bodyBottom)
{
    // Works the page count out apart from the engine, so the two can be compared. Room for the
    // page header and footer must already be taken off the body limits.
    int pages = 1;
    double y = bodyTop;
    for (double h : heights) {
        // The small tolerance keeps a band on the page when it ends exactly at the body's bottom
        // and the sum of heights is off by a rounding error.
        if (y + h > bodyBottom + 1e-9) {
            ++pages;
            y = bodyTop;
        }
        // The band that caused a break is added as well, now from the top of the new page.
        y += h;
    }
    return pages;
}

// Orders with their lines and totals: header 20, master 10, detail 6, detail footer 8,
// summary 12, page footer 10.
struct SalesReport {
    // Declared before the report, so it is destroyed after it: the report is bound to the datasets
    // by plain pointers.
    OrderData data;
    Report report;
    ReportPage* page = nullptr;
    Band* master = nullptr;

    // Builds the whole template. The names given to BindDataset are those used by the bands and
    // inside the bracketed expressions. The tops passed to AddBand are places in the design; on
    // paper the bands follow their type and the space left, so the page footer designed at 90 mm
    // prints at 277 mm.
    SalesReport(int orders, int lines) : data(MakeOrders(orders, lines))
    {
        page = report.AddReportPage(QStringLiteral("Page1"));
        report.BindDataset(QStringLiteral("HVED"), data.orders.get());
        report.BindDataset(QStringLiteral("VED"), data.lines.get());

        Band* header = AddBand(page, BandType::PageHeader, QStringLiteral("PageHeader1"), 0, 20);
        // The export class is carried into the prepared band, where the first test looks for it
        // again.
        header->KXExportClass = TKXExportClass::ebcDoNot;
        AddMemo(header, QStringLiteral("mmTitle"), QStringLiteral(u"銷售訂單"), {0, 0, 190, 10});
        // The total is unknown while the first pages are being made, so this memo makes the engine
        // run a counting pass before the real one.
        AddMemo(header, QStringLiteral("mmPageOf"), QStringLiteral(u"第 [Page#] 頁，共 [TotalPages#] 頁"),
                {120, 10, 70, 8});

        master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 30, 10,
                         QStringLiteral("HVED"));
        master->KXExportClass = TKXExportClass::ebcMaster;
        AddMemo(master, QStringLiteral("mmNo"), QStringLiteral("[HVED.\"NO_DH\"]"), {0, 0, 30, 6});
        MemoView* date = AddMemo(master, QStringLiteral("mmDate"), QStringLiteral("[HVED.\"DAT_DH\"]"),
                                 {32, 0, 30, 6});
        date->formats = {{FormatKind::DateTime, QStringLiteral("yyyy/mm/dd"), TfrxKXFieldKind::skDAT}};
        MemoView* amount = AddMemo(master, QStringLiteral("mmAmount"), QStringLiteral("[HVED.\"AMO_DH\"]"),
                                   {150, 0, 40, 6});
        // Format and value stay separate in the prepared memo: the text reads 9,006.00 while the
        // value remains the plain number, and the test checks both.
        amount->formats = {{FormatKind::Number, QStringLiteral("%2.2n"), TfrxKXFieldKind::skMTI}};
        amount->hAlign = HAlign::haRight;

        Band* detail = AddBand(page, BandType::DetailData, QStringLiteral("DetailData1"), 50, 6,
                               QStringLiteral("VED"));
        // Ties the lines to their order: only rows whose NO_D equals the current order's NO_DH
        // print under it. Without the condition the rows would not be split by order.
        detail->condition = QStringLiteral("<VED.\"NO_D\"> = <HVED.\"NO_DH\">");
        detail->KXExportClass = TKXExportClass::ebcMaster;
        AddMemo(detail, QStringLiteral("mmItem"), QStringLiteral("[Line#]. [VED.\"PRO_D\"]"), {5, 0, 80, 6});
        AddMemo(detail, QStringLiteral("mmLineAmount"), QStringLiteral("[VED.\"AM_D\"]"), {150, 0, 40, 6});

        Band* footer = AddBand(page, BandType::Footer, QStringLiteral("Footer1"), 60, 8);
        // Names no band, so it adds up the lines of the order just printed and starts again with
        // the next one.
        AddMemo(footer, QStringLiteral("mmOrderTotal"), QStringLiteral(u"小計 [SUM(<VED.\"AM_D\">)]"),
                {110, 0, 80, 6});

        Band* summary = AddBand(page, BandType::ReportSummary, QStringLiteral("ReportSummary1"), 70, 12);
        // Naming the band makes the sum run over the master records; in the report summary that
        // covers the whole report.
        AddMemo(summary, QStringLiteral("mmGrandTotal"),
                QStringLiteral("[SUM(<HVED.\"AMO_DH\">, MasterData1)]"), {110, 0, 80, 6});
        AddMemo(summary, QStringLiteral("mmOrders"), QStringLiteral("[COUNT(MasterData1)]"), {0, 0, 40, 6});

        Band* pageFooter = AddBand(page, BandType::PageFooter, QStringLiteral("PageFooter1"), 90, 10);
        AddMemo(pageFooter, QStringLiteral("mmFooter"), QStringLiteral("[Page#]/[TotalPages#]"),
                {0, 2, 40, 6});
    }
};

} // namespace

// Each test builds a template in memory, runs the engine on it and inspects the prepared pages,
// whose positions are millimetres on the paper. A slot ending in _data supplies the rows for the
// slot of the same name without the ending. Report, engine and output are local to a test, so no
// template state passes from one to the next.
class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void masterDetailAcrossPages();
    void pagesAreNumberedInBothPasses();
    void groupsTotalsAndOutline();
    void stretchingMemosGrowTheirBand();
    void childBandsNewPagesAndRepeatedValues();
    void autoWidthKeepsDesignBounds();
    void viewsAlignInTheirBand_data();
    void viewsAlignInTheirBand();
    void bottomAndClientFollowAStretchedBand();
    void viewsPrintAsTheirEventsLeftThem();
    void dataBandWithoutDatasetPrintsOnce();
    void paperSizeGuard_data();
    void paperSizeGuard();
    void paperSizeGuardUsesTheDefaultNotice();
    void stopRequestEndsTheRun();
    void templateFaultsAreReported();
};

void TestReportEngine::masterDetailAcrossPages()
{
    const int orders = 30, lines = 3;
    SalesReport s(orders, lines);
    PreparedReport out;
    ReportEngine engine(s.report);
    QVERIFY(engine.Prepare(out));

    // Heights in print order: an order is its master, its lines and its footer, 10 + 3 x 6 + 8 =
    // 36 mm, and the summary comes last.
    std::vector<double> heights;
    for (int i = 0; i < orders; ++i) {
        heights.push_back(10);
        heights.insert(heights.end(), lines, 6);
        heights.push_back(8);
    }
    heights.push_back(12);
    const int expectedPages = PagesFor(heights, kTop + 20, kBottom - 10);
    // Guards the test itself: with fewer pages the breaks would hardly be put to the test.
    QVERIFY(expectedPages >= 4);
    QCOMPARE(int(out.pages.size()), expectedPages);

    for (int p = 0; p < expectedPages; ++p) {
        const PreparedPage& page = out.pages[size_t(p)];
        QCOMPARE(page.paperCode, 9);
        QCOMPARE(page.paperSize, QSizeF(210, 297));
        const PreparedBand& first = page.bands.front();
        QCOMPARE(first.name, QStringLiteral("PageHeader1"));
        QCOMPARE(first.rect, QRectF(kLeft, kTop, 190, 20));
        QCOMPARE(first.exportClass, TKXExportClass::ebcDoNot);
        // The page number differs from page to page but the total must be the final one already on
        // page 1, which shows that the counting pass came first.
        QCOMPARE(MemoIn(first, QStringLiteral("mmPageOf"))->text,
                 QStringLiteral(u"第 %1 頁，共 %2 頁").arg(p + 1).arg(expectedPages));
        const PreparedBand& last = page.bands.back();
        QCOMPARE(last.type, BandType::PageFooter);
        // The page footer stands at the bottom of the body even on the last page, where the
        // records end well above it.
        QCOMPARE(last.rect.top(), kBottom - 10);
        QCOMPARE(MemoIn(last, QStringLiteral("mmFooter"))->text,
                 QStringLiteral("%1/%2").arg(p + 1).arg(expectedPages));
        // Bands follow each other without gaps or overlaps and stay above the page footer.
        double y = kTop;
        // Leaves out the last band, the page footer, since a gap above it is allowed. Writing b +
        // 1 on the left avoids an unsigned wrap if a page had no bands.
        for (size_t b = 0; b + 1 < page.bands.size(); ++b) {
            QCOMPARE(page.bands[b].rect.top(), y);
            y = page.bands[b].rect.bottom();
        }
        QVERIFY(y <= kBottom - 10 + 1e-9);
    }

    // The first order starts right under the header; memo positions are on the paper.
    const PreparedBand& firstOrder = out.pages[0]->bands[1];
    QCOMPARE(firstOrder.name, QStringLiteral("MasterData1"));
    // Data rows count from one, while the vectors of the test count from zero.
    QCOMPARE(firstOrder.dataRow, 1);
    // A memo's place on paper is the left margin plus its left in the band, and the band's top
    // plus its top in the band: here 10 + 0 and 30 + 0.
    QCOMPARE(MemoIn(firstOrder, QStringLiteral("mmNo"))->rect, QRectF(kLeft, kTop + 20, 30, 6));
    QCOMPARE(MemoIn(firstOrder, QStringLiteral("mmAmount"))->rect, QRectF(kLeft + 150, kTop + 20, 40, 6));

    const auto masters = BandsNamed(out, QStringLiteral("MasterData1"));
    const auto details = BandsNamed(out, QStringLiteral("DetailData1"));
    const auto footers = BandsNamed(out, QStringLiteral("Footer1"));
    // The counts come before the loop because it indexes these vectors without further checks.
    // They also show that no record was lost or printed twice at a page break.
    QCOMPARE(int(masters.size()), orders);
    QCOMPARE(int(details.size()), orders * lines);
    QCOMPARE(int(footers.size()), orders);
    double grandTotal = 0;
    for (int i = 0; i < orders; ++i) {
        const PreparedBand& m = *masters[size_t(i)];
        QCOMPARE(m.exportClass, TKXExportClass::ebcMaster);
        QCOMPARE(m.dataRow, i + 1);
        QCOMPARE(MemoIn(m, QStringLiteral("mmNo"))->text, OrderNo(i));
        // The day wraps after 28: order 28 has 2024/03/28 and order 29 starts again with
        // 2024/03/01.
        QCOMPARE(MemoIn(m, QStringLiteral("mmDate"))->text,
                 QStringLiteral("2024/03/%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
        const PreparedMemo* amount = MemoIn(m, QStringLiteral("mmAmount"));
        // The prepared memo keeps the unformatted number beside its text, so the total can be
        // compared without parsing thousands separators.
        QCOMPARE(amount->value.toDouble(), s.data.orderTotals[size_t(i)]);
        QCOMPARE(amount->format.formatString, QStringLiteral("%2.2n"));
        QCOMPARE(amount->format.fieldKind, TfrxKXFieldKind::skMTI);
        QCOMPARE(amount->alignment, Qt::AlignRight | Qt::AlignTop);
        // The design width travels with the memo, apart from the width it is printed with.
        QCOMPARE(amount->desWidthMm, 40.0);
        for (int n = 0; n < lines; ++n) {
            // Lines print in the order of their orders, so line n of order i is detail i * 3 + n:
            // the second line of the third order is 2 * 3 + 1 = 7.
            const PreparedMemo* item = MemoIn(*details[size_t(i * lines + n)], QStringLiteral("mmItem"));
            // The line number starts again at 1 under each order instead of counting through the
            // report.
            QCOMPARE(item->text, QStringLiteral(u"%1. 品項%2-%3").arg(n + 1).arg(i + 1).arg(n + 1));
        }
        QCOMPARE(MemoIn(*footers[size_t(i)], QStringLiteral("mmOrderTotal"))->text,
                 QStringLiteral(u"小計 %1").arg(s.data.orderTotals[size_t(i)]));
        grandTotal += s.data.orderTotals[size_t(i)];
    }
    QCOMPARE(MemoIn(*masters[29], QStringLiteral("mmAmount"))->text, QStringLiteral("9,006.00"));
    const auto summary = BandsNamed(out, QStringLiteral("ReportSummary1"));
    QCOMPARE(summary.size(), size_t(1));
    // QCOMPARE compares doubles with a relative tolerance, so a different order of adding does no
    // harm.
    QCOMPARE(MemoIn(*summary[0], QStringLiteral("mmGrandTotal"))->value.toDouble(), grandTotal);
    QCOMPARE(MemoIn(*summary[0], QStringLiteral("mmOrders"))->text, QStringLiteral("30"));
    QVERIFY(!s.report.IsRunning());
    // The user's record is where it was before the report walked the rows.
    QCOMPARE(s.data.orders->RecNo(), 1);
}

void TestReportEngine::pagesAreNumberedInBothPasses()
{
    // No order lines are made: this test only needs enough master records to fill several pages.
    OrderData data = MakeOrders(100, 0);
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    report.BindDataset(QStringLiteral("HVED"), data.orders.get());
    Band* header = AddBand(page, BandType::PageHeader, QStringLiteral("PageHeader1"), 0, 20);
    AddMemo(header, QStringLiteral("mmPage"), QStringLiteral("[Page#]"), {0, 0, 20, 6});
    Band* master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 30, 10,
                           QStringLiteral("HVED"));
    AddMemo(master, QStringLiteral("mmNo"), QStringLiteral("[Line#] [HVED.\"NO_DH\"]"), {0, 0, 40, 6});
    Band* footer = AddBand(page, BandType::PageFooter, QStringLiteral("PageFooter1"), 90, 10);
    MemoView* of = AddMemo(footer, QStringLiteral("mmOf"), QStringLiteral("[Page#] / [TotalPages#]"),
                           {0, 0, 40, 6});

    // 247 mm of body hold 24 records: 100 records need 5 pages.
    QList<int> announced;
    PrepareOptions options;
    // The count passed in must equal the pages finished so far, which also proves that the output
    // starts empty on a second run instead of growing from the first.
    options.onPage = [&](const PreparedReport& r, int count) {
        QCOMPARE(int(r.pages.size()), count);
        announced << count;
    };
    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(out, options));
    // Four full pages take 96 records and the fifth gets the remaining 4.
    QCOMPARE(int(out.pages.size()), 5);
    QCOMPARE(announced, QList<int>({1, 2, 3, 4, 5})); // the counting pass stays quiet
    for (int p = 0; p < 5; ++p) {
        const PreparedPage& pg = out.pages[size_t(p)];
        QCOMPARE(FindMemo(pg, QStringLiteral("mmPage"))->text, QString::number(p + 1));
        QCOMPARE(FindMemo(pg, QStringLiteral("mmOf"))->text, QStringLiteral("%1 / 5").arg(p + 1));
        // FindMemo gives the first record on the page. Page 2 must start with "25 O0025": the line
        // number runs on over the break, and the record that did not fit is neither skipped nor
        // repeated.
        QCOMPARE(FindMemo(pg, QStringLiteral("mmNo"))->text,
                 QStringLiteral("%1 %2").arg(p * 24 + 1).arg(OrderNo(p * 24)));
    }
    // One memo in the header, one for each of the four remaining records and one in the footer.
    QCOMPARE(int(MemosOf(out.pages[4]).size()), 1 + 4 + 1);

    // Without TotalPages one pass is enough, and the numbers are the same.
    of->text = QStringLiteral("[Page#]");
    // Cleared so that the list shows the second run alone. The engine and the output are reused on
    // purpose: a run must not depend on what the previous one left behind.
    announced.clear();
    QVERIFY(engine.Prepare(out, options));
    QCOMPARE(announced, QList<int>({1, 2, 3, 4, 5}));
    QCOMPARE(FindMemo(out.pages[3], QStringLiteral("mmOf"))->text, QStringLiteral("4"));
}

void TestReportEngine::groupsTotalsAndOutline()
{
    OrderData data = MakeOrders(25, 0);
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    report.BindDataset(QStringLiteral("HVED"), data.orders.get());
    // Orders O0001-O0009, O0010-O0019 and O0020-O0025 form three groups.
    Band* groupHeader = AddBand(page, BandType::GroupHeader, QStringLiteral("GroupHeader1"), 10, 8);
    // A new group begins when this value changes from one record to the next. Copy counts from 1,
    // so O0009 gives O000 and O0010 gives O001.
    groupHeader->condition = QStringLiteral("Copy(<HVED.\"NO_DH\">, 1, 4)");
    AddMemo(groupHeader, QStringLiteral("mmGroup"), QStringLiteral("[Copy(<HVED.\"NO_DH\">, 1, 4)]"),
            {0, 0, 40, 6});
    Band* master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 20, 10,
                           QStringLiteral("HVED"));
    MemoView* inRow = AddMemo(master, QStringLiteral("mmGroupInRow"),
                              QStringLiteral("[Copy(<HVED.\"NO_DH\">, 1, 4)]"), {0, 0, 20, 6});
    inRow->suppressRepeated = true;
    Band* groupFooter = AddBand(page, BandType::GroupFooter, QStringLiteral("GroupFooter1"), 30, 8);
    // Starts again with each group, although the template names no group here; the footer it
    // stands in decides the range.
    AddMemo(groupFooter, QStringLiteral("mmGroupTotal"), QStringLiteral("[SUM(<HVED.\"AMO_DH\">)]"),
            {0, 0, 40, 6});
    AddMemo(groupFooter, QStringLiteral("mmGroupCount"), QStringLiteral("[COUNT(MasterData1)]"),
            {50, 0, 20, 6});
    AddMemo(groupFooter, QStringLiteral("mmLast"), QStringLiteral("[HVED.\"NO_DH\"]"), {80, 0, 30, 6});
    Band* pageFooter = AddBand(page, BandType::PageFooter, QStringLiteral("PageFooter1"), 40, 10);
    // The same kind of sum in a page footer covers only the records on that page, so a group
    // running over a break is divided between two page totals.
    AddMemo(pageFooter, QStringLiteral("mmPageTotal"),
            QStringLiteral("[SUM(<HVED.\"AMO_DH\">, MasterData1)]"), {0, 0, 40, 6});

    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(out));
    const auto footers = BandsNamed(out, QStringLiteral("GroupFooter1"));
    QCOMPARE(footers.size(), size_t(3));
    // Half-open index ranges: group g takes indexes bounds[g] up to but not including bounds[g +
    // 1], which gives 9, 10 and 6 records.
    const int bounds[] = {0, 9, 19, 25};
    for (int g = 0; g < 3; ++g) {
        double total = 0;
        for (int i = bounds[g]; i < bounds[g + 1]; ++i)
            total += data.orderTotals[size_t(i)];
        QCOMPARE(MemoIn(*footers[size_t(g)], QStringLiteral("mmGroupTotal"))->value.toDouble(), total);
        QCOMPARE(MemoIn(*footers[size_t(g)], QStringLiteral("mmGroupCount"))->text,
                 QString::number(bounds[g + 1] - bounds[g]));
        // The footer shows the group's last record, not the next group's first.
        QCOMPARE(MemoIn(*footers[size_t(g)], QStringLiteral("mmLast"))->text, OrderNo(bounds[g + 1] - 1));
    }

    // Page totals: each page footer sums the records printed on its page.
    double all = 0;
    for (const PreparedPage& pg : out.pages) {
        double onPage = 0;
        for (const PreparedBand& band : pg.bands)
            if (band.name == QStringLiteral("MasterData1"))
                onPage += data.orderTotals[size_t(band.dataRow - 1)];
        // Compared with the records found on the prepared page, so it holds wherever the engine
        // breaks.
        QCOMPARE(FindMemo(pg, QStringLiteral("mmPageTotal"))->value.toDouble(), onPage);
        all += onPage;
    }
    // The page totals together must give the grand total; a record counted on two pages or on none
    // would show here.
    QCOMPARE(all, std::accumulate(data.orderTotals.begin(), data.orderTotals.end(), 0.0));

    // A repeated value is left out, except on the first record of a group or of a page.
    int checked = 0;
    for (const PreparedPage& pg : out.pages) {
        bool firstOnPage = true;
        for (const PreparedBand& band : pg.bands) {
            if (band.name != QStringLiteral("MasterData1"))
                continue;
            const int i = band.dataRow - 1;
            const bool startsGroup = i == 0 || i == 9 || i == 19;
            // The value is printed again at the top of a page so the reader need not turn back. By
            // these heights page 1 holds 3 records of the third group, so O0023 opens page 2 and
            // shows O002 although O0022 already belonged to the group.
            const QString expected = startsGroup || firstOnPage ? OrderNo(i).left(4) : QString();
            QCOMPARE(MemoIn(band, QStringLiteral("mmGroupInRow"))->text, expected);
            firstOnPage = false;
            ++checked;
        }
    }
    // The loop passes over other bands; the count makes sure it did not pass over the records too.
    QCOMPARE(checked, 25);
    // On a single page the rule for the first record of a page would go unchecked.
    QVERIFY(out.pages.size() >= 2);

    QCOMPARE(out.outline.size(), size_t(3));
    QCOMPARE(out.outline[0].text, QStringLiteral("O000"));
    QCOMPARE(out.outline[2].text, QStringLiteral("O002"));
    const auto headers = BandsNamed(out, QStringLiteral("GroupHeader1"));
    QCOMPARE(headers.size(), size_t(3));
    for (size_t g = 0; g < 3; ++g) {
        // The outline entry points at the printed header: its height on the paper, and a page
        // index that counts from zero.
        QCOMPARE(out.outline[g].topMm, headers[g]->rect.top());
        const PreparedPage& outlined = out.pages.at(size_t(out.outline[g].page));
        // Compares addresses, not contents, so the entry must lead to the page that holds this
        // very band.
        QVERIFY(std::any_of(outlined.bands.begin(), outlined.bands.end(),
                            [&](const PreparedBand& b) { return &b == headers[g]; }));
    }
}

void TestReportEngine::stretchingMemosGrowTheirBand()
{
    OrderData data = MakeOrders(3, 0);
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    report.BindDataset(QStringLiteral("HVED"), data.orders.get());
    Band* master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 0, 8,
                           QStringLiteral("HVED"));
    // Both the band and the memo are set to stretch here: the memo grows with its wrapped text and
    // the band grows to hold it.
    master->stretch = true;
    MemoView* note = AddMemo(
        master, QStringLiteral("mmNote"),
        QStringLiteral("[HVED.\"NO_DH\"] [IIF(<HVED.\"NO_DH\"> = 'O0002', "
                       "'long remark that wraps over several lines of this narrow memo', 'short')]"),
        {0, 0, 30, 6});
    note->stretch = true;
    // A neighbour without stretch, to show that only memos asking for it grow.
    AddMemo(master, QStringLiteral("mmFixed"), QStringLiteral("fixed"), {40, 0, 20, 6});

    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(out));
    const auto bands = BandsNamed(out, QStringLiteral("MasterData1"));
    QCOMPARE(bands.size(), size_t(3));
    QCOMPARE(bands[0]->rect.height(), 8.0); // one line fits in the design height
    // Only O0002 gets the long remark, so the records around it show the height before and after.
    const PreparedMemo* grown = MemoIn(*bands[1], QStringLiteral("mmNote"));
    QVERIFY2(grown->rect.height() > 15, qPrintable(QString::number(grown->rect.height())));
    // The memo starts at the top of the band, so the band needs exactly the memo's height.
    QCOMPARE(bands[1]->rect.height(), grown->rect.height());
    QCOMPARE(MemoIn(*bands[1], QStringLiteral("mmFixed"))->rect.height(), 6.0);
    // The next record follows the grown height, not the 8 mm of the design; otherwise the two
    // would overlap.
    QCOMPARE(bands[2]->rect.top(), bands[1]->rect.bottom());
}

void TestReportEngine::childBandsNewPagesAndRepeatedValues()
{
    OrderData data = MakeOrders(3, 0);
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    report.BindDataset(QStringLiteral("HVED"), data.orders.get());
    Band* master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 0, 10,
                           QStringLiteral("HVED"));
    // A new page per record, yet no empty page before the first: three orders must give three
    // pages.
    master->startNewPage = true;
    // The child is linked by its name and prints right below its master, on the same page.
    master->child = QStringLiteral("Child1");
    AddMemo(master, QStringLiteral("mmNo"), QStringLiteral("[HVED.\"NO_DH\"]"), {0, 0, 30, 6});
    Band* child = AddBand(page, BandType::Child, QStringLiteral("Child1"), 20, 5);
    MemoView* remark = AddMemo(child, QStringLiteral("mmRemark"), QStringLiteral("[HVED.\"REM_DH\"]"),
                               {0, 0, 60, 5});
    remark->suppressRepeated = true;

    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(out));
    QCOMPARE(out.pages.size(), size_t(3)); // one order per page
    for (int p = 0; p < 3; ++p) {
        const PreparedPage& pg = out.pages[size_t(p)];
        QCOMPARE(pg.bands.size(), size_t(2));
        QCOMPARE(pg.bands[1].type, BandType::Child);
        QCOMPARE(pg.bands[1].rect.top(), pg.bands[0].rect.bottom());
        // The child has no dataset of its own and carries the row number of its master.
        QCOMPARE(pg.bands[1].dataRow, p + 1);
    }
    // The second order has no remark: null shows as an empty text.
    QCOMPARE(FindMemo(out.pages[0], QStringLiteral("mmRemark"))->text, QStringLiteral(u"備註1"));
    // A null is no repeat of the remark before it, and must not bring that text back. QString()
    // compares equal to an empty text.
    QCOMPARE(FindMemo(out.pages[1], QStringLiteral("mmRemark"))->text, QString());
    QCOMPARE(FindMemo(out.pages[2], QStringLiteral("mmRemark"))->text, QStringLiteral(u"備註3"));
}

void TestReportEngine::autoWidthKeepsDesignBounds()
{
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    Band* title = AddBand(page, BandType::ReportTitle, QStringLiteral("ReportTitle1"), 0, 10);
    MemoView* wide = AddMemo(title, QStringLiteral("mmWide"), QStringLiteral("A rather long title text"),
                             {15, 0, 10, 6});
    // The width follows the text in both directions: this memo grows from 10 mm, the other one
    // shrinks from 50 mm.
    wide->autoWidth = true;
    MemoView* narrow = AddMemo(title, QStringLiteral("mmNarrow"), QStringLiteral("x"), {100, 0, 50, 6});
    narrow->autoWidth = true;

    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(out));
    const PreparedMemo* w = FindMemo(out.pages[0], QStringLiteral("mmWide"));
    const PreparedMemo* n = FindMemo(out.pages[0], QStringLiteral("mmNarrow"));
    QVERIFY(w->rect.width() > 30);
    QVERIFY(n->rect.width() < 10);
    QCOMPARE(w->rect.left(), kLeft + 15);
    // The prepared memo keeps the designed left and width, so both stay known after the printed
    // width has changed.
    QCOMPARE(w->desWidthMm, 10.0);
    QCOMPARE(w->desLeftMm, 15.0);
    // With its width taken from the text the memo stays on one line, so wrapping is off.
    QVERIFY(!w->wordWrap);
    // The template itself still has its 10 mm; the run changed only the prepared copy.
    QCOMPARE(wide->FDesWidth(), 10.0);
    QCOMPARE(n->desWidthMm, 50.0);

    // Right-aligned and centred memos keep their right edge and their centre.
    const double narrowWidth = n->rect.width();
    // The width was copied before this loop because each run prepares the output anew, and the
    // earlier memo pointers lead into the old one.
    for (const HAlign alignment : {HAlign::haRight, HAlign::haCenter}) {
        narrow->hAlign = alignment;
        wide->hAlign = alignment;
        QVERIFY(engine.Prepare(out));
        const PreparedMemo* w2 = FindMemo(out.pages[0], QStringLiteral("mmWide"));
        const PreparedMemo* n2 = FindMemo(out.pages[0], QStringLiteral("mmNarrow"));
        const double anchor = alignment == HAlign::haRight ? 1.0 : 0.5;
        // The anchor is the share of the width that stays in place. The narrow memo must keep its
        // right edge at 10 + 100 + 50 = 160 mm, or its centre at 10 + 100 + 25 = 135 mm, however
        // far its width shrinks.
        QCOMPARE(n2->rect.left() + anchor * n2->rect.width(), kLeft + 100 + anchor * 50);
        QCOMPARE(w2->rect.left() + anchor * w2->rect.width(), kLeft + 15 + anchor * 10);
        QCOMPARE(n2->rect.width(), narrowWidth);
        QCOMPARE(n2->desLeftMm, 100.0);
    }
}

void TestReportEngine::viewsAlignInTheirBand_data()
{
    QTest::addColumn<BandAlign>("align");
    QTest::addColumn<QRectF>("expected"); // in the band; the band is 180 wide, 20 high
    QTest::newRow("none") << BandAlign::baNone << QRectF(30, 4, 40, 6);
    QTest::newRow("left") << BandAlign::baLeft << QRectF(0, 4, 40, 6);
    // The view keeps its 40 mm width and moves to 180 - 40 = 140; centred it goes to half of that,
    // 70. Left, right and centre leave the top alone.
    QTest::newRow("right") << BandAlign::baRight << QRectF(140, 4, 40, 6);
    QTest::newRow("center") << BandAlign::baCenter << QRectF(70, 4, 40, 6);
    // Only left and width change here; client below takes over the height of the band too.
    QTest::newRow("width") << BandAlign::baWidth << QRectF(0, 4, 180, 6);
    // The top becomes 20 - 6 = 14, while the left stays as designed.
    QTest::newRow("bottom") << BandAlign::baBottom << QRectF(30, 14, 40, 6);
    QTest::newRow("client") << BandAlign::baClient << QRectF(0, 0, 180, 20);
}

// Every kind of view takes the same place; the band is as wide as the printable width, not
// the paper.
void TestReportEngine::viewsAlignInTheirBand()
{
    QFETCH(BandAlign, align);
    QFETCH(QRectF, expected);
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    // Unlike the right margin of 10 mm, so a mix-up of the two, or of band and paper positions,
    // shows. The band is 210 - 20 - 10 = 180 mm wide.
    page->leftMargin = 20;
    Band* title = AddBand(page, BandType::ReportTitle, QStringLiteral("ReportTitle1"), 0, 20);
    MemoView* memo = AddMemo(title, QStringLiteral("mmTitle"), QStringLiteral("Title"), {30, 4, 40, 6});
    memo->align = align;
    auto* line = title->Add<LineView>(QStringLiteral("Line1"));
    line->SetRect({30, 4, 40, 6});
    line->align = align;
    auto* picture = title->Add<PictureView>(QStringLiteral("Picture1"));
    picture->SetRect({30, 4, 40, 6});
    picture->align = align;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Gives the picture view something to show; its place must come from the alignment, not from
    // the 8 by 8 pixels.
    picture->SetImage(image);

    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(out));
    const PreparedBand& band = out.pages.at(0)->bands.at(0);
    QCOMPARE(band.rect, QRectF(20, 10, 180, 20));
    // Prepared positions are on the paper; taking off the band's corner brings them back to the
    // coordinates of the expected column.
    const QPointF origin = band.rect.topLeft();
    QCOMPARE(MemoIn(band, QStringLiteral("mmTitle"))->rect.translated(-origin), expected);
    // Prepared objects keep the order in which the views were added: memo, line, picture. get_if
    // gives null for another kind, which the next check catches.
    const auto* drawn = std::get_if<PreparedLine>(&band.objects.at(1));
    QVERIFY(drawn);
    // A line runs from the top left to the bottom right corner of its rectangle, so its two ends
    // can be compared as one.
    QCOMPARE(QRectF(drawn->from, drawn->to).translated(-origin), expected);
    const auto* shown = std::get_if<PreparedPicture>(&band.objects.at(2));
    QVERIFY(shown);
    QCOMPARE(shown->rect.translated(-origin), expected);
    // Alignment is the engine's doing; the template keeps its own geometry.
    QCOMPARE(memo->Rect(), QRectF(30, 4, 40, 6));
}

void TestReportEngine::bottomAndClientFollowAStretchedBand()
{
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    Band* title = AddBand(page, BandType::ReportTitle, QStringLiteral("ReportTitle1"), 0, 10);
    title->stretch = true;
    MemoView* note = AddMemo(title, QStringLiteral("mmNote"),
                             QStringLiteral("a remark long enough to wrap over several lines of this memo"),
                             {0, 0, 25, 6});
    note->stretch = true;
    auto* box = title->Add<ShapeView>(QStringLiteral("shBox"));
    // Gets no rectangle of its own: it fills the band, and only the final height tells how large
    // that is.
    box->align = BandAlign::baClient;
    auto* rule = title->Add<LineView>(QStringLiteral("lnBottom"));
    rule->SetRect({0, 0, 50, 0});
    // The height must be settled before this is placed. Taken from the design, the line would lie
    // at 10 mm and cross the wrapped text.
    rule->align = BandAlign::baBottom;
    // Aligned right after taking its text's width; at the bottom with its own stretched height.
    MemoView* total = AddMemo(title, QStringLiteral("mmTotal"), QStringLiteral("Total 1,234.00"),
                              {0, 0, 5, 4});
    total->autoWidth = true;
    total->align = BandAlign::baRight;
    MemoView* sign = AddMemo(title, QStringLiteral("mmSign"), QStringLiteral("signed by\nthe manager"),
                             {60, 0, 40, 3});
    sign->stretch = true;
    // Has to be stretched first and aligned afterwards: its two lines need more than the 3 mm
    // designed, and the extra height must go upwards from the band's bottom.
    sign->align = BandAlign::baBottom;

    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(out));
    const PreparedBand& band = out.pages.at(0)->bands.at(0);
    const double height = band.rect.height();
    QVERIFY2(height > 15, qPrintable(QString::number(height)));
    // The wrapped note alone decides the height; the views aligned to the bottom or to the whole
    // band follow it without adding to it.
    QCOMPARE(height, MemoIn(band, QStringLiteral("mmNote"))->rect.height());
    const QPointF origin = band.rect.topLeft();
    QCOMPARE(MemoIn(band, QStringLiteral("shBox"))->rect.translated(-origin), QRectF(0, 0, 190, height));
    const auto* drawn = std::get_if<PreparedLine>(&band.objects.at(2));
    QVERIFY(drawn);
    // The rule has no height, so both its ends lie on the bottom edge itself.
    QCOMPARE(drawn->from - origin, QPointF(0, height));
    QCOMPARE(drawn->to - origin, QPointF(50, height));
    const QRectF totalRect = MemoIn(band, QStringLiteral("mmTotal"))->rect.translated(-origin);
    QVERIFY(totalRect.width() > 15);
    // The right edge is the band's 190 mm. Had the memo been aligned with its designed 5 mm and
    // then widened, it would run past it.
    QCOMPARE(totalRect.right(), 190.0);
    const QRectF signRect = MemoIn(band, QStringLiteral("mmSign"))->rect.translated(-origin);
    QVERIFY(signRect.height() > 6);
    QCOMPARE(signRect.bottom(), height);
}

// A view prints as its before-print event left it, even when its after-print event undoes the
// change and the band is placed later.
void TestReportEngine::viewsPrintAsTheirEventsLeftThem()
{
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    Band* title = AddBand(page, BandType::ReportTitle, QStringLiteral("ReportTitle1"), 0, 20);
    auto* rule = title->Add<LineView>(QStringLiteral("lnRule"));
    rule->SetRect({0, 0, 50, 0});
    rule->align = BandAlign::baWidth;
    auto* box = title->Add<ShapeView>(QStringLiteral("shBox"));
    box->SetRect({0, 0, 10, 10});
    box->align = BandAlign::baRight;
    // Handlers are found by the view's name followed by the event's name, so renaming a view cuts
    // it off from its handlers.
    report.script = QStringLiteral(R"JS(
function lnRuleOnBeforePrint(Sender) { Sender.Top = 3; }
function lnRuleOnAfterPrint(Sender) { Sender.Top = 0; }
function shBoxOnBeforePrint(Sender) { Sender.Width = 30; }
function shBoxOnAfterPrint(Sender) { Sender.Width = 10; }
)JS");

    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(out));
    const PreparedBand& band = out.pages.at(0)->bands.at(0);
    const QPointF origin = band.rect.topLeft();
    const auto* drawn = std::get_if<PreparedLine>(&band.objects.at(0));
    QVERIFY(drawn);
    // At 3 mm the geometry was taken between the two events; read after the second one it would be
    // 0.
    QCOMPARE(drawn->from - origin, QPointF(0, 3));
    QCOMPARE(drawn->to - origin, QPointF(190, 3));
    // The width of 30 set by the event counts for the alignment too: 190 - 30 = 160. With the
    // designed 10 mm the box would start at 180.
    QCOMPARE(MemoIn(band, QStringLiteral("shBox"))->rect.translated(-origin), QRectF(160, 0, 30, 10));
}

void TestReportEngine::dataBandWithoutDatasetPrintsOnce()
{
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    AddBand(page, BandType::GroupHeader, QStringLiteral("GroupHeader1"), 0, 5); // no condition
    Band* master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 10, 8);
    AddMemo(master, QStringLiteral("mmLine"), QStringLiteral("[Line#]"), {0, 0, 20, 6});
    Band* footer = AddBand(page, BandType::Footer, QStringLiteral("Footer1"), 20, 5);
    AddMemo(footer, QStringLiteral("mmCount"), QStringLiteral("[COUNT(MasterData1)]"), {0, 0, 20, 5});

    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(out));
    // Without a dataset the data band acts as if it had one record, so the line number and the
    // count are both 1.
    QCOMPARE(out.pages.size(), size_t(1));
    const PreparedPage& pg = out.pages[0];
    // The group header needs no condition to print, and stands once before the single record.
    QCOMPARE(pg.bands.size(), size_t(3));
    QCOMPARE(pg.bands[0].name, QStringLiteral("GroupHeader1"));
    QCOMPARE(FindMemo(pg, QStringLiteral("mmLine"))->text, QStringLiteral("1"));
    QCOMPARE(FindMemo(pg, QStringLiteral("mmCount"))->text, QStringLiteral("1"));
}

void TestReportEngine::paperSizeGuard_data()
{
    QTest::addColumn<double>("headerHeight");
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<int>("keptPages");
    // The A4 body is 277 mm high, so a row of 300 mm fits on no page; moving it to a new one again
    // and again would not end.
    QTest::newRow("record taller than the page") << 20.0 << 300.0 << 0;
    // Header and row would each fit alone, but together they need 260 + 30 = 290 mm of the 277.
    QTest::newRow("header leaves no room") << 260.0 << 30.0 << 0;
    // The header exceeds the body before any record is reached.
    QTest::newRow("header alone too tall") << 290.0 << 10.0 << 0;
}

void TestReportEngine::paperSizeGuard()
{
    QFETCH(double, headerHeight);
    QFETCH(double, rowHeight);
    QFETCH(int, keptPages);
    OrderData data = MakeOrders(3, 0);
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    report.BindDataset(QStringLiteral("HVED"), data.orders.get());
    AddBand(page, BandType::PageHeader, QStringLiteral("PageHeader1"), 0, headerHeight);
    Band* master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 10, rowHeight,
                           QStringLiteral("HVED"));
    AddMemo(master, QStringLiteral("mmNo"), QStringLiteral("[HVED.\"NO_DH\"]"), {0, 0, 30, 6});
    int calls = 0;
    bool flagDuringCall = false;
    report.OnPaperSizeErr = [&](Report& r) {
        ++calls;
        // Read inside the handler, because the flag must already be set when the handler is
        // called, not only after the run.
        flagDuringCall = r.PaperSizeErr;
    };

    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(!engine.Prepare(out)); // ends quietly, no exception
    // One notice for the failed run, however many records were still to come.
    QCOMPARE(calls, 1);
    QVERIFY(flagDuringCall);
    QVERIFY(report.PaperSizeErr);
    QVERIFY(!report.IsRunning());
    // The page on which the error arose is not handed out.
    QCOMPARE(int(out.pages.size()), keptPages);

    // Settings that fit clear the flag on the next run.
    page->FindBand(BandType::PageHeader)->height = 20;
    master->height = 10;
    // The same engine and output serve again after a failed run. Header and three records now take
    // 20 + 30 mm, so one page is enough, and the handler is not called again.
    QVERIFY(engine.Prepare(out));
    QVERIFY(!report.PaperSizeErr);
    QCOMPARE(calls, 1);
    QCOMPARE(out.pages.size(), size_t(1));
}

void TestReportEngine::paperSizeGuardUsesTheDefaultNotice()
{
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    // At 400 mm the title alone exceeds the 277 mm body. The report has no handler of its own, so
    // the default notice has to step in.
    AddBand(page, BandType::ReportTitle, QStringLiteral("ReportTitle1"), 0, 400);
    QStringList shown;
    // This setting is shared by all reports, not kept in this one. The function holds a reference
    // to the local list, so it is taken out again below before the list goes out of scope.
    SetDefaultPaperSizeNotice([&shown](const QString& message) { shown << message; });
    PreparedReport out;
    ReportEngine engine(report);
    QVERIFY(!engine.Prepare(out));
    SetDefaultPaperSizeNotice({});
    QVERIFY(report.PaperSizeErr);
    // A list of exactly one entry: the message was shown, and only once.
    QCOMPARE(shown, QStringList{QString::fromUtf16(kPaperSizeMessage)});
    QCOMPARE(QString::fromUtf16(kPaperSizeMessage),
             QStringLiteral(u"報表紙張尺寸太小或邊界太大\r\n造成報表錯誤,請重新設定報表版面!"));
    // Without a notice the engine shows nothing itself and still ends quietly.
    QVERIFY(!engine.Prepare(out));
}

void TestReportEngine::stopRequestEndsTheRun()
{
    OrderData data = MakeOrders(200, 0);
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    report.BindDataset(QStringLiteral("HVED"), data.orders.get());
    Band* master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 0, 10,
                           QStringLiteral("HVED"));
    AddMemo(master, QStringLiteral("mmNo"), QStringLiteral("[HVED.\"NO_DH\"]"), {0, 0, 30, 6});
    bool runningInCallback = false;
    PrepareOptions options;
    // Terminate is called from inside the run, when the second page has just been finished. The
    // run ends there, while with 200 records six more pages would follow.
    options.onPage = [&](const PreparedReport&, int count) {
        runningInCallback = report.IsRunning();
        if (count == 2)
            report.Terminate();
    };
    PreparedReport out;
    ReportEngine engine(report);
    // A stopped run reports failure through its return value, without an exception.
    QVERIFY(!engine.Prepare(out, options));
    QVERIFY(runningInCallback);
    QVERIFY(!report.IsRunning());
    // The pages finished before the stop stay in the output and are complete.
    QCOMPARE(out.pages.size(), size_t(2));
    // There is no header or footer, so the 277 mm body holds 27 rows and page 2 starts at index
    // 27, order O0028.
    QCOMPARE(FindMemo(out.pages[1], QStringLiteral("mmNo"))->text, OrderNo(27));

    // The stop request belongs to that run only.
    options.onPage = {};
    // An empty callback is allowed. If the stop request outlived its run, this one would end early
    // as well.
    QVERIFY(engine.Prepare(out, options));
    QCOMPARE(out.pages.size(), size_t(8)); // 200 records, 27 a page
}

void TestReportEngine::templateFaultsAreReported()
{
    OrderData data = MakeOrders(2, 0);
    Report report;
    ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
    Band* master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 0, 10,
                           QStringLiteral("HVED"));
    MemoView* memo = AddMemo(master, QStringLiteral("mmNo"), QStringLiteral("[HVED.\"NO_DH\"]"),
                             {0, 0, 30, 6});
    PreparedReport out;
    ReportEngine engine(report);
    // Not bound yet.
    QVERIFY_THROWS_EXCEPTION(ScriptError, engine.Prepare(out));
    // The exception must not leave the report marked as running, or the later runs in this test
    // would start from a wrong state.
    QVERIFY(!report.IsRunning());
    report.BindDataset(QStringLiteral("HVED"), data.orders.get());
    // An operator without its right side, to provoke a syntax error in the expression.
    memo->text = QStringLiteral("[HVED.\"NO_DH\" +]");
    try {
        engine.Prepare(out);
        // Reached only when no exception came.
        QFAIL("no error raised");
    } catch (const ScriptError& e) {
        // The message has to quote the faulty expression, so that the user can find it in the
        // template. This is why the error is caught by hand here, while the check above needs only
        // its type.
        QVERIFY2(e.Message().contains(QStringLiteral("HVED.\"NO_DH\" +")), qPrintable(e.Message()));
    }
    memo->text = QStringLiteral("[HVED.\"NO_DH\"]");
    // With the text put right the same engine prepares the report: neither error left anything
    // behind.
    QVERIFY(engine.Prepare(out));
}

// Provides the application object needed to measure text, on which the stretching and automatic
// width tests depend.
QTEST_MAIN(TestReportEngine)
#include "tst_report_engine.moc"
