// F5 on a framework form: the settings dialog opens for the focused control or grid column with
// the message hook taken off (F5 inside it does nothing), and a symbol chosen there is pasted
// into the control as Ctrl+V would, unless the field cannot take it; the clipboard keeps what
// it held. The dialog here is a stand-in that answers as the real one does (DlgResult).
#include "framework/core/form_key_nav.h"
#include "framework/core/session.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/input_settings/app_msg_form.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/symbol_paste.h"

#include "imm_form_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using namespace kx;
using namespace kx::test;

namespace {

struct DialogSeen {
    int runs = 0;
    Form* form = nullptr;
    TKXFormImm* formImm = nullptr;
    QString controlID;
    bool hookInstalled = true;
    bool showing = false;
};

} // namespace

class TestShowSetIMM : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { CreateAppMsg_f(); }
    void init();
    void cleanup();

    void f5OpensTheDialogForTheFocusedControl();
    void f5OnAGridColumn();
    void symbolIsPastedWhereTheFieldTakesIt_data();
    void symbolIsPastedWhereTheFieldTakesIt();
    void symbolFitsField_data();
    void symbolFitsField();

private:
    void PressF5(QWidget* at);
    // The stand-in dialog answers with tag and symbol.
    void Answer(int tag, const QString& symbol);

    ImmForm* form = nullptr;
    DialogSeen seen;
};

void TestShowSetIMM::init()
{
    form = new ImmForm;
    form->SetKeyPreview(true);
    form->OnKeyDown = [](Form& f, int& key, Qt::KeyboardModifiers shift) { FormKeyNav(f, key, shift); };
    seen = {};
    Answer(0, QString());
    QVERIFY(form->ShowActive());
}

void TestShowSetIMM::cleanup()
{
    delete form;
    form = nullptr;
    RunSetIMMDialog = nullptr;
    DlgResult.clear();
}

void TestShowSetIMM::Answer(int tag, const QString& symbol)
{
    RunSetIMMDialog = [this, tag, symbol](Form& f, TKXFormImm& formImm) {
        ++seen.runs;
        seen.form = &f;
        seen.formImm = &formImm;
        seen.controlID = formImm.cAtControlID;
        seen.hookInstalled = static_cast<bool>(AppMessageHandler);
        seen.showing = AppMsg_f()->SettingsDialogShowing();
        // F5 again while the dialog is up changes nothing.
        int key = Qt::Key_F5;
        FormKeyNav(f, key, Qt::NoModifier);
        DlgResult.clear();
        if (tag == 0)
            return false;
        if (tag == 1) {
            // Saved settings: a description for the control, applied as the dialog applies it.
            TKXControlIMM* record = formImm.GetControlIMM(formImm.cAtControlID, true);
            record->LongHint = QStringLiteral(u"新的說明");
            formImm.xAtControlIMM = record;
            formImm.SetControlLongHint();
        }
        DlgResult << tag << symbol;
        return true;
    };
}

void TestShowSetIMM::PressF5(QWidget* at)
{
    at->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
}

void TestShowSetIMM::f5OpensTheDialogForTheFocusedControl()
{
    PressF5(form->edNote);
    QCOMPARE(seen.runs, 1);
    QCOMPARE(seen.form, form);
    QCOMPARE(seen.formImm, FindFormImm(form));
    QCOMPARE(seen.controlID, QStringLiteral("edNote"));
    QVERIFY(!seen.hookInstalled);
    QVERIFY(seen.showing);
    QVERIFY(AppMessageHandler);
    QVERIFY(!AppMsg_f()->SettingsDialogShowing());
    // Saved settings (tag 1) paste nothing.
    form->edNote->setText(QStringLiteral("abc"));
    Answer(1, QString());
    PressF5(form->edNote);
    QCOMPARE(form->edNote->text(), QStringLiteral("abc"));
    // The new description shows at once.
    QCOMPARE(form->Panel()->text(), QStringLiteral(u"新的說明"));
}

