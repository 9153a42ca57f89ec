/*
 * Checks the SQL text that TLockTable builds from a table name, up to five key expressions and an
 * inner query. The tests fill the object, call GetSQL with a company code and compare the text
 * exactly, blanks and line ends included; no database is involved. They also pin down how SetKeys
 * replaces the keys of an earlier call and refuses a list that is too long.
 */
#include "framework/core/lock_table.h"

#include <QTest>
#include <stdexcept>

using namespace kx;
using namespace Qt::StringLiterals;

class TestLockTable : public QObject {
    Q_OBJECT
private slots:
    void freshObject()
    {
        TLockTable lock;
        QVERIFY(lock.TableName.isEmpty());
        QVERIFY(lock.FromSQL.isEmpty());
        QVERIFY(!lock.TBRow);
        for (const QString& key : lock.Keys)
            QVERIFY(key.isEmpty());
    }

    void statement_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("firstLine");
        // Unused keys still yield their columns as N'', so the result has NO1 to NO5 whatever the
        // number of keys.
        QTest::newRow("one key")
            << u"HVED"_s << QStringList{u"NO_DH"_s} << u"001"_s
            << u"Select N'HVED' as TB ,N'001' as COMP ,NO_DH as NO1,N'' as NO2,N'' as NO3,"
               u"N'' as NO4,N'' as NO5"_s;
        // Keys go into the text unquoted, so an expression with its own apostrophes works; f is
        // the alias GetSQL gives the inner query.
        QTest::newRow("five keys, expressions as they are")
            << u"T"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"f.NO+'-'+f.SEQ"_s} << u"9"_s
            << u"Select N'T' as TB ,N'9' as COMP ,A as NO1,B as NO2,C as NO3,D as NO4,"
               u"f.NO+'-'+f.SEQ as NO5"_s;
        // Table and company become literals, so their apostrophes are doubled: O'T turns into
        // N'O''T'.
        QTest::newRow("apostrophes in table and company")
            << u"O'T"_s << QStringList{} << u"0'1"_s
            << u"Select N'O''T' as TB ,N'0''1' as COMP ,N'' as NO1,N'' as NO2,N'' as NO3,"
               u"N'' as NO4,N'' as NO5"_s;
        // An empty key keeps its position: C stays NO3 and does not move up to NO2.
        QTest::newRow("empty key in the middle")
            << u"T"_s << QStringList{u"A"_s, QString(), u"C"_s} << QString()
            << u"Select N'T' as TB ,N'' as COMP ,A as NO1,N'' as NO2,C as NO3,N'' as NO4,"
               u"N'' as NO5"_s;
    }
    void statement()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        QFETCH(QString, company);
        QFETCH(QString, firstLine);
        TLockTable lock;
        lock.TableName = table;
        lock.SetKeys(keys);
        lock.FromSQL = u"select NO_DH from HVED where DATE_DH>=N'2024/01/01'"_s;
        const QString sql = lock.GetSQL(company);
        QCOMPARE(sql, firstLine + u"\r\n From (\r\n"_s + lock.FromSQL + u"\r\n ) as f \r\n"_s);
    }

    void multiLineInnerQuery()
    {
        TLockTable lock;
        lock.TableName = u"HVED"_s;
        lock.SetKeys({u"NO_DH"_s});
        lock.FromSQL = u"select NO_DH\r\nfrom HVED"_s;
        const QStringList lines = lock.GetSQL(u"001"_s).split(u"\r\n"_s);
        // Select line, From line, two lines of the inner query, closing line, and an empty sixth
        // piece after the final \r\n.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(1), u" From ("_s);
        QCOMPARE(lines.at(2), u"select NO_DH"_s);
        QCOMPARE(lines.at(3), u"from HVED"_s);
        QCOMPARE(lines.at(4), u" ) as f "_s);
        QCOMPARE(lines.at(5), QString());
    }

    void setKeysShrinks()
    {
        TLockTable lock;
        lock.SetKeys({u"A"_s, u"B"_s, u"C"_s, u"D"_s});
        // A shorter list must also clear the places it does not fill, or C and D would remain as
        // NO3 and NO4.
        lock.SetKeys({u"X"_s, u"Y"_s});
        QCOMPARE(lock.Keys[0], u"X"_s);
        QCOMPARE(lock.Keys[1], u"Y"_s);
        QVERIFY(lock.Keys[2].isEmpty());
        QVERIFY(lock.Keys[3].isEmpty());
        QVERIFY(lock.Keys[4].isEmpty());
        QVERIFY(lock.GetSQL(u"1"_s).contains(u",Y as NO2,N'' as NO3,N'' as NO4,"_s));
        lock.SetKeys({});
        for (const QString& key : lock.Keys)
            QVERIFY(key.isEmpty());
    }

    void setKeysRejectsSixAndKeepsKeys()
    {
        TLockTable lock;
        lock.SetKeys({u"A"_s, u"B"_s});
        // The length is checked before a key is touched: after the exception A and B are still
        // there and the third key is still empty.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 lock.SetKeys({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
        QCOMPARE(lock.Keys[0], u"A"_s);
        QCOMPARE(lock.Keys[1], u"B"_s);
        QVERIFY(lock.Keys[2].isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLockTable)
#include "tst_lock_table.moc"
