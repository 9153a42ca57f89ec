// The export as the preview calls it: its messages and stops, the notice window, the target file
// and its failures, opening the written file, and the diagnostic dump.
#include "fp_fixture.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/notice_window.h"
#include "framework/core/open_exported_file.h"
#include "framework/core/session.h"
#include "framework/excel_export/export_fp_engine.h"
#include "framework/excel_export/fp_collect.h"
#include "framework/excel_export/fp_columns.h"
#include "framework/excel_export/fp_dump.h"
#include "framework/excel_export/fp_grid.h"
#include "framework/excel_export/fp_merge.h"
#include "modal_driver.h"
#include "platform/base/silent_abort.h"
#include "platform/report/export/export_error.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kx;
using namespace kx::test;
using report::TKXExportClass;

namespace {

// The three texts stay empty if no message dialog appears, so comparing them also shows that one
// was raised.
struct Shown {
    QString msg1, sol1, sol2;
};

// Answers the next message dialog with Enter and keeps its texts.
void WhenMessageShown(Shown& shown)
{
    // Must be called before the action that opens the dialog, since a modal dialog holds up the
    // caller. The Shown object is captured by reference and has to live until the dialog is
    // answered.
    WhenModalShownMatching([](QWidget* w) { return qobject_cast<TMsg_f*>(w) != nullptr; },
                           [&shown](QWidget* w) {
                               auto* dlg = static_cast<TMsg_f*>(w);
                               // The labels are read before the key press, while the dialog is
                               // still open.
                               shown = {dlg->lbMsg1->text(), dlg->lbSol1->text(), dlg->lbSol2->text()};
                               QTest::keyClick(w, Qt::Key_Return);
                           });
}

bool NoticeOpen() { return NoticeWindow() && NoticeWindow()->isVisible(); }

// Its band keeps the default class ebcNone, so the report has a cell to export normally but
// nothing when only master data is wanted.
report::PreparedReport OneMemo() { return FPReport({{FPBand(0, 0, {FPMemo("A", 0, 0, 60, "a")})}}); }

} // namespace

// The tests share one temporary folder and run in the order they are declared, so files written by
// one are seen by those after it.
class FPEngineTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QStringList opened_;

    // Lists plain files only; a folder that a test creates in the same place does not show up.
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files); }

