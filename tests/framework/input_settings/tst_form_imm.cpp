// The settings component of a form and its records: made once per form under its name, the
// status panel it writes descriptions to, the record lookup with its cache, and what counts as
// a record that holds nothing.
#include "framework/input_settings/form_imm.h"
#include "platform/widgets/controls/control_hint.h"

#include "imm_form.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace kx;
using namespace Qt::StringLiterals;

// Checks how the settings component attaches to a form and how its records behave, without
// applying any record to a control. Most tests build their own form and call FindFormImm, whose
// first call on a form creates the component, so whatever the component should pick up is put on
// the form beforehand. The record emptiness test needs no form and works on a bare record. Table
// rows from the _data slots reach their tests through QFETCH, and the tests share no state.
class TestFormImm : public QObject {
    Q_OBJECT
private slots:
    void oneComponentPerForm();
    void statusPanelByPanelCount_data();
    void statusPanelByPanelCount();
    void designerFormsShowTheirKeys();
    void recordLookup();
    void emptyRecords_data();
    void emptyRecords();
};

void TestFormImm::oneComponentPerForm()
{
    QVERIFY(!FindFormImm(nullptr));
    test::ImmForm form;
    TKXFormImm* imm = FindFormImm(&form);
    QVERIFY(imm);
    QCOMPARE(imm->objectName(), u"_KXFormImm"_s);
    QCOMPARE(form.FindComponent(u"_KXFormImm"_s), imm);
    QCOMPARE(FindFormImm(&form), imm);
    // Three lookups by now, still one child: a repeated call returns the existing component.
    QCOMPARE(form.findChildren<TKXFormImm*>().size(), 1);
    QCOMPARE(imm->LGID(), -1);
    QVERIFY(imm->bFastActive);
    QVERIFY(!imm->ClearFormSet());
    QVERIFY(!imm->IMM_Enabled());
    QCOMPARE(imm->KXFormMode(), TKXFormMode::kxFM_None);
    QVERIFY(imm->ImmList().empty());

    // Dies with its form.
    QPointer<TKXFormImm> guard(imm);
    {
        // The guard moves to the second form's component, which goes out of scope with its form at
        // the closing brace. QPointer turns null when its object is deleted, so no dangling
        // pointer is read.
        test::ImmForm other;
        QVERIFY(FindFormImm(&other) != imm);
        guard = FindFormImm(&other);
    }
    QVERIFY(!guard);
}

void TestFormImm::statusPanelByPanelCount_data()
{
    QTest::addColumn<int>("panels");
    QTest::addColumn<int>("chosen"); // -1 none
    // The index is the smaller of the panel count and 3, less one: 2 panels give 1, while 5 still
    // give 2.
    QTest::newRow("no panel") << 0 << -1;
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("two") << 2 << 1;
    QTest::newRow("three") << 3 << 2;
    QTest::newRow("five") << 5 << 2;
}

void TestFormImm::statusPanelByPanelCount()
{
    QFETCH(int, panels);
    QFETCH(int, chosen);
    test::ImmForm form(panels);
    // Only the expected panel is navy, so the colour also tells which panel was read.
    if (chosen >= 0) {
        // Coloured before FindFormImm, because DefaultLongColor is a stored value and not a live
        // view of the palette.
        QLabel* panel = form.FormStatusBar()->Panel(chosen);
        QPalette p = panel->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 128));
        panel->setPalette(p);
    }
    TKXFormImm* imm = FindFormImm(&form);
    // Without a panel there is no index to ask the status bar for, so the row ends here.
    if (chosen < 0) {
        QVERIFY(!imm->MsgObject());
        QCOMPARE(imm->DefaultLongColor, clNone);
        return;
    }
    QCOMPARE(imm->MsgObject(), form.FormStatusBar()->Panel(chosen));
    QCOMPARE(imm->DefaultLongColor, 0x800000); // navy as 0x00BBGGRR
}

void TestFormImm::designerFormsShowTheirKeys()
{
    test::ImmForm plain;
    auto* plainPreview = plain.Own(u"btPreview"_s, new QPushButton(&plain));
    FindFormImm(&plain);
    QVERIFY(plainPreview->toolTip().isEmpty()); // no designer button: nothing changes

    test::ImmForm report;
    // The buttons must exist before FindFormImm, since making the component is what fills in the
    // missing hints.
    report.Own(u"btDesigner"_s, new QPushButton(&report));
    auto* preview = report.Own(u"btPreview"_s, new QPushButton(&report));
    auto* print = report.Own(u"btPrint"_s, new QPushButton(&report));
    SetControlHint(print, u"列印|送到印表機"_s);
    FindFormImm(&report);
    QCOMPARE(ControlHint(preview), u"F3"_s);
    QCOMPARE(ControlHint(print), u"列印|送到印表機"_s); // a hint of its own stays
}

