// Data-aware controls on a real form: what the user types reaches the dataset's fields, the
// controls follow the cursor, Escape drops typing, read-only fields refuse it.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/data_controls/db_check_box.h"
#include "platform/widgets/data_controls/db_combo_box.h"
#include "platform/widgets/data_controls/db_combo_dlg.h"
#include "platform/widgets/data_controls/db_date_time_picker.h"
#include "platform/widgets/data_controls/db_edit.h"
#include "platform/widgets/data_controls/db_lookup_combo.h"
#include "platform/widgets/data_controls/db_memo.h"
#include "platform/widgets/forms/form.h"

#include "screenshot.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QToolButton>
#include <QtTest>

using namespace kx;

namespace {

// An order form: one dataset of two orders, a customer table, one control of each kind.
class OrderForm : public Form {
public:
    // Both tables are filled and the cursor is put on the first order before any control is bound,
    // so a test starts with the controls showing order A001.
    OrderForm()
    {
        resize(420, 330);
        // CODE is the key that an order's CUST field holds, and NAME is the text the lookup combo
        // shows for it.
        customers.AddField(QStringLiteral("CODE"), FieldType::WideString, 5);
        customers.AddField(QStringLiteral("NAME"), FieldType::WideString, 20);
        customers.CreateDataSet();
        customers.AppendRecord({QStringLiteral("C001"), QStringLiteral(u"甲公司")});
        customers.AppendRecord({QStringLiteral("C002"), QStringLiteral(u"乙公司")});
        customers.CommitUpdates();

        orders.AddField(QStringLiteral("NO"), FieldType::WideString, 10);
        orders.AddField(QStringLiteral("NOTE"), FieldType::Memo);
        orders.AddField(QStringLiteral("PAY"), FieldType::String, 1);
        orders.AddField(QStringLiteral("OK"), FieldType::String, 1);
        orders.AddField(QStringLiteral("DT"), FieldType::Date);
        orders.AddField(QStringLiteral("CUST"), FieldType::WideString, 5);
        orders.CreateDataSet();
        // The lower-case "y" differs from the check box's own "Y" on purpose: it has to read as
        // checked all the same.
        orders.AppendRecord({QStringLiteral("A001"), QStringLiteral("first"), QStringLiteral("C"),
                             QStringLiteral("y"), QDate(2026, 12, 14), QStringLiteral("C001")});
        // The second order has an empty note and no date, so moving to it shows what the memo and
        // the date picker do without a value.
        orders.AppendRecord({QStringLiteral("A002"), QString(), QStringLiteral("K"), QStringLiteral("N"),
                             QVariant(), QStringLiteral("C002")});
        orders.CommitUpdates();
        orders.First();
        source.SetDataSet(&orders);

        edNo = Place(QStringLiteral("edNo"), new DBEdit(this), QStringLiteral("NO"), 10);
        mmNote = Place(QStringLiteral("mmNote"), new DBMemo(this), QStringLiteral("NOTE"), 40);
        mmNote->resize(200, 60);
        cbPay = Place(QStringLiteral("cbPay"), new DBComboBox(this), QStringLiteral("PAY"), 110);
        // Each item is the shown text, a tab, then the stored value: a field holding "K" shows as
        // 支票, and picking 支票 stores "K".
        cbPay->SetItems({QStringLiteral(u"現金\tC"), QStringLiteral(u"支票\tK")});
        ckOK = Place(QStringLiteral("ckOK"), new DBCheckBox(this), QStringLiteral("OK"), 140);
        ckOK->setText(QStringLiteral(u"確認"));
        // The first value is stored for a checked box, the second for an unchecked one.
        ckOK->SetValues(QStringLiteral("Y"), QStringLiteral("N"));
        dtDate = Place(QStringLiteral("dtDate"), new DBDateTimePicker(this), QStringLiteral("DT"), 170);
        lcCust = Place(QStringLiteral("lcCust"), new DBLookupCombo(this), QStringLiteral("CUST"), 200);
        // The arguments are the table to search, the field whose value is stored in CUST, and the
        // field whose text is shown.
        lcCust->SetLookup(&customers, QStringLiteral("CODE"), QStringLiteral("NAME"));
        // This control shares the CUST field with lcCust, so a change made through either one has
        // to appear in the other.
        edCust = Place(QStringLiteral("edCust"), new DBComboDlg(this), QStringLiteral("CUST"), 230);
    }

