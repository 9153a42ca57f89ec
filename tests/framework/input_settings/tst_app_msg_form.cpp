// The hidden message form following the focus on real forms: the status-bar description and its
// colour per control, grid column and row, the input method per record (on POSIX through the
// focused control's input-method hints, never as a claimed switch), grid tab stops, the notice
// window, the first activation, and modal framework dialogs that run without it.
#include "framework/core/notice_window.h"
#include "framework/dialogs/input_dialog.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/input_settings/app_msg_form.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/input_method_hint.h"
#include "platform/widgets/color_value.h"

#include "imm_form_fixture.h"
#include "modal_driver.h"
#include "screenshot.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using namespace kx;
using namespace kx::test;

namespace {

const int kRed = 0x0000FF;

int PanelColor(const QLabel* panel) { return ColorToValue(panel->palette().color(QPalette::WindowText)); }

} // namespace

class TestAppMsgForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { CreateAppMsg_f(); }
    void init()
    {
        form = new ImmForm;
        imm = FindFormImm(form);
    }
    void cleanup()
    {
        CancelModalActions();
        delete form;
        form = nullptr;
    }

    void descriptionAndColourFollowTheFocus();
    void gridColumnAndRowMovesShowTheirDescription();
    void inputMethodFollowsTheRecords();
    void gridTabStopsComeBackWhenTheGridGetsTheFocus();
    void noticeWindowStopsTrackingUntilAFormIsActive();
    void firstActivationAppliesTheFocusedControlAgain();
    void modalDialogRunsWithoutTheHook();

private:
    ImmForm* form = nullptr;
    TKXFormImm* imm = nullptr;
};

void TestAppMsgForm::descriptionAndColourFollowTheFocus()
{
    SetControlHint(form->edNote, QStringLiteral(u"備|備註欄"));
    SetImmOfString(form, ImmLine(QStringLiteral("edName"), QString(), QStringLiteral(u"客戶名稱"), kRed));
    const int normal = PanelColor(form->Panel());
    QCOMPARE(imm->DefaultLongColor, normal);
    QVERIFY(form->ShowActive());

    form->edName->setFocus();
    QCOMPARE(AppMsg_f()->xAtForm.data(), form);
    QCOMPARE(imm->cAtControlID, QStringLiteral("edName"));
    QCOMPARE(form->Panel()->text(), QStringLiteral(u"客戶名稱"));
    QCOMPARE(PanelColor(form->Panel()), kRed);
    QVERIFY(imm->bIsChangLongColor);
    SaveScreenshot(form, QStringLiteral("imm_description"));

    // The control's own description, in the panel's normal colour.
    form->edNote->setFocus();
    QCOMPARE(imm->cAtControlID, QStringLiteral("edNote"));
    QVERIFY(!imm->xAtControlIMM);
    QCOMPARE(form->Panel()->text(), QStringLiteral(u"備註欄"));
    QCOMPARE(PanelColor(form->Panel()), normal);
    QVERIFY(!imm->bIsChangLongColor);

    // No description: ours goes, a text the form wrote itself stays.
    form->edQty->setFocus();
    QCOMPARE(form->Panel()->text(), QString());
    form->edName->setFocus();
    form->Panel()->setText(QStringLiteral(u"訂單 1 / 3"));
    form->edQty->setFocus();
    QCOMPARE(form->Panel()->text(), QStringLiteral(u"訂單 1 / 3"));
}

