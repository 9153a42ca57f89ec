// The demo ERP module driven as a user would: a real session from the fifteen parameters, the
// demo database in a file, the sales-order and customer windows with their keys, grid find,
// the discard question, the input and sign-off dialogs, saving, layouts kept across a restart,
// and the control input settings (F5, the grid menu) kept with them. Each window is saved as a
// screenshot when KX_SCREENSHOT_DIR is set.
#include "demo_module/db/demo_database.h"
#include "demo_module/forms/change_log_viewer.h"
#include "demo_module/forms/customer_form.h"
#include "demo_module/forms/sales_order_form.h"
#include "framework/change_log/change_document.h"
#include "framework/core/form_place.h"
#include "framework/core/layout_store.h"
#include "framework/core/main_window.h"
#include "framework/core/module_starter.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/pub_form.h"
#include "framework/core/startup.h"
#include "framework/dialogs/grid_find_dialog.h"
#include "framework/dialogs/input_dialog.h"
#include "framework/dialogs/show_grid_find.h"
#include "framework/dialogs/signin_dialog.h"
#include "framework/input_settings/app_msg_form.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/grid_menu.h"
#include "framework/input_settings/input_settings.h"
#include "framework/input_settings/set_imm_dialog.h"
#include "platform/data/connection.h"
#include "platform/data/query.h"
#include "platform/widgets/controls/splitter.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/data_controls/db_memo.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/status_bar.h"

#include "modal_driver.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace kx;
using namespace Qt::Literals::StringLiterals;

namespace {

// Looks the button up by object name at any depth below form; the result is null when there is
// none.
QPushButton* Button(QWidget* form, const char* name)
{
    return form->findChild<QPushButton*>(QLatin1String(name));
}

// Answers the next message window with the button whose caption holds answer; returns its text.
void AnswerMessage(const QString& answer, QString* text)
{
    // Has to be armed before the action that opens the message, because a modal window holds the
    // caller until it is closed. The string behind text must live until then.
    test::WhenModalShown([answer, text](QWidget* w) {
        auto* msg = qobject_cast<TMsg_f*>(w);
        if (!msg) {
            w->close();
            return;
        }
        *text = msg->lbMsg1->text();
        test::SaveScreenshot(msg, QStringLiteral("demo_message"));
        // Hidden buttons are passed over, and the first visible one whose caption contains the
        // answer wins. If none fits, the message is rejected below so that the test does not hang
        // in it.
        for (int i = 1; i <= 3; ++i) {
            if (QPushButton* b = msg->Button(i); b && b->isVisible() && b->text().contains(answer)) {
                b->click();
                return;
            }
        }
        msg->reject();
    });
}

// Keys go where the focus is, as typing does; the first key in a grid opens its cell editor.
void Type(const QString& text)
{
    // The focus widget is asked for again for each character, since the first key may have moved
    // the focus into a newly opened editor.
    for (QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, mods);
    // Lets events the key has queued, such as a change of focus, take effect before the caller
    // checks anything.
    QCoreApplication::processEvents();
}

} // namespace

// The slots run in the order declared here, with init() before and cleanup() after each one. The
// framework is started once for the whole run, while the database file, the connection and the
// order window are made new for each test, so no test depends on rows or layouts left by another.
class DemoModuleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void ordersAndItemsAreShown();
    void enterMovesAndCarriesIntoTheNumberedField();
    void ctrlFFindsInTheOrderGrid();
    void escapeAsksBeforeDiscardingItemChanges();
    void inputDialogFillsTheNote();
    void signOffPickerShowsTheChosenFooter();
    void savedItemsReachTheDatabase();
    void layoutComesBackAfterARestart();
    void customerChangesAreSavedOnClose();
    void inputSettingsComeBackAfterARestart();
    void gridMenuSearchesTheGrid();
    void savedEditsAreLoggedAndListed();
    void failedSaveLogsNothing();
    void customerModuleRunsAsASecondProcess();

private:
    void Open();
    // Clicks 存檔 and returns the message a failed save shows (empty when it succeeded).
    QString SaveAndCatch();
    void Restart();
    QString Value(const QString& sql);
    // Opens the grid menu from grid's indicator button and clicks item.
    void ChooseFromGridMenu(DataGrid* grid, const char* item);

    // Holds the app folder that serves as the program's directory and, beside it, the demo
    // database file.
    QTemporaryDir dir;
    QTemporaryDir runtime;
    std::unique_ptr<Connection> db;
    // Owned by the test: deleted in cleanup() and before each reopening, and set to null whenever
    // no window exists.
    TSalesOrder_f* form = nullptr;
};

void DemoModuleTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // Module windows of this test are found apart from the user's own.
    QVERIFY(runtime.isValid());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // mkpath creates app together with app/ini, and app is the directory given as exeDir below.
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("app/ini"))));
    StartupOptions startup;
    startup.developmentMode = false;
    startup.exeDir = dir.filePath(QStringLiteral("app"));
    // The parameters are read by position, so the empty ones must stay in the list. The checks
    // after startup confirm two of them: the first arrives as CompCode and the fifth as PrgId.
    startup.arguments = {QStringLiteral("001"),
                         QStringLiteral("ZENKA"),
                         QStringLiteral("ZENKA"),
                         QStringLiteral("1"),
                         QStringLiteral("KXDEMO"),
                         QStringLiteral("47"),
                         QStringLiteral("2026/12/14"),
                         QStringLiteral("yyyy/mm/dd"),
                         QStringLiteral("2"),
                         QStringLiteral("N"),
                         QString(),
                         QString(),
                         QStringLiteral("0,0,700,1000"),
                         QStringLiteral("F"),
                         QStringLiteral("0")};
    FrameworkStartup(startup);
    SetWorkAreaOverride(QRect(0, 0, 1280, 1024)); // the offscreen screen is smaller than the forms
    QCOMPARE(CompCode, QStringLiteral("001"));
    QCOMPARE(PrgId, QStringLiteral("KXDEMO"));
    InstallGridFind();
    InstallInputSettings();
    GridMenuEnabled = true;
}

void DemoModuleTest::init()
{
    const QString file = dir.filePath(QStringLiteral("KXDemo.db"));
    // Removes the file of the test before. On the first run there is none, and the result is
    // ignored.
    QFile::remove(file);
    CreateDemoDatabase(file, false, DemoRows::WithSampleOrders);
    db = std::make_unique<Connection>(QStringLiteral("sqlite:") + file);
    SetFrameworkConnection(db.get());
    // Drops the layout options read during the previous test, as they belong to a database that
    // has just been replaced.
    ResetLayoutOptions();
    Open();
}

void DemoModuleTest::Open()
{
    form = Form::Create<TSalesOrder_f>(*db);
    SetAppMainWindow(form);
    form->show();
    // Key() and Type() send to the application's focus widget, which exists only while one of its
    // windows is active.
    QVERIFY(QTest::qWaitForWindowActive(form));
}

// Closes the window (its layout is stored) and opens it again, as a new process would.
void DemoModuleTest::Restart()
{
    // The database file and the connection are left alone, unlike in init(), so the reopened
    // window finds what closing stored.
    form->close();
    delete form;
    form = nullptr;
    ResetLayoutOptions();
    Open();
}

void DemoModuleTest::ChooseFromGridMenu(DataGrid* grid, const char* item)
{
    // The menu belongs to the shared AppMsg_f form and not to the grid, so the same object is used
    // for both grids of the window.
    QMenu* menu = AppMsg_f()->pmGrid;
    QTest::mouseClick(grid->findChild<QAbstractButton*>(), Qt::LeftButton);
    QVERIFY(menu->isVisible());
    test::SaveScreenshot(menu, QStringLiteral("demo_grid_menu"));
    QAction* action = menu->findChild<QAction*>(QLatin1String(item));
    QVERIFY(action);
    // Clicks the middle of the item's rectangle instead of triggering the action, so the choice
    // takes the same path through the menu as a user's click.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

void DemoModuleTest::cleanup()
{
    // A handler still waiting after a failed or finished test would otherwise answer a window of
    // the next one.
    test::CancelModalActions();
    if (form) {
        form->orders.CancelUpdates(); // nothing left to ask about
        form->items.CancelUpdates();
        delete form;
    }
    form = nullptr;
    // Torn down in order of use: the window first, then the framework's pointer to the connection,
    // and the connection itself last.
    SetFrameworkConnection(nullptr);
    db.reset();
}

void DemoModuleTest::cleanupTestCase() { FrameworkFinalize(); }

QString DemoModuleTest::Value(const QString& sql)
{
    Connection other(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("KXDemo.db")));
    Query query(&other);
    query.SetSQL(sql);
    query.Open();
    return query.Eof() ? QStringLiteral("<none>") : query.Fields(0).AsString();
}

