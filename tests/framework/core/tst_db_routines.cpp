// The framework's database routines on a real demo database: KeyUpsert, HasRight, GetAutoNo,
// the MSG lookup behind ShowMsg, and the hidden form's refusal of db1 and clean-up before xDB
// disconnects.
#include "framework/core/auto_no.h"
#include "framework/core/key_upsert.h"
#include "framework/core/rights.h"
#include "framework/core/session.h"
#include "platform/base/silent_abort.h"
#include "platform/data/database_error.h"

#include "framework_db_fixture.h"

#include <QtTest>
#include <stdexcept>

using namespace kx;
using namespace Qt::StringLiterals;

// Runs the routines against a new demo database for each test and judges them by three things: the
// result, the statements in the connection's log, and the rows read back over a second connection.
// The routines take company, user and program from global session values, which init() sets to a
// known state and single tests then change. Tests that expect a dialog arm WhenMessageShown before
// the call, because the call does not return while the dialog is open. The fixture clears the log
// after its own set-up, so what a test finds there comes from the test.
class TestDbRoutines : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void keyUpsertInsertsThenUpdates();
    void keyUpsertWithoutInsertLeavesAMissingRowAlone();
    void keyUpsertKeepsANullDateNull();
    void keyUpsertErrors_data();
    void keyUpsertErrors();

    void hasRightWithRightsOffTouchesNoDatabase_data();
    void hasRightWithRightsOffTouchesNoDatabase();
    void hasRightLevels_data();
    void hasRightLevels();
    void hasRightBarsAProgramWhoseTypeIsBarred();
    void hasRightTakesPrgIdWhenNoFunctionRuns();
    void hasRightReportsE0204();
    void hasRightErrors();

    void getAutoNo_data();
    void getAutoNo();
    void getAutoNoRefusesAKeyThatIsNoNumber();

    void showMsgLooksTheCodeUpInMsg();
    void showMsgWithACodeNotInMsg();
    void showMsgLookupErrorReachesTheCaller();

    void db1BeforeConnectShowsWhyAndAbortsSilently();
    void cleanUpBeforeDisconnect_data();
    void cleanUpBeforeDisconnect();
    void cleanUpErrorsDoNotStopTheDisconnect();
    void cleanUpFollowsTheFrameworkConnection();

private:
    std::unique_ptr<test::DemoDb> demo_;
};

// Runs before each test and each data row, so session values changed by one test do not reach the
// next. The starting point is user 1 with rights checked, and an empty CurPrgId so that PrgId
// names the program.
void TestDbRoutines::init()
{
    demo_ = std::make_unique<test::DemoDb>();
    CompCode = u"001"_s;
    UserNo = 1;
    PrgId = u"A81"_s;
    CurPrgId.clear();
    RightsOn = u"Y"_s;
    DevelopmentMode = false;
}

void TestDbRoutines::cleanup()
{
    // A wait armed by WhenMessageShown refers to a ShownMessage local to the test, which no longer
    // exists here, so open waits are cancelled before the database goes.
    test::CancelModalActions();
    demo_.reset();
}

