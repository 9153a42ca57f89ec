// Prepared pages past the memory budget live in a private cache file: a report that crosses the
// budget must prepare, export and search exactly as one held in memory, the file must be the
// user's alone and go away with the report, and a cache that cannot be written must say so.
#include "export_fixture.h"
#include "platform/format/decimal.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/export/csv_export.h"
#include "platform/report/export/html_export.h"
#include "platform/report/export/pdf_export.h"
#include "platform/report/export/rtf_export.h"
#include "platform/report/export/text_export.h"
#include "platform/report/export/xlsx_export.h"
#include "platform/report/page_codec.h"
#include "platform/report/preview/text_search.h"
#include "report_engine_fixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;
using namespace kx::report;
using namespace kx::report::test;

namespace {

// Applies cache settings for one scope.
class CacheSettingsScope {
public:
    // The class keeps no copy of earlier settings and the destructor resets without naming one, so
    // do not count on a nested scope to bring the outer scope's settings back.
    explicit CacheSettingsScope(const PageCacheSettings& settings) { SetPageCacheSettings(settings); }
    ~CacheSettingsScope() { ResetPageCacheSettings(); }
};

// A budget of 0 sends each page to the file as soon as it is added. A maxFileBytes of -1 is what
// tests pass when they want no limit on the file.
PageCacheSettings Budget(qint64 bytes, const QString& folder = {}, qint64 maxFileBytes = -1)
{
    PageCacheSettings settings;
    settings.budgetBytes = bytes;
    settings.folder = folder;
    settings.maxFileBytes = maxFileBytes;
    return settings;
}

// Orders grouped by customer with their lines, "page of total" in the header and totals.
struct GroupedOrders {
    // The report is given raw pointers to these datasets. Members are destroyed in reverse order,
    // so declaring the data first keeps it alive until the report has gone.
    OrderData data = MakeOrders(60, 4);
    Report report;

    GroupedOrders()
    {
        ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
        report.BindDataset(QStringLiteral("HVED"), data.orders.get());
        report.BindDataset(QStringLiteral("VED"), data.lines.get());
        Band* header = AddBand(page, BandType::PageHeader, QStringLiteral("PageHeader1"), 0, 16);
        // The page total is not known until the last page has been made, so this memo is what
        // makes the run need its second pass over pages that may already be in the file.
        AddMemo(header, QStringLiteral("mmPageOf"),
                QStringLiteral(u"銷售訂單 第 [Page#] 頁，共 [TotalPages#] 頁"), {0, 0, 190, 8});
        Band* group = AddBand(page, BandType::GroupHeader, QStringLiteral("GroupHeader1"), 20, 10);
        group->condition = QStringLiteral("Copy(<HVED.\"NO_DH\">, 1, 4)");
        AddMemo(group, QStringLiteral("mmGroup"), QStringLiteral(u"群組 [Copy(<HVED.\"NO_DH\">, 1, 4)]"),
                {0, 0, 80, 6});
        Band* master = AddBand(page, BandType::MasterData, QStringLiteral("MasterData1"), 32, 10,
                               QStringLiteral("HVED"));
        AddMemo(master, QStringLiteral("mmNo"), QStringLiteral("[HVED.\"NO_DH\"]"), {0, 0, 30, 6});
        MemoView* amount = AddMemo(master, QStringLiteral("mmAmount"), QStringLiteral("[HVED.\"AMO_DH\"]"),
                                   {150, 0, 40, 6});
        amount->formats = {{FormatKind::Number, QStringLiteral("%2.2n"), TfrxKXFieldKind::skMTI}};
        Band* detail = AddBand(page, BandType::DetailData, QStringLiteral("DetailData1"), 44, 6,
                               QStringLiteral("VED"));
        // Ties the lines to the current order: only rows whose NO_D equals the master row's NO_DH
        // are printed below it.
        detail->condition = QStringLiteral("<VED.\"NO_D\"> = <HVED.\"NO_DH\">");
        AddMemo(detail, QStringLiteral("mmItem"), QStringLiteral("[Line#]. [VED.\"PRO_D\"]"), {5, 0, 80, 6});
        Band* footer = AddBand(page, BandType::GroupFooter, QStringLiteral("GroupFooter1"), 60, 8);
        AddMemo(footer, QStringLiteral("mmTotal"), QStringLiteral(u"小計 [SUM(<HVED.\"AMO_DH\">)]"),
                {100, 0, 90, 6});
    }