void DemoModuleTest::ordersAndItemsAreShown()
{
    test::SaveScreenshot(form, QStringLiteral("demo_sales_order"));
    // The count is limited to company 001, the one the session was started with.
    QCOMPARE(form->orders.RecordCount(),
             Value(QStringLiteral("select count(*) from HVED where COMP_DH='001'")).toInt());
    QCOMPARE(form->orders.FieldByName(QStringLiteral("NO_DH"))->AsString(), QStringLiteral("O240301001"));
    QCOMPARE(form->items.RecordCount(), 2);
    // The record-number column leads the item grid and counts the rows.
    Field* recNo = form->items.FindField(QStringLiteral("_RECNO"));
    QVERIFY(recNo);
    QCOMPARE(recNo->DisplayLabel(), QStringLiteral(u"序"));
    // On the last of the two items the record number must read 2, so the column follows the row
    // and is not a fixed text.
    form->items.Last();
    QCOMPARE(recNo->DisplayText(), QStringLiteral("2"));
    // Moving the order moves the items with it.
    form->orders.Next();
    QCOMPARE(form->items.RecordCount(), 1);
    QCOMPARE(form->items.FieldByName(QStringLiteral("NUM_D"))->AsString(), QStringLiteral("P-2001"));
}

void DemoModuleTest::enterMovesAndCarriesIntoTheNumberedField()
{
    auto* sale = form->findChild<DBEdit*>(QStringLiteral("edSALE_DH"));
    auto* un2 = form->findChild<DBEdit*>(QStringLiteral("EDUN2"));
    auto* un3 = form->findChild<DBEdit*>(QStringLiteral("EDUN3"));
    sale->setFocus();
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), un2);
    // Empty 幣別 (EDUN3), then Enter in 稅別 (EDUN2) carries the tax type over.
    un3->setFocus();
    // Selecting everything lets the single Delete key empty the field, whatever it held.
    un3->selectAll();
    Key(Qt::Key_Delete);
    un2->setFocus();
    Key(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), un3);
    // The dataset field and the text on screen are checked separately, since the carried value has
    // to reach both.
    QCOMPARE(form->orders.FieldByName(QStringLiteral("UN3_DH"))->AsString(), QStringLiteral("1"));
    QCOMPARE(un3->text(), QStringLiteral("1"));
}

void DemoModuleTest::ctrlFFindsInTheOrderGrid()
{
    // Stays at -1 if the dialog never opens, which cannot equal the expected count.
    int hits = -1;
    // Capturing locals by reference works because the key press below returns only after the
    // dialog is closed.
    test::WhenModalShown([&](QWidget* w) {
        auto* find = qobject_cast<TGridFind_f*>(w);
        if (!find) {
            w->close();
            return;
        }
        // The field list is searched by its item data, the column name, so the choice does not
        // depend on the caption shown.
        find->edField->setCurrentIndex(find->edField->findData(QStringLiteral("NUM_DH")));
        find->edKeyStr->setEditText(QStringLiteral("C004"));
        find->btFindAll->click();
        // Read before the close button is clicked, while the hit list surely exists.
        hits = find->gdHits->DataSet()->RecordCount();
        test::SaveScreenshot(find, QStringLiteral("demo_grid_find"));
        find->btClose->click();
    });
    form->gdMaster->setFocus();
    Key(Qt::Key_F, Qt::ControlModifier);
    const int expected = Value(QStringLiteral("select count(*) from HVED where NUM_DH='C004'")).toInt();
    // Without this, a sample database lacking C004 would let zero hits pass as a success.
    QVERIFY(expected > 0);
    QCOMPARE(hits, expected);
    // After the dialog is closed the order dataset itself must stand on a matching row.
    QCOMPARE(form->orders.FieldByName(QStringLiteral("NUM_DH"))->AsString(), QStringLiteral("C004"));
}

