// The input settings in the form layout store on a real demo database: saved with the form's
// layout into SET_F.IMM_F, applied to a new form as it loads (as after a restart), a broken
// stored text applied as far as it goes, and the reset of the stored layout.
#include "framework/core/layout_store.h"
#include "framework/core/session.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/input_settings.h"
#include "platform/widgets/controls/control_hint.h"

#include "../core/framework_db_fixture.h"
#include "imm_form.h"

#include <QtTest>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {
// Matches the session values init() sets (company 001, program A81, user 1), so a change there
// must also be made here and in the insert of brokenStoredTextKeepsTheRest().
const QString kRow = u"select IMM_F from SET_F where COMP_F=N'001' and PRG_F=N'A81' and FNAM_F=N'Imm_f' "
                     u"and USER_F=1"_s;

// Masks the policy because Qt::StrongFocus contains the Qt::TabFocus bit too; a plain comparison
// would miss it.
bool TabStop(QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus; }
} // namespace

// Every test runs on its own demo database. A restart is played by loading a second form against
// the database the first one saved to.
class TestSettingsStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void settingsSurviveARestart();
    void brokenStoredTextKeepsTheRest();
    void resetRemovesTheStoredLayout();

private:
    std::unique_ptr<test::DemoDb> demo_;
};

void TestSettingsStore::init()
{
    demo_ = std::make_unique<test::DemoDb>();
    CompCode = u"001"_s;
    UserCode = u"ZENKA"_s;
    UserNo = 1;
    PrgId = u"A81"_s;
    ResetLayoutOptions();
    InstallInputSettings();
}

// Hooks, layout options and session values are globals, so they are put back here; otherwise one
// test's state would reach the next.
void TestSettingsStore::cleanup()
{
    GetImmOfStringHook = nullptr;
    SetImmOfStringHook = nullptr;
    ClearFormSetHook = nullptr;
    ResetLayoutOptions();
    CompCode.clear();
    UserCode.clear();
    UserNo = 0;
    PrgId.clear();
    demo_.reset();
}

void TestSettingsStore::settingsSurviveARestart()
{
    // Declared outside the block because the first form is destroyed at its end; the second form
    // can get these settings only from the database.
    QString stored;
    {
        test::ImmForm form;
        LoadFormSet(form, true);
        TKXFormImm* imm = FindFormImm(&form);
        TKXControlIMM* code = imm->GetControlIMM(u"edCode"_s, true);
        code->TabStop = u"2"_s;
        code->IMM = u"2"_s;
        code->LongHint = u"客戶代號"_s;
        TKXControlIMM* qty = imm->GetControlIMM(u"gdItems.QTY"_s, true);
        qty->NextRow = true;
        qty->DefGetPrev = true;
        qty->FontColor = 0x0000FF;
        TKXControlIMM* grid = imm->GetControlIMM(u"gdItems"_s, true);
        grid->Color1 = 0x00FFFF;
        grid->Color2 = 0xF0F0F0;
        imm->GetControlIMM(u"edName"_s, true); // holds nothing: not stored
        stored = GetImmOfString(&form);
        SaveFormSet(form, true);
    }
    QCOMPARE(demo_->Column(kRow), QStringList{stored});
    // Three records joined by two line breaks, with none after the last: edCode, gdItems.QTY and
    // gdItems.
    QCOMPARE(stored.count(u"\r\n"_s), 2);

    test::ImmForm again;
    // Checked before loading, so the opposite result afterwards is due to the stored settings.
    QVERIFY(TabStop(again.edCode));
    LoadFormSet(again, true);
    QVERIFY(!TabStop(again.edCode));
    QCOMPARE(ControlHint(again.edCode), u"|客戶代號"_s);
    QCOMPARE(again.gdItems->NextRowFieldName(), u"QTY;"_s);
    QVERIFY(again.items.FieldByName(u"QTY"_s)->DefGetPrev());
    QCOMPARE(again.items.FieldByName(u"QTY"_s)->FontColor(), 0x0000FF);
    QCOMPARE(again.gdItems->TitleColor(), 0x00FFFF);
    QCOMPARE(again.gdItems->AlternatingRowColor(), 0xF0F0F0);
    TKXFormImm* imm = FindFormImm(&again);
    QVERIFY(imm->IMM_Enabled());
    // Reading the text back from the loaded form shows that a load and save cycle loses nothing.
    QCOMPARE(GetImmOfString(&again), stored);
}

void TestSettingsStore::brokenStoredTextKeepsTheRest()
{
    // A full record has ten tab-separated fields. Here edCode ends after six, edName has a word
    // where a number belongs, the third line names no control, and the last number is cut short.
    demo_->Exec(u"insert into SET_F (COMP_F, PRG_F, FNAM_F, USER_F, T_F, L_F, H_F, W_F, MAX_F, IMM_F) "
                u"values (N'001', N'A81', N'Imm_f', 1, 0, 0, 360, 560, N'F', "
                u"N'edCode\t0\t2\t255\t0\t代號\r\nedName\t1\t\tblue\t0\t名稱\r\n\t\t\r\n"
                u"gdItems.QTY\t0\t0\t536870911\t1\t\t536870911\t1\t536870911\t53687')"_s);
    test::ImmForm form;
    LoadFormSet(form, true);
    QVERIFY(!TabStop(form.edCode));
    // The stored 255 is 0x0000FF, and red sits in the low byte.
    QCOMPARE(form.edCode->palette().color(QPalette::Text), QColor(Qt::red));
    QCOMPARE(form.gdItems->NextRowFieldName(), u"QTY;"_s);
    // Saved again, every readable setting is still there.
    SaveFormSet(form, true);
    // The missing fields of edCode are filled in with 536870911 and 0. Reading edName stops at
    // "blue", so its description is lost too, and the nameless line is dropped.
    QCOMPARE(demo_->Column(kRow),
             QStringList{u"edCode\t0\t2\t255\t0\t代號\t536870911\t0\t536870911\t536870911\r\n"
                         u"edName\t1\t\t536870911\t0\t\t536870911\t0\t536870911\t536870911\r\n"
                         u"gdItems.QTY\t0\t0\t536870911\t1\t\t536870911\t1\t536870911\t53687"_s});
}

void TestSettingsStore::resetRemovesTheStoredLayout()
{
    {
        test::ImmForm form;
        LoadFormSet(form, true);
        FindFormImm(&form)->GetControlIMM(u"edCode"_s, true)->TabStop = u"2"_s;
        SaveFormSet(form, true);
    }
    // Without a row here, the empty result after the reset would prove nothing.
    QCOMPARE(demo_->Column(kRow).size(), 1);
    {
        test::ImmForm form;
        LoadFormSet(form, true);
        QVERIFY(!TabStop(form.edCode)); // nothing visible changes until the form opens again
        // With this flag set, SaveFormSet removes the row instead of writing the form's current
        // settings.
        FindFormImm(&form)->SetClearFormSet(true);
        SaveFormSet(form, true);
    }
    QVERIFY(demo_->Column(kRow).isEmpty());
    test::ImmForm fresh;
    LoadFormSet(fresh, true);
    QVERIFY(TabStop(fresh.edCode));
    // The flag belongs to the form that was reset; a new form starts without it, so its next save
    // stores a layout again.
    QVERIFY(!FindFormImm(&fresh)->ClearFormSet());
}

// The moc include must follow because the Q_OBJECT class is defined in this source file, not in a
// header.
QTEST_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