void TestAppMsgForm::gridColumnAndRowMovesShowTheirDescription()
{
    SetImmOfString(form,
                   ImmLine(QStringLiteral("gdItems.NAME"), QString(), QStringLiteral(u"品名說明"), kRed)
                       + QStringLiteral("\r\n")
                       + ImmLine(QStringLiteral("gdItems.QTY"), QString(), QStringLiteral(u"數量說明")));
    QVERIFY(form->ShowActive());
    DataGrid* grid = form->gdItems;
    grid->setFocus();
    QCOMPARE(imm->xAtGrid.data(), grid);
    QCOMPARE(imm->cAtControlID, QStringLiteral("gdItems.NAME"));
    QCOMPARE(form->Panel()->text(), QStringLiteral(u"品名說明"));
    QCOMPARE(PanelColor(form->Panel()), kRed);
    QCOMPARE(GetLongHint(ControlHint(grid)), QStringLiteral(u"品名說明"));

    // Another column: no focus moves, the current cell does.
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(imm->cAtGridFieldName, QStringLiteral("QTY"));
    QCOMPARE(imm->cAtControlID, QStringLiteral("gdItems.QTY"));
    QCOMPARE(form->Panel()->text(), QStringLiteral(u"數量說明"));
    QCOMPARE(PanelColor(form->Panel()), imm->DefaultLongColor);

    // Another row of the same column shows it again.
    form->Panel()->setText(QStringLiteral("x"));
    QTest::keyClick(grid, Qt::Key_Down);
    QCOMPARE(form->items.RecNo(), 2);
    QCOMPARE(imm->nAtGridActiveRow, 1);
    QCOMPARE(imm->cAtControlID, QStringLiteral("gdItems.QTY"));
    QCOMPARE(form->Panel()->text(), QStringLiteral(u"數量說明"));

    // A column without a record: nothing of ours stays.
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(imm->cAtControlID, QStringLiteral("gdItems.DAT"));
    QVERIFY(!imm->xAtControlIMM);
    QCOMPARE(form->Panel()->text(), QString());
}

void TestAppMsgForm::inputMethodFollowsTheRecords()
{
    SetImmOfString(form,
                   QStringList{ImmLine(QStringLiteral("edName"), QStringLiteral("1")),
                               ImmLine(QStringLiteral("edNote"), QStringLiteral("2")),
                               ImmLine(QStringLiteral("gdItems.NAME"), QStringLiteral("1")),
                               ImmLine(QStringLiteral("gdItems.QTY"), QStringLiteral("2")),
                               ImmLine(QStringLiteral("gdItems.DAT"), QStringLiteral("0"))}
                       .join(QStringLiteral("\r\n")));
    QVERIFY(imm->IMM_Enabled());
    // A control that asks for Latin input by design keeps asking.
    form->edQty->setInputMethodHints(Qt::ImhLatinOnly | Qt::ImhDigitsOnly);
    QVERIFY(form->ShowActive());
#ifdef _WIN32
    QSKIP("Windows switches the system's input method; the key sequences are tested in the OS layer");
#endif
    form->edNote->setFocus();
    QVERIFY(HintsLatinOnly(form->edNote));
    form->edName->setFocus();
    QVERIFY(!HintsLatinOnly(form->edName));
    QVERIFY(HintsLatinOnly(form->edNote)); // left as it was: it asks again when entered
    QCOMPARE(AppMsg_f()->ChangeIME(form, true), ImeChange::Unchanged);
    form->edQty->setFocus();
    QCOMPARE(AppMsg_f()->ChangeIME(form, true), ImeChange::Unchanged);
    QVERIFY(HintsLatinOnly(form->edQty));
    // No switch is ever claimed where there is no switching interface.
    form->edName->setFocus();
    QCOMPARE(AppMsg_f()->ChangeIME(form, false), ImeChange::Hinted);
    QVERIFY(AppMsg_f()->ChangeIME(nullptr, true) == ImeChange::Unavailable);

    DataGrid* grid = form->gdItems;
    grid->setFocus();
    QVERIFY(!HintsLatinOnly(grid));
    QTest::keyClick(grid, Qt::Key_Right);
    QVERIFY(HintsLatinOnly(grid));
    // The cell editor asks what its grid asks.
    QTest::keyClicks(grid, QStringLiteral("4"));
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid && OwningGrid(editor) == grid);
    QVERIFY(HintsLatinOnly(editor));
    QTest::keyClick(editor, Qt::Key_Escape);
    // "0" leaves it as it is.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QCOMPARE(imm->cAtGridFieldName, QStringLiteral("DAT"));
    QVERIFY(HintsLatinOnly(grid));
    QTest::keyClick(grid, Qt::Key_Left);
    QTest::keyClick(grid, Qt::Key_Left);
    QCOMPARE(imm->cAtGridFieldName, QStringLiteral("NAME"));
    QVERIFY(!HintsLatinOnly(grid));
}

