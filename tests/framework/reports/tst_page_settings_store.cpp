/*
 * Checks how a report's page settings are stored in SETRPTPAG and SETUSOPT and which stored row is
 * found again. The tests fill a demo database, set the global user, report and printer, call
 * LoadPageSettings and look at the pages and the current printer. The lookup takes its keys from
 * those globals, so they must be set before the load. PageSettingsLoaded ends up true when the
 * user's own row was applied in full; a fallback brings only margins and leaves it false.
 */
#include "framework/reports/page_settings_store.h"
#include "framework/reports/report_output.h"
#include "platform/report/print/printer_list.h"

#include "../core/framework_db_fixture.h"
#include "cups_pdf.h"
#include "report_fixture.h"

#include <QtTest>

using namespace kx;
using namespace kx::test;
using report::Orientation;
using report::ReportPage;

namespace {

// An A4 portrait report of two pages with 7 mm margins.
std::unique_ptr<report::Report> TwoPages()
{
    auto report = std::make_unique<report::Report>();
    report->AddDataPage();
    for (const char* name : {"Page1", "Page2"}) {
        ReportPage* page = report->AddReportPage(QString::fromLatin1(name));
        // No test stores a margin of 7, so a page that was left alone can be told from one that
        // received settings.
        page->leftMargin = page->topMargin = page->rightMargin = page->bottomMargin = 7;
    }
    return report;
}

// The order is top, bottom, left, right, and the expected lists have to follow it.
QList<double> Margins(const ReportPage& page)
{
    return {page.topMargin, page.bottomMargin, page.leftMargin, page.rightMargin};
}

// values is raw SQL for the last nine columns, PAPER_SG to TIM_SG, with its own quotes. The report
// id is fixed to INV, the one init makes current.
void InsertRow(DemoDb& db, const QString& company, int user, const QString& printer, const QString& values)
{
    db.Exec(QStringLiteral(
                "insert into SETRPTPAG (COMP_SG, USER_SG, RPTID_SG, RPTNAM_SG, PRINT_SG, PAPER_SG, PL_SG, "
                "PW_SG, PH_SG, TM_SG, BM_SG, LM_SG, RM_SG, TIM_SG) values ('%1', %2, 'INV', '', '%3', %4)")
                .arg(company)
                .arg(user)
                .arg(printer, values));
}

} // namespace

class TestPageSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        CompCode = QStringLiteral("001");
        UserNo = 1;
        CurrentReportId = QStringLiteral("INV");
        CurrentReportList = nullptr;
        // A load can switch the current printer, so each test and each data row starts again on
        // the first queue.
        QVERIFY(report::SetCurrentPrinter(kCupsQueue));
    }

    void savedOnOnePrinterRestoredOnEither()
    {
        DemoDb db;
        auto saved = TwoPages();
        // Only the last page is changed. The A5 row expected below therefore shows that the values
        // are taken from the last page, as the first one is still A4 with 7 mm margins.
        ReportPage* last = saved->ReportPages().back();
        // Paper first, then orientation: A5 starts as 148 by 210 and turning it gives 210 by 148.
        last->SetPaper(11); // A5
        last->SetOrientation(Orientation::Landscape);
        // Five decimals show where rounding happens: SETUSOPT is expected to hold 12.3457, while
        // the pages loaded later are compared with 12.34567.
        last->topMargin = 12.34567;
        last->bottomMargin = 13;
        last->leftMargin = 14;
        last->rightMargin = 15;
        SavePageSettings(*saved, true);

        // The top margin is left out here and checked through the load below.
        QCOMPARE(db.Column(QStringLiteral(
                     "select PRINT_SG || '|' || PAPER_SG || '|' || PL_SG || '|' || PW_SG || '|' "
                     "|| PH_SG || '|' || BM_SG || '|' || LM_SG || '|' || RM_SG from SETRPTPAG")),
                 QStringList{QStringLiteral("KX_PDF|A5|L|210.0|148.0|13.0|14.0|15.0")});
        QCOMPARE(db.Column(QStringLiteral("select PRINT_SO || '|' || TM_SO || '|' || RM_SO || '|' || DEFM_SO "
                                          "from SETUSOPT where COMP_SO='001' and USER_SO=1")),
                 QStringList{QStringLiteral("KX_PDF|12.3457|15.0|T")});

        // The same user on the other printer gets the row back with its printer: all of it.
        QVERIFY(report::SetCurrentPrinter(kCupsQueueB));
        auto mine = TwoPages();
        LoadPageSettings(*mine);
        QVERIFY(PageSettingsLoaded);
        // Loading the own row also moves the current printer from the second queue back to the one
        // stored in the row.
        QCOMPARE(report::CurrentPrinterName(), kCupsQueue);
        // Both pages receive the settings, although they came from one page.
        for (const ReportPage* page : mine->ReportPages()) {
            QCOMPARE(page->orientation, Orientation::Landscape);
            QCOMPARE(page->PaperSize(), QSizeF(210, 148));
            QCOMPARE(page->paperCode, 11);
            QCOMPARE(Margins(*page), (QList<double>{12.34567, 13, 14, 15}));
        }

        // Another user on the other printer: the margins only, through the last fallback.
        UserNo = 2;
        // Set again because the load above switched to the first queue.
        QVERIFY(report::SetCurrentPrinter(kCupsQueueB));
        auto theirs = TwoPages();
        // User 2 has no row, and nobody has one for the second queue, so user 1's row on the first
        // queue supplies the margins. Paper, orientation and printer stay as they were.
        LoadPageSettings(*theirs);
        QVERIFY(!PageSettingsLoaded);
        QCOMPARE(report::CurrentPrinterName(), kCupsQueueB);
        for (const ReportPage* page : theirs->ReportPages()) {
            QCOMPARE(page->orientation, Orientation::Portrait);
            QCOMPARE(page->PaperSize(), QSizeF(210, 297));
            QCOMPARE(page->paperCode, 9);
            QCOMPARE(Margins(*page), (QList<double>{12.34567, 13, 14, 15}));
        }

        // Saved again on the same printer: one row, updated.
        UserNo = 1;
        QVERIFY(report::SetCurrentPrinter(kCupsQueue));
        last->SetOrientation(Orientation::Portrait);
        SavePageSettings(*saved, false);
        // A single P means that the L in the existing row was overwritten; an added row would give
        // two values.
        QCOMPARE(db.Column(QStringLiteral("select PL_SG from SETRPTPAG")), QStringList{QStringLiteral("P")});
    }

    // Each stored row has its own margin, so the margin found on the pages tells which row was
    // used. The cases go from the closest match down to an empty table.
    void fallbackOrder_data()
    {
        QTest::addColumn<QStringList>("rows"); // company|user|printer|margin
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<double>("margin");
        QTest::addColumn<bool>("loaded");
        const QStringList all{"002|2|KX_PDF_B|1", "001|4|KX_PDF|3", "001|1|KX_PDF|5"};
        // User 1 has a row for KX_PDF only. It still wins while KX_PDF_B is current, ahead of the
        // row with margin 1 that names that printer.
        QTest::newRow("own row, any printer") << all << 1 << "KX_PDF_B" << 5.0 << true;
        // User 2 has nothing in company 001, so the row of company 002 with the same user and
        // printer gives margin 1.
        QTest::newRow("this user and printer in another company") << all << 2 << "KX_PDF_B" << 1.0 << false;
        // User 5 owns neither row; the one for the current printer KX_PDF is taken, which gives 3.
        QTest::newRow("any user on this printer")
            << QStringList{"002|2|KX_PDF_B|1", "001|4|KX_PDF|3"} << 5 << "KX_PDF" << 3.0 << false;
        QTest::newRow("any user, any printer")
            << QStringList{"001|4|KX_PDF|3"} << 5 << "KX_PDF_B" << 3.0 << false;
        // With no row to use the margins become 10; the report's own 7 is not kept.
        QTest::newRow("nothing stored: 10 mm") << QStringList{} << 5 << "KX_PDF_B" << 10.0 << false;
    }
    void fallbackOrder()
    {
        QFETCH(QStringList, rows);
        QFETCH(int, user);
        QFETCH(QString, printer);
        QFETCH(double, margin);
        QFETCH(bool, loaded);
        DemoDb db;
        for (const QString& row : rows) {
            // The fields are company, user, printer and margin: 001|4|KX_PDF|3 stores 3 for all
            // four margins of user 4.
            const QStringList f = row.split(u'|');
            InsertRow(db, f[0], f[1].toInt(), f[2],
                      QStringLiteral("'A4', 'P', 210, 297, %1, %1, %1, %1, '2024-05-01 10:00:00'").arg(f[3]));
        }
        // Another report's settings never count.
        db.Exec(QStringLiteral(
            "insert into SETRPTPAG (COMP_SG, USER_SG, RPTID_SG, RPTNAM_SG, PRINT_SG, PW_SG, PH_SG, "
            "TM_SG, BM_SG, LM_SG, RM_SG) values ('001', 5, 'ORD', '', 'KX_PDF_B', 210, 297, 9, 9, 9, 9)"));
        // If the report id were ignored, the ORD row just added would count as user 5's own and
        // its margin 9 would show.
        UserNo = user;
        QVERIFY(report::SetCurrentPrinter(printer));
        auto report = TwoPages();
        LoadPageSettings(*report);
        QCOMPARE(PageSettingsLoaded, loaded);
        for (const ReportPage* page : report->ReportPages())
            QCOMPARE(Margins(*page), (QList<double>{margin, margin, margin, margin}));
    }

    void newestOwnRowWins()
    {
        DemoDb db;
        // The two rows differ in printer and time. KX_PDF is the current printer, yet the June row
        // on KX_PDF_B is expected to win over the one from May.
        InsertRow(db, "001", 1, "KX_PDF", "'A4', 'P', 210, 297, 4, 4, 4, 4, '2024-05-01 10:00:00'");
        InsertRow(db, "001", 1, "KX_PDF_B", "'A4', 'L', 297, 210, 6, 6, 6, 6, '2024-06-01 10:00:00'");
        auto report = TwoPages();
        LoadPageSettings(*report);
        QCOMPARE(report::CurrentPrinterName(), kCupsQueueB);
        QCOMPARE(report->ReportPages().front()->leftMargin, 6.0);
        QCOMPARE(report->ReportPages().front()->orientation, Orientation::Landscape);
    }

    // A row no page can have is not applied: the report keeps its own page.
    void impossibleRowsNotApplied_data()
    {
        QTest::addColumn<int>("user"); // 1: the own row; 2: a fallback (margins only)
        QTest::addColumn<QString>("values");
        QTest::newRow("no paper width") << 1 << "'A4', 'P', 0, 297, 5, 5, 5, 5, '2024-05-01'";
        QTest::newRow("paper size missing") << 1 << "'A4', 'P', null, null, 5, 5, 5, 5, '2024-05-01'";
        QTest::newRow("negative margin") << 1 << "'A4', 'P', 210, 297, -5, 5, 5, 5, '2024-05-01'";
        // 105 left and 105 right use up exactly the 210 of the width, so margins that merely equal
        // the page size are refused too.
        QTest::newRow("margins cover the width") << 1 << "'A4', 'P', 210, 297, 5, 5, 105, 105, '2024-05-01'";
        // A fallback has to fit the report's own page, not the stored one: 150 and 150 would fit
        // into 900 but not into the 297 of A4.
        QTest::newRow("fallback margins cover the height")
            << 2 << "'A4', 'P', 210, 900, 150, 150, 5, 5, '2024-05-01'";
        QTest::newRow("fallback negative margin") << 2 << "'A4', 'P', 210, 297, 5, 5, -1, 5, '2024-05-01'";
    }
    void impossibleRowsNotApplied()
    {
        QFETCH(int, user);
        QFETCH(QString, values);
        DemoDb db;
        InsertRow(db, "001", 1, "KX_PDF", values);
        // For user 2 the row stored for user 1 can be reached only as a fallback.
        UserNo = user;
        auto report = TwoPages();
        // Comparing the whole serialized report catches a change to any saved property, not just
        // to the margins.
        const QByteArray before = report->SaveToBytes();
        LoadPageSettings(*report);
        QVERIFY(!PageSettingsLoaded);
        QCOMPARE(report->SaveToBytes(), before);
        QCOMPARE(report::CurrentPrinterName(), kCupsQueue);
    }
};

QTEST_MAIN(TestPageSettingsStore)
#include "tst_page_settings_store.moc"
