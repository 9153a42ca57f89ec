// The form key handler on a real form: Enter and the arrows move between controls as each kind
// of control allows, numbered fields carry their value over, F5 reaches the settings hook.
#include "framework/core/form_hooks.h"
#include "framework/core/form_key_nav.h"
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/data_controls/db_combo_box.h"
#include "platform/widgets/data_controls/db_date_time_picker.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/data_controls/db_memo.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

using namespace kx;

namespace {

// Tab order is creation order: edFirst, mmNote, ckDone, grid, cbPay, cbPlain, dtDate, EDNO1,
// EDNO2, EDQTY09, EDQTY10, btOk.
class NavForm : public Form {
public:
    NavForm()
    {
        resize(640, 480);
        data.AddField(QStringLiteral("Q1"), FieldType::Integer);
        data.AddField(QStringLiteral("Q2"), FieldType::Integer);
        data.AddField(QStringLiteral("NAME"), FieldType::WideString, 10);
        data.AddField(QStringLiteral("PAY"), FieldType::String, 1);
        data.CreateDataSet();
        // Q2 starts null in both rows, which gives the carry from Q1 an empty target.
        data.AppendRecord({1, QVariant(), QStringLiteral("a"), QStringLiteral("C")});
        data.AppendRecord({2, QVariant(), QStringLiteral("b"), QStringLiteral("K")});
        data.CommitUpdates();
        data.First();
        source.SetDataSet(&data);

        int top = 4;
        // Stacks the controls downwards and registers each with the form. Own makes the name known
        // to FindComponent, while the object name serves findChild; FocusName needs both to agree.
        // The order of the calls is also the tab order, so a control inserted here changes the
        // expected moves in the data table.
        auto place = [&](const QString& name, QWidget* w, int height = 24) {
            Own(name, w);
            w->setObjectName(name);
            w->setGeometry(8, top, 300, height);
            // Leaves a gap of 4: the first control is at 4, the second at 4 + 24 + 4 = 32, and
            // after the memo of 40 the third is at 76.
            top += height + 4;
            return w;
        };
        place(QStringLiteral("edFirst"), new QLineEdit(this));
        memo = static_cast<DBMemo*>(place(QStringLiteral("mmNote"), new DBMemo(this), 40));
        place(QStringLiteral("ckDone"), new QCheckBox(QStringLiteral("done"), this));
        grid = static_cast<DataGrid*>(place(QStringLiteral("grid"), new DataGrid(this), 80));
        grid->SetDataSource(&source);
        pay = static_cast<DBComboBox*>(place(QStringLiteral("cbPay"), new DBComboBox(this)));
        // The part after the tab is the code that PAY holds, C or K; the part before it is the
        // text for the user.
        pay->SetItems({QStringLiteral(u"現金\tC"), QStringLiteral(u"支票\tK")});
        pay->SetDataSource(&source);
        pay->SetDataField(QStringLiteral("PAY"));
        auto* plain = static_cast<QComboBox*>(place(QStringLiteral("cbPlain"), new QComboBox(this)));
        plain->addItems({QStringLiteral("x"), QStringLiteral("y")});
        place(QStringLiteral("dtDate"), new DBDateTimePicker(this));
        place(QStringLiteral("EDNO1"), new QLineEdit(this));
        place(QStringLiteral("EDNO2"), new QLineEdit(this));
        q09 = static_cast<DBEdit*>(place(QStringLiteral("EDQTY09"), new DBEdit(this)));
        q10 = static_cast<DBEdit*>(place(QStringLiteral("EDQTY10"), new DBEdit(this)));
        q09->SetDataSource(&source);
        q09->SetDataField(QStringLiteral("Q1"));
        q10->SetDataSource(&source);
        q10->SetDataField(QStringLiteral("Q2"));
        place(QStringLiteral("btOk"), new QPushButton(QStringLiteral("OK"), this));
        // Lets the form see keys typed into its controls, so that OnKeyDown can hand them to
        // FormKeyNav. The key goes on by reference, which allows the handler to change it.
        SetKeyPreview(true);
        OnKeyDown = [](Form& form, int& key, Qt::KeyboardModifiers shift) { FormKeyNav(form, key, shift); };
    }