    // Runs a new engine over the same report each time, so one object can give both the in-memory
    // and the cached result. A failed QVERIFY returns without a value, which a function returning
    // a report cannot do, hence qFatal.
    PreparedReport Prepare()
    {
        PreparedReport out;
        ReportEngine engine(report);
        if (!engine.Prepare(out))
            qFatal("the report did not prepare");
        return out;
    }
};

struct Outputs {
    QByteArray csv, text, rtf, html, xlsxSheet, pdfText;
    std::vector<MemoPosition> found;
};

// The tag goes into every file name, so two runs can share one folder without overwriting each
// other's exports.
Outputs OutputsOf(const PreparedReport& report, const QTemporaryDir& dir, const QString& tag)
{
    Outputs out;
    out.csv = ReadAll(ExportCsv(report, QString(), dir.filePath(tag + QStringLiteral(".csv"))));
    out.text = ReadAll(ExportText(report, QString(), dir.filePath(tag + QStringLiteral(".txt"))));
    out.rtf = ReadAll(ExportRtf(report, QString(), dir.filePath(tag + QStringLiteral(".rtf"))));
    out.html = ReadAll(ExportHtml(report, QString(), dir.filePath(tag + QStringLiteral(".html"))));
    const QString xlsx = ExportXlsx(report, QString(), dir.filePath(tag + QStringLiteral(".xlsx")));
    // A zip archive can carry times of its own, so equal workbooks need not be equal files. The
    // parts that hold the cells, strings and styles are unpacked to standard output and compared
    // instead.
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml"})
        out.xlsxSheet += RunTool(QStringLiteral("unzip"),
                                 {QStringLiteral("-p"), xlsx, QString::fromLatin1(part)});
    const QString pdf = ExportPdf(report, QString(), dir.filePath(tag + QStringLiteral(".pdf")));
    // A PDF can hold creation dates and ids as well, so its text with the layout kept is compared,
    // not its bytes.
    out.pdfText = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (MemoPosition at = FindMemoText(report, QStringLiteral(u"小計"), Qt::CaseSensitive, {}); at.IsValid();
         at = FindMemoText(report, QStringLiteral(u"小計"), Qt::CaseSensitive, at))
        out.found.push_back(at);
    return out;
}

} // namespace

class TestPageCache : public QObject {
    Q_OBJECT

private slots:
    void reportAcrossTheBudgetGivesTheSameResults()
    {
        QTemporaryDir dir;
        GroupedOrders orders;
        const PreparedReport inMemory = orders.Prepare();
        // The reference run must not touch the file, or the test would compare the cache with
        // itself.
        QCOMPARE(inMemory.pages.CachedPages(), 0);

        PreparedReport cached;
        {
            // Room for about two pages: the rest go to the file, in both passes. One page read
            // back stays decoded, so no export may keep pointing into a page it no longer holds.
            PageCacheSettings settings = Budget(ApproxPageBytes(inMemory.pages[0]) * 2 + 1);
            // The budget is measured from the first page: if that takes 10,000 bytes, it is
            // 20,001, and the third page of that size no longer fits.
            settings.decodedPages = 1;
            CacheSettingsScope scope(settings);
            // The result outlives the scope, so all the reading below happens after the settings
            // were reset. The pages must stay readable without them.
            cached = orders.Prepare();
        }
        QVERIFY(inMemory.pages.size() > 8);
        QCOMPARE(cached.pages.size(), inMemory.pages.size());
        // At most two pages may have stayed in memory. With 9 pages, the fewest the check above
        // lets through, at least 7 must be in the file.
        QVERIFY(cached.pages.CachedPages() >= int(cached.pages.size()) - 2);
        for (size_t p = 0; p < cached.pages.size(); ++p)
            QVERIFY2(*cached.pages[p] == *inMemory.pages[p],
                     qPrintable(QStringLiteral("page %1").arg(p + 1)));
        QVERIFY(cached.outline == inMemory.outline);
        // Read in reverse too, past the decoded pages kept.
        for (size_t p = cached.pages.size(); p-- > 0;)
            QCOMPARE(cached.pages.Paper(p).paperSize, inMemory.pages[p]->paperSize);

        const Outputs a = OutputsOf(inMemory, dir, QStringLiteral("memory"));
        const Outputs b = OutputsOf(cached, dir, QStringLiteral("cached"));
        // Two empty outputs would also be equal. This check and those for the sheet, the section,
        // the page class and the hits below show that the reference has real content, here with
        // the total filled in.
        QVERIFY(a.pdfText.contains(QStringLiteral(u"共 %1 頁").arg(inMemory.pages.size()).toUtf8()));
        QCOMPARE(b.csv, a.csv);
        QCOMPARE(b.text, a.text);
        QCOMPARE(b.rtf, a.rtf);
        QCOMPARE(b.html, a.html);
        QCOMPARE(b.xlsxSheet, a.xlsxSheet);
        QVERIFY(a.xlsxSheet.contains("<sheetData>"));
        QVERIFY(a.rtf.contains("\\sect") && a.html.contains("class=\"page\""));
        QCOMPARE(b.pdfText, a.pdfText);
        QVERIFY(!a.found.empty());
        QVERIFY(b.found == a.found);
    }

