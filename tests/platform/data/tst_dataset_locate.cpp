// Locate and Lookup: exact and case-sensitive, on one or several fields, and still right after
// the rows change under a search index.
#include "platform/data/dataset.h"

#include <QDate>
#include <QtTest>

using namespace kx;

namespace {

// 200 rows: CODE "c<i>", NO i % 10, DAY 2024-01-01 + i % 7; a few rows made to be found.
void FillRows(Dataset& ds)
{
    ds.AddField(QStringLiteral("CODE"), FieldType::WideString, 10);
    ds.AddField(QStringLiteral("NO"), FieldType::Integer);
    ds.AddField(QStringLiteral("DAY"), FieldType::Date);
    ds.AddField(QStringLiteral("AMT"), FieldType::Float);
    ds.CreateDataSet();
    // Row i has record number i, so the rows that locate_data expects can be worked out from NO,
    // DAY and AMT; row 24, for one, has NO 4 and AMT 12.0.
    for (int i = 1; i <= 200; ++i)
        ds.AppendRecord({QStringLiteral("c%1").arg(i), i % 10, QDate(2024, 1, 1).addDays(i % 7), i * 0.5});
    // This code and the next differ only in case. The row also holds the only null NO and repeats
    // the AMT of row 24.
    ds.AppendRecord({QStringLiteral("Mixed"), QVariant(), QVariant(), 12.0});
    ds.AppendRecord({QStringLiteral("mixed"), 99, QDate(2030, 5, 6), 13.5});
    // From here the filled rows count as saved, not as pending inserts.
    ds.CommitUpdates();
    ds.First();
}

} // namespace

// Locate moves the cursor to the row it finds, while Lookup only returns values from it. Each slot
// that searches fills its own Dataset, so it can move, edit and delete without upsetting the
// others.
class DatasetLocateTest : public QObject {
    Q_OBJECT
private slots:
    void locate_data();
    void locate();
    void missLeavesCursor();
    void searchesFollowChangedRows();
    void lookupLeavesCursor();
    void badKeys();
};

void DatasetLocateTest::locate_data()
{
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QVariant>("values");
    QTest::addColumn<int>("recNo"); // 0: not found

    QTest::newRow("text") << "CODE" << QVariant(QStringLiteral("c17")) << 17;
    QTest::newRow("text is case-sensitive") << "CODE" << QVariant(QStringLiteral("C17")) << 0;
    QTest::newRow("exact, not a prefix") << "CODE" << QVariant(QStringLiteral("c1")) << 1;
    QTest::newRow("no partial match") << "CODE" << QVariant(QStringLiteral("c")) << 0;
    QTest::newRow("upper case row") << "CODE" << QVariant(QStringLiteral("Mixed")) << 201;
    QTest::newRow("lower case row") << "CODE" << QVariant(QStringLiteral("mixed")) << 202;
    QTest::newRow("first of many") << "NO" << QVariant(3) << 3;
    QTest::newRow("number given as text") << "NO" << QVariant(QStringLiteral("7")) << 7;
    // A key that does not convert to the field's type is a miss, not an error.
    QTest::newRow("text that is no number") << "NO" << QVariant(QStringLiteral("x")) << 0;
    // Rows 24 and 201 both hold 12.0, and the upper one wins.
    QTest::newRow("float") << "AMT" << QVariant(12.0) << 24;
    QTest::newRow("float from integer") << "AMT" << QVariant(13) << 26;
    QTest::newRow("date") << "DAY" << QVariant(QDate(2030, 5, 6)) << 202;
    QTest::newRow("null") << "NO" << QVariant() << 201;
    QTest::newRow("two fields") << "NO;DAY" << QVariant(QVariantList{4, QDate(2024, 1, 5)}) << 4;
    // NO 4 is in rows 4, 14, 24, 34 and 44; their i % 7 is 4, 0, 3, 6 and 2, and only 2 gives
    // January 3.
    QTest::newRow("two fields, second later")
        << "NO;DAY" << QVariant(QVariantList{4, QDate(2024, 1, 3)}) << 44;
    QTest::newRow("two fields, no row") << "CODE;NO" << QVariant(QVariantList{"c5", 6}) << 0;
    QTest::newRow("field names ignore case") << "code ; no" << QVariant(QVariantList{"c5", 5}) << 5;
    QTest::newRow("one field as a list") << "CODE" << QVariant(QVariantList{"c9"}) << 9;
}

