// Edit, insert, post, cancel and delete, with the values each field keeps from before a change,
// a cancel and a delete; required fields; previous-row defaults; calculated and lookup fields.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"

#include <QtTest>

using namespace kx;

namespace {

// CODE (text), QTY (integer), PRICE (float); rows as if loaded.
void FillItems(Dataset& ds, const QList<QVariantList>& rows)
{
    ds.AddField(QStringLiteral("CODE"), FieldType::WideString, 10);
    ds.AddField(QStringLiteral("QTY"), FieldType::Integer);
    ds.AddField(QStringLiteral("PRICE"), FieldType::Float);
    ds.CreateDataSet();
    for (const QVariantList& r : rows)
        ds.AppendRecord(r);
    ds.CommitUpdates();
    ds.First();
}

Field* F(const Dataset& ds, const char* name) { return ds.FieldByName(QString::fromLatin1(name)); }

QStringList Codes(Dataset& ds)
{
    QStringList codes;
    const Bookmark here = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next())
        codes << F(ds, "CODE")->AsString();
    if (!here.IsNull())
        ds.GotoBookmark(here);
    return codes;
}

} // namespace

class DatasetEditTest : public QObject {
    Q_OBJECT
private slots:
    void changeCancelAndDeleteValues();
    void valuesBeforeDeleteOfUnpostedRow();
    void insertAndAppendPositions();
    void postAndCancelSignalState();
    void leavingARowPostsOrCancels();
    void assignmentErrors();
    void requiredFields_data();
    void requiredFields();
    void newRowTakesPreviousRowValues();
    void calculatedFields();
    void lookupFields();
    void cachedStatusOfRows();
};

void DatasetEditTest::changeCancelAndDeleteValues()
{
    Dataset ds;
    FillItems(ds, {{"A", 1, 1.5}, {"B", QVariant(), 2.0}});
    Field* qty = F(ds, "QTY");
    Field* code = F(ds, "CODE");
    QVERIFY(!qty->CancelValue().isValid());
    QVERIFY(!qty->DeleteValue().isValid());

    // Each assignment keeps the value it replaces.
    ds.Edit();
    qty->SetValue(5);
    QCOMPARE(qty->ChangeValue().toInt(), 1);
    qty->SetValue(7);
    QCOMPARE(qty->ChangeValue().toInt(), 5);
    QVERIFY(code->ChangeValue().isNull()); // from filling the new row, untouched since

    // Cancel keeps every field's value as it stood just before, unposted change included.
    ds.Cancel();
    QCOMPARE(qty->CancelValue().toInt(), 7);
    QCOMPARE(code->CancelValue().toString(), QStringLiteral("A"));
    QCOMPARE(qty->AsInteger(), 1);
    QCOMPARE(ds.State(), DatasetState::Browse);

    // A null that was replaced is kept as a null, told apart from "never assigned".
    ds.Next();
    ds.Edit();
    qty->SetValue(3);
    QVERIFY(qty->ChangeValue().isValid());
    QVERIFY(qty->ChangeValue().isNull());
    ds.Post();

    // Delete keeps the values of the row it removes.
    ds.Delete();
    QCOMPARE(code->DeleteValue().toString(), QStringLiteral("B"));
    QCOMPARE(qty->DeleteValue().toInt(), 3);
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(code->AsString(), QStringLiteral("A"));
}

void DatasetEditTest::valuesBeforeDeleteOfUnpostedRow()
{
    Dataset ds;
    FillItems(ds, {{"A", 1, 1.0}});
    ds.Append();
    F(ds, "CODE")->SetValue(QStringLiteral("NEW"));
    // Deleting a row being inserted drops it: it is a delete and a cancel at once.
    ds.Delete();
    QCOMPARE(F(ds, "CODE")->DeleteValue().toString(), QStringLiteral("NEW"));
    QCOMPARE(F(ds, "CODE")->CancelValue().toString(), QStringLiteral("NEW"));
    QCOMPARE(ds.RecordCount(), 1);
    QCOMPARE(F(ds, "CODE")->AsString(), QStringLiteral("A"));
    QVERIFY(!ds.UpdatesPending());
}

