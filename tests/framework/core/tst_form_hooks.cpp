// The framework's grid hooks on a real form: Ctrl+F opens the grid find only where the grid
// allows it; Escape over unposted changes asks 是否放棄資料異動？ and keeps them on no.
#include "framework/core/form_hooks.h"
#include "framework/core/form_zoom.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/controls/control_extras.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include "modal_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace kx;

namespace {

// A form holding one grid bound to a two-row in-memory dataset, enough to type into a cell and
// then give the change up.
class GridForm : public Form {
public:
    GridForm()
    {
        resize(400, 300);
        items.AddField(QStringLiteral("NAME"), FieldType::WideString, 10);
        items.CreateDataSet();
        items.AppendRecord({QStringLiteral(u"品1")});
        items.AppendRecord({QStringLiteral(u"品2")});
        // Commits both rows up front, so that the change typed later in a test is the one Escape
        // asks about.
        items.CommitUpdates();
        // Puts the cursor on 品1, the value the Escape test expects back once the change is
        // dropped.
        items.First();
        source.SetDataSet(&items);
        grid = Own(QStringLiteral("gdItems"), new DataGrid(this));
        grid->setGeometry(0, 0, 400, 300);
        grid->SetDataSource(&source);
        grid->SetSelected({QStringLiteral(u"NAME\t10\t品名")});
    }
    Dataset items;
    DataSource source;
    DataGrid* grid;
};

// Answers the next message dialog with the button whose caption holds answer; records its text.
void Answer(const QString& answer, QString* text)
{
    // Must be armed before the key press: the dialog is modal, so the key click does not return
    // until something closes it. text is written at that moment and has to outlive the dialog.
    test::WhenModalShown([answer, text](QWidget* w) {
        auto* msg = qobject_cast<TMsg_f*>(w);
        // Another kind of window is closed so the test can go on; text then stays empty and the
        // caller's comparison fails.
        if (!msg) {
            w->close();
            return;
        }
        *text = msg->lbMsg1->text();
        // A button may be absent or hidden. The caption is matched by part, so extra characters
        // such as an accelerator do not matter.
        for (int i = 1; i <= 3; ++i) {
            if (QPushButton* b = msg->Button(i); b && b->isVisible() && b->text().contains(answer)) {
                b->click();
                return;
            }
        }
        // No caption matched: the dialog is still ended, so the test fails on its comparisons
        // instead of hanging.
        msg->reject();
    });
}

} // namespace

class FormHooksTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallFormHooks(); }
    void init()
    {
        form = std::make_unique<GridForm>();
        form->show();
        // The Escape test sends keys to QApplication::focusWidget(), which is null while no window
        // of the program is active.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->grid->setFocus();
    }
    void cleanup()
    {
        form.reset();
        // The hook set by the Ctrl+F test captures a local by reference and must not outlive that
        // test.
        ShowGridFindHook = nullptr;
        test::CancelModalActions();
    }

    void ctrlFOpensGridFindWhereAllowed();
    void escapeAsksBeforeDiscarding();
    void shownFormsAreZoomedOnce();

private:
    std::unique_ptr<GridForm> form;
};

void FormHooksTest::ctrlFOpensGridFindWhereAllowed()
{
    DataGrid* opened = nullptr;
    ShowGridFindHook = [&](DataGrid& grid, QObject*) {
        opened = &grid;
        return false;
    };
    form->grid->SetCanGridFind(false);
    QTest::keyClick(form->grid, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!opened);
    form->grid->SetCanGridFind(true);
    QTest::keyClick(form->grid, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(opened, form->grid);
    opened = nullptr;
    // Ctrl with the keypad asterisk is a second shortcut for the same find.
    QTest::keyClick(form->grid, Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(opened, form->grid);
    opened = nullptr;
    QTest::keyClick(form->grid, Qt::Key_F); // plain F is typing, not a search
    QVERIFY(!opened);
}

void FormHooksTest::escapeAsksBeforeDiscarding()
{
    DataGrid* g = form->grid;
    Field* name = form->items.FieldByName(QStringLiteral("NAME"));
    g->SetSelectedField(QStringLiteral("NAME"));
    for (const char* c : {"A", "B"}) // the first key opens the cell editor
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents(); // the cell editor commits Enter from the event loop
    QVERIFY(form->items.Modified());

    QString asked;
    Answer(QStringLiteral(u"否"), &asked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    form->activateWindow(); // back from the message window
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(asked, QStringLiteral(u"是否放棄資料異動？"));
    QCOMPARE(name->AsString(), QStringLiteral("AB"));
    QCOMPARE(form->items.State(), DatasetState::Edit);

    // Emptied so that the next comparison proves the question was asked a second time.
    asked.clear();
    Answer(QStringLiteral(u"是"), &asked);
    QTest::keyClick(g, Qt::Key_Escape);
    QCOMPARE(asked, QStringLiteral(u"是否放棄資料異動？"));
    QCOMPARE(name->AsString(), QStringLiteral(u"品1"));
    QCOMPARE(form->items.State(), DatasetState::Browse);
}

void FormHooksTest::shownFormsAreZoomedOnce()
{
    form.reset();
    SetZoomFontSize(16); // factor 1.375
    Form plain;
    plain.resize(200, 100);
    auto* edit = plain.Own(QStringLiteral("edName"), new QLineEdit(&plain));
    edit->setGeometry(10, 20, 80, 24);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    // The form was zoomed when it was shown. With the setting back at 1.0, a second zoom from the
    // design values would bring back 10, 20, 80, 24, which the check after the second show would
    // catch.
    SetZoomFontSize(12);
    QVERIFY(KXZoom(&plain).Zoom);
    QCOMPARE(edit->geometry(), QRect(14, 28, 110, 33)); // 10, 20, 80, 24 x 1.375, halves to even
    plain.hide();
    plain.show(); // shown again: not zoomed a second time
    QCOMPARE(edit->geometry(), QRect(14, 28, 110, 33));

    Form unzoomed; // factor 1.0: left as designed
    auto* other = unzoomed.Own(QStringLiteral("edName"), new QLineEdit(&unzoomed));
    other->setGeometry(10, 20, 80, 24);
    unzoomed.show();
    QVERIFY(!KXZoom(&unzoomed).Zoom);
    QCOMPARE(other->geometry(), QRect(10, 20, 80, 24));
}

QTEST_MAIN(FormHooksTest)
#include "tst_form_hooks.moc"