void DemoModuleTest::escapeAsksBeforeDiscardingItemChanges()
{
    DataGrid* grid = form->gdDetail;
    Field* name = form->items.FieldByName(QStringLiteral("PRO_D"));
    const QString before = name->AsString();
    grid->setFocus();
    grid->SetSelectedField(QStringLiteral("PRO_D"));
    Type(QStringLiteral("XY"));
    // Return ends the cell edit, so the typed text is in the dataset as a pending change before
    // Escape is pressed.
    Key(Qt::Key_Return);
    QVERIFY(form->items.Modified());

    QString asked;
    // Answered with no first: the question must appear and the typed "XY" must survive it. The
    // second round answers yes and expects the value from before the edit.
    AnswerMessage(QStringLiteral(u"否"), &asked);
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(asked, QStringLiteral(u"是否放棄資料異動？"));
    QCOMPARE(name->AsString(), QStringLiteral("XY"));
    AnswerMessage(QStringLiteral(u"是"), &asked);
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(name->AsString(), before);
}

void DemoModuleTest::inputDialogFillsTheNote()
{
    test::WhenModalShown([](QWidget* w) {
        auto* input = qobject_cast<TInputDlg_f*>(w);
        if (!input) {
            w->close();
            return;
        }
        input->edValue->setFocus();
        // The dialog may open with the present note in it; selecting it makes the typed text
        // replace it instead of being added.
        input->edValue->selectAll();
        QTest::keyClicks(input->edValue, QStringLiteral("call first"));
        test::SaveScreenshot(input, QStringLiteral("demo_input"));
        input->btOK->click();
    });
    // The click returns once the dialog has been answered, so the field and the memo can be
    // checked straight away.
    Button(form, "btNote")->click();
    QCOMPARE(form->orders.FieldByName(QStringLiteral("REM_DH"))->AsString(), QStringLiteral("call first"));
    QCOMPARE(form->mmREM_DH->toPlainText(), QStringLiteral("call first"));
}

void DemoModuleTest::signOffPickerShowsTheChosenFooter()
{
    QString chosen;
    test::WhenModalShown([&](QWidget* w) {
        auto* signin = qobject_cast<TSIGNIN_f*>(w);
        if (!signin) {
            w->close();
            return;
        }
        // Waits for the OK button to become enabled, so the row read below is one that can be
        // accepted.
        QTRY_VERIFY(signin->btOK->isEnabled());
        test::SaveScreenshot(signin, QStringLiteral("demo_signin"));
        // The key is taken before OK is clicked, because the dialog and its dataset may be gone
        // afterwards.
        chosen = signin->gdSign->DataSet()->FieldByName(QStringLiteral("NO_DS"))->AsString();
        signin->btOK->click();
    });
    Button(form, "btSignin")->click();
    // Needed before the next check: every string contains the empty string, so a dialog that never
    // opened would pass there.
    QVERIFY(!chosen.isEmpty());
    QVERIFY2(form->FormStatusBar()->Text(1).contains(chosen), qPrintable(form->FormStatusBar()->Text(1)));
}

void DemoModuleTest::savedItemsReachTheDatabase()
{
    // A failed save shows a message; any message here is a failure to report.
    QString failure;
    auto catchFailure = [&failure] {
        test::WhenModalShown(
            [&failure](QWidget* w) {
                if (auto* msg = qobject_cast<TMsg_f*>(w))
                    failure = msg->lbMsg1->text() + QLatin1Char(' ') + msg->lbSol1->text();
                w->close();
            },
            2000);
    };
    catchFailure();
    form->items.First();
    form->items.Edit();
    form->items.FieldByName(QStringLiteral("QUAN_D"))->SetValue(3);
    Button(form, "btSave")->click();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(Value(QStringLiteral("select QUAN_D from VED where NO_D='O240301001' and NN_D=1")).toDouble(),
             3.0);
    // The test never sets the amount itself. Quantity 3 giving 360 means a unit price of 120, so
    // the amount has followed the changed quantity.
    QCOMPARE(Value(QStringLiteral("select AM_D from VED where NO_D='O240301001' and NN_D=1")).toDouble(),
             360.0);

    // A new item row is numbered after the order's last and saved with the order's keys.
    form->items.Append();
    form->items.FieldByName(QStringLiteral("NUM_D"))->SetValue(QStringLiteral("P-3002"));
    form->items.FieldByName(QStringLiteral("QUAN_D"))->SetValue(2);
    form->items.FieldByName(QStringLiteral("UNA_D"))->SetValue(2300);
    // The first handler was not used up, since the save showed no message. It is removed before a
    // new one is armed for the second save.
    test::CancelModalActions();
    catchFailure();
    Button(form, "btSave")->click();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(Value(QStringLiteral("select AM_D from VED where NO_D='O240301001' and NN_D=3")).toDouble(),
             4600.0);
}