void DatasetEditTest::insertAndAppendPositions()
{
    Dataset ds;
    FillItems(ds, {{"A", 1, 1.0}, {"B", 2, 2.0}, {"C", 3, 3.0}});
    ds.SetRecNo(2);
    ds.Insert();
    QCOMPARE(ds.State(), DatasetState::Insert);
    QCOMPARE(ds.RecNo(), 2);
    QCOMPARE(ds.RecordCount(), 3); // not counted until posted
    QVERIFY(F(ds, "CODE")->IsNull());
    F(ds, "CODE")->SetValue(QStringLiteral("N"));
    ds.Post();
    QCOMPARE(ds.RecordCount(), 4);
    QCOMPARE(F(ds, "CODE")->AsString(), QStringLiteral("N"));
    QCOMPARE(Codes(ds), QStringList({"A", "N", "B", "C"}));

    ds.Append();
    F(ds, "CODE")->SetValue(QStringLiteral("Z"));
    ds.Post();
    QCOMPARE(ds.RecNo(), 5);
    QCOMPARE(Codes(ds), QStringList({"A", "N", "B", "C", "Z"}));

    // A cancelled append goes back to the row the user was on.
    ds.SetRecNo(3);
    ds.Append();
    F(ds, "CODE")->SetValue(QStringLiteral("X"));
    ds.Cancel();
    QCOMPARE(F(ds, "CODE")->AsString(), QStringLiteral("B"));
    QCOMPARE(ds.RecordCount(), 5);

    // A grid reads any row, and the new row's edit buffer, without moving.
    ds.Insert();
    F(ds, "CODE")->SetValue(QStringLiteral("Y"));
    QCOMPARE(ds.RecordValue(3, *F(ds, "CODE")).toString(), QStringLiteral("Y"));
    QCOMPARE(ds.RecordValue(4, *F(ds, "CODE")).toString(), QStringLiteral("B"));
    QCOMPARE(ds.RecordValue(1, *F(ds, "CODE")).toString(), QStringLiteral("A"));
    QVERIFY(ds.RecordValue(7, *F(ds, "CODE")).isNull());
    // The same without a copy, for walks over many rows.
    QCOMPARE(ds.StoredValue(3, *F(ds, "CODE"))->toString(), QStringLiteral("Y"));
    QCOMPARE(ds.StoredValue(4, *F(ds, "CODE"))->toString(), QStringLiteral("B"));
    QVERIFY(!ds.StoredValue(7, *F(ds, "CODE")));
    QVERIFY(!ds.StoredValue(0, *F(ds, "CODE")));
    ds.Cancel();
}

void DatasetEditTest::postAndCancelSignalState()
{
    Dataset ds;
    FillItems(ds, {{"A", 1, 1.0}});
    DataSource source;
    source.SetDataSet(&ds);
    QList<DatasetState> states;
    connect(&source, &DataSource::stateChanged, [&] { states << source.State(); });
    int updateData = 0;
    connect(&source, &DataSource::updateData, [&] {
        // A control writes its pending text when asked.
        ++updateData;
        F(ds, "PRICE")->SetText(QStringLiteral("9.25"));
    });
    QStringList events;
    ds.BeforePost = [&](Dataset&) { events << QStringLiteral("beforePost"); };
    ds.AfterPost = [&](Dataset&) { events << QStringLiteral("afterPost"); };
    ds.BeforeEdit = [&](Dataset&) { events << QStringLiteral("beforeEdit"); };
    ds.AfterEdit = [&](Dataset&) { events << QStringLiteral("afterEdit"); };

    QVERIFY(source.Edit());
    QVERIFY(!ds.Modified());
    ds.Post();
    QCOMPARE(updateData, 1);
    QCOMPARE(F(ds, "PRICE")->AsFloat(), 9.25);
    QCOMPARE(states, QList<DatasetState>({DatasetState::Edit, DatasetState::Browse}));
    QCOMPARE(events, QStringList({"beforeEdit", "afterEdit", "beforePost", "afterPost"}));
    // Post outside editing is an error, as is Edit through a source that may not edit.
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.Post());
    source.SetAutoEdit(false);
    QVERIFY(!source.Edit());
    QCOMPARE(ds.State(), DatasetState::Browse);
}