void TestFormImm::recordLookup()
{
    test::ImmForm form;
    TKXFormImm* imm = FindFormImm(&form);
    // With false a miss returns null and adds no record.
    QVERIFY(!imm->GetControlIMM(u"edCode"_s, false));
    QVERIFY(imm->ImmList().empty());

    TKXControlIMM* code = imm->GetControlIMM(u"edCode"_s, true);
    QVERIFY(code);
    QCOMPARE(code->ID, u"edCode"_s);
    QVERIFY(code->IMM.isEmpty() && code->TabStop.isEmpty() && code->LongHint.isEmpty());
    QVERIFY(!code->NextRow && !code->DefGetPrev);
    // 536870911 is 0x1FFFFFFF, above the highest 0x00BBGGRR colour 0xFFFFFF, which leaves 0 free
    // to mean black.
    for (int c : {code->FontColor, code->LongColor, code->Color1, code->Color2})
        QCOMPARE(c, 536870911);

    TKXControlIMM* column = imm->GetControlIMM(u"gdItems.QTY"_s, true);
    QVERIFY(column != code);
    // Found again, from the cache and from the list, and never twice.
    QCOMPARE(imm->GetControlIMM(u"gdItems.QTY"_s, true), column);
    // The column was asked for last, so a cached record has to be matched by ID before it is
    // returned.
    QCOMPARE(imm->GetControlIMM(u"edCode"_s, true), code);
    QCOMPARE(imm->GetControlIMM(u"edCode"_s, false), code);
    QCOMPARE(imm->ImmList().size(), size_t(2));
    // IDs are exact: another case is another record.
    QVERIFY(!imm->GetControlIMM(u"EDCODE"_s, false));
    // A column's ID begins with its grid's name, but the column record must not answer for the
    // whole grid.
    QVERIFY(!imm->GetControlIMM(u"gdItems"_s, false));
    // Records stay in creation order, and pointers handed out earlier still hold after the list
    // has grown.
    QCOMPARE(imm->ImmList()[0].get(), code);
    QCOMPARE(imm->ImmList()[1].get(), column);
}

void TestFormImm::emptyRecords_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("empty");
    // Matches no branch in the test, so only the ID is set: an ID alone does not make a record
    // worth keeping.
    QTest::newRow("nothing") << QString() << QString() << true;
    QTest::newRow("IMM 0") << u"IMM"_s << u"0"_s << true;
    QTest::newRow("IMM 1") << u"IMM"_s << u"1"_s << false;
    QTest::newRow("TabStop 0") << u"TabStop"_s << u"0"_s << true;
    QTest::newRow("TabStop 2") << u"TabStop"_s << u"2"_s << false;
    // Values sort as text: anything before "0" counts as nothing set.
    QTest::newRow("TabStop -") << u"TabStop"_s << u"-"_s << true;
    // Zero as a number, but as text "00" sorts after "0" and therefore counts as set.
    QTest::newRow("TabStop 00") << u"TabStop"_s << u"00"_s << false;
    QTest::newRow("LongHint") << u"LongHint"_s << u"說明"_s << false;
    QTest::newRow("FontColor") << u"FontColor"_s << u"255"_s << false;
    // Black is a real colour, so 0 counts as set here, unlike the text "0" in IMM or TabStop.
    QTest::newRow("LongColor black") << u"LongColor"_s << u"0"_s << false;
    QTest::newRow("Color1") << u"Color1"_s << u"-16777201"_s << false;
    QTest::newRow("Color2") << u"Color2"_s << u"1"_s << false;
    // For the two flags the value column is ignored; naming the field sets it to true.
    QTest::newRow("NextRow") << u"NextRow"_s << u"1"_s << false;
    QTest::newRow("DefGetPrev") << u"DefGetPrev"_s << u"1"_s << false;
}

void TestFormImm::emptyRecords()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, empty);
    TKXControlIMM r;
    r.ID = u"edCode"_s;
    // A field name new to the table needs its own branch, or the record stays as empty as in the
    // first row.
    if (field == u"IMM")
        r.IMM = value;
    else if (field == u"TabStop")
        r.TabStop = value;
    else if (field == u"LongHint")
        r.LongHint = value;
    else if (field == u"FontColor")
        r.FontColor = value.toInt();
    else if (field == u"LongColor")
        r.LongColor = value.toInt();
    else if (field == u"Color1")
        r.Color1 = value.toInt();
    else if (field == u"Color2")
        r.Color2 = value.toInt();
    else if (field == u"NextRow")
        r.NextRow = true;
    else if (field == u"DefGetPrev")
        r.DefGetPrev = true;
    QCOMPARE(r.Empty(), empty);
}

QTEST_MAIN(TestFormImm)
#include "tst_form_imm.moc"