void DemoModuleTest::layoutComesBackAfterARestart()
{
    form->resize(960, 680);
    QVERIFY(form->spMaster->MoveTo(form->spMaster->Position() + 60));
    // The position is read back after the move, so the comparison uses what the splitter really
    // took and not the requested offset.
    const int splitterTop = form->spMaster->Position();
    // Taken before closing, as the window is deleted before the comparison. The frame size is used
    // on both sides.
    const QSize size = form->frameGeometry().size();
    form->close();
    QVERIFY(!Value(QStringLiteral("select CONTROL_F from SET_F where FNAM_F='SalesOrder_f'")).isEmpty());
    delete form;
    form = nullptr;

    ResetLayoutOptions(); // a new process reads the company options again
    Open();
    test::SaveScreenshot(form, QStringLiteral("demo_sales_order_restored"));
    QCOMPARE(form->frameGeometry().size(), size);
    QCOMPARE(form->spMaster->Position(), splitterTop);
}

void DemoModuleTest::customerChangesAreSavedOnClose()
{
    Button(form, "btCustomer")->click();
    TCustomer_f* customers = nullptr;
    // The customer window is a descendant of the order window. The search is repeated on each try,
    // because the window may appear only after the click has returned.
    QTRY_VERIFY((customers = form->findChild<TCustomer_f*>()) && customers->isVisible());
    test::SaveScreenshot(customers, QStringLiteral("demo_customer"));
    QCOMPARE(customers->customers.RecordCount(), Value(QStringLiteral("select count(*) from CUS")).toInt());
    auto* tel = customers->findChild<DBEdit*>(QStringLiteral("edTEL_C"));
    tel->setFocus();
    tel->selectAll();
    // Typed into the edit directly and never followed by Return or Tab, so closing the window must
    // also pick up an entry still in progress.
    QTest::keyClicks(tel, QStringLiteral("(02)1234-5678"));
    QString asked;
    // Armed before close(), which asks its question and does not return until it is answered.
    AnswerMessage(QStringLiteral(u"是"), &asked);
    customers->close();
    QCOMPARE(asked, QStringLiteral(u"資料已異動，是否存檔？"));
    QCOMPARE(Value(QStringLiteral("select TEL_C from CUS where NUM='C001'")),
             QStringLiteral("(02)1234-5678"));
}

void DemoModuleTest::inputSettingsComeBackAfterARestart()
{
    // F5 on the salesman's field: a description of its own, English input.
    auto* sale = form->findChild<DBEdit*>(QStringLiteral("edSALE_DH"));
    sale->setFocus();
    QString caption;
    test::WhenModalShown([&caption](QWidget* w) {
        auto* dialog = qobject_cast<TSetIMM_f*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        // The title is copied here and compared outside, after the dialog has closed.
        caption = dialog->windowTitle();
        dialog->edIMM->setCurrentIndex(dialog->edIMM->findText(QStringLiteral(u"英文")));
        dialog->edLongHint->setText(QStringLiteral(u"業務員代號（英文輸入）"));
        test::SaveScreenshot(dialog, QStringLiteral("demo_set_imm"));
        dialog->btPost->click();
    });
    Key(Qt::Key_F5);
    QCOMPARE(caption, QStringLiteral(u"欄位參數作業"));
    QCOMPARE(form->FormStatusBar()->Text(1), QStringLiteral(u"業務員代號（英文輸入）"));

    // The item grid's alternating rows from its menu, back on the window.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // A default QColor is invalid, so this also tells whether the colour dialog was reached.
    QColor started;
    test::WhenModalShown([&started](QWidget* w) {
        auto* dialog = qobject_cast<QColorDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        started = dialog->currentColor();
        dialog->setCurrentColor(QColor(255, 250, 205));
        test::SaveScreenshot(dialog, QStringLiteral("demo_grid_colour"));
        dialog->accept();
    });
    ChooseFromGridMenu(form->gdDetail, "pmGrid_DblRowColor");
    // Polls because the dialog may open only after the menu click has returned. The grid's colour
    // is compared once the handler has run.
    QTRY_VERIFY(started.isValid());
    QCOMPARE(form->gdDetail->AlternatingRowColor(), ColorToValue(QColor(255, 250, 205)));

    Restart();
    QVERIFY(
        Value(QStringLiteral("select IMM_F from SET_F where FNAM_F='SalesOrder_f'")).contains(u"edSALE_DH"));
    QCOMPARE(form->gdDetail->AlternatingRowColor(), ColorToValue(QColor(255, 250, 205)));
    const TKXControlIMM* record = FindFormImm(form)->GetControlIMM(QStringLiteral("edSALE_DH"), false);
    QVERIFY(record);
    // Code 2 is what the record holds after the English entry was chosen in the dialog above.
    QCOMPARE(record->IMM, QStringLiteral("2"));
    // The focus goes to the grid first so that entering the field is a real change of focus, which
    // is what brings its description to the status bar.
    form->gdMaster->setFocus();
    form->findChild<DBEdit*>(QStringLiteral("edSALE_DH"))->setFocus();
    QCOMPARE(form->FormStatusBar()->Text(1), QStringLiteral(u"業務員代號（英文輸入）"));
    test::SaveScreenshot(form, QStringLiteral("demo_description"));
}

