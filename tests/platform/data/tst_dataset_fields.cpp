// Field definitions and their texts: defaults of the framework's properties, display formats,
// typed text input, and moving and removing fields.
#include "platform/data/dataset.h"
#include "platform/data/field_format.h"

#include <QtTest>

using namespace kx;

// Exercises fields alone and in small datasets: what a new field reports about itself, how values
// become text, how typed text becomes a value, and how fields change places. Slots ending in _data
// fill a table, and Qt Test runs the slot of the same name once for each row. The two formatters
// are called directly, without a dataset. The other slots build their own Dataset, adding fields
// before CreateDataSet where rows are needed, so no state passes from one to the next.
class DatasetFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void formatFloat_data();
    void formatFloat();
    void formatDateTime_data();
    void formatDateTime();
    void displayAndEditText();
    void textInputByType_data();
    void textInputByType();
    void moveAndRemoveFields();
};

void DatasetFieldsTest::defaults()
{
    Dataset ds;
    Field* f = ds.AddField(QStringLiteral("NAME_C"), FieldType::WideString, 12);
    // The bare number is checked beside the constant, so a changed NoColor fails here even while
    // new fields still default to it.
    QCOMPARE(f->FontColor(), 536870911);
    QCOMPARE(f->FontColor(), Field::NoColor);
    QVERIFY(!f->DefGetPrev());
    QCOMPARE(f->LGID(), 0);
    QCOMPARE(f->DisplayLabel(), QStringLiteral("NAME_C"));
    QCOMPARE(f->DisplayWidth(), 12);
    QVERIFY(f->Visible());
    QVERIFY(!f->ReadOnly());
    QVERIFY(!f->Required());
    QCOMPARE(f->Kind(), FieldKind::Data);
    QVERIFY(f->InUpdate());
    f->SetDisplayLabel(QStringLiteral("名稱"));
    QCOMPARE(f->DisplayLabel(), QStringLiteral("名稱"));
    // Names are unique regardless of case.
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.AddField(QStringLiteral("name_c"), FieldType::Integer));
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.AddField(QStringLiteral(" "), FieldType::Integer));
}

void DatasetFieldsTest::formatFloat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("grouped") << "#,##0.00" << 1234.5 << "1,234.50";
    QTest::newRow("grouped negative") << "#,##0.00" << -1234.5 << "-1,234.50";
    QTest::newRow("millions") << "#,##0" << 1234567.4 << "1,234,567";
    QTest::newRow("optional decimals") << "0.###" << 2.5 << "2.5";
    QTest::newRow("optional decimals, whole") << "0.###" << 2.0 << "2";
    QTest::newRow("leading zeros") << "000" << 7.0 << "007";
    QTest::newRow("hash shows nothing for zero") << "#.##" << 0.0 << "";
    // Sections are split by semicolons: positive, negative, zero. The negative one gets the value
    // without its sign, so -5 gives (5.00) and not (-5.00).
    QTest::newRow("negative section") << "#,##0.00;(#,##0.00)" << -5.0 << "(5.00)";
    QTest::newRow("zero section") << "#,##0.00;;Zero" << 0.0 << "Zero";
    // An empty negative section falls back to the first one, and the minus sign is then added.
    QTest::newRow("empty negative section") << "#,##0.00;;Zero" << -3.0 << "-3.00";
    QTest::newRow("suffix") << "0.00 元" << 3.0 << "3.00 元";
    QTest::newRow("quoted prefix") << "'$'0.0" << 1.26 << "$1.3";
    // The sign is settled after rounding: -0.04 to one decimal is 0.0, which must not show as
    // -0.0.
    QTest::newRow("rounds to zero, no sign") << "0.0" << -0.04 << "0.0";
    QTest::newRow("no format") << "" << 0.1 << "0.1";
}

void DatasetFieldsTest::formatFloat()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QTEST(field_format::FormatFloat(format, value), "text");
}