void TestDbRoutines::keyUpsertInsertsThenUpdates()
{
    // Line break, quotes and a comment mark have to come back unchanged, which works because
    // values travel as parameters and not as statement text.
    const QString memo = u"第一行\r\n第二行 'quoted' -- not a comment"_s;
    QVERIFY(KeyUpsert(u"RPTNOTE"_s, u"COMP_RN, RPTID_RN ,RPTNAM_RN"_s, u"RTTX_RN,RTTM_RN"_s, true, true,
                      {u"001"_s, u"A81"_s, QString(), memo, QDate(2024, 3, 1)}));

    const QString update = u"if exists(select * from RPTNOTE where COMP_RN=:COMP_RN and RPTID_RN=:RPTID_RN "
                           u"and RPTNAM_RN=:RPTNAM_RN)"
                           " update RPTNOTE set RTTX_RN=:RTTX_RN,RTTM_RN=:RTTM_RN"
                           " where COMP_RN=:COMP_RN and RPTID_RN=:RPTID_RN and RPTNAM_RN=:RPTNAM_RN"_s;
    // Two statements are expected: a select that can match no row but names the columns, then one
    // text that updates or inserts. The blanks around the commas of the key list are gone in both.
    QCOMPARE(demo_->Statements(),
             (QStringList{u"select COMP_RN,RPTID_RN,RPTNAM_RN,RTTX_RN,RTTM_RN from RPTNOTE where 1=2"_s,
                          update
                              + u"\r\nelse insert into RPTNOTE (COMP_RN,RPTID_RN,RPTNAM_RN,RTTX_RN,RTTM_RN)"
                                " values (:COMP_RN,:RPTID_RN,:RPTNAM_RN,:RTTX_RN,:RTTM_RN)"_s}));
    // Each parameter is listed once, although COMP_RN stands in the statement three times: in the
    // exists, in the update's condition and in the insert.
    QCOMPARE(demo_->db().Log().Entries().last().params,
             (QStringList{u"COMP_RN"_s, u"RPTID_RN"_s, u"RPTNAM_RN"_s, u"RTTX_RN"_s, u"RTTM_RN"_s}));

    const QString select = u"select RTTX_RN, RTTM_RN from RPTNOTE where COMP_RN=N'001' and RPTID_RN=N'A81'"_s;
    QCOMPARE(demo_->Column(select), QStringList{memo});
    auto other = demo_->OpenAgain();
    Query check(other.get());
    check.SetSQL(u"select RTTM_RN from RPTNOTE"_s);
    check.Open();
    QCOMPARE(check.Fields(0).DataType(), ColumnType::DateTime);
    // A plain date is stored as a date-time at midnight.
    QCOMPARE(check.Fields(0).AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));

    // the same key again: the row is updated, not doubled; a date-time given as text is stored
    // as a date-time
    QVERIFY(KeyUpsert(u"RPTNOTE"_s, u"COMP_RN,RPTID_RN,RPTNAM_RN"_s, u"RTTX_RN,RTTM_RN"_s, true, true,
                      {u"001"_s, u"A81"_s, QString(), u"改過"_s, u"2024-03-05 10:20:30"_s}));
    QCOMPARE(demo_->Column(u"select RTTX_RN from RPTNOTE"_s), QStringList{u"改過"_s});
    check.Open();
    // The third key is a null QString. Were it stored as a database null, = would not match it,
    // and the second call would have inserted another row.
    QCOMPARE(check.RecordCount(), 1);
    QCOMPARE(check.Fields(0).AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
}

void TestDbRoutines::keyUpsertWithoutInsertLeavesAMissingRowAlone()
{
    // The last flag turns inserting off. Finding no row to update is not an error, so the call
    // still returns true.
    QVERIFY(KeyUpsert(u"DEFSIGN"_s, u"NO_DS"_s, u"SIGNIN_DS"_s, true, false, {u"NEW"_s, u"x"_s}));
    QVERIFY(!demo_->Statements().last().contains(u"insert"_s));
    QCOMPARE(demo_->Column(u"select count(*) from DEFSIGN where NO_DS=N'NEW'"_s), QStringList{u"0"_s});
    // an existing row is still updated
    QVERIFY(KeyUpsert(u"DEFSIGN"_s, u"NO_DS"_s, u"SIGNIN_DS"_s, true, false, {u"STD"_s, u"核准：[&"_s}));
    QCOMPARE(demo_->Column(u"select SIGNIN_DS from DEFSIGN where NO_DS=N'STD'"_s),
             QStringList{u"核准：[&"_s});
}

void TestDbRoutines::keyUpsertKeepsANullDateNull()
{
    // An unassigned value has to be stored as a database null, for a date and for a text column.
    // Column() shows a null as <null>, so an empty text or a default date would not pass.
    QVERIFY(KeyUpsert(u"RPTNOTE"_s, u"COMP_RN,RPTID_RN,RPTNAM_RN"_s, u"RTTM_RN,SITX_RN"_s, true, true,
                      {u"001"_s, u"A11"_s, u""_s, QVariant(), QVariant()}));
    QCOMPARE(demo_->Column(u"select RTTM_RN from RPTNOTE where RPTID_RN=N'A11'"_s), QStringList{u"<null>"_s});
    QCOMPARE(demo_->Column(u"select SITX_RN from RPTNOTE where RPTID_RN=N'A11'"_s), QStringList{u"<null>"_s});
}