void DemoModuleTest::gridMenuSearchesTheGrid()
{
    bool opened = false;
    test::WhenModalShown([&opened](QWidget* w) {
        opened = qobject_cast<TGridFind_f*>(w) != nullptr;
        w->close();
    });
    ChooseFromGridMenu(form->gdMaster, "pmGrid_GridFind");
    QTRY_VERIFY(opened);
    // Asks the form for its own focus child, which it remembers even while another window is
    // active.
    QCOMPARE(form->focusWidget(), form->gdMaster);
}

QString DemoModuleTest::SaveAndCatch()
{
    QString failure;
    test::WhenModalShown(
        [&failure](QWidget* w) {
            if (auto* msg = qobject_cast<TMsg_f*>(w))
                failure = msg->lbMsg1->text() + QLatin1Char(' ') + msg->lbSol1->text();
            w->close();
        },
        2000);
    Button(form, "btSave")->click();
    // A successful save leaves the handler unused; left armed, it would close the next modal
    // window a test opens.
    test::CancelModalActions();
    return failure;
}

void DemoModuleTest::savedEditsAreLoggedAndListed()
{
    // One save: the head's remark and currency, an item's quantity, a new item, a deleted item.
    form->orders.Edit();
    // Two fields of the one head row are changed, which matters for the summary counted further
    // down.
    form->orders.FieldByName(QStringLiteral("REM_DH"))->SetValue(QStringLiteral(u"改為分批交貨"));
    form->orders.FieldByName(QStringLiteral("UN3_DH"))->SetValue(QStringLiteral("USD"));
    QVERIFY(form->items.Locate(QStringLiteral("NN_D"), 1));
    form->items.Edit();
    form->items.FieldByName(QStringLiteral("QUAN_D"))->SetValue(3);
    QVERIFY(form->items.Locate(QStringLiteral("NN_D"), 2));
    form->items.Delete();
    form->items.Append();
    form->items.FieldByName(QStringLiteral("NUM_D"))->SetValue(QStringLiteral("P-3002"));
    form->items.FieldByName(QStringLiteral("QUAN_D"))->SetValue(2);
    form->items.FieldByName(QStringLiteral("UNA_D"))->SetValue(2300);
    const QString failure = SaveAndCatch();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    // Five changes across two tables still make a single log row, because there is one document
    // for each save.
    QCOMPARE(Value(u"select count(*) from RCLD"_s), u"1"_s);
    QCOMPARE(Value(u"select COMP_RD + '|' + RID_RD + '|' + RTYP_RD + '|' + USR_RD from RCLD"_s),
             u"001|O240301001|HVED|ZENKA"_s);
    const JsonNode doc = ReadJson(Value(u"select TXT_RD from RCLD"_s));
    QCOMPARE(doc.Find(u"RCmd"_s)->Text(), u"2"_s);
    QVERIFY(doc.Find(u"Modify"_s)->AsBool());
    const JsonNode& head = doc.Find(u"TableList"_s)->At(0);
    const JsonNode& detail = doc.Find(u"TableList"_s)->At(1);
    QCOMPARE(head.Find(u"Table"_s)->Text(), u"HVED"_s);
    QCOMPARE(head.Find(u"Edit"_s)->At(0).Find(u"After"_s)->Find(u"REM_DH"_s)->Text(), u"改為分批交貨"_s);
    QCOMPARE(detail.Find(u"Delete"_s)->Count(), 1);
    QCOMPARE(detail.Find(u"Delete"_s)->At(0).Find(u"NN_D"_s)->Text(), u"2"_s);
    QCOMPARE(detail.Find(u"Insert"_s)->At(0).Find(u"NN_D"_s)->Text(), u"3"_s);
    const JsonNode& itemEdit = detail.Find(u"Edit"_s)->At(0);
    QCOMPARE(itemEdit.Find(u"After"_s)->Find(u"QUAN_D"_s)->Text(), u"3"_s);
    // The database holds what the document says was written.
    QCOMPARE(Value(u"select count(*) from VED where NO_D='O240301001' and NN_D=2"_s), u"0"_s);
    QCOMPARE(Value(u"select PRO_D from VED where NO_D='O240301001' and NN_D=1"_s), u"USB 傳輸線"_s);
    // The form's captions were recorded for the viewer.
    QCOMPARE(Value(u"select DLAB_RF from RCLF where RTYP_RF='HVED' and TB_RF='VED' and FD_RF='QUAN_D'"_s),
             u"數量"_s);

    Button(form, "btLog")->click();
    auto* viewer = form->findChild<TChangeLogViewer_f*>();
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QCOMPARE(viewer->windowTitle(), u"異動記錄 - O240301001"_s);
    QCOMPARE(viewer->documents.RecordCount(), 1);
    QCOMPARE(viewer->documents.FieldByName(u"USR_RD"_s)->AsString(), u"ZENKA"_s);
    QCOMPARE(viewer->documents.FieldByName(u"ACT"_s)->AsString(), u"修改"_s);
    // The two edited rows are the order head and item 1. Rows are counted and not fields, so the
    // head's remark and currency together count as one.
    QCOMPARE(viewer->documents.FieldByName(u"SUMMARY"_s)->AsString(), u"刪除 1 筆　新增 1 筆　修改 2 筆"_s);

    // Each line as "table|action|field|old|new"; codes carry their names, captions are the form's.
    QStringList shown;
    Dataset& lines = viewer->lines;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        QStringList cells;
        for (const char* f : {"TB", "ACT", "FIELD", "OLD", "NEW"})
            cells << lines.FieldByName(QString::fromLatin1(f))->AsString();
        shown << cells.join(QLatin1Char('|'));
    }
    // The old quantity comes from the logged document itself, so the viewer is compared with the
    // log and not with a number copied from the sample data.
    const QString before = itemEdit.Find(u"Before"_s)->Find(u"QUAN_D"_s)->Text();
    const QStringList expected = {
        u"訂單主檔|修改|幣別|NTD 新台幣|USD 美金"_s,
        u"訂單主檔|修改|備註|月底前交貨|改為分批交貨"_s,
        u"訂單明細|修改|數量|"_s + before + u"|3"_s,
    };
    // Looks for each line anywhere in the list, so the order of lines is not tested. On failure
    // the whole list is printed.
    for (const QString& line : expected)
        QVERIFY2(shown.contains(line), qPrintable(shown.join(u'\n')));
    // Gives the first item line with this action, or an empty string, which then fails the
    // contains check that follows.
    const auto row = [&](const QString& action) {
        for (const QString& line : shown)
            if (line.startsWith(u"訂單明細|"_s + action))
                return line;
        return QString();
    };
    QVERIFY2(row(u"刪除"_s).contains(u"品名:無線滑鼠"_s), qPrintable(row(u"刪除"_s)));
    QVERIFY2(row(u"新增"_s).contains(u"產品編號:P-3002"_s), qPrintable(row(u"新增"_s)));
    // A deleted item's whole row is too long for its cell; choosing the line shows all of it.
    QVERIFY(lines.Locate(u"ACT"_s, u"刪除"_s));
    const QString deleted = lines.FieldByName(u"OLD"_s)->AsString();
    QVERIFY(viewer->mmDetail->toPlainText().contains(u"原值："_s + deleted));
    test::SaveScreenshot(viewer, u"demo_change_log"_s);
    viewer->close();
}