void DatasetFieldsTest::formatDateTime_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::newRow("date") << "yyyy/mm/dd"
                          << "2024/03/05";
    QTest::newRow("date and time") << "yyyy/mm/dd hh:nn:ss"
                                   << "2024/03/05 14:07:09";
    // Elsewhere mm is the month, as in the rows above where it gives 03; directly after hh it
    // gives the minutes, 07.
    QTest::newRow("mm after hh is minutes") << "hh:mm"
                                            << "14:07";
    QTest::newRow("short") << "yy-m-d"
                           << "24-3-5";
    QTest::newRow("quoted text") << "\"日期:\"yyyy"
                                 << "日期:2024";
}

void DatasetFieldsTest::formatDateTime()
{
    QFETCH(QString, format);
    // Month, day, minute and second are four different one-digit numbers, so a mixed-up part or a
    // missing leading zero shows in the text.
    QTEST(field_format::FormatDateTime(format, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "text");
}

void DatasetFieldsTest::displayAndEditText()
{
    Dataset ds;
    Field* amount = ds.AddField(QStringLiteral("AMT"), FieldType::Currency);
    Field* day = ds.AddField(QStringLiteral("DAY"), FieldType::Date);
    Field* at = ds.AddField(QStringLiteral("AT"), FieldType::DateTime);
    Field* ok = ds.AddField(QStringLiteral("OK"), FieldType::Boolean);
    amount->SetDisplayFormat(QStringLiteral("#,##0.00"));
    ds.CreateDataSet();
    // Values go to the fields in order. The midnight time matters: with no format set, a date-time
    // at 00:00 shows its date alone.
    ds.AppendRecord({12345.6, QDate(2024, 3, 5), QDateTime(QDate(2024, 3, 5), QTime(0, 0)), true});
    QCOMPARE(amount->DisplayText(), QStringLiteral("12,345.60"));
    // Text is the form for editing: it leaves out the display format, so no grouping comma or
    // padding zero has to be read back.
    QCOMPARE(amount->Text(), QStringLiteral("12345.6"));
    QCOMPARE(day->DisplayText(), QStringLiteral("2024/03/05"));
    QCOMPARE(at->DisplayText(), QStringLiteral("2024/03/05"));
    QCOMPARE(ok->DisplayText(), QStringLiteral("True"));
    day->SetDisplayFormat(QStringLiteral("yyyy年mm月dd日"));
    QCOMPARE(day->DisplayText(), QStringLiteral("2024年03月05日"));
    // An empty list still adds a row, all nulls, and makes it current; the same Field pointers now
    // read that row. A null amount shows as empty text, not as 0.00.
    ds.AppendRecord({});
    QCOMPARE(amount->DisplayText(), QString());
    QCOMPARE(day->Text(), QString());
    QVERIFY(ok->IsNull());
}

void DatasetFieldsTest::textInputByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value"); // invalid: the text is refused
    auto t = [](FieldType f) { return int(f); };
    QTest::newRow("date with slashes") << t(FieldType::Date) << "2024/03/05" << QVariant(QDate(2024, 3, 5));
    QTest::newRow("date ISO") << t(FieldType::Date) << "2024-03-05" << QVariant(QDate(2024, 3, 5));
    // Right in shape but not in value: month 13 and day 45 do not exist, and the text is refused,
    // not rolled over into a later date.
    QTest::newRow("not a date") << t(FieldType::Date) << "2024/13/45" << QVariant();
    QTest::newRow("date-time") << t(FieldType::DateTime) << "2024-03-05 10:11:12"
                               << QVariant(QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)));
    QTest::newRow("time") << t(FieldType::Time) << "08:30" << QVariant(QTime(8, 30));
    QTest::newRow("boolean word") << t(FieldType::Boolean) << "True" << QVariant(true);
    QTest::newRow("boolean letter") << t(FieldType::Boolean) << "F" << QVariant(false);
    QTest::newRow("not a boolean") << t(FieldType::Boolean) << "maybe" << QVariant();
    QTest::newRow("float") << t(FieldType::Float) << "1.25" << QVariant(1.25);
    QTest::newRow("integer refuses fraction") << t(FieldType::Integer) << "1.5" << QVariant();
    QTest::newRow("text kept as typed")
        << t(FieldType::WideString) << " a " << QVariant(QStringLiteral(" a "));
}

