// The settings text of a form read and written back: whole lines, lines of earlier versions,
// cut and broken lines, unknown controls, stray separators, and the grid menu switch.
#include "framework/input_settings/form_imm.h"

#include "imm_form.h"

#include <QAbstractButton>
#include <QtTest>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {
// One line of the ten fields, as GetImmOfString writes it.
QString Line(const QString& id, const QString& imm, const QString& tab, int font, bool next,
             const QString& hint, int longColor = clNone, bool prev = false, int c1 = clNone, int c2 = clNone)
{
    // The order is the stored format: id, input method, tab stop, font colour, next row,
    // description, description colour, previous value, then the two extra colours. A field moved
    // here would make every expected text disagree with the reader.
    return QStringList{id,
                       imm,
                       tab,
                       QString::number(font),
                       next ? u"1"_s : u"0"_s,
                       hint,
                       QString::number(longColor),
                       prev ? u"1"_s : u"0"_s,
                       QString::number(c1),
                       QString::number(c2)}
        .join(u'\t');
}

// Lines are separated, not ended, by CR LF, so an expected text has no trailing break.
QString Lines(const QStringList& lines) { return lines.join(u"\r\n"_s); }

// Loads the text into a new form on each call, so no record from an earlier call can slip into
// what is written.
QString ReadBack(const QString& text)
{
    test::ImmForm form;
    SetImmOfString(&form, text);
    return GetImmOfString(&form);
}
} // namespace

// The cases use two routes: table rows compare whole texts through ReadBack, while the other tests
// inspect the records and controls directly for effects that the text alone would not show.
class TestImmText : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    // Qt Test pairs this with readAndWrittenBack by the _data suffix, so the two must be renamed
    // together.
    void readAndWrittenBack_data();
    void readAndWrittenBack();
    void brokenLineKeepsWhatItSetBefore();
    void shortLineLeavesLaterFieldsAsTheyWere();
    void recordsOfTheFormStayAndAreApplied();
    void inputMethodSwitchFollowsTheRecords();
    void separatorsInsideTextsNeverShiftFields();
    void gridMenuOnIndicatorButton();
};

// Runs after each test and each data row, also after a failed check. Both settings are global, and
// the handler set by the grid menu test refers to that test's locals, so it must not outlive it.
void TestImmText::cleanup()
{
    GridMenuEnabled = false;
    GridMenuHandler = nullptr;
}