void DemoModuleTest::failedSaveLogsNothing()
{
    // The head's change is valid by itself. It is there to show that the item's key error also
    // undoes the head, as the old remark checked below proves.
    form->orders.Edit();
    form->orders.FieldByName(QStringLiteral("REM_DH"))->SetValue(QStringLiteral(u"不應寫入"));
    // A new item under a line number the order already has breaks the table's key.
    form->items.Append();
    form->items.FieldByName(QStringLiteral("NN_D"))->SetValue(1);
    form->items.FieldByName(QStringLiteral("NUM_D"))->SetValue(QStringLiteral("P-3002"));
    QVERIFY(!SaveAndCatch().isEmpty());
    QCOMPARE(Value(u"select count(*) from RCLD"_s), u"0"_s);
    QCOMPARE(Value(u"select REM_DH from HVED where NO_DH='O240301001'"_s), u"月底前交貨"_s);
    QCOMPARE(Value(u"select count(*) from VED where NO_D='O240301001'"_s), u"2"_s);
    // The changes stay in the window; once the key is mended the save goes through and is logged.
    form->items.Last();
    form->items.Edit();
    // Line number 9 is free in this order, which removes the clash with item 1.
    form->items.FieldByName(QStringLiteral("NN_D"))->SetValue(9);
    form->items.Post();
    const QString failure = SaveAndCatch();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(Value(u"select REM_DH from HVED where NO_DH='O240301001'"_s), u"不應寫入"_s);
    // One row in all: the first attempt left nothing behind, and the second wrote its document
    // together with the data.
    QCOMPARE(Value(u"select count(*) from RCLD"_s), u"1"_s);
}

