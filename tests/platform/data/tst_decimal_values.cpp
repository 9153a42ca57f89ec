// DECIMAL values kept exact from typing to the SQLite file and back, through statements, queries,
// datasets and display formats; and text fields that keep whether they are national.
#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/data/dataset_connection.h"
#include "platform/data/query.h"
#include "platform/format/decimal.h"
#include "platform/format/value_conversion.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kx;
using format::Decimal;

namespace {

// 18 significant digits, more than a double holds.
const QString kTyped = QStringLiteral("123456789012.123456");

// Two exact decimal columns of different scale, then national (K, B) and other (A, C) text
// columns. The type checks read these declarations, so changing one shifts what the cases expect.
const char* const kSchema =
    "CREATE TABLE PRT (K NVARCHAR(10) NOT NULL PRIMARY KEY, F1 DECIMAL(28, 10), Q NUMERIC(18,4), "
    "A VARCHAR(10), B NTEXT, C TEXT)";

} // namespace

// Qt Test calls init() and cleanup() around each case and each data row, so rows inserted by one
// case never reach another.
class DecimalValuesTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir_.isValid());
        // The counter is raised before use, giving 1.db, 2.db and so on; a reused name would meet
        // the table made by the case before.
        db_ = std::make_unique<Connection>(QStringLiteral("sqlite:")
                                               + dir_.filePath(QStringLiteral("%1.db").arg(++cases_)),
                                           Connection::OpenMode::CreateFile);
        db_->ExecSQL(QString::fromLatin1(kSchema));
    }
    void cleanup() { db_.reset(); }

    void decimal_reads_and_writes_text_exactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("18 digits") << kTyped << kTyped;
        QTest::newRow("trailing zeros") << "-0012.5000"
                                        << "-12.5";
        QTest::newRow("exponent") << "1.25E3"
                                  << "1250";
        // Blanks around the number are skipped, and the missing digit before the point is written
        // as 0.
        QTest::newRow("small") << " .000001 "
                               << "0.000001";
        // Zero loses its sign, so equal values share one canonical text.
        QTest::newRow("zero") << "-0.000"
                              << "0";
        // 20 digits before the point and 18 after it.
        QTest::newRow("38 digits") << "12345678901234567890.123456789012345678"
                                   << "12345678901234567890.123456789012345678";
    }
    void decimal_reads_and_writes_text_exactly()
    {
        QFETCH(QString, text);
        QFETCH(QString, canonical);
        const auto value = Decimal::FromText(text);
        QVERIFY(value);
        QCOMPARE(value->ToText(), canonical);
        // QVariant turns a custom type into text through a registered converter, so this checks
        // the registration as well as the digits.
        QCOMPARE(QVariant::fromValue(*value).toString(), canonical);
        // One wrong character refuses the whole text, and an empty text is no number rather than
        // zero.
        QVERIFY(!Decimal::FromText(QStringLiteral("12a")));
        QVERIFY(!Decimal::FromText(QStringLiteral("")));
    }

    void decimal_orders_by_value()
    {
        // Sorted by value, not as text: a text comparison would put 10 before 2.
        const QStringList ascending = {"-10", "-9.99", "0", "0.000001", "2", "10", "10.5", kTyped};
        for (int i = 0; i + 1 < ascending.size(); ++i) {
            QVERIFY(*Decimal::FromText(ascending[i]) < *Decimal::FromText(ascending[i + 1]));
            QVERIFY(format::CompareDecimalTexts(ascending[i + 1], ascending[i]) > 0);
        }
        QCOMPARE(format::CompareDecimalTexts(u"1.50", u"1.5"), 0);
    }

    // Typed into a dataset field, written by the cached update, read back by a query and shown
    // with a display format: every digit survives.
    void eighteen_digits_end_to_end()
    {
        // F1 is left out and so starts as null; the digits found later can only come from the
        // update.
        db_->ExecSQL(QStringLiteral("insert into PRT (K) values (N'a')"));
        Dataset ds;
        {
            // The query ends with this block while ds is edited afterwards, so the dataset must
            // hold its rows by itself.
            Query query(db_.get());
            query.SetSQL(QStringLiteral("select K, F1 from PRT"));
            query.Open();
            LoadQuery(ds, query);
        }
        Field* f1 = ds.FieldByName(QStringLiteral("F1"));
        QCOMPARE(f1->DataType(), FieldType::Decimal);
        ds.Edit();
        f1->SetText(kTyped);
        ds.Post();
        QCOMPARE(f1->AsString(), kTyped);
        ApplyUpdates(ds, *db_, QStringLiteral("PRT"), QStringLiteral("K"));

        // A plain QSqlQuery goes past Query's conversions and shows what the column itself gives;
        // a floating-point value could not return 18 digits.
        QSqlQuery raw(db_->Database());
        QVERIFY(raw.exec(QStringLiteral("select F1, typeof(F1) from PRT")) && raw.next());
        QCOMPARE(raw.value(0).toString(), kTyped);

        Query query(db_.get());
        query.SetSQL(QStringLiteral("select F1 from PRT where F1 = :V"));
        // Bound as a Decimal, the parameter must match the stored value exactly for the row to be
        // found.
        query.ParamByName(QStringLiteral("V")).SetValue(QVariant::fromValue(*Decimal::FromText(kTyped)));
        query.Open();
        QCOMPARE(query.RecordCount(), 1);
        QCOMPARE(query.FieldByName(QStringLiteral("F1")).DataType(), ColumnType::Decimal);
        QCOMPARE(query.FieldByName(QStringLiteral("F1")).AsString(), kTyped);

        Dataset back;
        LoadQuery(back, query);
        Field* read = back.FieldByName(QStringLiteral("F1"));
        QCOMPARE(read->AsString(), kTyped);
        read->SetDisplayFormat(QStringLiteral("#,##0.000000"));
        QCOMPARE(read->DisplayText(), QStringLiteral("123,456,789,012.123456"));
        // More places than the value has are padded with zeros for display; the value itself stays
        // unpadded, as the last check shows.
        read->SetDisplayFormat(QStringLiteral("#,##0.0000000000"));
        QCOMPARE(read->DisplayText(), QStringLiteral("123,456,789,012.1234560000"));
        QCOMPARE(format::PlainText(read->Value()), kTyped);
    }

    // Stored as exact texts, decimals still compare and sort as numbers.
    void decimal_columns_compare_by_value()
    {
        db_->ExecSQL(QStringLiteral(
            "insert into PRT (K, F1, Q) values (N'a', 9.5, 100), (N'b', 10, 20.25), (N'c', -3, 3)"));
        Query query(db_.get());
        // Row b passes by F1 (10 > 9.75) and row c by Q (3 < 10); a fails both. Descending by Q
        // gives 20.25, then 3, where a text order would put 3 first.
        query.SetSQL(QStringLiteral("select K from PRT where F1 > 9.75 or Q < 10 order by Q desc"));
        query.Open();
        QStringList keys;
        for (query.First(); !query.Eof(); query.Next())
            keys << query.FieldByName(QStringLiteral("K")).AsString();
        QCOMPARE(keys, QStringList({"b", "c"}));
        // The sum is 100 + 20.25 + 3. As text the maximum would be 9.5, not 10.
        query.SetSQL(QStringLiteral("select sum(Q) as S, max(F1) as M from PRT"));
        query.Open();
        QCOMPARE(query.FieldByName(QStringLiteral("S")).AsFloat(), 123.25);
        QCOMPARE(query.FieldByName(QStringLiteral("M")).AsString(), QStringLiteral("10"));
    }

    void text_fields_keep_national_or_not()
    {
        // The table has no rows here, so the field types must come from the column declarations.
        Query query(db_.get());
        query.SetSQL(QStringLiteral("select K, A, B, C from PRT"));
        query.Open();
        Dataset ds;
        LoadQuery(ds, query);
        QCOMPARE(ds.FieldByName(QStringLiteral("K"))->DataType(), FieldType::WideString);
        QCOMPARE(ds.FieldByName(QStringLiteral("A"))->DataType(), FieldType::String);
        QCOMPARE(ds.FieldByName(QStringLiteral("B"))->DataType(), FieldType::WideMemo);
        QCOMPARE(ds.FieldByName(QStringLiteral("C"))->DataType(), FieldType::Memo);
        QVERIFY(ds.FieldByName(QStringLiteral("B"))->IsText());
    }

private:
    // Declared before db_ and so destroyed after it: the connection is gone before the directory
    // is removed.
    QTemporaryDir dir_;
    int cases_ = 0;
    std::unique_ptr<Connection> db_;
};

QTEST_GUILESS_MAIN(DecimalValuesTest)
#include "tst_decimal_values.moc"