void TestShowSetIMM::f5OnAGridColumn()
{
    form->gdItems->setFocus();
    QTest::keyClick(form->gdItems, Qt::Key_Right);
    PressF5(form->gdItems);
    QCOMPARE(seen.runs, 1);
    QCOMPARE(seen.controlID, QStringLiteral("gdItems.QTY"));
    // A grid without columns has no field to set up.
    form->items.Close();
    form->gdItems->setFocus();
    PressF5(form->gdItems);
    QCOMPARE(seen.runs, 1);
}

void TestShowSetIMM::symbolIsPastedWhereTheFieldTakesIt_data()
{
    QTest::addColumn<QString>("control"); // edit name, or the grid's field
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("expected"); // "<unchanged>": the cell keeps its value
    QTest::newRow("text edit") << QStringLiteral("edNote") << QStringLiteral(u"★") << QStringLiteral(u"ab★");
    QTest::newRow("integer edit, digit")
        << QStringLiteral("edQty") << QStringLiteral("5") << QStringLiteral("75");
    QTest::newRow("integer edit, sign")
        << QStringLiteral("edQty") << QStringLiteral(u"※") << QStringLiteral("7");
    QTest::newRow("grid text column")
        << QStringLiteral("NAME") << QStringLiteral(u"㎏") << QStringLiteral(u"㎏");
    QTest::newRow("grid integer column, digit")
        << QStringLiteral("QTY") << QStringLiteral("5") << QStringLiteral("5");
    QTest::newRow("grid integer column, sign")
        << QStringLiteral("QTY") << QStringLiteral(u"★") << QStringLiteral("1");
    QTest::newRow("grid date column")
        << QStringLiteral("DAT") << QStringLiteral("5") << QStringLiteral("<unchanged>");
}

void TestShowSetIMM::symbolIsPastedWhereTheFieldTakesIt()
{
    QFETCH(QString, control);
    QFETCH(QString, symbol);
    QFETCH(QString, expected);
    QApplication::clipboard()->setText(QStringLiteral(u"使用者的剪貼簿"));
    Answer(2, symbol);
    const bool grid = control.toUpper() == control;
    if (grid) {
        const QString before = form->items.FieldByName(control)->DisplayText();
        if (expected == u"<unchanged>")
            expected = before;
        form->gdItems->setFocus();
        form->gdItems->SetSelectedField(control);
        PressF5(form->gdItems);
        QWidget* editor = QApplication::focusWidget();
        if (editor != form->gdItems)
            QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor commits on a queued call
        QCOMPARE(form->items.FieldByName(control)->DisplayText(), expected);
    } else {
        auto* edit = form->findChild<QLineEdit*>(control);
        if (edit == form->edNote)
            edit->setText(QStringLiteral("ab"));
        edit->setFocus();
        edit->end(false);
        PressF5(edit);
        QCOMPARE(edit->text(), expected);
    }
    QCOMPARE(seen.runs, 1);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(u"使用者的剪貼簿"));
}

void TestShowSetIMM::symbolFitsField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<bool>("fits");
    QTest::newRow("text") << QStringLiteral("NAME") << QStringLiteral(u"★") << true;
    QTest::newRow("integer, number") << QStringLiteral("QTY") << QStringLiteral(" 12 ") << true;
    QTest::newRow("integer, decimal") << QStringLiteral("QTY") << QStringLiteral("1.5") << true;
    QTest::newRow("integer, sign") << QStringLiteral("QTY") << QStringLiteral(u"★") << false;
    QTest::newRow("date, digit") << QStringLiteral("DAT") << QStringLiteral("5") << false;
    QTest::newRow("no field") << QStringLiteral("") << QStringLiteral(u"★") << true;
}

void TestShowSetIMM::symbolFitsField()
{
    QFETCH(QString, field);
    QFETCH(QString, symbol);
    QFETCH(bool, fits);
    const Field* f = field.isEmpty() ? nullptr : form->items.FieldByName(field);
    QCOMPARE(SymbolFitsField(symbol, f), fits);
}

QTEST_MAIN(TestShowSetIMM)
#include "tst_show_set_imm.moc"