    // Registers the control with the form under its name, places it in a 200 by 24 slot and binds
    // it to the orders. Being a template, it returns the control's own type, so the constructor
    // can store the pointer without a cast.
    template <class T>
    T* Place(const QString& name, T* control, const QString& field, int top)
    {
        Own(name, control);
        control->setGeometry(10, top, 200, 24);
        control->SetDataSource(&source);
        control->SetDataField(field);
        return control;
    }

    // Looks in the orders only, not in the customers. Callers use the result without a null check,
    // so the name has to be one of the fields added in the constructor.
    Field* F(const char* name) const { return orders.FieldByName(QLatin1String(name)); }

    // Members are destroyed in reverse order, so the source goes before the datasets declared
    // above it. The controls are children of the form and go later still, with the base classes,
    // so they must cope with a source that is already gone.
    Dataset customers;
    Dataset orders;
    DataSource source;
    DBEdit* edNo;
    DBMemo* mmNote;
    DBComboBox* cbPay;
    DBCheckBox* ckOK;
    DBDateTimePicker* dtDate;
    DBLookupCombo* lcCust;
    DBComboDlg* edCust;
};

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it. Every
// test therefore gets its own form and data, and no edit carries over to the next one.
class DataControlsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        form = std::make_unique<OrderForm>();
        form->show();
        // Typing and focus changes need an active window. If it never becomes active, the failed
        // check in init() makes Qt Test skip the test body.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup() { form.reset(); }

    void controlsShowTheCurrentRecord();
    void typingEditsAndFocusOutWrites();
    void postWritesPendingTyping();
    void escapeDropsTyping();
    void readOnlyFieldRefusesTyping();
    void memoWritesItsText();
    void comboStoresTheMappedValue();
    void checkBoxStoresItsValues();
    void datePickerAllowsEmptyAndPicks();
    void lookupComboStoresTheKey();
    void comboWithButtonRunsItsDialog();

private:
    std::unique_ptr<OrderForm> form;
};

// Shows the first order, moves to the second and then closes the dataset. No control is told to
// refresh, so each new text has to come from the control following its data source.
void DataControlsTest::controlsShowTheCurrentRecord()
{
    QCOMPARE(form->edNo->text(), QStringLiteral("A001"));
    QCOMPARE(form->mmNote->toPlainText(), QStringLiteral("first"));
    QCOMPARE(form->cbPay->currentText(), QStringLiteral(u"現金"));
    QVERIFY(form->ckOK->isChecked()); // "y" reads as checked
    QCOMPARE(form->dtDate->text(), QStringLiteral("2026/12/14"));
    QCOMPARE(form->lcCust->currentText(), QStringLiteral(u"甲公司"));
    // Taken before the cursor moves, so the picture shows the order in which every control has a
    // value.
    test::SaveScreenshot(form.get(), QStringLiteral("widgets_data_controls"));
    form->orders.Next();
    QCOMPARE(form->edNo->text(), QStringLiteral("A002"));
    QCOMPARE(form->mmNote->toPlainText(), QString());
    QCOMPARE(form->cbPay->currentText(), QStringLiteral(u"支票"));
    QVERIFY(!form->ckOK->isChecked());
    // A null date shows as empty text, not as today or some default day.
    QCOMPARE(form->dtDate->text(), QString());
    QCOMPARE(form->lcCust->currentText(), QStringLiteral(u"乙公司"));
    form->orders.Close();
    QCOMPARE(form->edNo->text(), QString());
}

void DataControlsTest::typingEditsAndFocusOutWrites()
{
    form->edNo->setFocus();
    // With the whole text selected, the first key replaces "A001", so the result is exactly "B9".
    form->edNo->selectAll();
    QTest::keyClicks(form->edNo, QStringLiteral("B9"));
    QCOMPARE(form->orders.State(), DatasetState::Edit);
    QCOMPARE(form->edNo->text(), QStringLiteral("B9")); // starting the edit kept the first letter
    QCOMPARE(form->F("NO")->AsString(), QStringLiteral("A001")); // still pending
    // Any other control would do here: losing the focus is what makes edNo write its text to the
    // field.
    form->dtDate->setFocus();
    QCOMPARE(form->F("NO")->AsString(), QStringLiteral("B9"));
    form->orders.Post();
    // RecordValue() counts records from 1, so this reads the stored first order after the post.
    QCOMPARE(form->orders.RecordValue(1, *form->F("NO")).toString(), QStringLiteral("B9"));
}