    Dataset data;
    DataSource source;
    DBMemo* memo;
    DataGrid* grid;
    DBComboBox* pay;
    DBEdit* q09;
    DBEdit* q10;
};

// Finds a control by the object name given in place; the result is null for an unknown name.
QWidget* Named(Form& form, const QString& name) { return form.findChild<QWidget*>(name); }

// The control the form's focus is on, its grid when the focus is inside one.
QString FocusName(Form& form)
{
    // Focus may sit on an inner widget, such as a cell editor, that the form does not own by name.
    // The walk goes up until a name leads back to the very same widget, so focus inside the grid
    // gives "grid". Comparing the pointers keeps an inner widget that merely shares a name from
    // matching. Reaching the form itself gives an empty string.
    for (QWidget* w = form.focusWidget(); w && w != &form; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && form.FindComponent(w->objectName()) == w)
            return w->objectName();
    }
    return {};
}

} // namespace

// Each test gets its own active form, because the tests change texts, field values and focus that
// would otherwise carry into the next one.
class FormKeyNavTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        form = std::make_unique<NavForm>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup()
    {
        form.reset();
        // The F5 test's hook captures locals by reference, so it is removed before another test
        // can press a key.
        ShowSetIMMHook = nullptr;
    }

    void keysMoveAsTheControlAllows_data();
    void keysMoveAsTheControlAllows();
    void numberedFieldsCarryTheirText();
    void boundFieldsCarryTheirValueOnlyWhileEditing();
    void f5OpensTheSettingsOfTheActiveControl();

private:
    std::unique_ptr<NavForm> form;
};

void FormKeyNavTest::keysMoveAsTheControlAllows_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");
    // Keys and modifiers travel as int columns and are cast back to their Qt types in the test.
    const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    QTest::newRow("edit enter") << "edFirst" << int(Qt::Key_Return) << none << "mmNote";
    QTest::newRow("edit down") << "EDNO1" << int(Qt::Key_Down) << none << "EDNO2";
    QTest::newRow("edit up") << "EDNO2" << int(Qt::Key_Up) << none << "EDNO1";
    // The control before cbPay is the grid, so Up enters it rather than skipping it.
    QTest::newRow("edit up past a grid") << "cbPay" << int(Qt::Key_Up) << none << "grid";
    // A memo needs plain Enter and Down for its own lines, so the focus leaves it with Ctrl held.
    QTest::newRow("memo enter stays") << "mmNote" << int(Qt::Key_Return) << none << "mmNote";
    QTest::newRow("memo down stays") << "mmNote" << int(Qt::Key_Down) << none << "mmNote";
    QTest::newRow("memo ctrl down") << "mmNote" << int(Qt::Key_Down) << ctrl << "ckDone";
    QTest::newRow("check box enter") << "ckDone" << int(Qt::Key_Return) << none << "grid";
    QTest::newRow("grid enter stays") << "grid" << int(Qt::Key_Return) << none << "grid";
    QTest::newRow("grid down stays") << "grid" << int(Qt::Key_Down) << none << "grid";
    // Plain arrows belong to the grid's rows; with Ctrl they move to its neighbours in the tab
    // order, ckDone before it and cbPay after it.
    QTest::newRow("grid ctrl up") << "grid" << int(Qt::Key_Up) << ctrl << "ckDone";
    QTest::newRow("grid ctrl down") << "grid" << int(Qt::Key_Down) << ctrl << "cbPay";
    QTest::newRow("data combo enter") << "cbPay" << int(Qt::Key_Return) << none << "cbPlain";
    // Alt+Down is the drop-down key, so it must not be taken as a move to the next control.
    QTest::newRow("data combo alt down stays") << "cbPay" << int(Qt::Key_Down) << alt << "cbPay";
    QTest::newRow("plain combo down") << "cbPlain" << int(Qt::Key_Down) << none << "dtDate";
    QTest::newRow("date picker alt down stays") << "dtDate" << int(Qt::Key_Down) << alt << "dtDate";
    QTest::newRow("date picker enter") << "dtDate" << int(Qt::Key_Return) << none << "EDNO1";
    // btOk is the last control, so the move wraps round to the first. This row also covers the
    // keypad's Enter, where the others use Return.
    QTest::newRow("button enter") << "btOk" << int(Qt::Key_Enter) << none << "edFirst";
}

