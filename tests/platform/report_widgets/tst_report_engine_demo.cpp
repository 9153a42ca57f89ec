// The demo sales order list (db/reports/sales_orders.xml) over the demo database: loaded,
// prepared with master/detail records from SQLite, shown in the preview, written to PDF and XLSX.
#include "demo_module/db/demo_database.h"
#include "platform/data/connection.h"
#include "platform/data/dataset_connection.h"
#include "platform/data/query.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/export/pdf_export.h"
#include "platform/report/export/xlsx_export.h"
#include "platform/report/model/report_model.h"
#include "platform/report/preview/report_preview.h"
#include "screenshot.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;
using namespace kx::report;

namespace {

// Without the environment variable the path is relative to the working directory, which must then
// be the source root.
QString TemplatePath()
{
    return qEnvironmentVariable("KX_TEST_SOURCE_DIR", QStringLiteral("."))
        + QStringLiteral("/db/reports/sales_orders.xml");
}

// On failure the returned text names the program and its error output. The checks on the exported
// files print that text, so the cause is visible there.
QString Run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Finds the memo with this name at a zero-based occurrence, in page order. The count goes down
// only when the name matches, because && stops before it otherwise: for occurrence 2 the third
// match is returned. With fewer matches the result is null. The pointer refers into the report and
// is good only while its pages stay unchanged.
const PreparedMemo* Memo(const PreparedReport& report, const QString& name, int occurrence = 0)
{
    for (const PreparedPage& page : report.pages)
        for (const PreparedMemo* memo : MemosOf(page))
            if (memo->name == name && occurrence-- == 0)
                return memo;
    return nullptr;
}

} // namespace

class TestReportEngineDemo : public QObject {
    Q_OBJECT

private slots:
    void salesOrdersFromTheDemoDatabase();
};