namespace {

// Ends the modules this test process started, by their process ids, also when a failed check
// left them running.
void EndStartedModules()
{
    const QString parent = QString::number(QCoreApplication::applicationPid());
    // Entries of /proc that are not processes have no stat file to open and are skipped by the
    // check below.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ..."; the name may hold blanks, so count from its ")".
        const QString text = QString::fromUtf8(stat.readAll());
        // The offset of 2 skips the bracket and the blank: "812 (A19.exe) S 800 1" leaves "S",
        // "800" and "1", so index 1 is the parent's process id. Counting from the last bracket
        // also copes with a name that contains one.
        const QStringList after = text.mid(text.lastIndexOf(u')') + 2).split(u' ');
        // The name shown is that of the link the program was started by, cut from its path, and
        // not that of the link's target. Requiring the parent as well spares an A19.exe that
        // belongs to another session.
        if (after.value(1) == parent && text.contains(QStringLiteral("(A19.exe)")))
            ::kill(static_cast<pid_t>(pid.toLongLong()), SIGTERM);
    }
}

} // namespace

void DemoModuleTest::customerModuleRunsAsASecondProcess()
{
    // A failed QVERIFY returns from the test at once; the destructor still runs then, so no module
    // process is left behind.
    struct EndModules {
        ~EndModules() { EndStartedModules(); }
    } endModules;
    // The real KXDemo as A19 beside this module, on the same database.
    QVERIFY(QFile::link(QStringLiteral(KX_DEMO_APP), ExeDir + QStringLiteral("/A19.exe")));
    // Set before the click, because a child process receives the environment as it is when it
    // starts.
    qputenv("KXDEMO_DATABASE", dir.filePath(QStringLiteral("KXDemo.db")).toLocal8Bit());
    const QString caption = QStringLiteral(u"A19 客戶資料維護(001)");
    // Makes sure that the window found after the click was opened by it and was not there before.
    QVERIFY(!FindModuleWindowByCaption(caption));

    QTest::mouseClick(Button(form, "btCustomerModule"), Qt::LeftButton);
    const auto customers = FindModuleWindowByCaption(caption);
    QVERIFY(customers);
    // A different process id shows that the window belongs to a second process and not to a form
    // opened inside this one.
    QVERIFY(customers->processId > 0 && customers->processId != QCoreApplication::applicationPid());

    // A second click brings the running module to the front instead of starting another.
    QTest::mouseClick(Button(form, "btCustomerModule"), Qt::LeftButton);
    const auto again = FindModuleWindowByCaption(caption);
    QVERIFY(again);
    // The caption alone would also match a second copy; the equal process id shows that the first
    // one was reused.
    QCOMPARE(again->processId, customers->processId);
    ::kill(static_cast<pid_t>(customers->processId), SIGTERM);
    // The signal only asks the process to end, so its window is given up to 10000 ms to disappear
    // from the lookup.
    QVERIFY(QTest::qWaitFor([&] { return !FindModuleWindowByCaption(caption); }, 10000));
}

// Supplies main() with a QApplication for the widgets. The moc include after it is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(DemoModuleTest)
#include "tst_demo_module.moc"
