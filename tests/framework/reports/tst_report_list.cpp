/*
 * Checks how FillReportList turns the report files on disk into the entries of a combo box, which
 * entry it selects and what the count label beside the list shows. Each test sets up a DemoDb and
 * a ReportFolders, places small marker files, fills the list and compares what came out. A marker
 * file holds just the name of the folder it came from, so a listing afterwards tells a copied file
 * from one that was left alone.
 */
#include "framework/reports/report_list.h"
#include "framework/reports/report_output.h"
#include "platform/widgets/data_controls/db_combo_box.h"

#include "../core/framework_db_fixture.h"
#include "report_fixture.h"

#include <QLabel>
#include <QWidget>
#include <QtTest>

using namespace kx;
using namespace kx::test;

namespace {

// "NAME" or "NAME=origin" entries: files put in a folder, each holding its origin's name.
void Place(const QString& folder, const QStringList& files, const QByteArray& origin)
{
    // The path is plain concatenation, so the folder must end in a separator. With an empty list
    // nothing is written and the folder stays as it was.
    for (const QString& file : files)
        ReportFolders::Write(folder + file, origin);
}

// The report folder as "file=origin", sorted.
QStringList Listing(const QString& folder)
{
    QStringList entries;
    // The order matters because the result is compared entry by entry with a fixed list. A folder
    // that does not exist yields no entries.
    for (const QString& file : QDir(folder).entryList(QDir::Files, QDir::Name))
        entries << file + u'=' + QString::fromUtf8(ReportFolders::Read(folder + file));
    return entries;
}

QStringList Texts(const DBComboBox& list)
{
    // Keeps the order of the list, so comparing the result checks the sorting as well as the
    // names.
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.itemText(i);
    return texts;
}

} // namespace

class TestReportList : public QObject {
    Q_OBJECT
private slots:
    // A file's entry comes from its name: INV.FR3 shows as the standard caption and INV_A4.FR3 as
    // "A4". Files that do not belong to INV are not listed.
    void fillReportList_data()
    {
        QTest::addColumn<QStringList>("reportFiles"); // nothing listed: no report folder at all
        QTest::addColumn<QStringList>("delivered");
        QTest::addColumn<QString>("lastChoice"); // SETUSRPT, "-" for no row
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("excluded");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("selected");
        // Text and not a number, because the label is empty when there is a single layout.
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("folderAfter");

        const QString standard = QStringLiteral(u"標準格式");
        QTest::newRow("standard and A4, last choice A4")
            << QStringList{"INV.FR3", "INV_A4.FR3"} << QStringList{} << "A4"
            << ""
            << "" << QStringList{standard, "A4"} << "A4"
            << "2" << QStringList{"INV.FR3=Report", "INV_A4.FR3=Report"};
        // The delivered inv_a4.fr3 differs from the present INV_A4.FR3 only in case and counts as
        // the same file, so INV_B.FR3 is the one file copied and the one marked DefReport.
        QTest::newRow("delivered B copied, names sorted without case")
            << QStringList{"INV.FR3", "INV_c.FR3", "INV_A4.FR3"} << QStringList{"INV_B.FR3", "inv_a4.fr3"}
            << "-"
            << ""
            << "" << QStringList{standard, "A4", "B", "c"} << standard << "4"
            << QStringList{"INV.FR3=Report", "INV_A4.FR3=Report", "INV_B.FR3=DefReport", "INV_c.FR3=Report"};
        QTest::newRow("present B in other case is not overwritten")
            << QStringList{"INV.FR3", "inv_b.fr3"} << QStringList{"INV.FR3", "INV_B.FR3"} << "b"
            << ""
            << "" << QStringList{standard, "b"} << "b"
            << "2" << QStringList{"INV.FR3=Report", "inv_b.fr3=Report"};
        // OTHER_X.FR3 belongs to another report id: it is neither copied nor listed, which leaves
        // two entries.
        QTest::newRow("no report folder: created and filled from the delivered one")
            << QStringList{} << QStringList{"INV.FR3", "INV_X.FR3", "OTHER_X.FR3"} << "-"
            << ""
            << "" << QStringList{standard, "X"} << standard << "2"
            << QStringList{"INV.FR3=DefReport", "INV_X.FR3=DefReport"};
        // The excluded names are separated by semicolons. Four files less A4 and the standard
        // layout leave B5 and C, hence the count of 2; the excluded files stay in the folder.
        QTest::newRow("excluded names and standard caption, preferred beats last choice")
            << QStringList{"INV.FR3", "INV_A4.FR3", "INV_B5.FR3", "INV_C.FR3"} << QStringList{} << "C"
            << "B5" << QStringLiteral(u"A4;標準格式") << QStringList{"B5", "C"} << "B5"
            << "2"
            << QStringList{"INV.FR3=Report", "INV_A4.FR3=Report", "INV_B5.FR3=Report", "INV_C.FR3=Report"};
        QTest::newRow("a single layout shows no count; unknown last choice selects the first")
            << QStringList{"INV.FR3"} << QStringList{} << "GONE"
            << ""
            << "" << QStringList{standard} << standard << "" << QStringList{"INV.FR3=Report"};
    }
    void fillReportList()
    {
        QFETCH(QStringList, reportFiles);
        QFETCH(QStringList, delivered);
        QFETCH(QString, lastChoice);
        QFETCH(QString, preferred);
        QFETCH(QString, excluded);
        QFETCH(QStringList, items);
        QFETCH(QString, selected);
        QFETCH(QString, count);
        QFETCH(QStringList, folderAfter);

        DemoDb db;
        ReportFolders folders;
        Place(folders.Report(), reportFiles, "Report");
        Place(folders.DefReport(), delivered, "DefReport");
        // With the dash, SETUSRPT gets no row for user 1 and INV, so the selection has to come
        // from the preferred name or fall to the first entry.
        if (lastChoice != u"-")
            db.Exec(QStringLiteral("insert into SETUSRPT (COMP_SR, USER_SR, RPTID_SR, RPTNAM_SR) "
                                   "values (N'001', 1, N'INV', N'%1')")
                        .arg(lastChoice));
        // Another user's and another program's choices must not count.
        db.Exec(QStringLiteral(
            "insert into SETUSRPT values (N'001', 2, N'INV', N'A4'), (N'001', 1, N'ORD', N'B5')"));

        // The form owns the list and deletes it at the end of each row.
        QWidget form;
        auto* list = new DBComboBox(&form);
        list->setGeometry(20, 30, 120, 24);
        FillReportList(QStringLiteral("INV"), list, {}, excluded, preferred);

        QCOMPARE(Texts(*list), items);
        QCOMPARE(list->currentText(), selected);
        // The standard layout has an empty name; its caption is display text and must not leak
        // into the report name.
        QCOMPARE(CurrentReportName(), selected == u"標準格式" ? QString() : selected);
        QCOMPARE(CurrentReportId, QStringLiteral("INV"));
        QCOMPARE(CurrentReportList.data(), list);
        QCOMPARE(ReportCountLabel(list)->text(), count);
        // Read after the fill, since filling the list is what copies delivered files into the
        // folder.
        QCOMPARE(Listing(folders.Report()), folderAfter);
    }