void DatasetEditTest::leavingARowPostsOrCancels()
{
    Dataset ds;
    FillItems(ds, {{"A", 1, 1.0}, {"B", 2, 2.0}});
    ds.Edit();
    F(ds, "QTY")->SetValue(10);
    ds.Next(); // a changed row is posted on the way out
    QCOMPARE(ds.State(), DatasetState::Browse);
    QCOMPARE(ds.RecordValue(1, *F(ds, "QTY")).toInt(), 10);

    ds.Edit(); // an unchanged one is cancelled
    ds.First();
    QCOMPARE(F(ds, "QTY")->CancelValue().toInt(), 2);
    QCOMPARE(ds.State(), DatasetState::Browse);
}

void DatasetEditTest::assignmentErrors()
{
    Dataset ds;
    FillItems(ds, {{"A", 1, 1.0}});
    Field* qty = F(ds, "QTY");
    QVERIFY_THROWS_EXCEPTION(DatasetError, qty->SetValue(2)); // browsing
    ds.Edit();
    try {
        qty->SetValue(QStringLiteral("abc"));
        QFAIL("a text was taken as a number");
    } catch (const DatasetError& e) {
        QCOMPARE(e.Culprit(), qty);
        QVERIFY(e.Message().contains(QStringLiteral("QTY")));
    }
    QCOMPARE(qty->AsInteger(), 1);
    QVERIFY(!ds.Modified());
    qty->SetText(QStringLiteral(" 42 "));
    QCOMPARE(qty->Value().toLongLong(), 42);
    qty->SetText(QString());
    QVERIFY(qty->IsNull());
    qty->SetReadOnly(true);
    QVERIFY_THROWS_EXCEPTION(DatasetError, qty->SetValue(3));
    ds.Cancel();
}

void DatasetEditTest::requiredFields_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("null") << QVariant() << false;
    QTest::newRow("empty text") << QVariant(QString()) << false;
    QTest::newRow("blank text") << QVariant(QStringLiteral(" ")) << true;
    QTest::newRow("text") << QVariant(QStringLiteral("x")) << true;
}

void DatasetEditTest::requiredFields()
{
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    Dataset ds;
    ds.setObjectName(QStringLiteral("qyRD"));
    Field* id = ds.AddField(QStringLiteral("RID_RD"), FieldType::WideString, 30);
    id->SetRequired(true);
    id->SetDisplayLabel(QStringLiteral("單號"));
    ds.AddField(QStringLiteral("TXT_RD"), FieldType::Memo);
    ds.CreateDataSet();
    ds.Append();
    id->SetValue(value);
    if (accepted) {
        ds.Post();
        QCOMPARE(ds.RecordCount(), 1);
        return;
    }
    try {
        ds.Post();
        QFAIL("posted without the required field");
    } catch (const DatasetError& e) {
        QCOMPARE(e.Culprit(), id);
        QCOMPARE(e.Message(), QStringLiteral("qyRD: Field '單號' must have a value"));
    }
    // The row stays open for the user to complete.
    QCOMPARE(ds.State(), DatasetState::Insert);
    id->SetValue(QStringLiteral("R1"));
    ds.Post();
    QCOMPARE(ds.RecordCount(), 1);
}

