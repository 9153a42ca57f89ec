/*
 * Drives a shown report designer window with simulated mouse, key and dialog input and checks the
 * report objects behind it. Qt Test calls init before each test and cleanup after it, so each one
 * gets a fresh sample report and a designer bound to that report. Input goes to the canvas, the
 * inspector or a named action; the result is read straight from the model, and many tests then
 * step the undo stack to see the old values return. Message boxes and the memo editor are modal,
 * so their handler has to be registered before the call that opens them.
 */
#include "platform/report/designer/design_canvas.h"
#include "platform/report/designer/memo_editor.h"
#include "platform/report/designer/property_panel.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/model/band.h"
#include "platform/report/model/line_view.h"
#include "platform/report/model/memo_view.h"
#include "platform/report/model/report.h"
#include "platform/report/model/report_page.h"

#include "modal_driver.h"
#include "screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace kx;
using namespace kx::report;

namespace {

// A page with a header band (20 mm) holding memo mmTitle at 10,5 30x5 and a data band.
std::unique_ptr<Report> SampleReport()
{
    auto report = std::make_unique<Report>();
    report->AddDataPage();
    ReportPage* page = report->AddReportPage(QStringLiteral("Page1"));
    Band* header = page->AddBand(BandType::PageHeader, QStringLiteral("PageHeader1"));
    header->height = 20;
    auto* memo = header->Add<MemoView>(QStringLiteral("mmTitle"));
    // Left, top, width and height in mm. The drag, arrow key and align tests compute their
    // expected numbers from these, so a change here changes them too.
    memo->SetRect({10, 5, 30, 5});
    memo->text = QStringLiteral(u"標題");
    Band* data = page->AddBand(BandType::MasterData, QStringLiteral("MasterData1"));
    // The band covers 30 to 38 mm. bandEdgeDragsHeight starts from the height of 8.
    data->top = 30;
    data->height = 8;
    return report;
}

// Answers the next message box with OK and hands back its text.
QString* CatchMessage()
{
    // On the heap because the handler runs after this function has returned. The caller deletes
    // the string once the box has been answered; if no message box came up it is still empty.
    auto* text = new QString;
    test::WhenModalShown([text](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            *text = box->text() + u'\n' + box->informativeText();
            // The text is copied first, then the box is closed so that the call that opened it can
            // go on.
            box->accept();
        }
    });
    return text;
}

} // namespace

// Test class with one slot per behaviour of the designer. The members are rebuilt by init, so a
// test may change the report freely.
class TestReportDesigner : public QObject {
    Q_OBJECT

    std::unique_ptr<Report> report_;
    // Works on *report_ and is declared after it, so that it is also destroyed first.
    std::unique_ptr<ReportDesigner> designer_;
    // Not owned: points into report_ and is looked up again by init for each test.
    MemoView* memo_ = nullptr;

    DesignCanvas* Canvas() { return designer_->Canvas(); }
    // Turns a distance in mm from the top left corner of from into canvas pixels at the current
    // scale. With an empty QRectF the result is a plain offset, which the drag tests add to the
    // point they grabbed. Rounding to whole pixels loses a little, so the expected values rely on
    // the grid to land on full mm.
    QPoint ToCanvas(double xMm, double yMm, const QRectF& from)
    {
        const double s = Canvas()->Layout().Scale();
        return (from.topLeft() + QPointF(xMm * s, yMm * s)).toPoint();
    }

private slots:
    void init()
    {
        report_ = SampleReport();
        memo_ = report_->Find<MemoView>(QStringLiteral("mmTitle"));
        designer_.reset(Form::Create<ReportDesigner>(*report_));
        designer_->show();
        // Mouse and key events are sent to the real widgets, so the window has to be up before a
        // test starts.
        QVERIFY(QTest::qWaitForWindowExposed(designer_.get()));
    }
    // Runs after a failed test too, so it must cope with a test that stopped half way.
    void cleanup()
    {
        // First of all, so that a handler whose dialog never came cannot answer a dialog of a
        // later test.
        test::CancelModalActions();
        designer_->SetModified(false);
        // The designer goes before the report it refers to; the other order would leave it with a
        // dangling reference.
        designer_.reset();
        report_.reset();
    }