void DatasetFieldsTest::textInputByType()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    Dataset ds;
    Field* f = ds.AddField(QStringLiteral("F"), FieldType(type));
    ds.CreateDataSet();
    // A new row starts with nulls, which is what lets the refused case below check that the failed
    // SetText left nothing behind.
    ds.Append();
    if (!value.isValid()) {
        QVERIFY_THROWS_EXCEPTION(DatasetError, f->SetText(text));
        QVERIFY(f->IsNull());
        return;
    }
    f->SetText(text);
    QCOMPARE(f->Value(), value);
    // What the editor shows reads back to the same value.
    const QVariant shown = f->Value();
    f->SetText(f->Text());
    QCOMPARE(f->Value(), shown);
}

void DatasetFieldsTest::moveAndRemoveFields()
{
    Dataset ds;
    Field* a = ds.AddField(QStringLiteral("A"), FieldType::Integer);
    Field* b = ds.AddField(QStringLiteral("B"), FieldType::WideString);
    Field* rec = ds.AddCalcField(QStringLiteral("_RECNO"), FieldType::Integer);
    rec->SetDisplayLabel(QStringLiteral("序"));
    rec->SetDisplayWidth(3);
    rec->SetIndex(0);
    QCOMPARE(rec->Index(), 0);
    QCOMPARE(a->Index(), 1);
    // The grid's record-number column: its text is the number of the row being drawn.
    rec->OnGetText = [](const Field& f) {
        const int n = f.DataSet()->RecNo();
        // Before the first row is added RecNo is not above zero, and the column stays blank.
        return n > 0 ? QString::number(n) : QString();
    };
    a->SetDisplayFormat(QStringLiteral("#,##0"));
    ds.CreateDataSet();
    QCOMPARE(rec->DisplayText(), QString());
    // The calculated field takes no value although it comes first: 1 goes to A and x to B.
    ds.AppendRecord({1, QStringLiteral("x")});
    ds.AppendRecord({2000, QStringLiteral("w")});
    // The cursor stays on row 2, yet row 1 must give 1: while RecordText runs the handler, RecNo
    // has to report the row asked for.
    QCOMPARE(ds.RecordText(1, *rec), QStringLiteral("1"));
    QCOMPARE(ds.RecordText(2, *rec), QStringLiteral("2"));
    QCOMPARE(ds.RecordText(2, *a), QStringLiteral("2,000"));
    QCOMPARE(ds.RecordText(3, *a), QString());
    ds.First();
    QCOMPARE(rec->DisplayText(), QStringLiteral("1"));
    // Moving a column while open moves no data.
    b->SetIndex(1);
    // The order is now _RECNO, B, A, and the pointers taken earlier still reach the same columns.
    QCOMPARE(ds.Fields(1), b);
    QCOMPARE(a->AsInteger(), 1);
    QCOMPARE(b->AsString(), QStringLiteral("x"));
    // Removing a field needs a closed dataset, unlike moving one.
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.RemoveField(rec));
    ds.Close();
    ds.RemoveField(rec);
    QCOMPARE(ds.FieldCount(), 2);
    QVERIFY(!ds.FindField(QStringLiteral("_RECNO")));
    ds.CreateDataSet();
    ds.AppendRecord({QStringLiteral("y"), 2}); // values go to the fields in their current order
    // B now comes before A, so y went to B and 2 to A; the lookup by name ignores case.
    QCOMPARE(ds.FieldByName(QStringLiteral("a"))->AsInteger(), 2);
}

QTEST_GUILESS_MAIN(DatasetFieldsTest)
#include "tst_dataset_fields.moc"
