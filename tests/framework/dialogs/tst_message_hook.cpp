// The application's message hook: it runs as focus, the active window and the focused grid's
// current cell change, and modal framework dialogs take it off while they are up and give the
// same handler back afterwards (also when closed with Escape), running it once.
#include "framework/dialogs/input_dialog.h"
#include "framework/dialogs/message_hook_pause.h"
#include "platform/data/dataset.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include "modal_driver.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kx;

namespace {

// A form with two edit boxes and a grid of three rows and two columns.
struct Window {
    Form form;
    QLineEdit* edA = new QLineEdit(&form);
    QLineEdit* edB = new QLineEdit(&form);
    Dataset data;
    DataSource source;
    DataGrid* grid = new DataGrid(&form);

    Window()
    {
        form.resize(400, 300);
        edA->setGeometry(10, 10, 100, 24);
        edB->setGeometry(120, 10, 100, 24);
        grid->setGeometry(10, 50, 380, 200);
        data.AddField(QStringLiteral("NAME"), FieldType::WideString, 10);
        data.AddField(QStringLiteral("CODE"), FieldType::WideString, 10);
        data.CreateDataSet();
        for (const char* name : {"a", "b", "c"}) {
            data.Append();
            data.FieldByName(QStringLiteral("NAME"))->SetValue(QString::fromLatin1(name));
            data.Post();
        }
        data.First();
        source.SetDataSet(&data);
        grid->SetDataSource(&source);
        grid->SetUseTFields(true);
    }
};

} // namespace

class TestMessageHook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { WatchAppMessages(); }
    void cleanup()
    {
        test::CancelModalActions();
        AppMessageHandler = nullptr;
    }

    void runsOnFocusAndGridCellChanges();
    void modalDialogTakesTheHookOffAndGivesItBack_data();
    void modalDialogTakesTheHookOffAndGivesItBack();
    void hookThatMovesTheFocusDoesNotRunInsideItself();
};

void TestMessageHook::runsOnFocusAndGridCellChanges()
{
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.edB->setFocus();
    int calls = 0;
    QWidget* seenFocus = nullptr;
    AppMessageHandler = [&] {
        ++calls;
        seenFocus = QApplication::focusWidget();
    };
    w.edA->setFocus();
    QCOMPARE(seenFocus, w.edA);
    calls = 0;
    w.edB->setFocus();
    QCOMPARE(calls, 1);
    QCOMPARE(seenFocus, w.edB);

    // Inside the grid the focus stays put; the current cell moving is the change.
    w.grid->setFocus();
    calls = 0;
    w.grid->SetSelectedField(QStringLiteral("CODE"));
    QCOMPARE(calls, 1);
    QTest::keyClick(w.grid, Qt::Key_Down);
    QCOMPARE(w.data.RecNo(), 2);
    QCOMPARE(calls, 2);
    // A grid that lost the focus is no longer watched.
    w.edA->setFocus();
    calls = 0;
    w.grid->SetSelectedField(QStringLiteral("NAME"));
    QCOMPARE(calls, 0);
}

void TestMessageHook::modalDialogTakesTheHookOffAndGivesItBack_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("ok") << false;
    QTest::newRow("escape") << true;
}

void TestMessageHook::modalDialogTakesTheHookOffAndGivesItBack()
{
    QFETCH(bool, escape);
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.edA->setFocus();
    int calls = 0;
    AppMessageHandler = [&calls] { ++calls; };

    bool hookWhileShown = true;
    int callsWhileShown = -1;
    test::WhenModalShown([&](QWidget* dialog) {
        auto* input = qobject_cast<TInputDlg_f*>(dialog);
        if (!input) {
            dialog->close();
            return;
        }
        hookWhileShown = static_cast<bool>(AppMessageHandler);
        const int before = calls;
        // Focus moves inside the dialog reach no hook.
        input->btOK->setFocus();
        input->edValue->setFocus();
        callsWhileShown = calls - before;
        QTest::keyClicks(input->edValue, QStringLiteral("x"));
        QTest::keyClick(input->edValue, escape ? Qt::Key_Escape : Qt::Key_Return);
    });
    calls = 0;
    const QString answer = ShowInputDlg(QStringLiteral("t"), QStringLiteral("p"), QString(), QChar());
    QCOMPARE(answer, escape ? QString() : QStringLiteral("x"));
    QVERIFY(!hookWhileShown);
    QCOMPARE(callsWhileShown, 0);
    QVERIFY(AppMessageHandler);
    // Given back and run once, as the next message would.
    QVERIFY(calls >= 1);
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    calls = 0;
    w.edB->setFocus();
    QCOMPARE(calls, 1);
}

void TestMessageHook::hookThatMovesTheFocusDoesNotRunInsideItself()
{
    Window w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.edB->setFocus();
    int depth = 0;
    int deepest = 0;
    AppMessageHandler = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        QApplication::focusWidget() == w.edA ? w.edB->setFocus() : w.edA->setFocus();
        --depth;
    };
    w.edA->setFocus();
    QCOMPARE(deepest, 1);
}

QTEST_MAIN(TestMessageHook)
#include "tst_message_hook.moc"
