/*
 * Follows a report from the choice in the report list to the loaded layout. Each test writes
 * template files, fills the list for a report id, picks an entry and calls LoadReportFile, which
 * gets only the report and two flags and so finds the choice in state left by FillReportList. A
 * good load brings texts, page settings and RptRights along and stores the choice in SETUSRPT. An
 * unusable file shows a message, throws EAbort, and leaves the report without pages and the choice
 * unstored.
 */
#include "framework/reports/report_file_loading.h"
#include "framework/reports/report_list.h"
#include "framework/reports/report_output.h"
#include "platform/base/silent_abort.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include "../core/framework_db_fixture.h"
#include "report_fixture.h"

#include <QWidget>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {

void SaveTemplate(const QString& path, const QString& title)
{
    // mkpath also succeeds when the folder is already there, so it can run before each save.
    QDir().mkpath(QFileInfo(path).absolutePath());
    SmallReport(title)->SaveToFile(path);
}

void Choose(DBComboBox& list, const QString& text)
{
    const int index = list.findText(text);
    // findText gives -1 for a missing entry, and selecting -1 would merely clear the choice and
    // let the load go on with something else.
    QVERIFY2(index >= 0, qPrintable(text));
    list.setCurrentIndex(index);
}

} // namespace

class TestReportFileLoading : public QObject {
    Q_OBJECT
private slots:
    void loadsTheChosenLayoutWithRightsNotesAndPage()
    {
        DemoDb db;
        ReportFolders folders;
        SaveTemplate(folders.Report() + QStringLiteral("INV.FR3"), QStringLiteral(u"標準"));
        // Named in lower case on purpose: the layout is found all the same, and the path expected
        // below keeps the spelling on disk.
        SaveTemplate(folders.Report() + QStringLiteral("inv_a4.fr3"), QStringLiteral(u"A4 版"));
        // RPTNAM_RN ties the texts to the a4 layout. Both are stored with a trailing line break,
        // and the memos are expected without it.
        db.Exec(QStringLiteral(
            "insert into RPTNOTE (COMP_RN, RPTID_RN, RPTNAM_RN, RTTX_RN, RTTM_RN, SITX_RN, SITM_RN) "
            "values ('001', 'INV', 'a4', N'公司的標題\r\n', '2024-05-01 10:00:00', N'簽核\r\n', "
            "'2024-05-01 10:00:00')"));
        // The four margins all differ, 21 to 24, so a mixed-up column shows; the left one, 23, is
        // checked below.
        db.Exec(QStringLiteral(
            "insert into SETRPTPAG (COMP_SG, USER_SG, RPTID_SG, RPTNAM_SG, PRINT_SG, PAPER_SG, "
            "PL_SG, PW_SG, PH_SG, TM_SG, BM_SG, LM_SG, RM_SG, TIM_SG) values ('001', 1, 'INV', "
            "'a4', 'KX_PDF', 'A4', 'P', 210, 297, 21, 22, 23, 24, '2024-05-01 10:00:00')"));
        RightsOn = QStringLiteral("Y");
        // RUN5_W5 goes with CanPrint, RUN7_W5 and RUN8_W5 with ShowCost and ShowPrice. The second
        // half of the test flips all three, so no flag can pass by simply keeping its value.
        db.Exec(
            QStringLiteral("insert into VEW5 (COMP_W5, USR_W5, PRG_W5, TYPE_W5, RUN_W5, RUN5_W5, RUN7_W5, "
                           "RUN8_W5) values ('001', 1, 'INV', '', 1, 1, 0, 0)"));

        QWidget form;
        auto* list = new DBComboBox(&form);
        FillReportList(QStringLiteral("INV"), list);
        Choose(*list, QStringLiteral("a4"));
        report::Report report;
        // The report object is used again between loads; script from before must not survive into
        // the new layout.
        report.script = QStringLiteral("left over");
        const QString file = LoadReportFile(report, true, true);
        QCOMPARE(file, folders.Report() + QStringLiteral("inv_a4.fr3"));
        QCOMPARE(report.Name(), QStringLiteral(u"A4 版"));
        QCOMPARE(report.script, QString());
        QCOMPARE(report.Find<report::MemoView>(QStringLiteral("mmReportTitle"))->text,
                 QStringLiteral(u"公司的標題"));
        QCOMPARE(report.Find<report::MemoView>(QStringLiteral("mmNoteSignin"))->text,
                 QStringLiteral(u"簽核"));
        QVERIFY(PageSettingsLoaded);
        QCOMPARE(report.ReportPages().front()->leftMargin, 23.0);
        QVERIFY(RptRights.CanPrint);
        QVERIFY(!RptRights.ShowCost);
        QVERIFY(!RptRights.ShowPrice);
        // The load also stores the choice for this company, user and report, here by the layout's
        // name.
        QCOMPARE(db.Column(QStringLiteral("select RPTNAM_SR from SETUSRPT where COMP_SR='001' and USER_SR=1 "
                                          "and RPTID_SR='INV'")),
                 QStringList{QStringLiteral("a4")});

        // Back to the standard layout, with the other rights.
        db.Exec(QStringLiteral("update VEW5 set RUN5_W5=0, RUN7_W5=1, RUN8_W5=1 where PRG_W5='INV'"));
        Choose(*list, QStringLiteral(u"標準格式"));
        // Goes into the same report object, so anything left over from the a4 layout would show up
        // in the checks that follow.
        QCOMPARE(LoadReportFile(report, false, false), folders.Report() + QStringLiteral("INV.FR3"));
        QCOMPARE(report.Name(), QStringLiteral(u"標準"));
        // RPTNOTE has no row for the standard layout, so the memo keeps the template's own text
        // and not the one put in for a4.
        QCOMPARE(report.Find<report::MemoView>(QStringLiteral("mmNoteSignin"))->text,
                 QStringLiteral(u"設計者的簽核"));
        QVERIFY(!RptRights.CanPrint);
        QVERIFY(RptRights.ShowCost);
        QVERIFY(RptRights.ShowPrice);
        // The standard layout is stored as an empty name, and in the same row: the query still
        // gives exactly one.
        QCOMPARE(db.Column(QStringLiteral("select RPTNAM_SR from SETUSRPT where COMP_SR='001' and USER_SR=1 "
                                          "and RPTID_SR='INV'")),
                 QStringList{QString()});
    }