void TestReportEngineDemo::salesOrdersFromTheDemoDatabase()
{
    // Declared first and so destroyed last: the queries and the connection are gone before the
    // folder with the database file is removed.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString dbPath = dir.filePath(QStringLiteral("demo.db"));
    CreateDemoDatabase(dbPath);
    Connection db(QStringLiteral("sqlite:") + dbPath);

    // Orders, and their lines read again whenever the order changes, as a form's master/detail
    // queries do.
    Dataset orders, lines;
    Query orderQuery(&db);
    // The fixed order matters to the checks below, which look memos up by occurrence: the first
    // order's memo is number 0, the second's is number 1.
    orderQuery.SetSQL(QStringLiteral("select NO_DH, DAT_DH, NUM_DH, AMO_DH, REM_DH from HVED "
                                     "where COMP_DH = :COMP order by NO_DH"));
    orderQuery.ParamByName(QStringLiteral("COMP")).SetAsWideString(QStringLiteral("001"));
    orderQuery.Open();
    LoadQuery(orders, orderQuery);
    Query lineQuery(&db);
    lineQuery.SetSQL(QStringLiteral("select NO_D, NN_D, NUM_D, PRO_D, QUAN_D, UNI0_D, UNA_D, AM_D from VED "
                                    "where COMP_D = :COMP and NO_D = :NO order by NN_D"));
    lineQuery.ParamByName(QStringLiteral("COMP")).SetAsWideString(QStringLiteral("001"));
    // Set after the orders are loaded, so lines stays empty until the engine moves through them.
    // On each move the line query is closed, given the new order number and opened again. The
    // company parameter was set once and is kept. The same lines object is refilled, so its
    // binding to the report holds.
    orders.AfterScroll = [&](Dataset& master) {
        lineQuery.Close();
        lineQuery.ParamByName(QStringLiteral("NO"))
            .SetAsWideString(master.FieldByName(QStringLiteral("NO_DH"))->AsString());
        lineQuery.Open();
        LoadQuery(lines, lineQuery);
    };

    // The template is in its saved form: loading and saving gives the same bytes.
    QFile file(TemplatePath());
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(TemplatePath()));
    // The raw bytes are kept for comparison, because the report reads the file for itself. A
    // template edited by hand must match what SaveTemplate writes, down to spacing and line ends.
    const QByteArray bytes = file.readAll();
    Report report;
    report.LoadFromFile(TemplatePath());
    QCOMPARE(SaveTemplate(report), bytes);
    // The names given here are the ones the template uses for its data, so they must match it.
    report.BindDataset(QStringLiteral("HVED"), &orders);
    report.BindDataset(QStringLiteral("VED"), &lines);

    // Prepared while the preview shows it, as the preview window does.
    ReportPreview preview;
    preview.resize(900, 1000);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    PreparedReport prepared;
    preview.SetReport(&prepared);
    PrepareOptions options;
    // This only tells the preview about the new page. Events are not processed during the run.
    options.onPage = [&](const PreparedReport&, int) { preview.PagesAppended(); };
    ReportEngine engine(report);
    QVERIFY(engine.Prepare(prepared, options));
    QCOMPARE(preview.PageCount(), 1);
    kx::test::SaveScreenshot(&preview, QStringLiteral("report_demo_sales_orders"));

    QCOMPARE(prepared.pages.size(), size_t(1));
    QCOMPARE(Memo(prepared, QStringLiteral("mmReportTitle"))->text, QStringLiteral(u"銷售訂單一覽表"));
    // The text includes the total number of pages, which is known only when the run has reached
    // its last page.
    QCOMPARE(Memo(prepared, QStringLiteral("mmPageOf"))->text, QStringLiteral(u"第 1 頁／共 1 頁"));
    QCOMPARE(Memo(prepared, QStringLiteral("mmNo"), 0)->text, QStringLiteral("O240301001"));
    QCOMPARE(Memo(prepared, QStringLiteral("mmDate"), 0)->text, QStringLiteral("2024/03/01"));
    QCOMPARE(Memo(prepared, QStringLiteral("mmRemark"), 0)->text, QStringLiteral(u"月底前交貨"));
    // The second order has no remark. Its memo is still in the prepared page, with empty text.
    QCOMPARE(Memo(prepared, QStringLiteral("mmRemark"), 1)->text, QString());
    // One plain and one bold amount show that the script decides for each record.
    const PreparedMemo* firstAmount = Memo(prepared, QStringLiteral("mmAmount"), 0);
    const PreparedMemo* secondAmount = Memo(prepared, QStringLiteral("mmAmount"), 1);
    QCOMPARE(firstAmount->text, QStringLiteral("12,300.00"));
    QVERIFY(!firstAmount->font.bold());
    QCOMPARE(secondAmount->text, QStringLiteral("17,800.00"));
    QVERIFY(secondAmount->font.bold()); // the script's before-print event
    // The first order has two lines, so occurrence 1 is its last line and occurrence 2 is already
    // the first line of the second order.
    QCOMPARE(Memo(prepared, QStringLiteral("mmProduct"), 1)->text, QStringLiteral(u"P-1002 無線滑鼠"));
    QCOMPARE(Memo(prepared, QStringLiteral("mmProduct"), 2)->text, QStringLiteral(u"P-2001 27 吋顯示器"));
    // The line number starts again with each order: the third line overall is numbered "1.".
    QCOMPARE(Memo(prepared, QStringLiteral("mmSeq"), 2)->text, QStringLiteral("1."));
    QCOMPARE(Memo(prepared, QStringLiteral("mmOrderTotal"), 0)->text, QStringLiteral(u"小計：12,300.00"));
    // The subtotal is cleared between orders, otherwise this one would read 30,100.00. That sum,
    // 12,300 + 17,800, may appear only in the grand total.
    QCOMPARE(Memo(prepared, QStringLiteral("mmOrderTotal"), 1)->text, QStringLiteral(u"小計：17,800.00"));
    QCOMPARE(Memo(prepared, QStringLiteral("mmGrandTotal"))->text, QStringLiteral(u"總計：30,100.00"));
    QCOMPARE(Memo(prepared, QStringLiteral("mmOrderCount"))->text, QStringLiteral(u"共 2 筆訂單"));
    bool logo = false;
    // A band's objects are variants, and get_if gives null for those that are not pictures. The
    // width of 64 shows that the image itself was loaded, not just its frame.
    for (const PreparedObject& object : prepared.pages[0]->bands[0].objects)
        if (const auto* picture = std::get_if<PreparedPicture>(&object))
            logo = picture->name == QStringLiteral("imgLogo") && picture->image.width() == 64;
    QVERIFY(logo);
    // The user's order is still the current one.
    QCOMPARE(orders.RecNo(), 1);

    const QString pdf = ExportPdf(prepared, QString(), dir.filePath(QStringLiteral("sales_orders.pdf")));
    // The layout option keeps text from one printed line together, and "-" sends it to standard
    // output.
    const QString pdfText = Run(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    for (const QString& expected : {QStringLiteral(u"銷售訂單一覽表"), QStringLiteral("O240305001"),
                                    QStringLiteral("17,800.00"), QStringLiteral(u"總計：30,100.00")})
        QVERIFY2(pdfText.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + pdfText));

    const QString xlsx = ExportXlsx(prepared, QString(), dir.filePath(QStringLiteral("sales_orders.xlsx")));
    // An XLSX file is a ZIP archive that can keep its cell texts in one shared string table.
    // Reading that entry checks the texts without a spreadsheet program.
    const QString sheetStrings = Run(QStringLiteral("unzip"),
                                     {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml")});
    QVERIFY2(sheetStrings.contains(QStringLiteral("O240301001")), qPrintable(sheetStrings));
    QVERIFY2(sheetStrings.contains(QStringLiteral(u"無線滑鼠")), qPrintable(sheetStrings));
}

QTEST_MAIN(TestReportEngineDemo)
#include "tst_report_engine_demo.moc"
