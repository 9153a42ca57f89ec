// The master code checks and the report helpers beside them, on a real demo database: the
// statements they run, the row they leave open, the messages for missing codes, the product
// name fitting, the sign-off state and the placeholder replacement.
#include "framework/change_log/master_checks.h"
#include "framework/change_log/report_helpers.h"
#include "framework/change_log/sign_status.h"
#include "framework/core/session.h"
#include "framework/core/sql_text.h"
#include "platform/data/database_error.h"

#include "../core/framework_db_fixture.h"

#include <QtTest>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// The checks by name, so that a table of cases can name the one it means.
bool Check(const QString& name, const QStringList& a, bool showMsg, const QString& select)
{
    // value(i) gives an empty string past the end of the list, so a row with fewer args than the
    // check takes still runs it, with empty codes.
    if (name == u"CheckCompany")
        return CheckCompany(a.value(0), showMsg, select);
    if (name == u"CheckW5")
        return CheckW5(a.value(0), a.value(1), showMsg, select);
    if (name == u"CheckVEW4")
        return CheckVEW4(a.value(0), a.value(1), showMsg, select);
    if (name == u"CheckVEW6")
        return CheckVEW6(a.value(0), a.value(1), a.value(2), showMsg, select);
    if (name == u"CheckAccount")
        return CheckAccount(a.value(0), a.value(1), showMsg, select);
    if (name == u"CheckAccCategory")
        return CheckAccCategory(a.value(0), a.value(1), showMsg, select);
    if (name == u"CheckEmployee")
        return CheckEmployee(a.value(0), a.value(1), showMsg, select);
    if (name == u"CheckEmployeeByPsName")
        return CheckEmployeeByPsName(a.value(0), a.value(1), showMsg, select);
    // Ends the run on a misspelled name. A plain false would look like a code that was not found
    // and could pass the !Check lines.
    qFatal("unknown check");
}

// Adds one row for company 001, the company init() sets for the session. An invalid signedAt or
// returnedAt stands for a step that has not happened.
void InsertSign(Connection& db, const QString& list, const QString& no, int seq, const QString& signer,
                const QDateTime& signedAt, const QString& back, const QDateTime& returnedAt)
{
    Query insert(&db);
    insert.SetSQL(u"insert into XSIGNREC (COMP_X, LIST_X, NO_X, SEQ_X, SIGN1_X, HOUR1_X, BACK_X, HOUR2_X)"
                  " values (N'001', :LIST, :NO, :SEQ, :SIGN1, :HOUR1, :BACK, :HOUR2)"_s);
    insert.ParamByName(u"LIST"_s).SetAsWideString(list);
    insert.ParamByName(u"NO"_s).SetAsWideString(no);
    insert.ParamByName(u"SEQ"_s).SetAsInteger(seq);
    insert.ParamByName(u"SIGN1"_s).SetAsWideString(signer);
    insert.ParamByName(u"BACK"_s).SetAsWideString(back);
    // Both hour parameters get their type first, because either may stay without a value below and
    // would then have nothing to take a type from.
    insert.ParamByName(u"HOUR1"_s).SetDataType(ParamType::DateTime);
    insert.ParamByName(u"HOUR2"_s).SetDataType(ParamType::DateTime);
    if (signedAt.isValid())
        insert.ParamByName(u"HOUR1"_s).SetAsDateTime(signedAt);
    if (returnedAt.isValid())
        insert.ParamByName(u"HOUR2"_s).SetAsDateTime(returnedAt);
    insert.ExecSQL();
}

// Every date lies in March 2024, so At(1, 16, 40) is 1 March 2024 at 16:40.
QDateTime At(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, so rows inserted, tables dropped or
// session values changed in one row do not reach the next.
class TestMasterChecks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void checksFindAndLeaveTheRowOpen_data();
    void checksFindAndLeaveTheRowOpen();
    void missingCodesShowTheirMessage_data();
    void missingCodesShowTheirMessage();
    void vew6ErrorCodes_data();
    void vew6ErrorCodes();
    void checkEmployeeVisibility();
    void checkErrorsReachTheCaller();

    void lookProName_data();
    void lookProName();
    void getSignStatus_data();
    void getSignStatus();
    void getSignStatusStatement();
    void replaceHashA_data();
    void replaceHashA();
    void getShowAC();

private:
    // Null outside init() and cleanup(). The tests that compare Statements() with a one-item list
    // need a new instance to start with no logged statements.
    std::unique_ptr<test::DemoDb> demo_;
};