    void unusableFileTellsAndAborts_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QByteArray>("content"); // empty: the file is gone
        QTest::addColumn<QString>("msg1");
        QTest::addColumn<QStringList>("solutions");
        const QStringList notFound{QStringLiteral(u"找不到報表檔,請洽詢電腦公司協助處理!")};
        QTest::newRow("named layout gone")
            << "B" << QByteArray() << QStringLiteral(u"找不到報表檔") << notFound;
        QTest::newRow("standard layout gone")
            << QStringLiteral(u"標準格式") << QByteArray() << QStringLiteral(u"找不到報表檔") << notFound;
        // The XML breaks off with its elements still open. The first expected text ends just
        // before the number, so the test does not depend on where the reader gives up.
        QTest::newRow("broken file")
            << "B" << QByteArray("<?xml version=\"1.0\"?>\n<report version=\"1\">\n<page>\n")
            << QStringLiteral(u"報表檔無法讀取")
            << QStringList{QStringLiteral(u"INV_B.FR3 第 "), QStringLiteral(u"請洽詢電腦公司協助處理!")};
    }
    void unusableFileTellsAndAborts()
    {
        QFETCH(QString, chosen);
        QFETCH(QByteArray, content);
        QFETCH(QString, msg1);
        QFETCH(QStringList, solutions);

        DemoDb db;
        ReportFolders folders;
        SaveTemplate(folders.Report() + QStringLiteral("INV.FR3"), QStringLiteral(u"標準"));
        SaveTemplate(folders.Report() + QStringLiteral("INV_B.FR3"), QStringLiteral("B"));
        QWidget form;
        auto* list = new DBComboBox(&form);
        FillReportList(QStringLiteral("INV"), list);
        Choose(*list, chosen);
        const QString file = folders.Report()
            + (chosen == u"B" ? QStringLiteral("INV_B.FR3") : QStringLiteral("INV.FR3"));
        // Spoiled only after the list was filled, so the entry could still be chosen although its
        // file is now gone or broken.
        if (content.isEmpty())
            QVERIFY(QFile::remove(file));
        else
            ReportFolders::Write(file, content);

        report::Report report;
        ShownMessage seen;
        // Has to be in place before the load, which shows its message on the way to throwing.
        WhenMessageShown(seen);
        QVERIFY_THROWS_EXCEPTION(EAbort, LoadReportFile(report, true, true));
        QVERIFY(seen.shown);
        QCOMPARE(seen.msg1, msg1);
        // Unused solution slots are empty; only the filled ones are to be counted.
        seen.solutions.removeAll(QString());
        QCOMPARE(seen.solutions.size(), solutions.size());
        for (int i = 0; i < solutions.size(); ++i)
            QVERIFY2(seen.solutions[i].contains(solutions[i]), qPrintable(seen.solutions[i]));
        // A failed load leaves no half-read page, and the layout that could not be opened is not
        // stored as the user's choice.
        QCOMPARE(report.PageCount(), 0);
        QVERIFY(db.Column(QStringLiteral("select RPTNAM_SR from SETUSRPT")).isEmpty());
    }
};

QTEST_MAIN(TestReportFileLoading)
#include "tst_report_file_loading.moc"