void DataControlsTest::postWritesPendingTyping()
{
    form->edNo->setFocus();
    form->edNo->selectAll();
    QTest::keyClicks(form->edNo, QStringLiteral("Z1"));
    form->orders.Post(); // the edit still has the focus: the post collects its input
    QCOMPARE(form->orders.RecordValue(1, *form->F("NO")).toString(), QStringLiteral("Z1"));
    QCOMPARE(form->orders.State(), DatasetState::Browse);
}

void DataControlsTest::escapeDropsTyping()
{
    // The text is not selected here, so "XX" is added to the old value. Escape has to bring back
    // the field's text whatever was typed.
    form->edNo->setFocus();
    QTest::keyClicks(form->edNo, QStringLiteral("XX"));
    QTest::keyClick(form->edNo, Qt::Key_Escape);
    QCOMPARE(form->edNo->text(), QStringLiteral("A001"));
    // Leaving the control would write any typing still pending, so this step shows that Escape
    // also dropped the pending state and not just the visible text.
    form->dtDate->setFocus();
    QCOMPARE(form->F("NO")->AsString(), QStringLiteral("A001"));
    QVERIFY(!form->orders.Modified());
}

void DataControlsTest::readOnlyFieldRefusesTyping()
{
    // Refusing means two things here: the text stays as it was, and the dataset is not put into
    // the edit state by the key.
    form->F("NO")->SetReadOnly(true);
    form->edNo->setFocus();
    QTest::keyClicks(form->edNo, QStringLiteral("Q"));
    QCOMPARE(form->edNo->text(), QStringLiteral("A001"));
    QCOMPARE(form->orders.State(), DatasetState::Browse);
    // A source that may not start editing refuses as well.
    form->F("NO")->SetReadOnly(false);
    // The field can be written again by now, so only the source's setting can refuse the second
    // "Q".
    form->source.SetAutoEdit(false);
    QTest::keyClicks(form->edNo, QStringLiteral("Q"));
    QCOMPARE(form->edNo->text(), QStringLiteral("A001"));
}

void DataControlsTest::memoWritesItsText()
{
    form->mmNote->setFocus();
    // The typing has to go after the existing "first", which together with " line", Return and
    // "two" gives the expected two lines.
    form->mmNote->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->mmNote, QStringLiteral(" line"));
    QTest::keyClick(form->mmNote, Qt::Key_Return);
    QTest::keyClicks(form->mmNote, QStringLiteral("two"));
    // The memo still has the focus, so the post has to collect its text, as it does for the
    // single-line edit. The line break is stored as a single "\n".
    form->orders.Post();
    QCOMPARE(form->F("NOTE")->AsString(), QStringLiteral("first line\ntwo"));
}