    // Dragging the body moves the memo to the grid; dragging the lower right handle sizes it;
    // the saved file holds the new geometry; undo brings each step back.
    void mouseDragsMoveAndResizeAndUndo()
    {
        const QRectF start = Canvas()->CanvasRect(*memo_);
        // The centre is well away from the sizing handles, so the press takes hold of the body.
        const QPoint grab = start.center().toPoint();
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, grab);
        // 12.3 and 3.2 mm are off the grid on purpose: 10 + 12.3 = 22.3 snaps to 22 and 5 + 3.2 =
        // 8.2 snaps to 8.
        QTest::mouseMove(Canvas(), grab + ToCanvas(12.3, 3.2, QRectF()));
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, grab + ToCanvas(12.3, 3.2, QRectF()));
        QCOMPARE(memo_->Rect(), QRectF(22, 8, 30, 5));

        // Asked for again after the move, as the handle now sits at the new place.
        const QRectF moved = Canvas()->CanvasRect(*memo_);
        const QPoint corner = moved.bottomRight().toPoint();
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, corner);
        // The right edge goes from 52 to 61.8 and snaps to 62, the lower one from 13 to 15.1 and
        // snaps to 15: 40 wide and 7 high, with the top left corner unmoved.
        QTest::mouseMove(Canvas(), corner + ToCanvas(9.8, 2.1, QRectF()));
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, corner + ToCanvas(9.8, 2.1, QRectF()));
        QCOMPARE(memo_->Rect(), QRectF(22, 8, 40, 7));
        test::SaveScreenshot(designer_.get(), QStringLiteral("report_designer_full"));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("R01.fr3"));
        QVERIFY(designer_->SaveToFile(file));
        QVERIFY(!designer_->Modified());
        // A separate Report, so the compared geometry comes from the file and not from the objects
        // on screen.
        Report back;
        back.LoadFromFile(file);
        QCOMPARE(back.Find<MemoView>(QStringLiteral("mmTitle"))->Rect(), QRectF(22, 8, 40, 7));

        // Saving keeps the undo history: the first undo takes back the sizing, the second the
        // move.
        designer_->UndoStack()->undo();
        QCOMPARE(memo_->Rect(), QRectF(22, 8, 30, 5));
        designer_->UndoStack()->undo();
        QCOMPARE(memo_->Rect(), QRectF(10, 5, 30, 5));
        // The file holds the moved and sized memo, so going back behind the saved state counts as
        // a change again.
        QVERIFY(designer_->Modified());
        designer_->UndoStack()->redo();
        QCOMPARE(memo_->Rect(), QRectF(22, 8, 30, 5));
    }

    // Arrow keys move by the grid, Shift+arrow sizes; each press is one undo step.
    void arrowKeysNudge()
    {
        Canvas()->Select(memo_);
        // The keys are handled by the canvas, which needs both a selection and the focus.
        Canvas()->setFocus();
        QTest::keyClick(Canvas(), Qt::Key_Right);
        QTest::keyClick(Canvas(), Qt::Key_Down);
        QTest::keyClick(Canvas(), Qt::Key_Right, Qt::ShiftModifier);
        // Right takes left from 10 to 11, Down takes top from 5 to 6, Shift+Right takes the width
        // from 30 to 31.
        QCOMPARE(memo_->Rect(), QRectF(11, 6, 31, 5));
        // Three presses give three steps: neighbouring nudges are not merged into one.
        QCOMPARE(designer_->UndoStack()->count(), 3);
        designer_->UndoStack()->undo();
        QCOMPARE(memo_->Rect(), QRectF(11, 6, 30, 5));
    }

    // The lower edge of a band drags its height.
    void bandEdgeDragsHeight()
    {
        const BandSlot* slot = Canvas()->Layout().SlotOf(report_->Find<Band>(QStringLiteral("MasterData1")));
        // Five pixels in from the left, on the lower edge itself, where a press takes the edge and
        // not the band's content.
        const QPoint edge(int(slot->area.left() + 5), int(slot->area.bottom()));
        QTest::mousePress(Canvas(), Qt::LeftButton, {}, edge);
        // 6 mm down on a height of 8 gives 14.
        QTest::mouseMove(Canvas(), edge + ToCanvas(0, 6, QRectF()));
        QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, edge + ToCanvas(0, 6, QRectF()));
        QCOMPARE(report_->Find<Band>(QStringLiteral("MasterData1"))->height, 14.0);
        designer_->UndoStack()->undo();
        QCOMPARE(report_->Find<Band>(QStringLiteral("MasterData1"))->height, 8.0);
    }

    // The insert tools place new objects where the band is clicked; Delete takes them out
    // again, except a protected one, and undo puts a deleted one back.
    void insertAndDeleteObjects()
    {
        Band* data = report_->Find<Band>(QStringLiteral("MasterData1"));
        // A copy of the rectangle, so the second click still uses the same origin after the first
        // insert.
        const QRectF area = Canvas()->Layout().SlotOf(data)->area;
        designer_->Action(QStringLiteral("InsertMemo"))->trigger();
        // ToCanvas gets the band's area here, so 5,2 is meant inside the band, and the new memo's
        // top left is expected at just that place.
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, ToCanvas(5, 2, area));
        designer_->Action(QStringLiteral("InsertLine"))->trigger();
        QTest::mouseClick(Canvas(), Qt::LeftButton, {}, ToCanvas(40, 4, area));
        QCOMPARE(data->Views().size(), size_t(2));
        // Views keeps the order of insertion: memo at index 0, line at index 1.
        auto* added = dynamic_cast<MemoView*>(data->Views()[0]);
        QVERIFY(added);
        QCOMPARE(added->Name(), QStringLiteral("Memo1"));
        QCOMPARE(added->Rect().topLeft(), QPointF(5, 2));
        QVERIFY(dynamic_cast<LineView*>(data->Views()[1]));
        // Placing an object switches back to the Select tool, which is why InsertLine had to be
        // triggered separately.
        QVERIFY(designer_->Action(QStringLiteral("Select"))->isChecked());

        Canvas()->Select(added);
        QTest::keyClick(designer_.get(), Qt::Key_Delete);
        QCOMPARE(data->Views().size(), size_t(1));
        designer_->UndoStack()->undo();
        QCOMPARE(data->Views().size(), size_t(2));
        // Undo has to bring back the same object at its old index, in front of the line, not a
        // copy at the end.
        QCOMPARE(data->Views()[0], added);

        memo_->SetDontDelete(true);
        Canvas()->Select(memo_);
        // The refusal shows a message box, so the handler must be waiting before DeleteSelection
        // is called.
        QString* message = CatchMessage();
        designer_->DeleteSelection();
        QVERIFY(message->contains(QStringLiteral("mmTitle")));
        delete message;
        QVERIFY(report_->Find<MemoView>(QStringLiteral("mmTitle")));
    }

    // The inspector lists the framework's properties too; a typed value is one undo step and a
    // value that does not parse is refused with the reason.
    void inspectorEditsProperties()
    {
        Band* header = report_->Find<Band>(QStringLiteral("PageHeader1"));
        Canvas()->Select(header);
        PropertyPanel* panel = designer_->Inspector();
        // RowOf gives a row index; 0 or more means that the property is listed.
        QVERIFY(panel->RowOf(QStringLiteral("KXExportClass")) >= 0);
        // The panel takes values as text; an enum is entered by the name of its value.
        panel->EditValue(QStringLiteral("KXExportClass"), QStringLiteral("ebcMaster"));
        QCOMPARE(header->KXExportClass, TKXExportClass::ebcMaster);
        panel->EditValue(QStringLiteral("height"), QStringLiteral("25"));
        QCOMPARE(header->height, 25.0);

        QString* message = CatchMessage();
        // "tall" is no number: the box must name the property and the height must stay at 25.
        panel->EditValue(QStringLiteral("height"), QStringLiteral("tall"));
        QVERIFY2(message->contains(QStringLiteral("height")), qPrintable(*message));
        delete message;
        QCOMPARE(header->height, 25.0);

        // Two accepted edits, two undos. Had the refused value left a step of its own, the second
        // undo would not yet bring the export class back to ebcNone.
        designer_->UndoStack()->undo();
        designer_->UndoStack()->undo();
        QCOMPARE(header->height, 20.0);
        QCOMPARE(header->KXExportClass, TKXExportClass::ebcNone);

        // Selecting another object makes the panel show that object's properties.
        Canvas()->Select(memo_);
        QVERIFY(panel->RowOf(QStringLiteral("KXLGAuto")) >= 0);
        panel->EditValue(QStringLiteral("KXExport"), QStringLiteral("false"));
        QVERIFY(!memo_->KXExport);
    }

    // The memo editor changes text and the first display format with its field kind.
    void memoEditorSetsTextAndFormat()
    {
        // An entry is "caption;pattern". The combo box shows the whole entry, the memo stores the
        // part after the semicolon.
        designer_->memoOptions.extraDateFormats = {QStringLiteral(u"年月日;yyyymmdd")};
        test::WhenModalShown([](QWidget* w) {
            auto* editor = qobject_cast<MemoEditor*>(w);
            QVERIFY(editor);
            test::SaveScreenshot(editor, QStringLiteral("report_designer_memo_editor"));
            editor->mmText->setPlainText(QStringLiteral("[Orders.\"AMT\"]"));
            // The category comes before the format, as the extra date formats are looked for at
            // the top of the list for DateTime.
            editor->cbCategory->setCurrentIndex(editor->cbCategory->findData(int(FormatKind::DateTime)));
            QCOMPARE(editor->cbFormat->itemText(0), QStringLiteral(u"年月日;yyyymmdd"));
            editor->cbFormat->setCurrentIndex(0);
            editor->cbFieldKind->setCurrentIndex(editor->cbFieldKind->findData(int(TfrxKXFieldKind::skDAT)));
            editor->btOK->click();
        });
        // The double click opens the editor, and the handler above fills it in and presses OK
        // before the checks below run.
        QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, Canvas()->CanvasRect(*memo_).center().toPoint());
        QCOMPARE(memo_->text, QStringLiteral("[Orders.\"AMT\"]"));
        QCOMPARE(memo_->formats.size(), size_t(1));
        QCOMPARE(memo_->formats[0].kind, FormatKind::DateTime);
        QCOMPARE(memo_->formats[0].formatString, QStringLiteral("yyyymmdd"));
        QCOMPARE(memo_->formats[0].fieldKind, TfrxKXFieldKind::skDAT);
        // One undo restores the text and removes the format, so everything confirmed with OK is a
        // single step.
        designer_->UndoStack()->undo();
        QCOMPARE(memo_->text, QStringLiteral(u"標題"));
        QVERIFY(memo_->formats.empty());
    }

    // Zoom scales the page; alignment lines views up to the first one selected.
    void zoomAndAlign()
    {
        const double width = Canvas()->CanvasRect(*memo_).width();
        designer_->Action(QStringLiteral("ZoomIn"))->trigger();
        // One zoom step is a factor of 1.25; the tolerance allows for floating point error.
        QVERIFY(qAbs(Canvas()->CanvasRect(*memo_).width() - width * 1.25) < 0.01);
        // Added straight to the model, past the designer, so it makes no undo step and the canvas
        // has to be refreshed to know it.
        auto* other =
            report_->Find<Band>(QStringLiteral("PageHeader1"))->Add<MemoView>(QStringLiteral("mmOther"));
        other->SetRect({50, 12, 20, 4});
        Canvas()->Refresh();
        // The order matters: memo_ is selected first and gives left 10 and width 30; the true
        // below adds mmOther to the selection instead of replacing it.
        Canvas()->Select(memo_);
        Canvas()->Select(other, true);
        designer_->Action(QStringLiteral("AlignLeft"))->trigger();
        QCOMPARE(other->left, 10.0);
        designer_->Action(QStringLiteral("SameWidth"))->trigger();
        QCOMPARE(other->width, 30.0);
        // One undo for each of the two actions; top and height were not touched by either.
        designer_->UndoStack()->undo();
        designer_->UndoStack()->undo();
        QCOMPARE(other->Rect(), QRectF(50, 12, 20, 4));
    }

    // A file that is no template opens nothing and says why; the report stays as it was.
    void brokenTemplateOpensNothing()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bad.fr3"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Well-formed XML whose page width is not a number, so the fault shows only when the
        // values are read.
        out.write("<report><page name=\"P\" paperWidth=\"wide\"/></report>");
        // Closed before loading, so that the buffered bytes are in the file.
        out.close();
        QString* message = CatchMessage();
        QVERIFY(!designer_->LoadFile(file));
        QVERIFY2(message->contains(QStringLiteral("bad.fr3")), qPrintable(*message));
        delete message;
        QVERIFY(report_->Find<MemoView>(QStringLiteral("mmTitle")));
    }

    // A save that fails half way keeps the previous file as it was.
    void failedSaveKeepsPreviousFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("R01.fr3"));
        QVERIFY(designer_->SaveToFile(file));
        // Read inside a lambda so that the file is closed again before the next save.
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // Makes the new content much larger than the 200 bytes allowed below.
        memo_->text = QString(4000, u'字');
        // Writes beyond 200 bytes fail (EFBIG) for the rest of this scope.
        std::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ would end the process by default; with it ignored, a write past the limit just
        // returns an error.
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again.
        small.rlim_cur = 200;
        setrlimit(RLIMIT_FSIZE, &small);
        QString* message = CatchMessage();
        const bool saved = designer_->SaveToFile(file);
        // Restored before the first QVERIFY: a failing check returns at once and would leave the
        // limit on for the rest of the run.
        setrlimit(RLIMIT_FSIZE, &old);
        QVERIFY(!saved);
        QVERIFY(!message->isEmpty());
        delete message;
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        // The file must also be the only one in the folder: a failed save leaves no temporary file
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("R01.fr3")});
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestReportDesigner)
#include "tst_report_designer.moc"