// CompCode and DateFmt are session-wide and some tests change them (getSignStatusStatement sets
// company 002, getSignStatus the era format), so both are set again for each row.
void TestMasterChecks::init()
{
    demo_ = std::make_unique<test::DemoDb>();
    CompCode = u"001"_s;
    DateFmt = u"yyyy/mm/dd"_s;
}

// A failed QVERIFY or QCOMPARE leaves the test function at once, so state that outlives a test is
// reset here and not at the end of the test.
void TestMasterChecks::cleanup()
{
    // An answer planned with WhenMessageShown but not used would otherwise be waiting when a later
    // row shows its message.
    test::CancelModalActions();
    SetRestrictionList(RestrictionList::Primary, {});
    SetRestrictionList(RestrictionList::Secondary, {});
    demo_.reset();
}

// check and args go to Check(), and select is the column list the caller asks for. The statement
// must match letter for letter and params in order, then column and value are read from the row
// left open.
void TestMasterChecks::checksFindAndLeaveTheRowOpen_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::newRow("company") << u"CheckCompany"_s << QStringList{u"001"_s} << u"PDG_W0"_s
                             << u"select PDG_W0 from PAW0 where COMP_W0=:COMP_W0"_s
                             << QStringList{u"COMP_W0"_s} << u"PDG_W0"_s << u"科沃司"_s;
    QTest::newRow("shipping") << u"CheckW5"_s << QStringList{u"001"_s, u"02"_s} << u"NO_TEXT5"_s
                              << u"select NO_TEXT5 from W5 where COMP_P5=:COMP_P5 and NO_P5=:NO_P5"_s
                              << QStringList{u"COMP_P5"_s, u"NO_P5"_s} << u"NO_TEXT5"_s << u"貨運"_s;
    QTest::newRow("currency") << u"CheckVEW4"_s << QStringList{u"001"_s, u"USD"_s} << u"NAM_W4, RATE_W4"_s
                              << u"select NAM_W4, RATE_W4 from VEW4 where COMP_W4=:COMP_W4 and NO_W4=:NO_W4"_s
                              << QStringList{u"COMP_W4"_s, u"NO_W4"_s} << u"NAM_W4"_s << u"美金"_s;
    QTest::newRow("phrase")
        << u"CheckVEW6"_s << QStringList{u"001"_s, u"C"_s, u"C02"_s} << u"NAM_W6"_s
        << u"select NAM_W6 from VEW6 where COMP_W6=:COMP_W6 and NO1_W6=:NO1_W6 and NO2_W6=:NO2_W6"_s
        << QStringList{u"COMP_W6"_s, u"NO1_W6"_s, u"NO2_W6"_s} << u"NAM_W6"_s << u"黑貓宅急便"_s;
    QTest::newRow("account") << u"CheckAccount"_s << QStringList{u"001"_s, u"1102"_s} << u"NAM_AC1"_s
                             << u"select NAM_AC1 from A_AC1 where COMP_AC1=:COMP and NUM_AC1=:NUM"_s
                             << QStringList{u"COMP"_s, u"NUM"_s} << u"NAM_AC1"_s << u"銀行存款"_s;
    // The statement has no company parameter, so 999 has nowhere to go and category 4 is found all
    // the same.
    QTest::newRow("account category, company not read")
        << u"CheckAccCategory"_s << QStringList{u"999"_s, u"4"_s} << u"NAM_AT2"_s
        << u"select NAM_AT2 from A_AT2 where NUM_AT2=:NUM"_s << QStringList{u"NUM"_s} << u"NAM_AT2"_s
        << u"收入"_s;
    QTest::newRow("employee") << u"CheckEmployee"_s << QStringList{u"001"_s, u"E002"_s}
                              << u"NAM_P1, PICSIN_P1"_s
                              << u"select NAM_P1, PICSIN_P1 from E_PEP1 where COMP_P1=:COMP and NO_P1=:NUM"_s
                              << QStringList{u"COMP"_s, u"NUM"_s} << u"NAM_P1"_s << u"陳美玲"_s;
    // The extra PSNAM_P1>'' keeps employees without a login name out of the result, even when the
    // name asked for is empty too.
    QTest::newRow("employee by login name")
        << u"CheckEmployeeByPsName"_s << QStringList{u"001"_s, u"AMY"_s} << u"NO_P1"_s
        << u"select NO_P1 from E_PEP1 where COMP_P1=:COMP and PSNAM_P1=:PSNAM_P1 and PSNAM_P1>''"_s
        << QStringList{u"COMP"_s, u"PSNAM_P1"_s} << u"NO_P1"_s << u"E002"_s;
}