void FormKeyNavTest::keysMoveAsTheControlAllows()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);
    QWidget* start = Named(*form, from);
    start->setFocus();
    // Checks the starting point first; otherwise a "stays" row could pass or fail for the wrong
    // reason.
    QCOMPARE(FocusName(*form), from);
    // The key goes to the widget that really has the focus, which may be a child of the named
    // control.
    QTest::keyClick(form->focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FocusName(*form), to);
    // Unmoved focus alone would also fit an ignored key, so this row also checks that the list
    // opened.
    if (from == QLatin1String("cbPay") && modifiers == Qt::AltModifier)
        QVERIFY(form->pay->DroppedDown());
}

// The target is the field with the same name and the next number: EDNO1 fills EDNO2 when the focus
// moves forward and EDNO2 is empty.
void FormKeyNavTest::numberedFieldsCarryTheirText()
{
    auto* no1 = static_cast<QLineEdit*>(Named(*form, QStringLiteral("EDNO1")));
    auto* no2 = static_cast<QLineEdit*>(Named(*form, QStringLiteral("EDNO2")));
    no1->setFocus();
    QTest::keyClicks(no1, QStringLiteral("A-17"));
    QTest::keyClick(no1, Qt::Key_Return);
    QCOMPARE(FocusName(*form), QStringLiteral("EDNO2"));
    QCOMPARE(no2->text(), QStringLiteral("A-17"));
    QCOMPARE(no2->selectedText(), QStringLiteral("A-17")); // typing replaces the carried text

    // A filled field keeps its own text; Up never carries.
    no2->setText(QStringLiteral("own"));
    no1->setFocus();
    QTest::keyClick(no1, Qt::Key_Down);
    QCOMPARE(no2->text(), QStringLiteral("own"));
    // With EDNO2 empty, a plain copy on Up would show as EDNO1 losing A-17.
    no2->clear();
    no2->setFocus();
    QTest::keyClick(no2, Qt::Key_Up);
    QCOMPARE(no1->text(), QStringLiteral("A-17"));
}

void FormKeyNavTest::boundFieldsCarryTheirValueOnlyWhileEditing()
{
    // Browsing: the cursor's row is not being edited, nothing is written.
    form->q09->setFocus();
    QTest::keyClick(form->q09, Qt::Key_Return);
    QCOMPARE(FocusName(*form), QStringLiteral("EDQTY10"));
    // Q1 holds 1 here, so a carry made while browsing would leave 1 in Q2 instead of null.
    QVERIFY(form->data.FieldByName(QStringLiteral("Q2"))->Value().isNull());

    // Editing: EDQTY09 (Q1) carries into EDQTY10 (Q2), 9 -> 10 keeping the two digits.
    form->q09->setFocus();
    // Typing has to replace the shown 1; added to it, the digits would not give 42.
    form->q09->selectAll();
    QTest::keyClicks(form->q09, QStringLiteral("42"));
    // Typing into the bound edit is what puts the dataset into Edit, the state the carry depends
    // on.
    QCOMPARE(form->data.State(), DatasetState::Edit);
    QTest::keyClick(form->q09, Qt::Key_Return);
    QCOMPARE(FocusName(*form), QStringLiteral("EDQTY10"));
    // Checks the field as well as the edit's text: the carried value must reach the dataset, not
    // just the screen.
    QCOMPARE(form->data.FieldByName(QStringLiteral("Q2"))->Value().toInt(), 42);
    QCOMPARE(form->q10->text(), QStringLiteral("42"));
}

void FormKeyNavTest::f5OpensTheSettingsOfTheActiveControl()
{
    QWidget* seen = nullptr;
    int calls = 0;
    ShowSetIMMHook = [&](QWidget* control) {
        seen = control;
        ++calls;
        // As a modal dialog does: the form has no focused control when it comes back.
        if (control)
            control->clearFocus();
    };
    QWidget* edit = Named(*form, QStringLiteral("EDNO2"));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F5);
    QCOMPARE(seen, edit);
    // A second pass over the same key press would raise the count, and could overwrite seen with
    // null now that the focus is gone.
    QCOMPARE(calls, 1);
}

QTEST_MAIN(FormKeyNavTest)
#include "tst_form_key_nav.moc"