    // Everything a page holds survives the file: values of every kind, pictures, lines, frames.
    void pagesComeBackAsTheyWent()
    {
        PreparedPage page = SamplePage(1, 2);
        // The value is a Decimal, not a string or a double, so the file has to keep the type of a
        // variant as well as its content.
        PreparedMemo decimal = Memo(QStringLiteral("Dec"), QRectF(1, 2, 3, 4), QStringLiteral("12.30"),
                                    QVariant::fromValue(*format::Decimal::FromText(u"12.30")));
        decimal.font.setBold(true);
        // The fourth number is alpha: a codec that stored only red, green and blue would lose the
        // 40.
        decimal.color = QColor(10, 20, 30, 40);
        // This variant has the type QString but is null, which is not the same as a variant
        // without a type. Both facts must survive.
        PreparedMemo empty = Memo(QStringLiteral("Null"), QRectF(5, 6, 7, 8), QString(),
                                  QVariant(QMetaType::fromType<QString>()));
        page.bands[1].objects.push_back(decimal);
        page.bands[1].objects.push_back(empty);
        PreparedPage landscape = SamplePage(2, 2);
        landscape.landscape = true;
        landscape.paperCode = 256;
        landscape.paperSize = QSizeF(297, 210);

        PageStore store(Budget(0));
        store.push_back(page);
        store.push_back(landscape);
        QCOMPARE(store.CachedPages(), 2);
        QVERIFY(*store[0] == page);
        QVERIFY(*store[1] == landscape);
        // Index 3 counts on SamplePage putting three objects into its second band before the
        // decimal memo is added. Another number there needs another index here.
        const auto* value = std::get_if<PreparedMemo>(&store[0]->bands[1].objects[3]);
        QVERIFY(value);
        QCOMPARE(value->value.metaType(), QMetaType::fromType<format::Decimal>());
        QCOMPARE(store.Paper(1).paperSize, QSizeF(297, 210));

        // A copy of a cached store, and a page taken back into memory to change it.
        const PageStore copy = store;
        // Edit brings the second page back from the file, so the cached count falls from 2 to 1.
        // The copy was made before and must go on showing paper code 256, not 9, although both
        // stores began with the same file contents.
        store.Edit(1).paperCode = 9;
        QCOMPARE(store.CachedPages(), 1);
        QCOMPARE(store[1]->paperCode, 9);
        QVERIFY(*copy[1] == landscape);
        // Drops the edited page, which is in memory, while the first one is still in the file and
        // must stay readable.
        store.resize(1);
        QCOMPARE(store.size(), size_t(1));
        QVERIFY(*store[0] == page);
    }

    void cacheFileIsPrivateAndGoesWithTheReport()
    {
        // Declared outside the block so that the path can still be checked once the store has been
        // destroyed.
        QString name;
        {
            PageStore store(Budget(0));
            store.push_back(SamplePage(1, 1));
            name = store.CacheFileName();
            QVERIFY(QFileInfo::exists(name));
            // Every right of group and others in one mask: a single bit left on makes the check
            // below fail.
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                | QFileDevice::ExeOther;
            QVERIFY(QFileInfo(name).permissions().testFlag(QFileDevice::ReadOwner));
            QVERIFY(!(QFileInfo(name).permissions() & others));
            store.clear();
            QVERIFY(!QFileInfo::exists(name));
            // After clear the store must be usable again with a new file, so the name is read anew
            // before the destructor is put to the test.
            store.push_back(SamplePage(1, 1));
            name = store.CacheFileName();
            QVERIFY(QFileInfo::exists(name));
        }
        QVERIFY(!QFileInfo::exists(name));
    }

    // A missing cache folder and a full disk (a file limit standing in for it) stop the run with
    // the user's message instead of a crash; the pages made so far stay readable.
    void cacheThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("message");
        // This row fails when the file is created. The next one gets its file in the default
        // folder and fails once the writing would pass 3000 bytes, so each row expects its own
        // message.
        QTest::newRow("missing folder") << QStringLiteral("/nonexistent/kx-cache") << qint64(-1)
                                        << QStringLiteral(u"無法建立報表的頁面暫存檔");
        QTest::newRow("disk full") << QString() << qint64(3000) << QStringLiteral(u"磁碟空間可能不足");
    }

    void cacheThatCannotBeWrittenIsReported()
    {
        QFETCH(QString, folder);
        QFETCH(qint64, limit);
        QFETCH(QString, message);
        GroupedOrders orders;
        CacheSettingsScope scope(Budget(0, folder, limit));
        PreparedReport out;
        ReportEngine engine(orders.report);
        try {
            // The failure arrives as an exception, not as a false result, so reaching the next
            // line at all means that the error was swallowed.
            engine.Prepare(out);
            QFAIL("the run went on without its cache");
        } catch (const PageCacheError& error) {
            QVERIFY2(error.Message().contains(message), qPrintable(error.Message()));
        }
        // The exception leaves Prepare early, and the running state must be cleared on that way
        // out too.
        QVERIFY(!orders.report.IsRunning());
        for (const PreparedPage& page : out.pages)
            QVERIFY(!page.bands.empty());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output is included below, after
// the class it refers to.
QTEST_MAIN(TestPageCache)
#include "tst_page_cache.moc"