void TestMasterChecks::checksFindAndLeaveTheRowOpen()
{
    QFETCH(QString, check);
    QFETCH(QStringList, args);
    QFETCH(QString, select);
    QFETCH(QString, statement);
    QFETCH(QStringList, params);
    QFETCH(QString, column);
    QFETCH(QString, value);

    // showMsg is true but no answer is planned: a found code must not show a message, which would
    // block the test.
    QVERIFY(Check(check, args, true, select));
    // Comparing the whole list also proves that the check ran just one statement, without a second
    // query to fetch the columns.
    QCOMPARE(demo_->Statements(), QStringList{statement});
    QCOMPARE(demo_->db().Log().Entries().last().params, params);
    // The check only returns a bool. The caller reads the selected columns from this shared query,
    // and should do so before another check uses it.
    Query& query = MasterCheckQuery();
    QVERIFY(query.Active());
    QCOMPARE(query.RecordCount(), 1);
    QCOMPARE(query.FieldByName(column).AsString(), value);
}

// Row names carry the error code for the reader, but only the message text is compared. The
// mapping from phrase group to code has its own test, vew6ErrorCodes.
void TestMasterChecks::missingCodesShowTheirMessage_data()
{
    QTest::addColumn<QString>("check");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("company E0323") << u"CheckCompany"_s << QStringList{u"009"_s} << u"查無此公司別代號"_s;
    QTest::newRow("shipping E0335") << u"CheckW5"_s << QStringList{u"001"_s, u"99"_s}
                                    << u"查無此運送方式代號"_s;
    QTest::newRow("currency E0305") << u"CheckVEW4"_s << QStringList{u"001"_s, u"EUR"_s}
                                    << u"查無此幣別代號"_s;
    QTest::newRow("phrase group C E0310")
        << u"CheckVEW6"_s << QStringList{u"001"_s, u"C"_s, u"C99"_s} << u"查無此貨運公司代號"_s;
    QTest::newRow("phrase group 3 E0300")
        << u"CheckVEW6"_s << QStringList{u"001"_s, u"3"_s, u"C01"_s} << u"查無此片語代號"_s;
    // Codes compare without regard to case as on the server, so group p must miss P's P1.
    QTest::newRow("phrase group p E0373")
        << u"CheckVEW6"_s << QStringList{u"001"_s, u"p"_s, u"P9"_s} << u"查無此片語代號（類別 p）"_s;
    QTest::newRow("phrase group V1 E03V1")
        << u"CheckVEW6"_s << QStringList{u"001"_s, u"V1"_s, u"V01"_s} << u"查無此片語代號（類別 V1）"_s;
    QTest::newRow("account E0A01") << u"CheckAccount"_s << QStringList{u"001"_s, u"9999"_s}
                                   << u"查無此會計科目代號"_s;
    QTest::newRow("account category")
        << u"CheckAccCategory"_s << QStringList{u"001"_s, u"3"_s} << u"查無該會計類別"_s;
    // E001 exists in company 001, as checkEmployeeVisibility shows, so this row fails only if the
    // company is left out of the condition.
    QTest::newRow("employee E0341") << u"CheckEmployee"_s << QStringList{u"002"_s, u"E001"_s}
                                    << u"查無此員工代號"_s;
    // E003 has an empty login name, which never counts as found
    QTest::newRow("empty login name E0342")
        << u"CheckEmployeeByPsName"_s << QStringList{u"001"_s, QString()} << u"查無此登入名稱對應的員工"_s;
    // Pasted into the SQL text, this value would read NO_P5='01' or '1'='1' and match every row.
    // As a parameter it is one long code that no row has.
    QTest::newRow("quotes in the code")
        << u"CheckW5"_s << QStringList{u"001"_s, u"01' or '1'='1"_s} << u"查無此運送方式代號"_s;
}