void TestImmText::readAndWrittenBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");

    const QString code = Line(u"edCode"_s, u"2"_s, u"1"_s, 255, false, u"客戶代號"_s, 8388608);
    const QString qty = Line(u"gdItems.QTY"_s, u"0"_s, u"2"_s, clNone, true, QString(), clNone, true);
    const QString grid = Line(u"gdItems"_s, QString(), QString(), -16777208, false, QString(), clNone, false,
                              65535, 15790320);
    const QString gone = Line(u"edRemoved"_s, u"1"_s, QString(), clNone, false, u"舊欄位"_s);
    const QString gridGone = Line(u"gdOld.CODE"_s, QString(), u"1"_s, clNone, true, QString());

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("whole lines") << Lines({code, qty, grid}) << Lines({code, qty, grid});
    // Controls, grids and fields this form does not have are kept for the form that has them.
    QTest::newRow("unknown ids") << Lines({gone, code, gridGone}) << Lines({gone, code, gridGone});
    // "0" for input method or tab stop counts as nothing when no other field is set, so both outer
    // records are dropped. The qty line above also has "0" but survives through its other fields.
    QTest::newRow("records holding nothing")
        << Lines({Line(u"edName"_s, u"0"_s, QString(), clNone, false, QString()), code,
                  Line(u"gdItems.NAME"_s, QString(), u"0"_s, clNone, false, QString())})
        << code;
    // Six fields are enough for a line to be accepted; the four absent ones come out as their
    // defaults.
    QTest::newRow("six fields of an earlier version")
        << u"edCode\t1\t2\t255\t1\t說明"_s << Line(u"edCode"_s, u"1"_s, u"2"_s, 255, true, u"說明"_s);
    // 536870911 is clNone in decimal, so the font colour counts as unset here, and the two missing
    // colours are written as clNone too.
    QTest::newRow("eight fields") << u"gdItems.QTY\t\t\t536870911\t0\t\t-16777198\t1"_s
                                  << Line(u"gdItems.QTY"_s, QString(), QString(), clNone, false, QString(),
                                          -16777198, true);
    // The last line stops after four fields, so it is dropped whole and 5368 is not taken for a
    // colour.
    QTest::newRow("cut in the middle of a line") << Lines({code, u"gdItems.QTY\t0\t2\t5368"_s}) << code;
    // 15790320 cut to 1579 is still a valid number in a complete line, so the cut cannot be
    // noticed and 1579 is kept.
    QTest::newRow("cut inside the last colour")
        << code + u"\r\ngdItems\t\t\t-16777208\t0\t\t536870911\t0\t65535\t1579"_s
        << Lines({code,
                  Line(u"gdItems"_s, QString(), QString(), -16777208, false, QString(), clNone, false, 65535,
                       1579)});
    // The edName line has five fields, one fewer than the shortest accepted line, and is dropped
    // without stopping the lines after it.
    QTest::newRow("line too short, others read")
        << Lines({u"edName\t1\t2\t0\t1"_s, code, u"garbage"_s, qty}) << Lines({code, qty});
    QTest::newRow("trailing and doubled line breaks")
        << u"\r\n"_s + code + u"\r\n\r\n"_s + qty + u"\r\n"_s << Lines({code, qty});
    // A bare line feed is accepted on reading, but writing gives CR LF.
    QTest::newRow("bare line feeds") << code + u"\n"_s + qty << Lines({code, qty});
    QTest::newRow("fields beyond the tenth") << code + u"\tx\ty"_s << code;
    QTest::newRow("no id") << Lines({u"\t1\t1\t255\t1\thint"_s, qty}) << qty;
    QTest::newRow("same id twice: the later line wins")
        << Lines({code, Line(u"edCode"_s, u"1"_s, u"1"_s, 255, false, u"新說明"_s, 8388608)})
        << Line(u"edCode"_s, u"1"_s, u"1"_s, 255, false, u"新說明"_s, 8388608);
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int before
    // the minus sign is applied.
    QTest::newRow("colours with spaces and signs")
        << u"edCode\t\t\t 255\t0\t\t-2147483648"_s
        << Line(u"edCode"_s, QString(), QString(), 255, false, QString(), -2147483647 - 1);
}

void TestImmText::readAndWrittenBack()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QCOMPARE(ReadBack(text), written);
    // What is written reads back the same.
    QCOMPARE(ReadBack(written), written);
}

void TestImmText::brokenLineKeepsWhatItSetBefore()
{
    test::ImmForm form;
    TKXFormImm* imm = FindFormImm(&form);
    // Fields are taken from left to right up to the first bad number. "red" is the fourth, so
    // input method and tab stop stay set, while the valid values after it are not read.
    SetImmOfString(&form, u"edCode\t1\t2\tred\t1\t說明\t255\t1"_s);
    TKXControlIMM* r = imm->GetControlIMM(u"edCode"_s, false);
    QVERIFY(r);
    QCOMPARE(r->IMM, u"1"_s);
    QCOMPARE(r->TabStop, u"2"_s);
    QCOMPARE(r->FontColor, clNone);
    QVERIFY(!r->NextRow);
    QVERIFY(r->LongHint.isEmpty());
    QCOMPARE(r->LongColor, clNone);
    QVERIFY(!r->DefGetPrev);
    // Already assigned, so applied: the tab key skips the control.
    QVERIFY(!(form.edCode->focusPolicy() & Qt::TabFocus));

    // A broken description colour keeps the fields before it only.
    SetImmOfString(&form, u"edName\t2\t\t255\t1\t名稱\t0x00FF\t1\t12\t13"_s);
    r = imm->GetControlIMM(u"edName"_s, false);
    QCOMPARE(r->FontColor, 255);
    QVERIFY(r->NextRow);
    QCOMPARE(r->LongHint, u"名稱"_s);
    // 0x00FF is not accepted as a number: colours are stored in decimal.
    QCOMPARE(r->LongColor, clNone);
    QVERIFY(!r->DefGetPrev);
    QCOMPARE(r->Color1, clNone);
}