// Each row breaks one thing. Table and column names become part of the statement text, where no
// parameter can stand for them, so anything that is more than a name has to be refused.
void TestDbRoutines::keyUpsertErrors_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::newRow("unknown table") << u"NO_SUCH_TABLE"_s << u"NO_DS"_s << u"SIGNIN_DS"_s
                                   << QVariantList{u"X"_s, u"y"_s};
    QTest::newRow("unknown column") << u"DEFSIGN"_s << u"NO_DS"_s << u"NOPE_DS"_s
                                    << QVariantList{u"X"_s, u"y"_s};
    QTest::newRow("too few values") << u"DEFSIGN"_s << u"NO_DS"_s << u"SIGNIN_DS"_s << QVariantList{u"X"_s};
    QTest::newRow("too many values") << u"DEFSIGN"_s << u"NO_DS"_s << u"SIGNIN_DS"_s
                                     << QVariantList{u"X"_s, u"y"_s, u"z"_s};
    QTest::newRow("statement in the table name") << u"DEFSIGN where 1=1; delete from MSG; --"_s << u"NO_DS"_s
                                                 << u"SIGNIN_DS"_s << QVariantList{u"X"_s, u"y"_s};
    QTest::newRow("condition in a key name")
        << u"DEFSIGN"_s << u"NO_DS=NO_DS or 1"_s << u"SIGNIN_DS"_s << QVariantList{u"X"_s, u"y"_s};
    QTest::newRow("comment in a field name")
        << u"DEFSIGN"_s << u"NO_DS"_s << u"SIGNIN_DS--"_s << QVariantList{u"X"_s, u"y"_s};
    QTest::newRow("no value fields") << u"DEFSIGN"_s << u"NO_DS"_s << u""_s << QVariantList{u"X"_s, u""_s};
}

void TestDbRoutines::keyUpsertErrors()
{
    QFETCH(QString, table);
    QFETCH(QString, keys);
    QFETCH(QString, fields);
    QFETCH(QVariantList, values);
    // Joining a null with || gives null and would hide the whole row, hence the ifnull.
    const QStringList before = demo_->Column(
        u"select NO_DS || '=' || ifnull(SIGNIN_DS, '') from DEFSIGN order by NO_DS"_s);
    // Counted because one of the table names carries a delete from MSG.
    const QStringList messages = demo_->Column(u"select count(*) from MSG"_s);

    // The fourth argument chooses how a failure is told: false returns false, true throws. Each
    // case has to fail both ways and, as checked below, leave the data as it was.
    QVERIFY(!KeyUpsert(table, keys, fields, false, true, values));
    QVERIFY_THROWS_EXCEPTION(std::exception, KeyUpsert(table, keys, fields, true, true, values));

    QCOMPARE(demo_->Column(u"select NO_DS || '=' || ifnull(SIGNIN_DS, '') from DEFSIGN order by NO_DS"_s),
             before);
    QCOMPARE(demo_->Column(u"select count(*) from MSG"_s), messages);
}

void TestDbRoutines::hasRightWithRightsOffTouchesNoDatabase_data()
{
    QTest::addColumn<QString>("rightsOn");
    QTest::newRow("N") << u"N"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("lower-case y") << u"y"_s;
}

// Only an exact capital Y turns the check on; N, an empty value and a small y all grant every
// level.
void TestDbRoutines::hasRightWithRightsOffTouchesNoDatabase()
{
    QFETCH(QString, rightsOn);
    RightsOn = rightsOn;
    UserNo = 99; // has no rights at all
    for (int level = 0; level <= 9; ++level)
        QVERIFY(HasRight(level, true));
    QCOMPARE(demo_->db().Log().Count(), 0);
    // not even a framework connection is needed
    SetFrameworkConnection(nullptr);
    QVERIFY(HasRight(0, true));
}