// Runs each missing code twice, first silent and then with its message. Both calls must return
// false.
void TestMasterChecks::missingCodesShowTheirMessage()
{
    QFETCH(QString, check);
    QFETCH(QStringList, args);
    QFETCH(QString, message);

    // not asked for a message: none is shown (ShowMsg would block until the driver answers)
    test::ShownMessage quiet;
    // An answer is planned even though no message is expected: if one did appear, it would be
    // closed and the test would fail on quiet.shown instead of hanging.
    test::WhenMessageShown(quiet, u"確定"_s);
    QVERIFY(!Check(check, args, false, u"*"_s));
    QVERIFY(!quiet.shown);
    // The unused answer is removed before the next is planned, so that it cannot take the message
    // meant for seen.
    test::CancelModalActions();

    test::ShownMessage seen;
    test::WhenMessageShown(seen, u"確定"_s, check == u"CheckVEW6" ? u"master_check_vew6"_s : QString());
    QVERIFY(!Check(check, args, true, u"*"_s));
    QVERIFY(seen.shown);
    QCOMPARE(seen.msg1, message);
    QCOMPARE(seen.buttons, QStringList{u"bt3:確定"_s});
    // A missing code leaves the query open with no rows. Active() therefore does not tell found
    // from missing; the return value or IsEmpty() does.
    QVERIFY(MasterCheckQuery().Active());
    QVERIFY(MasterCheckQuery().IsEmpty());
}

// One-letter groups have codes of their own, some two-character groups give E03 plus the group (V5
// gives E03V5), and the rest fall back to the general E0300.
void TestMasterChecks::vew6ErrorCodes_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("code");
    QTest::newRow("1") << u"1"_s << u"E0367"_s;
    QTest::newRow("3 has none of its own") << u"3"_s << u"E0300"_s;
    QTest::newRow("6") << u"6"_s << u"E0372"_s;
    QTest::newRow("C") << u"C"_s << u"E0310"_s;
    QTest::newRow("I has none of its own") << u"I"_s << u"E0300"_s;
    QTest::newRow("P") << u"P"_s << u"E0311"_s;
    // The mapping is case-sensitive although the database compares codes without case: P gives
    // E0311, p gives E0373, and c does not get the code of C.
    QTest::newRow("p") << u"p"_s << u"E0373"_s;
    QTest::newRow("q") << u"q"_s << u"E0374"_s;
    QTest::newRow("c is not C") << u"c"_s << u"E0300"_s;
    QTest::newRow("Z") << u"Z"_s << u"E0356"_s;
    QTest::newRow("V") << u"V"_s << u"E0350"_s;
    QTest::newRow("V5") << u"V5"_s << u"E03V5"_s;
    // Not every V or K group is known. Adding the group to E03 blindly would give E03V6 here, and
    // E03k1 for k1 below.
    QTest::newRow("V6") << u"V6"_s << u"E0300"_s;
    QTest::newRow("K3") << u"K3"_s << u"E03K3"_s;
    QTest::newRow("k1") << u"k1"_s << u"E0300"_s;
    QTest::newRow("empty") << QString() << u"E0300"_s;
    QTest::newRow("three characters") << u"V12"_s << u"E0300"_s;
}

void TestMasterChecks::vew6ErrorCodes()
{
    QFETCH(QString, group);
    QFETCH(QString, code);
    QCOMPARE(VEW6ErrorCode(group), code);
}