void TestAppMsgForm::gridTabStopsComeBackWhenTheGridGetsTheFocus()
{
    SetImmOfString(form,
                   ImmLine(QStringLiteral("gdItems.QTY"), QString(), QString(), clNone, QStringLiteral("2")));
    DataGrid* grid = form->gdItems;
    QVERIFY(!grid->FieldTabStop(QStringLiteral("QTY")));
    // The form rebuilt its columns: the tab stops are back to the design.
    grid->SetFieldTabStop(QStringLiteral("QTY"), true);
    QVERIFY(form->ShowActive());
    form->edName->setFocus();
    grid->setFocus();
    QVERIFY(!grid->FieldTabStop(QStringLiteral("QTY")));
    QVERIFY(grid->FieldTabStop(QStringLiteral("NAME")));
}

void TestAppMsgForm::noticeWindowStopsTrackingUntilAFormIsActive()
{
    QVERIFY(form->ShowActive());
    form->edName->setFocus();
    QCOMPARE(AppMsg_f()->xAtForm.data(), form);
    ShowNotice(QStringLiteral(u"資料處理中"));
    TMsgBox_f* notice = NoticeWindow();
    QVERIFY(notice);
    notice->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(notice));
    QVERIFY(!AppMsg_f()->xAtForm);
    QVERIFY(!AppMsg_f()->xAtFormImm);
    QCOMPARE(AppMsg_f()->nAtFormHandle, quintptr(0));
    CloseNotice();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(AppMsg_f()->xAtForm.data(), form);
    QCOMPARE(AppMsg_f()->xAtFormImm.data(), imm);
}

void TestAppMsgForm::firstActivationAppliesTheFocusedControlAgain()
{
    QVERIFY(imm->bFastActive);
    QVERIFY(form->ShowActive());
    QVERIFY(!imm->bFastActive);
    QVERIFY(AppMsg_f()->tmFastActive->isActive());
    form->edName->setFocus();
    QCOMPARE(form->Panel()->text(), QString());
    // A form that sets its descriptions while it shows: they appear once it has settled.
    SetImmOfString(form, ImmLine(QStringLiteral("edName"), QString(), QStringLiteral(u"稍後設定")));
    QTRY_COMPARE_WITH_TIMEOUT(form->Panel()->text(), QStringLiteral(u"稍後設定"), 2000);
    QVERIFY(!AppMsg_f()->tmFastActive->isActive());
}

void TestAppMsgForm::modalDialogRunsWithoutTheHook()
{
    SetImmOfString(form, ImmLine(QStringLiteral("edNote"), QString(), QStringLiteral(u"備註說明")));
    QVERIFY(form->ShowActive());
    form->edName->setFocus();
    bool hookWhileShown = true;
    Form* trackedWhileShown = nullptr;
    bool dialogGotSettings = true;
    WhenModalShown([&](QWidget* w) {
        auto* input = qobject_cast<TInputDlg_f*>(w);
        if (!input) {
            w->close();
            return;
        }
        input->edValue->setFocus();
        hookWhileShown = static_cast<bool>(AppMessageHandler);
        trackedWhileShown = AppMsg_f()->xAtForm;
        dialogGotSettings = input->FindComponent(QStringLiteral("_KXFormImm")) != nullptr;
        input->btOK->click();
    });
    ShowInputDlg(QStringLiteral("t"), QStringLiteral("p"), QString(), QChar());
    QVERIFY(!hookWhileShown);
    QCOMPARE(trackedWhileShown, form);
    QVERIFY(!dialogGotSettings);
    // Back on the form, the hook follows the focus again.
    QVERIFY(AppMessageHandler);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->edNote->setFocus();
    QCOMPARE(form->Panel()->text(), QStringLiteral(u"備註說明"));
}

QTEST_MAIN(TestAppMsgForm)
#include "tst_app_msg_form.moc"