private slots:
    void initTestCase()
    {
        TmpDir = dir_.path();
        OpenExportedFileHook = [this](const QString& path) {
            opened_ << path;
            return true;
        };
        qputenv("KX_OPEN_EXPORTS", "1");
    }
    // Clears the record so that each test, and each data row, sees only its own opened files.
    void init() { opened_.clear(); }
    void cleanup() { CancelModalActions(); }

    void nothing_to_export_stops_with_a_message_data()
    {
        QTest::addColumn<bool>("masterData");
        QTest::addColumn<QString>("sol1");
        QTest::addColumn<QString>("sol2");
        QTest::newRow("no master band") << true << QStringLiteral(u"1.取消[只轉出主要資料]選項")
                                        << QStringLiteral(u"2.修改報表檔設定主資料項目");
        QTest::newRow("no text at all") << false << QStringLiteral(u"報表中沒有可轉出的文字") << QString();
    }
    // Checks that the export stops with EAbort after the message, leaving no notice, no file and
    // no opened path.
    void nothing_to_export_stops_with_a_message()
    {
        QFETCH(bool, masterData);
        QFETCH(QString, sol1);
        QFETCH(QString, sol2);
        // A band of data with texts, but none marked as master data; or a band of empty memos.
        const report::PreparedReport report = masterData
            ? OneMemo()
            : FPReport({{FPBand(0, 0, {FPMemo("A", 0, 0, 60, ""), FPMemo("B", 0, 30, 60, "\r\n")})}});
        TExportFPEngine engine;
        engine.ExcelOption.MasterData = masterData;
        engine.FileName = dir_.filePath(QStringLiteral("none.xlsx"));
        Shown shown;
        WhenMessageShown(shown);
        QVERIFY_THROWS_EXCEPTION(EAbort, engine.ExportExcel(report));
        QCOMPARE(shown.msg1, QStringLiteral(u"無可轉檔項目"));
        QCOMPARE(shown.sol1, sol1);
        QCOMPARE(shown.sol2, sol2);
        QVERIFY(!NoticeOpen());
        // Expects the shared folder to be still empty, so this test has to stay ahead of those
        // that write into it.
        QVERIFY(Files().isEmpty());
        QVERIFY(opened_.isEmpty());
    }

    // With no FileName the engine picks a target in TmpDir itself and reports it through
    // WrittenFile.
    void numbered_temporary_file_is_opened()
    {
        TExportFPEngine engine;
        bool noticeDuring = false;
        OpenExportedFileHook = [&](const QString& path) {
            opened_ << path;
            noticeDuring = NoticeOpen();
            return QFile::exists(path);
        };
        QVERIFY(engine.ExportExcel(OneMemo()));
        QCOMPARE(engine.FileName, QString()); // the caller's choice stays as it was
        QCOMPARE(engine.WrittenFile(), dir_.filePath(QStringLiteral("FRExcel1.xlsx")));
        QCOMPARE(opened_, QStringList{engine.WrittenFile()});
        // The flag starts as false, so it is the check of opened_ above that proves the hook ran;
        // together they show that the notice was gone before the file was opened.
        QVERIFY(!noticeDuring);
        QVERIFY(!NoticeOpen());
        // If the reader fails, the object has only an error entry, the cells array is empty and
        // the size check fails.
        const QJsonObject book = ReadWorkbook(engine.WrittenFile());
        QCOMPARE(book.value(QLatin1String("cells")).toArray().size(), 1);
    }

    void unwritable_target_raises_and_leaves_nothing_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("missing folder") << QStringLiteral("missing/out.xlsx");
        QTest::newRow("a folder in the way") << QStringLiteral("taken.xlsx");
    }
    // Both targets must raise ExportError with the containing folder in its message. The second
    // target is the name of an existing folder, which no file can replace.
    void unwritable_target_raises_and_leaves_nothing()
    {
        QFETCH(QString, target);
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("taken.xlsx")));
        // Taken after the folder is made, and compared later to show that the number and names of
        // files did not change.
        const QStringList before = Files();
        TExportFPEngine engine;
        engine.FileName = dir_.filePath(target);
        try {
            engine.ExportExcel(OneMemo());
            QFAIL("no error");
        } catch (const report::ExportError& error) {
            const QString folder = QDir::toNativeSeparators(QFileInfo(engine.FileName).absolutePath());
            QVERIFY2(error.Message().contains(folder), qPrintable(error.Message()));
        }
        // Asks for a plain file rather than mere existence, because in the second case a folder of
        // that name remains.
        QVERIFY(!QFileInfo(engine.FileName).isFile());
        QCOMPARE(Files(), before); // no staged part left behind
        QVERIFY(!NoticeOpen());
        QVERIFY(opened_.isEmpty());
    }

    void an_existing_file_is_replaced()
    {
        const QString target = dir_.filePath(QStringLiteral("old.xlsx"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
        old.close();
        TExportFPEngine engine;
        engine.FileName = target;
        QVERIFY(engine.ExportExcel(OneMemo()));
        // The old bytes are no workbook, so reading one cell shows that the content was replaced
        // and not appended to.
        QCOMPARE(ReadWorkbook(target).value(QLatin1String("cells")).toArray().size(), 1);
    }

    // Runs the grid stages by hand, in the order they depend on each other, and compares the four
    // dump files with texts worked out from two memos.
    void dump_files_have_their_shapes()
    {
        const report::PreparedReport report = FPReport({{FPBand(
            0, 0,
            {FPMemo("A", 0, 0, 60, "a\r\nb", {}, 70), FPMemo("B", 0, 30, 60, "c", Qt::AlignRight, 30)})}});
        FPGrid grid;
        grid.PagesCount = 1;
        grid.FPItems = CollectItems(report, {});
        BuildGrid(grid);
        MergeRowsAndCols(grid);
        SizeColumns(grid);
        QTemporaryDir folder;
        DumpGrid(grid, folder.path());
        // A missing file yields one telling line, so the comparison fails readably. Blank lines
        // are dropped, but lines made only of tabs remain and can be checked.
        const auto lines = [&](const char* name) {
            QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                return QStringList{QStringLiteral("missing")};
            return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        };
        // A at x 0 and B at 60 - 10 = 50 (another row) share one column.
        QCOMPARE(lines("FPExcel_Cols.txt"),
                 (QStringList{"Index\tExcelCol\tExpX1\tExpX2\tCount\tMaxWidth", "0\t0\t0\t50\t2\t70",
                              "\t\t\t\t\tA\thaLeft\t1\t70\t70\tab", "\t\t\t\t\tB\thaRight\t1\t30\t30\tc"}));
        // The rows lie 30 apart, more than the 10 that allows a merge, so both stay and their
        // shared column has no conflict.
        const QStringList rows{"Page:0 R:0 ID 0  >0 ~ 0 count= 1 ", "Page:0 R:1 ID 1  >30 ~ 30 count= 1 "};
        QCOMPARE(lines("FPExcel_Rows.txt"), rows);
        QCOMPARE(lines("FPExcel_Page.txt"), QStringList{"Page:0  ----------------------------------"} + rows);
        // The grid as built: 2 rows + 1 spare, 2 columns + 10 spare.
        const QStringList cells = lines("FPExcel_Cell.txt");
        // One heading line and three grid rows; the merge of the columns does not shrink the grid.
        QCOMPARE(cells.size(), 4);
        // Each of the 12 columns ends with a tab. The line break inside the text of A appears as a
        // space here, while the column dump joins the parts to "ab".
        QCOMPARE(cells[1], QStringLiteral("a b") + QString(12, QLatin1Char('\t')));
        QCOMPARE(cells[2], QStringLiteral("c") + QString(12, QLatin1Char('\t')));
        QCOMPARE(cells[3], QString(12, QLatin1Char('\t')));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this source and not
// in a header.
QTEST_MAIN(FPEngineTest)
#include "tst_fp_engine.moc"