// The Primary list filters WNO2_P1 and the Secondary list WNO1_P1. An employee outside a list is
// reported just like one who does not exist, with false.
void TestMasterChecks::checkEmployeeVisibility()
{
    const QString plain = u"select NO_P1 from E_PEP1 where COMP_P1=:COMP and NO_P1=:NUM"_s;
    // With both lists empty the statement has no filter at all. This is the base text that the
    // later steps extend.
    QVERIFY(CheckEmployee(u"001"_s, u"E002"_s, false, u"NO_P1"_s));
    QCOMPARE(demo_->Statements().last(), plain);

    SetRestrictionList(RestrictionList::Primary, {u"J01"_s});
    QVERIFY(CheckEmployee(u"001"_s, u"E001"_s, false, u"NO_P1"_s));
    QVERIFY(!CheckEmployee(u"001"_s, u"E002"_s, false, u"NO_P1"_s));
    QCOMPARE(demo_->Statements().last(), plain + u" and WNO2_P1 in (N'J01')"_s);

    // An emptied list must drop its whole condition; an empty "in ()" would not be valid SQL.
    SetRestrictionList(RestrictionList::Primary, {});
    SetRestrictionList(RestrictionList::Secondary, {u"D02"_s});
    QVERIFY(CheckEmployee(u"001"_s, u"E003"_s, false, u"NO_P1"_s));
    QVERIFY(!CheckEmployee(u"001"_s, u"E001"_s, false, u"NO_P1"_s));
    QCOMPARE(demo_->Statements().last(), plain + u" and WNO1_P1 in (N'D02')"_s);

    // With both lists set, the conditions are joined by "and", Primary first, so the employee has
    // to be in both.
    SetRestrictionList(RestrictionList::Primary, {u"J02"_s, u"J03"_s});
    QVERIFY(CheckEmployee(u"001"_s, u"E002"_s, false, u"NO_P1"_s));
    QCOMPARE(demo_->Statements().last(),
             plain + u" and WNO2_P1 in (N'J02',N'J03') and WNO1_P1 in (N'D02')"_s);

    // a list value is a literal, not SQL
    SetRestrictionList(RestrictionList::Secondary, {u"D02') or ('1'='1"_s});
    // Unescaped, the condition would become in (N'D02') or ('1'='1') and be true for every row.
    // E002 was visible with plain D02 a moment ago, so false here comes from the value being taken
    // whole.
    QVERIFY(!CheckEmployee(u"001"_s, u"E002"_s, false, u"NO_P1"_s));
}

// False means only that the code was not found. A database failure must throw instead, or the user
// would be told that a valid code does not exist.
void TestMasterChecks::checkErrorsReachTheCaller()
{
    demo_->Exec(u"drop table W5"_s);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, CheckW5(u"001"_s, u"01"_s, true, u"*"_s));
    // Without a connection the calls must throw the same error type. This comes last because
    // nothing after it could run a statement.
    SetFrameworkConnection(nullptr);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, CheckCompany(u"001"_s, true, u"*"_s));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, LookProName(u"001"_s, u"P-1001"_s, 40));
}

// Widths count a Chinese character as two columns. At width 10 the first line of P-1001 fits
// exactly (USB, a blank and three characters: 4 + 6), while the second needs 11 and loses its last
// character, leaving 9.
void TestMasterChecks::lookProName_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("name");
    const QString twoLines = u"USB 傳輸線\r\n1 公尺 黑色"_s;
    QTest::newRow("wide enough") << u"P-1001"_s << 40 << twoLines;
    QTest::newRow("30 keeps it whole") << u"P-1001"_s << 30 << twoLines;
    QTest::newRow("two lines cut") << u"P-1001"_s << 10 << u"USB 傳輸線\r\n1 公尺 黑"_s;
    // The two characters kept take four of the five columns; a third would need six, and half a
    // character is never shown.
    QTest::newRow("one line cut") << u"P-1002"_s << 5 << u"無線"_s;
    // Each of the three lines would fit in ten columns, so it is the number of lines that empties
    // the result. At 40 the same text comes back whole.
    QTest::newRow("three lines at 10") << u"T-3"_s << 10 << QString();
    QTest::newRow("three lines at 40") << u"T-3"_s << 40 << u"第一行\r\n第二行\r\n規格"_s;
    QTest::newRow("empty second line") << u"T-4"_s << 10 << u"甲乙"_s;
    QTest::newRow("unknown product") << u"NOPE"_s << 10 << QString();
    QTest::newRow("unknown product, wide") << u"NOPE"_s << 40 << QString();
}