void TestDbRoutines::hasRightLevels_data()
{
    // user 2 in program A81: RUN_W5..RUN3_W5 and RUN5_W5 are 1, RUN4_W5 and RUN6_W5..RUN8_W5 are 0
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("granted");
    QTest::newRow("0") << 0 << u"RUN_W5"_s << true;
    QTest::newRow("1") << 1 << u"RUN1_W5"_s << true;
    QTest::newRow("3") << 3 << u"RUN3_W5"_s << true;
    QTest::newRow("4") << 4 << u"RUN4_W5"_s << false;
    QTest::newRow("5") << 5 << u"RUN5_W5"_s << true;
    QTest::newRow("6") << 6 << u"RUN6_W5"_s << false;
    QTest::newRow("7") << 7 << u"RUN7_W5"_s << false;
    QTest::newRow("8") << 8 << u"RUN8_W5"_s << false;
    // Level 9 reads the same column as level 8, and level 0 the one without a digit.
    QTest::newRow("9") << 9 << u"RUN8_W5"_s << false;
}

void TestDbRoutines::hasRightLevels()
{
    QFETCH(int, level);
    QFETCH(QString, column);
    QFETCH(bool, granted);
    UserNo = 2;
    QCOMPARE(HasRight(level, false), granted);
    // Company, user and program are parameters; only the column name depends on the level.
    QString expected = u"select "_s + column
        + u" from VEW5 a where COMP_W5=:COMP_W5 and USR_W5=:USR_W5 and PRG_W5=:PRG_W5"_s;
    // Running a program is also barred by its type: a row whose PRG_W5 is the program's TYPE_W5
    // and whose RUN_W5 is 0. A type without such a row bars nothing.
    if (level == 0)
        expected += u"\r\nand not exists(select * from VEW5 x where x.COMP_W5=a.COMP_W5 and x.USR_W5=a.USR_W5"
                    " and x.PRG_W5=a.TYPE_W5 and x.RUN_W5=0)"_s;
    QCOMPARE(demo_->Statements(), QStringList{expected});
    // user 1 has every right of the program
    UserNo = 1;
    QVERIFY(HasRight(level, false));
}

void TestDbRoutines::hasRightBarsAProgramWhoseTypeIsBarred()
{
    // AG2 itself is open to user 2, but its type K is barred for him (RUN_W5 of K is 0)
    UserNo = 2;
    CurPrgId = u"AG2"_s;
    QCOMPARE(demo_->Column(u"select RUN_W5 from VEW5 where COMP_W5=N'001' and USR_W5=2 and PRG_W5=N'AG2'"_s),
             QStringList{u"1"_s});
    QVERIFY(!HasRight(0, false));
    QVERIFY(HasRight(1, false)); // only running the program looks at the type
    UserNo = 1;
    QVERIFY(HasRight(0, false));
    // another company's rights do not count
    CompCode = u"002"_s;
    // No row for the company means no right, even for user 1.
    QVERIFY(!HasRight(0, false));
}

// CurPrgId goes before PrgId as long as it is not empty. The two programs differ in RUN4_W5 for
// user 2, so the answer to level 4 tells which one was asked about.
void TestDbRoutines::hasRightTakesPrgIdWhenNoFunctionRuns()
{
    UserNo = 2;
    PrgId = u"A81"_s; // RUN4_W5 = 0
    CurPrgId = u"AG2"_s; // RUN4_W5 = 1
    QVERIFY(HasRight(4, false));
    CurPrgId.clear();
    QVERIFY(!HasRight(4, false));
    PrgId = u"UNKNOWN"_s;
    QVERIFY(!HasRight(1, false));
}

void TestDbRoutines::hasRightReportsE0204()
{
    UserNo = 2;
    test::ShownMessage seen;
    // Armed before the call, since HasRight(4, true) returns only after the dialog has been
    // answered.
    test::WhenMessageShown(seen, u"確定"_s, u"has_right_e0204"_s);
    QVERIFY(!HasRight(4, true));
    QVERIFY(seen.shown);
    QCOMPARE(seen.msg1, u"您沒有執行此功能的權限"_s);
    // value(0) gives an empty text when the list is empty, so a missing solution fails the
    // comparison instead of reading past the end.
    QCOMPARE(seen.solutions.value(0), u"請洽系統管理者設定權限"_s);
    QCOMPARE(seen.buttons, QStringList{u"bt3:確定"_s}); // "001": only the third button shows

    // granted, or not asked to report: no dialog
    test::ShownMessage none;
    test::WhenMessageShown(none, u"確定"_s, {}, 300);
    QVERIFY(HasRight(5, true));
    QVERIFY(!HasRight(4, false));
    // Waits longer than the 300 ms of the armed wait, so a dialog that comes late is still seen
    // before the check.
    QTest::qWait(400);
    QVERIFY(!none.shown);
}