void DatasetEditTest::newRowTakesPreviousRowValues()
{
    Dataset ds;
    FillItems(ds, {{"A", 1, 1.5}, {"B", 2, 2.5}});
    F(ds, "PRICE")->SetDefGetPrev(true);
    ds.OnNewRecord = [](Dataset& d) { F(d, "QTY")->SetValue(1); };

    // The value comes from the row the user was on, wherever the new row goes.
    ds.Last();
    ds.Append();
    QCOMPARE(F(ds, "PRICE")->AsFloat(), 2.5);
    QVERIFY(F(ds, "CODE")->IsNull());
    QCOMPARE(F(ds, "QTY")->AsInteger(), 1);
    QVERIFY(!ds.Modified()); // defaults alone are no change
    ds.Cancel();
    QCOMPARE(ds.RecNo(), 2);

    ds.First();
    ds.Append();
    QCOMPARE(F(ds, "PRICE")->AsFloat(), 1.5); // appended after the last row, taken from the first
    ds.Cancel();

    ds.SetRecNo(2);
    ds.Insert();
    QCOMPARE(F(ds, "PRICE")->AsFloat(), 2.5); // the row pushed down below the new one
    ds.Cancel();

    ds.First();
    ds.Insert();
    QCOMPARE(F(ds, "PRICE")->AsFloat(), 1.5);
    ds.Post();
    QCOMPARE(ds.RecordCount(), 3);
    ds.SetRecNo(2);
    QCOMPARE(F(ds, "PRICE")->AsFloat(), 1.5); // the source row itself is untouched

    Dataset empty;
    FillItems(empty, {});
    F(empty, "PRICE")->SetDefGetPrev(true);
    empty.Append();
    QVERIFY(F(empty, "PRICE")->IsNull()); // no row to take it from
    empty.Cancel();
}

void DatasetEditTest::calculatedFields()
{
    Dataset ds;
    ds.AddField(QStringLiteral("QTY"), FieldType::Integer);
    ds.AddField(QStringLiteral("PRICE"), FieldType::Float);
    Field* total = ds.AddCalcField(QStringLiteral("TOTAL"), FieldType::Float);
    Field* recNo = ds.AddCalcField(QStringLiteral("_RECNO"), FieldType::Integer);
    int calls = 0;
    ds.OnCalcFields = [&](Dataset& d) {
        ++calls;
        QCOMPARE(d.State(), DatasetState::CalcFields);
        total->SetValue(F(d, "QTY")->AsInteger() * F(d, "PRICE")->AsFloat());
        if (d.RecNo() > 0)
            recNo->SetValue(d.RecNo());
    };
    ds.CreateDataSet();
    ds.AppendRecord({2, 1.5});
    ds.AppendRecord({4, 0.5});
    ds.AppendRecord({10, 3});
    ds.First();
    QCOMPARE(total->AsFloat(), 3.0);
    ds.Next();
    QCOMPARE(total->AsFloat(), 2.0);
    QCOMPARE(recNo->AsInteger(), 2);
    // Another row's values come without moving the cursor.
    QCOMPARE(ds.RecordValue(3, *total).toDouble(), 30.0);
    QCOMPARE(ds.RecordValue(3, *recNo).toInt(), 3);
    QVERIFY(!ds.StoredValue(3, *total)); // calculated: only RecordValue works them out
    QCOMPARE(ds.StoredValue(3, *F(ds, "QTY"))->toInt(), 10);
    QCOMPARE(ds.RecNo(), 2);

    // Editing recalculates as soon as a field changes.
    ds.Edit();
    F(ds, "QTY")->SetValue(8);
    QCOMPARE(total->AsFloat(), 4.0);
    QVERIFY_THROWS_EXCEPTION(DatasetError, total->SetValue(1.0));
    ds.Post();
    // Calculated fields are searchable too.
    QVERIFY(ds.Locate(QStringLiteral("TOTAL"), 30.0));
    QCOMPARE(ds.RecNo(), 3);
    // Walking without reading calculated fields calculates nothing.
    calls = 0;
    for (ds.First(); !ds.Eof(); ds.Next()) {
    }
    QCOMPARE(calls, 0);
}