void TestMasterChecks::lookProName()
{
    QFETCH(QString, product);
    QFETCH(int, width);
    QFETCH(QString, name);
    Query insert(&demo_->db());
    insert.SetSQL(u"insert into PRO (COMP_P, NUM_P, NAM_P, SPEC_P) values (N'001', :NUM, :NAM, :SPEC)"_s);
    // T-3 gets two lines from its name and a third from its specification. T-4 has a name ending
    // in two line breaks and no specification, and must come back without a trailing break.
    for (const auto& [num, nam, details] : {std::tuple{u"T-3"_s, u"第一行\r\n第二行"_s, u"規格"_s},
                                            std::tuple{u"T-4"_s, u"甲乙\r\n\r\n"_s, u""_s}}) {
        insert.ParamByName(u"NUM"_s).SetAsWideString(num);
        insert.ParamByName(u"NAM"_s).SetAsWideString(nam);
        insert.ParamByName(u"SPEC"_s).SetAsWideString(details);
        insert.ExecSQL();
    }
    // The inserts above were logged as well. Without this the one-item comparison below would
    // fail.
    demo_->db().Log().Clear();

    QCOMPARE(LookProName(u"001"_s, product, width), name);
    // The width is not among the parameters, so the server returns the full name and the fitting
    // is done afterwards in the program.
    QCOMPARE(demo_->Statements(), QStringList{u"select dbo.fx_LookProName(:COMP_P,:NUM_P) as PRO"_s});
}

// The text depends on the state: a date in the session's format when all have signed or one was
// returned, total and signed counts such as 3-1 in between, and empty without records.
void TestMasterChecks::getSignStatus_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("dateFmt");
    QTest::addColumn<int>("state");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("text");
    const QString gregorian = u"yyyy/mm/dd"_s;
    QTest::newRow("all signed: the latest signature")
        << u"A81"_s << u"O240301001"_s << gregorian << int(SignAllSigned) << At(1, 16, 40) << u"ZENKA"_s
        << u"20240301"_s;
    // The era year is the Gregorian year less 1911, so 2024 becomes 113. The separators of the
    // format do not appear in the text, which gives 1130301.
    QTest::newRow("all signed, era dates")
        << u"A81"_s << u"O240301001"_s << u"eee/mm/dd"_s << int(SignAllSigned) << At(1, 16, 40) << u"ZENKA"_s
        << u"1130301"_s;
    QTest::newRow("one of three signed")
        << u"TST"_s << u"PART"_s << gregorian << int(SignPartlySigned) << At(2, 9) << u"AMY"_s << u"3-1"_s;
    QTest::newRow("none signed") << u"TST"_s << u"NONE"_s << gregorian << int(SignNoneSigned) << QDateTime()
                                 << QString() << u"2-0"_s;
    QTest::newRow("returned: the last returned row read wins")
        << u"TST"_s << u"BACK"_s << gregorian << int(SignReturned) << At(5, 10) << u"AMY"_s << u"20240305"_s;
    QTest::newRow("returned after a later signature")
        << u"TST"_s << u"LATE"_s << gregorian << int(SignReturned) << At(1, 8) << u"LEE"_s << u"20240301"_s;
    QTest::newRow("no records") << u"TST"_s << u"NOTHING"_s << gregorian << int(SignNoRecords) << QDateTime()
                                << QString() << QString();
    // GetSignStatus writes its values into the SQL as literals, so the quotes have to be escaped.
    // Otherwise the condition would let other lists' rows in and the state would not be
    // SignNoRecords.
    QTest::newRow("quotes in the list code") << u"A81' or '1'='1"_s << u"O240301001"_s << gregorian
                                             << int(SignNoRecords) << QDateTime() << QString() << QString();
}