void TestDbRoutines::hasRightErrors()
{
    // The nearest numbers outside the valid levels 0 to 9.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, HasRight(10, false));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, HasRight(-1, false));
    SetFrameworkConnection(nullptr);
    // With rights on, a missing connection is an error and not a refusal; the caller must be able
    // to tell the two apart.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, HasRight(0, false));
    // Closed while it is not the framework connection, so no clean-up runs. The call below has to
    // report the closed connection and not open it again.
    demo_->db().Close();
    SetFrameworkConnection(&demo_->db());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, HasRight(0, false));
}

// The key goes in and out: without a value it comes back as -1 and no statement is issued,
// otherwise it keeps both value and type, as the text 1 shows. A number that is not found costs
// one statement and returns empty.
void TestDbRoutines::getAutoNo_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QVariant>("keyAfter");
    QTest::addColumn<int>("statements");
    QTest::newRow("unassigned key") << u"001"_s << QVariant() << QString() << QVariant(-1) << 0;
    QTest::newRow("null key") << u"001"_s << QVariant(QMetaType::fromType<int>()) << QString() << QVariant(-1)
                              << 0;
    QTest::newRow("found") << u"001"_s << QVariant(2) << u"AMY"_s << QVariant(2) << 1;
    QTest::newRow("key as text") << u"001"_s << QVariant(u"1"_s) << u"ZENKA"_s << QVariant(u"1"_s) << 1;
    QTest::newRow("other company") << u"002"_s << QVariant(1) << u"ZENKA"_s << QVariant(1) << 1;
    QTest::newRow("not in the table") << u"002"_s << QVariant(2) << QString() << QVariant(2) << 1;
    QTest::newRow("hostile company") << u"001' or '1'='1"_s << QVariant(1) << QString() << QVariant(1) << 1;
}

void TestDbRoutines::getAutoNo()
{
    QFETCH(QString, company);
    QFETCH(QVariant, key);
    QFETCH(QString, number);
    QFETCH(QVariant, keyAfter);
    QFETCH(int, statements);
    QCOMPARE(GetAutoNo(company, key), number);
    QCOMPARE(key, keyAfter);
    QCOMPARE(demo_->db().Log().Count(), statements);
    // last() needs a list that is not empty, so the text is compared only where a statement is
    // expected.
    if (statements)
        QCOMPARE(demo_->Statements().last(),
                 u"select NO_W2 from VEW2 where COMP_W2=:COMP_W2 and AUTO_W2=:AUTO_W2"_s);
}

void TestDbRoutines::getAutoNoRefusesAKeyThatIsNoNumber()
{
    QVariant key(u"A1"_s);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, GetAutoNo(u"001"_s, key));
    // The key is refused before anything is sent to the database.
    QCOMPARE(demo_->db().Log().Count(), 0);
}

