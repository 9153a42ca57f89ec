/*
 * Compares the SQL fragments built by the text helpers with the exact strings expected; no
 * database is involved. Quoting comes first because the LIKE and IN conditions embed its literals,
 * and JoinCond then links such conditions together. The IN conditions take their values from two
 * restriction lists that outlive a single call, so the tests fill a list, ask for the condition
 * and rely on cleanup() to empty both again.
 */
#include "framework/core/sql_text.h"

#include <QTest>

using namespace kx;
using namespace Qt::StringLiterals;

class TestSqlText : public QObject {
    Q_OBJECT
private slots:
    // The lists are shared by the whole process; without this reset a filled list would reach the
    // next test, and inCondEmptyByDefault would depend on the order of the tests.
    void cleanup()
    {
        SetRestrictionList(RestrictionList::Primary, {});
        SetRestrictionList(RestrictionList::Secondary, {});
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("national");
        QTest::addColumn<QString>("plain");
        QTest::newRow("apostrophe") << u"O'Neil"_s << u"N'O''Neil'"_s << u"'O''Neil'"_s;
        QTest::newRow("empty") << QString() << u"N''"_s << u"''"_s;
        // Each apostrophe is doubled and the result enclosed in two more: 2 become 4, plus 2 makes
        // 6, after the N in the national form.
        QTest::newRow("only apostrophes") << u"''"_s << u"N''''''"_s << u"''''''"_s;
        QTest::newRow("chinese kept") << u"公司'別"_s << u"N'公司''別'"_s << u"'公司''別'"_s;
        QTest::newRow("injection stays literal")
            << u"x'; drop table MSG --"_s << u"N'x''; drop table MSG --'"_s << u"'x''; drop table MSG --'"_s;
    }
    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, national);
        QFETCH(QString, plain);
        QCOMPARE(QuotedN(text), national);
        QCOMPARE(Quoted(text), plain);
    }

    // The operator appears, with a blank on both sides, just when neither side is empty.
    void joinCond_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("joined");
        QTest::newRow("empty left") << QString() << u"B=2"_s << u"B=2"_s;
        QTest::newRow("empty right") << u"A=1"_s << QString() << u"A=1"_s;
        QTest::newRow("both empty") << QString() << QString() << QString();
        QTest::newRow("both") << u"A=1"_s << u"B=2"_s << u"A=1 and B=2"_s;
    }
    void joinCond()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, joined);
        QCOMPARE(JoinCond(left, u"and"_s, right), joined);
    }

    // Starting from an empty text, the first round returns the key condition alone, so a loop
    // needs no special case for its first element.
    void joinCondChainsKeys()
    {
        QString cond;
        for (const QString& c : {u"COMP_D=N'A01'"_s, u"NO_D=N'112001'"_s})
            cond = JoinCond(cond, u"and"_s, c);
        QCOMPARE(cond, u"COMP_D=N'A01' and NO_D=N'112001'"_s);
    }

    // A percent sign in the value is checked before the mode: a%b stays its own pattern under R, L
    // or no mode. Otherwise R adds the wildcard at the end, L at the start, another non-empty mode
    // at both ends, and an empty mode compares with equality.
    void likeCond_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("cond");
        QTest::newRow("R starts with") << u"ab"_s << u"R"_s << QString() << u"F like N'ab%'"_s;
        QTest::newRow("L ends with") << u"ab"_s << u"L"_s << QString() << u"F like N'%ab'"_s;
        QTest::newRow("A anywhere") << u"ab"_s << u"A"_s << QString() << u"F like N'%ab%'"_s;
        QTest::newRow("other mode anywhere") << u"ab"_s << u"x"_s << QString() << u"F like N'%ab%'"_s;
        QTest::newRow("own wildcard, mode R") << u"a%b"_s << u"R"_s << QString() << u"F like N'a%b'"_s;
        QTest::newRow("own wildcard, mode L") << u"a%b"_s << u"L"_s << QString() << u"F like N'a%b'"_s;
        QTest::newRow("own wildcard, no mode") << u"a%b"_s << QString() << QString() << u"F like N'a%b'"_s;
        QTest::newRow("empty mode is equality") << u"ab"_s << QString() << QString() << u"F=N'ab'"_s;
        // The prefix is written with a leading blank, so the result can be appended straight to an
        // existing condition. InCond puts no blank before its prefix.
        QTest::newRow("prefix") << u"ab"_s << QString() << u"and"_s << u" and F=N'ab'"_s;
        QTest::newRow("prefix with like") << u"ab"_s << u"R"_s << u"or"_s << u" or F like N'ab%'"_s;
        QTest::newRow("apostrophe quoted") << u"O'N"_s << u"R"_s << QString() << u"F like N'O''N%'"_s;
        // An empty value with a mode leaves the bare wildcard, while without a mode it asks for an
        // empty field.
        QTest::newRow("empty value, mode R") << QString() << u"R"_s << QString() << u"F like N'%'"_s;
        QTest::newRow("empty value, no mode") << QString() << QString() << QString() << u"F=N''"_s;
    }
    void likeCond()
    {
        QFETCH(QString, value);
        QFETCH(QString, mode);
        QFETCH(QString, prefix);
        QFETCH(QString, cond);
        QCOMPARE(LikeCond(u"F"_s, value, mode, prefix), cond);
    }

    // With an empty list the prefix is dropped too, so a caller can append the result without
    // leaving a dangling operator.
    void inCondEmptyByDefault()
    {
        QCOMPARE(RestrictionListText(RestrictionList::Primary), QString());
        QCOMPARE(InCond(u"COMP_W0"_s), QString());
        QCOMPARE(InCond(u"COMP_W0"_s, u"and"_s), QString());
        QCOMPARE(InCondSecondary(u"DEP_X"_s, u"and"_s), QString());
        // An empty condition disappears when joined.
        QCOMPARE(JoinCond(u"A=1"_s, u"and"_s, InCond(u"COMP_W0"_s)), u"A=1"_s);
    }

    void inCondFilled_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("cond");
        QTest::newRow("one") << QStringList{u"A01"_s} << QString() << u"F in (N'A01')"_s;
        QTest::newRow("two, prefix") << QStringList{u"A01"_s, u"B02"_s} << u"and"_s
                                     << u"and F in (N'A01',N'B02')"_s;
        // Values are quoted one by one, so the bracket and dashes stay inside the literal and
        // cannot close the IN list.
        QTest::newRow("values are literals") << QStringList{u"x')--"_s} << QString() << u"F in (N'x'')--')"_s;
    }
    void inCondFilled()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, prefix);
        QFETCH(QString, cond);
        SetRestrictionList(RestrictionList::Primary, values);
        QCOMPARE(RestrictionValues(RestrictionList::Primary), values);
        QCOMPARE(InCond(u"F"_s, prefix), cond);
        // The lists are apart: filling one leaves the other's routine empty.
        QCOMPARE(InCondSecondary(u"F"_s, prefix), QString());

        // Called by hand to empty the primary list halfway, so that the second half shows the
        // secondary list working alone.
        cleanup();
        SetRestrictionList(RestrictionList::Secondary, values);
        QCOMPARE(InCondSecondary(u"F"_s, prefix), cond);
        QCOMPARE(InCond(u"F"_s, prefix), QString());
    }

    // Setting a list replaces its contents, so an empty list lifts the restriction.
    void inCondClearedAgain()
    {
        SetRestrictionList(RestrictionList::Primary, {u"A01"_s});
        QVERIFY(!InCond(u"F"_s).isEmpty());
        SetRestrictionList(RestrictionList::Primary, {});
        QCOMPARE(InCond(u"F"_s), QString());
    }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sql_text.moc"