void TestMasterChecks::getSignStatus()
{
    QFETCH(QString, list);
    QFETCH(QString, number);
    QFETCH(QString, dateFmt);
    QFETCH(int, state);
    QFETCH(QDateTime, date);
    QFETCH(QString, person);
    QFETCH(QString, text);
    Connection& db = demo_->db();
    // PART has three steps with one signed, hence 3-1 with that signer and time. NONE has two
    // unsigned steps, hence 2-0 with neither.
    InsertSign(db, u"TST"_s, u"PART"_s, 1, u"AMY"_s, At(2, 9), {}, {});
    InsertSign(db, u"TST"_s, u"PART"_s, 2, {}, {}, {}, {});
    InsertSign(db, u"TST"_s, u"PART"_s, 3, {}, {}, {}, {});
    InsertSign(db, u"TST"_s, u"NONE"_s, 1, {}, {}, {}, {});
    InsertSign(db, u"TST"_s, u"NONE"_s, 2, {}, {}, {}, {});
    // read newest first: LEE's return (seq 3), then AMY's (seq 2) wins; ZENKA's signature is ignored
    InsertSign(db, u"TST"_s, u"BACK"_s, 1, u"ZENKA"_s, At(4, 9), {}, {});
    InsertSign(db, u"TST"_s, u"BACK"_s, 2, {}, {}, u"AMY"_s, At(5, 10));
    InsertSign(db, u"TST"_s, u"BACK"_s, 3, {}, {}, u"LEE"_s, At(6, 11));
    // In LATE the signature of step 2 is read first and is also the later one by date, yet the
    // return of step 1 must decide the state.
    InsertSign(db, u"TST"_s, u"LATE"_s, 1, {}, {}, u"LEE"_s, At(1, 8));
    InsertSign(db, u"TST"_s, u"LATE"_s, 2, u"AMY"_s, At(9, 9), {}, {});
    DateFmt = dateFmt;

    // the company argument is not read: the session's company counts
    const SignStatus status = GetSignStatus(u"999"_s, list, number);
    QCOMPARE(status.state, state);
    QCOMPARE(status.date, date);
    QCOMPARE(status.person, person);
    QCOMPARE(status.text, text);
}

// The empty company argument must not reach the statement, which takes 001 from CompCode. The
// descending order matters because the choice among several returned rows depends on the reading
// order.
void TestMasterChecks::getSignStatusStatement()
{
    GetSignStatus(QString(), u"A81"_s, u"O240301001"_s);
    QCOMPARE(demo_->Statements(),
             QStringList{u"select SIGN1_X, HOUR1_X, BACK_X, HOUR2_X from XSIGNREC where COMP_X=N'001'"
                         " and LIST_X=N'A81' and NO_X=N'O240301001' order by SEQ_X desc"_s});
    // The argument names the company that has the records and the session one that does not;
    // finding none proves which of them is used.
    CompCode = u"002"_s;
    QCOMPARE(GetSignStatus(u"001"_s, u"A81"_s, u"O240301001"_s).state, int(SignNoRecords));
}

// A value shorter than the two-character placeholder is padded with blanks to that length, so A
// becomes "A " and an empty value two blanks. Longer values go in uncut, and #a is not a
// placeholder.
void TestMasterChecks::replaceHashA_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    QTest::newRow("one letter padded") << u"PO:#A/#A"_s << u"A"_s << u"PO:A /A "_s;
    QTest::newRow("two letters") << u"#A"_s << u"AB"_s << u"AB"_s;
    QTest::newRow("longer value") << u"[#A]"_s << u"PO-123"_s << u"[PO-123]"_s;
    QTest::newRow("empty value") << u"x#Ay"_s << QString() << u"x  y"_s;
    // Inserted text must not be searched again, or a value that holds #A would be replaced without
    // end.
    QTest::newRow("value holding the placeholder") << u"#A-#A"_s << u"#A"_s << u"#A-#A"_s;
    QTest::newRow("no placeholder") << u"MARK #a"_s << u"A"_s << u"MARK #a"_s;
}

void TestMasterChecks::replaceHashA()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QCOMPARE(ReplaceHashA(text, value), result);
}

void TestMasterChecks::getShowAC()
{
    QCOMPARE(GetShowAC(u"001"_s), 1);
    // Unlike the checks, GetShowAC hands back the value itself and leaves the shared query closed.
    QVERIFY(!MasterCheckQuery().Active());
    QCOMPARE(GetShowAC(u"002"_s), 0);
    QCOMPARE(demo_->Statements().last(), u"select SHOW_AC from AC_PARAM where COMP_AC=:COMP"_s);
}

// The Q_OBJECT class is declared in a source file, so its moc output has to be included after it,
// or the test would not link.
QTEST_MAIN(TestMasterChecks)
#include "tst_master_checks.moc"