void TestDbRoutines::showMsgLooksTheCodeUpInMsg()
{
    Query insert(&demo_->db());
    insert.SetSQL(u"insert into MSG (NUM_MS, MSG1_MS, MSG2_MS, BTN_MS) values (:NUM, :MSG1, :MSG2, :BTN)"_s);
    insert.ParamByName(u"NUM"_s).SetAsWideString(u"T0001"_s);
    insert.ParamByName(u"MSG1"_s).SetAsWideString(u"第一行\r\n第二行\r\n第三行"_s);
    insert.ParamByName(u"MSG2"_s).SetAsWideString(u"解一\r\n解二\r\n解三\r\n解四"_s);
    insert.ParamByName(u"BTN"_s).SetAsWideString(u"012"_s);
    insert.ExecSQL();
    // Drops the insert from the log, so that only the lookup is compared below.
    demo_->db().Log().Clear();
    test::ShownMessage seen;
    test::WhenMessageShown(seen, u"取消"_s, u"msg_from_table"_s);
    // The result is not the button's position: 取消 is the third button here and gives 2, while the
    // third button gives 1 in the next test, where it is 確定.
    QCOMPARE(ShowMsg(u"T0001"_s, u"訂單："_s, QString(), u"001"_s), 2);
    // The caller's text goes before the first line of MSG1, the second line goes to the second
    // label, and the third appears in neither.
    QCOMPARE(seen.msg1, u"訂單：第一行"_s);
    QCOMPARE(seen.msg2, u"第二行"_s);
    QCOMPARE(seen.solutions, (QStringList{u"解一"_s, u"解二"_s, u"解三"_s, u"解四"_s}));
    // The buttons come from the row's 012, not from the 001 passed in: nothing in the first place,
    // then 確定 and 取消.
    QCOMPARE(seen.buttons, (QStringList{u"bt2:確定"_s, u"bt3:取消"_s}));
    QCOMPARE(demo_->Statements(), QStringList{u"select * from MSG\r\nwhere NUM_MS=:NUM_MS"_s});
}

void TestDbRoutines::showMsgWithACodeNotInMsg()
{
    test::ShownMessage seen;
    test::WhenMessageShown(seen, u"確定"_s);
    // the code is a parameter: quotes in it find nothing instead of everything
    QCOMPARE(ShowMsg(u"E0204' or '1'='1"_s, QString(), QString(), u"034"_s), 1);
    QCOMPARE(seen.msg1, u"查無訊息代碼：E0204' or '1'='1"_s);
    // The 034 passed in is not used for an unknown code; a single 確定 is shown.
    QCOMPARE(seen.buttons, QStringList{u"bt3:確定"_s});
}

void TestDbRoutines::showMsgLookupErrorReachesTheCaller()
{
    test::ShownMessage seen;
    // Armed to prove that no dialog comes: a failed lookup has to throw and not turn into a
    // message of its own.
    test::WhenMessageShown(seen, u"確定"_s, {}, 300);
    // Every test has its own database file, so dropping the table harms no other test.
    demo_->Exec(u"drop table MSG"_s);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ShowMsg(u"E0204"_s, QString()));
    SetFrameworkConnection(nullptr);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ShowMsg(u"E0204"_s, QString()));
    QTest::qWait(400);
    QVERIFY(!seen.shown);
}

void TestDbRoutines::db1BeforeConnectShowsWhyAndAbortsSilently()
{
    CreatePub_f();
    QVERIFY(Pub_f() != nullptr);
    test::ShownMessage seen;
    test::WhenMessageShown(seen, u"確定"_s, u"db1_before_connect"_s);
    // The dialog has already told the user why, so the exception that follows is EAbort, which
    // ends the action without a second message.
    QVERIFY_THROWS_EXCEPTION(EAbort, Pub_f()->db1BeforeConnect());
    QCOMPARE(seen.msg1, u"Pub_f.db1 只供設計期使用"_s);
    QCOMPARE(seen.msg2, u"Share程式需加上 qy.Connection := xDB "_s);
    QVERIFY(seen.solutions.isEmpty());
    QCOMPARE(seen.buttons, QStringList{u"bt3:確定"_s});
}

// WHORUN is cleared only when both hold: development mode and a program id. The other rows each
// take one of them away.
void TestDbRoutines::cleanUpBeforeDisconnect_data()
{
    QTest::addColumn<bool>("development");
    QTest::addColumn<QString>("prgId");
    QTest::addColumn<bool>("whorunCleared");
    QTest::newRow("development mode with a program") << true << u"A81"_s << true;
    QTest::newRow("development mode without a program") << true << QString() << false;
    QTest::newRow("normal run") << false << u"A81"_s << false;
}