void DatasetEditTest::lookupFields()
{
    Dataset customers;
    customers.AddField(QStringLiteral("CUS_NO"), FieldType::WideString, 10);
    customers.AddField(QStringLiteral("AREA"), FieldType::Integer);
    customers.AddField(QStringLiteral("NAME"), FieldType::WideString, 30);
    customers.CreateDataSet();
    customers.AppendRecord({"C1", 1, "甲公司"});
    customers.AppendRecord({"C2", 1, "乙公司"});
    customers.AppendRecord({"C1", 2, "丙公司"});
    customers.First();

    Dataset orders;
    orders.AddField(QStringLiteral("ORD"), FieldType::Integer);
    orders.AddField(QStringLiteral("CUS"), FieldType::WideString, 10);
    orders.AddField(QStringLiteral("AREA"), FieldType::Integer);
    Field* name = orders.AddLookupField(QStringLiteral("CUS_NAME"), FieldType::WideString,
                                        QStringLiteral("CUS;AREA"), &customers, QStringLiteral("CUS_NO;AREA"),
                                        QStringLiteral("NAME"));
    orders.CreateDataSet();
    orders.AppendRecord({1, "C1", 2});
    orders.AppendRecord({2, "C2", 1});
    orders.AppendRecord({3, "C9", 1});
    orders.AppendRecord({4, QVariant(), 1});

    QCOMPARE(orders.RecordValue(1, *name).toString(), QStringLiteral("丙公司"));
    orders.SetRecNo(2);
    QCOMPARE(name->AsString(), QStringLiteral("乙公司"));
    QVERIFY(orders.RecordValue(3, *name).isNull()); // no such customer
    QVERIFY(orders.RecordValue(4, *name).isNull()); // no key
    QCOMPARE(customers.RecNo(), 1); // lookups never move the lookup dataset

    // Picking a name writes its keys.
    orders.Edit();
    name->SetValue(QStringLiteral("甲公司"));
    QCOMPARE(orders.FieldByName(QStringLiteral("CUS"))->AsString(), QStringLiteral("C1"));
    QCOMPARE(orders.FieldByName(QStringLiteral("AREA"))->AsInteger(), 1);
    QCOMPARE(name->ChangeValue().toString(), QStringLiteral("乙公司"));
    QVERIFY_THROWS_EXCEPTION(DatasetError, name->SetValue(QStringLiteral("無此公司")));
    orders.Post();
    QCOMPARE(name->AsString(), QStringLiteral("甲公司"));

    // A closed lookup dataset resolves nothing.
    customers.Close();
    QVERIFY(orders.RecordValue(1, *name).isNull());
}

void DatasetEditTest::cachedStatusOfRows()
{
    Dataset ds;
    FillItems(ds, {{"A", 1, 1.0}, {"B", 2, 2.0}});
    QVERIFY(!ds.UpdatesPending());
    ds.Edit();
    ds.Post(); // nothing changed: the row stays unmodified
    QCOMPARE(ds.RecordStatus(), UpdateStatus::Unmodified);
    ds.Edit();
    F(ds, "QTY")->SetValue(5);
    ds.Post();
    QCOMPARE(ds.RecordStatus(), UpdateStatus::Modified);
    ds.Append();
    QVERIFY(ds.UpdatesPending());
    F(ds, "CODE")->SetValue(QStringLiteral("C"));
    ds.Post();
    QCOMPARE(ds.RecordStatus(), UpdateStatus::Inserted);
    ds.CancelUpdates();
    QVERIFY(!ds.UpdatesPending());
    QCOMPARE(Codes(ds), QStringList({"A", "B"}));
    ds.First();
    QCOMPARE(F(ds, "QTY")->AsInteger(), 1);
}

QTEST_GUILESS_MAIN(DatasetEditTest)
#include "tst_dataset_edit.moc"