void DataControlsTest::comboStoresTheMappedValue()
{
    form->cbPay->setFocus();
    QVERIFY(!form->cbPay->DroppedDown());
    QTest::keyClick(form->cbPay, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(form->cbPay->DroppedDown());
    QAbstractItemView* list = form->cbPay->view();
    // The list opens on the current item, C, so one step down reaches K. The keys go to the
    // popup's view because that is where the user's keyboard goes while the list is open.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!form->cbPay->DroppedDown());
    // The value is in the field as soon as Return picks it, with no change of focus and no post.
    QCOMPARE(form->F("PAY")->AsString(), QStringLiteral("K"));
    QCOMPARE(form->cbPay->currentText(), QStringLiteral(u"支票"));
    // Arrows on the closed list are left to the form.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The accept flag tells whether the key was used. A plain Qt combo box would take Down on a
    // closed list and change its value, which here would alter the order.
    QApplication::sendEvent(form->cbPay, &down);
    QVERIFY(!down.isAccepted());
}

void DataControlsTest::checkBoxStoresItsValues()
{
    const QPoint box(8, form->ckOK->height() / 2); // on the box, not the empty space after the label
    QTest::mouseClick(form->ckOK, Qt::LeftButton, {}, box);
    // The order starts checked, so the first click stores "N" and the second "Y". The upper-case
    // letter shows that the value comes from SetValues() and not from the old "y".
    QCOMPARE(form->F("OK")->AsString(), QStringLiteral("N"));
    QTest::mouseClick(form->ckOK, Qt::LeftButton, {}, box);
    QCOMPARE(form->F("OK")->AsString(), QStringLiteral("Y"));
    // Cancelling brings back the record's own "y", and the box has to follow it.
    form->orders.Cancel();
    QVERIFY(form->ckOK->isChecked());
    form->F("OK")->SetReadOnly(true);
    // A Qt check box toggles itself on a click, so for a read-only field the control must keep its
    // mark and leave the dataset unedited.
    QTest::mouseClick(form->ckOK, Qt::LeftButton, {}, box);
    QVERIFY(form->ckOK->isChecked());
    QCOMPARE(form->orders.State(), DatasetState::Browse);
}

void DataControlsTest::datePickerAllowsEmptyAndPicks()
{
    form->dtDate->setFocus();
    form->dtDate->selectAll();
    // Clearing the text is how a user removes a date: once the focus leaves, the field is null
    // rather than holding an invalid date.
    QTest::keyClick(form->dtDate, Qt::Key_Delete);
    form->edNo->setFocus();
    QVERIFY(form->F("DT")->IsNull());
    QCOMPARE(form->dtDate->text(), QString());

    form->dtDate->setFocus();
    // The text is empty after the step before, so these keys alone make up the date, written as
    // year/month/day.
    QTest::keyClicks(form->dtDate, QStringLiteral("2027/01/05"));
    form->edNo->setFocus();
    QCOMPARE(form->F("DT")->AsDateTime().date(), QDate(2027, 1, 5));

    form->dtDate->setFocus();
    QTest::keyClick(form->dtDate, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(form->dtDate->DroppedDown());
    QCalendarWidget* cal = form->dtDate->Calendar();
    // The calendar opens on the date in the field, not on today.
    QCOMPARE(cal->selectedDate(), QDate(2027, 1, 5));
    cal->setSelectedDate(QDate(2027, 2, 1));
    emit cal->activated(cal->selectedDate()); // Enter on the calendar's day view
    QVERIFY(!form->dtDate->DroppedDown());
    // The picked day is written and the calendar closed at once, while the control still has the
    // focus.
    QCOMPARE(form->F("DT")->AsDateTime().date(), QDate(2027, 2, 1));
    QCOMPARE(form->dtDate->text(), QStringLiteral("2027/02/01"));
}

void DataControlsTest::lookupComboStoresTheKey()
{
    form->lcCust->setFocus();
    QTest::keyClick(form->lcCust, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(form->lcCust->DroppedDown());
    // The list opens on the current customer, C001, so one step down gives C002.
    QTest::keyClick(form->lcCust->view(), Qt::Key_Down);
    QTest::keyClick(form->lcCust->view(), Qt::Key_Return);
    QCOMPARE(form->F("CUST")->AsString(), QStringLiteral("C002"));
    QCOMPARE(form->lcCust->currentText(), QStringLiteral(u"乙公司"));
    QCOMPARE(form->edCust->text(), QStringLiteral("C002")); // another control on the field follows
    // A key that is not in the customer table gives 0, not a negative number.
    QCOMPARE(form->lcCust->RowOfKey(QStringLiteral("C404")), 0);
}

void DataControlsTest::comboWithButtonRunsItsDialog()
{
    int runs = 0;
    // The handler holds a reference to the local counter, so it may run only while this function
    // does; the click below is its only trigger.
    form->edCust->OnCustomDlg = [&](DBComboDlg& edit) {
        ++runs;
        // Edit() asks to put the dataset into the edit state and can be refused, so the field is
        // written only when it agrees.
        if (edit.DataLink().Edit())
            edit.GetField()->SetText(QStringLiteral("C002"));
    };
    // The button is the edit's own tool button, clicked like a user would.
    QToolButton* button = nullptr;
    // The button is recognised by its action, so other tool buttons inside the edit would not be
    // mistaken for it.
    for (QToolButton* b : form->edCust->findChildren<QToolButton*>()) {
        if (b->defaultAction() == form->edCust->Button())
            button = b;
    }
    // Stops the test before a null button could be passed to the click.
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(runs, 1);
    // The order held C001 before, so C002 can only have come from the handler. Both controls on
    // CUST then show the new customer.
    QCOMPARE(form->F("CUST")->AsString(), QStringLiteral("C002"));
    QCOMPARE(form->edCust->text(), QStringLiteral("C002"));
    QCOMPARE(form->lcCust->currentText(), QStringLiteral(u"乙公司"));
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DataControlsTest)
#include "tst_data_controls.moc"