void DatasetLocateTest::locate()
{
    QFETCH(QString, fields);
    QFETCH(QVariant, values);
    QFETCH(int, recNo);
    Dataset ds;
    FillRows(ds);
    // The first searches scan, later ones use an index: all must agree.
    for (int round = 0; round < 3; ++round) {
        // Each round starts from row 100, which no search here expects to find, so a cursor that
        // stayed put can be told from one that moved.
        ds.SetRecNo(100);
        QCOMPARE(ds.Locate(fields, values), recNo > 0);
        QCOMPARE(ds.RecNo(), recNo > 0 ? recNo : 100);
        const QVariant code = ds.Lookup(fields, values, QStringLiteral("CODE"));
        QCOMPARE(code.isNull(), recNo == 0);
        if (recNo > 0)
            QCOMPARE(code, ds.FieldByName(QStringLiteral("CODE"))->Value());
    }
}

void DatasetLocateTest::missLeavesCursor()
{
    Dataset ds;
    FillRows(ds);
    ds.SetRecNo(50);
    int afterScroll = 0;
    // Set after SetRecNo so that only the search is counted; a miss that moved away and came back
    // would show here.
    ds.AfterScroll = [&](Dataset&) { ++afterScroll; };
    QVERIFY(!ds.Locate(QStringLiteral("CODE"), QStringLiteral("nothing")));
    QCOMPARE(ds.RecNo(), 50);
    QCOMPARE(afterScroll, 0);
}

void DatasetLocateTest::searchesFollowChangedRows()
{
    Dataset ds;
    FillRows(ds);
    const QString code = QStringLiteral("CODE");
    for (int i = 0; i < 3; ++i)
        QVERIFY(ds.Locate(code, QStringLiteral("c120")));

    // A changed key is found under its new value only.
    ds.Edit();
    ds.FieldByName(code)->SetValue(QStringLiteral("moved"));
    QVERIFY(!ds.Locate(code, QStringLiteral("c120"))); // posts first
    QVERIFY(ds.Locate(code, QStringLiteral("moved")));
    QCOMPARE(ds.RecNo(), 120);

    // Deleting rows above shifts record numbers; the search follows.
    ds.First();
    // After each delete the next row is current, so c1 and c2 go and the moved row slips from 120
    // to 118.
    ds.Delete();
    ds.Delete();
    QVERIFY(ds.Locate(code, QStringLiteral("moved")));
    QCOMPARE(ds.RecNo(), 118);
    QVERIFY(!ds.Locate(code, QStringLiteral("c1")));

    // A row being inserted is not there to be found until it is posted.
    ds.Append();
    ds.FieldByName(code)->SetValue(QStringLiteral("fresh"));
    // Lookup leaves the insert open, whereas the Locate after it posts the row first and so finds
    // it. Swapped, the two checks would not hold.
    QVERIFY(ds.Lookup(code, QStringLiteral("fresh"), code).isNull());
    QVERIFY(ds.Locate(code, QStringLiteral("fresh")));
    QCOMPARE(ds.RecNo(), ds.RecordCount());
    QCOMPARE(ds.State(), DatasetState::Browse);

    // Duplicates: the first in row order wins, also after inserting one above.
    ds.SetRecNo(10);
    // The new row takes number 10 and the older c50 stays further down.
    ds.Insert();
    ds.FieldByName(code)->SetValue(QStringLiteral("c50"));
    ds.Post();
    QVERIFY(ds.Locate(code, QStringLiteral("c50")));
    QCOMPARE(ds.RecNo(), 10);
}

void DatasetLocateTest::lookupLeavesCursor()
{
    Dataset ds;
    FillRows(ds);
    ds.SetRecNo(3);
    // Several result fields come back as a list in the order asked: row 42 has NO 2 and AMT 21.0.
    const QVariant both = ds.Lookup(QStringLiteral("CODE"), QStringLiteral("c42"), QStringLiteral("NO;AMT"));
    QCOMPARE(both.toList(), QVariantList({2, 21.0}));
    QCOMPARE(ds.RecNo(), 3);
    QVERIFY(ds.Lookup(QStringLiteral("CODE"), QStringLiteral("zz"), QStringLiteral("NO")).isNull());
}

void DatasetLocateTest::badKeys()
{
    Dataset ds;
    FillRows(ds);
    // Two fields need a list of two values; a single one is refused rather than matched against
    // the first field.
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.Locate(QStringLiteral("CODE;NO"), QStringLiteral("c1")));
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.Locate(QStringLiteral("NOPE"), 1));
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.Locate(QString(), 1));
    Dataset closed;
    QVERIFY_THROWS_EXCEPTION(DatasetError, closed.Locate(QStringLiteral("A"), 1));
    // On a closed dataset Locate throws, but Lookup answers with null.
    QVERIFY(closed.Lookup(QStringLiteral("A"), 1, QStringLiteral("A")).isNull());
}

QTEST_GUILESS_MAIN(DatasetLocateTest)
#include "tst_dataset_locate.moc"