    void countLabelOncePerListBesideIt()
    {
        DemoDb db;
        ReportFolders folders;
        Place(folders.Report(), {"INV.FR3", "INV_A4.FR3"}, "Report");
        QWidget form;
        form.resize(220, 80);
        auto* list = new DBComboBox(&form);
        list->setGeometry(20, 30, 120, 24);
        form.show();
        FillReportList(QStringLiteral("INV"), list);
        SaveScreenshot(&form, QStringLiteral("report_list_count"));
        QLabel* label = ReportCountLabel(list);
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), &form);
        // QRect::right() is left + width - 1, here 139, so the 1 gives the true edge at 140 and
        // the label starts 10 pixels further on, at 150.
        QCOMPARE(label->x(), list->geometry().right() + 1 + 10);
        QCOMPARE(label->y() + label->height() / 2, 30 + 24 / 2);

        // Filled again (the user changes the program's report) with the list hidden and a
        // caption of the program's own: the same label, now empty.
        list->hide();
        Place(folders.Report(), {"INV_B.FR3"}, "Report");
        FillReportList(QStringLiteral("INV"), list, QStringLiteral(u"一般"));
        QCOMPARE(ReportCountLabel(list), label);
        // The search covers the whole tree below the form, so a second label made by the second
        // fill would be found here.
        QCOMPARE(form.findChildren<QLabel*>().size(), 1);
        QCOMPARE(label->text(), QString());
        QCOMPARE(Texts(*list), (QStringList{QStringLiteral(u"一般"), "A4", "B"}));
    }

    // Nothing is written to SETUSRPT here, so the second fill can take the selection from the list
    // alone. Index 2 is "B", after the standard caption and "A4"; falling back to the first entry
    // would lose it.
    void currentValueKeptWithoutStoredChoice()
    {
        DemoDb db;
        ReportFolders folders;
        Place(folders.Report(), {"INV.FR3", "INV_A4.FR3", "INV_B.FR3"}, "Report");
        QWidget form;
        auto* list = new DBComboBox(&form);
        FillReportList(QStringLiteral("INV"), list);
        QCOMPARE(list->currentText(), QStringLiteral(u"標準格式"));
        list->setCurrentIndex(2);
        FillReportList(QStringLiteral("INV"), list);
        QCOMPARE(list->currentText(), QStringLiteral("B"));
    }
};

QTEST_MAIN(TestReportList)
#include "tst_report_list.moc"