void TestDbRoutines::cleanUpBeforeDisconnect()
{
    QFETCH(bool, development);
    QFETCH(QString, prgId);
    QFETCH(bool, whorunCleared);
    DevelopmentMode = development;
    PrgId = prgId;

    // another session that stays connected, and one that is gone
    auto other = demo_->OpenAgain();
    // The second connection stays open throughout, so its number counts as a running session, and
    // it can still read the file after the first one is closed.
    const qint64 mine = demo_->db().Spid();
    const qint64 alive = other->Spid();
    // Well above both numbers in use: with 5 and 8 it would be 1008, a session that is not
    // running.
    const qint64 gone = qMax(mine, alive) + 1000;
    for (qint64 spid : {mine, alive, gone}) {
        demo_->Exec(u"insert into WKVAR (SPID_WR, NAM_WR, VAL_WR) values (%1, N'X', N'1')"_s.arg(spid));
        demo_->Exec(u"insert into WHORUN (SPIDX_W, COMP_W) values (%1, N'001')"_s.arg(spid));
    }
    demo_->db().Log().Clear();

    CloseFrameworkConnection();
    QVERIFY(!demo_->db().Connected());

    QStringList expected;
    if (whorunCleared)
        expected << u"delete from WHORUN where SPIDX_W=@@spid"_s;
    // The log holds the text in the SQL Server form in which the framework wrote it, although the
    // demo database is SQLite. The order matters too: WHORUN first, then WKVAR.
    expected
        << u"DELETE WKVAR WHERE SPID_WR = @@spid or  SPID_WR NOT IN (SELECT  spid FROM master..sysprocesses ) "_s;
    QCOMPARE(demo_->Statements(), expected);

    Query check(other.get());
    check.SetSQL(u"select SPID_WR from WKVAR"_s);
    check.Open();
    // Of three rows one is left: mine goes by its own number, gone because no such session runs,
    // alive stays.
    QCOMPARE(check.RecordCount(), 1);
    QCOMPARE(check.Fields(0).AsInteger(), alive);
    check.SetSQL(u"select count(*) from WHORUN where SPIDX_W=%1"_s.arg(mine));
    check.Open();
    QCOMPARE(check.Fields(0).AsInteger(), whorunCleared ? 0 : 1);
    check.SetSQL(u"select count(*) from WHORUN"_s);
    check.Open();
    // WHORUN loses the own row only, 3 - 1 = 2; unlike in WKVAR, the row of the ended session
    // stays.
    QCOMPARE(check.Fields(0).AsInteger(), whorunCleared ? 2 : 3);
}

void TestDbRoutines::cleanUpErrorsDoNotStopTheDisconnect()
{
    // a database without the session tables: both statements fail, the connection still closes
    QTemporaryDir dir;
    Connection empty(u"sqlite:"_s + dir.filePath(u"empty.db"_s), Connection::OpenMode::CreateFile);
    SetFrameworkConnection(&empty);
    DevelopmentMode = true;
    CloseFrameworkConnection();
    QVERIFY(!empty.Connected());
    // Failed statements are logged too. Both are tried, because development mode is on and init()
    // set PrgId, so an error in the first does not skip the second.
    QCOMPARE(empty.Log().Count(), 2);
    // empty is local to this test, so the framework must let go of it before it is destroyed.
    SetFrameworkConnection(nullptr);
    CloseFrameworkConnection(); // no framework connection: nothing to do
}

void TestDbRoutines::cleanUpFollowsTheFrameworkConnection()
{
    auto second = demo_->OpenAgain();
    // From here on second is xDB, and the clean-up belongs to whichever connection that is, not to
    // the one that was set first.
    SetFrameworkConnection(second.get());
    demo_->db().Log().Clear();
    demo_->db().Close();
    QCOMPARE(demo_->db().Log().Count(), 0); // no longer xDB: no clean-up of its own
    second->Log().Clear();
    second->Close();
    // Closing the connection directly triggers the clean-up as well. One statement only, as init()
    // left development mode off.
    QCOMPARE(second->Log().Count(), 1);
    QVERIFY(second->Log().Texts().first().startsWith(u"DELETE WKVAR"_s));
}

// The dialogs need a full widget application, which QTEST_MAIN creates when the widgets module is
// in use. The moc file follows because the class is declared in this .cpp.
QTEST_MAIN(TestDbRoutines)
#include "tst_db_routines.moc"