void TestImmText::shortLineLeavesLaterFieldsAsTheyWere()
{
    test::ImmForm form;
    TKXFormImm* imm = FindFormImm(&form);
    SetImmOfString(&form, Line(u"gdItems.QTY"_s, u"1"_s, u"1"_s, 255, true, u"數量"_s, 128, true, 1, 2));
    // Six fields for an id that already has a record: those six are overwritten, even next row
    // going back to off, and the last four keep 128, true, 1 and 2.
    SetImmOfString(&form, u"gdItems.QTY\t2\t2\t65280\t0\t新"_s);
    TKXControlIMM* r = imm->GetControlIMM(u"gdItems.QTY"_s, false);
    QCOMPARE(r->IMM, u"2"_s);
    QCOMPARE(r->TabStop, u"2"_s);
    QCOMPARE(r->FontColor, 65280);
    QVERIFY(!r->NextRow);
    QCOMPARE(r->LongHint, u"新"_s);
    QCOMPARE(r->LongColor, 128);
    QVERIFY(r->DefGetPrev);
    QCOMPARE(r->Color1, 1);
    QCOMPARE(r->Color2, 2);
    QCOMPARE(imm->ImmList().size(), size_t(1));
}

void TestImmText::recordsOfTheFormStayAndAreApplied()
{
    test::ImmForm form;
    TKXFormImm* imm = FindFormImm(&form);
    // A record the settings dialog made before the stored text arrives.
    TKXControlIMM* made = imm->GetControlIMM(u"edCode"_s, true);
    // Set straight on the record, which does not touch the control; the load below has to apply it
    // although its text does not mention edCode.
    made->TabStop = u"2"_s;
    SetImmOfString(&form, Line(u"edName"_s, u"1"_s, QString(), clNone, false, u"名稱"_s));
    QCOMPARE(imm->ImmList().size(), size_t(2));
    QVERIFY(!(form.edCode->focusPolicy() & Qt::TabFocus)); // applied as well
    QCOMPARE(form.edName->statusTip(), u"名稱"_s);
    QCOMPARE(GetImmOfString(&form),
             Lines({Line(u"edCode"_s, QString(), u"2"_s, clNone, false, QString()),
                    Line(u"edName"_s, u"1"_s, QString(), clNone, false, u"名稱"_s)}));
}

void TestImmText::inputMethodSwitchFollowsTheRecords()
{
    test::ImmForm form;
    TKXFormImm* imm = FindFormImm(&form);
    SetImmOfString(&form, Line(u"edCode"_s, u"0"_s, u"1"_s, clNone, false, QString()));
    QVERIFY(!imm->IMM_Enabled());
    // Even a line that breaks after its IMM field switches it on.
    SetImmOfString(&form, u"edName\t1\t\tx\t0\t"_s);
    QVERIFY(imm->IMM_Enabled());
}

void TestImmText::separatorsInsideTextsNeverShiftFields()
{
    test::ImmForm form;
    TKXFormImm* imm = FindFormImm(&form);
    TKXControlIMM* r = imm->GetControlIMM(u"edCode"_s, true);
    // Tab, CR and LF each become one space when written, so the CR LF pair leaves two spaces. The
    // original breaks cannot be recovered from the text.
    r->LongHint = u"代號\t(必填)\r\n第二行"_s;
    r->FontColor = 255;
    r->DefGetPrev = true;
    const QString text = GetImmOfString(&form);
    QCOMPARE(text,
             Line(u"edCode"_s, QString(), QString(), 255, false, u"代號 (必填)  第二行"_s, clNone, true));
    QCOMPARE(ReadBack(text), text);
}

void TestImmText::gridMenuOnIndicatorButton()
{
    int calls = 0;
    DataGrid* seen = nullptr;
    GridMenuHandler = [&](DataGrid& g) {
        ++calls;
        seen = &g;
    };
    // The handler is already set here, so only the switch being off can keep the click from
    // reaching it.
    test::ImmForm off;
    SetImmOfString(&off, QString());
    QTest::mouseClick(off.gdItems->findChild<QAbstractButton*>(), Qt::LeftButton);
    QCOMPARE(calls, 0);

    GridMenuEnabled = true;
    test::ImmForm form;
    SetImmOfString(&form, QString());
    SetImmOfString(&form, QString()); // a second load attaches nothing more
    QTest::mouseClick(form.gdItems->findChild<QAbstractButton*>(), Qt::LeftButton);
    // A menu attached once per load would give 2 here.
    QCOMPARE(calls, 1);
    QCOMPARE(seen, form.gdItems);
}

QTEST_MAIN(TestImmText)
#include "tst_imm_text.moc"
