// Cached updates written to real SQLite files and read back: inserts, changes, deletes, the
// statements they become, failures that save nothing, and the framework connection's path.
#include "platform/data/connection.h"
#include "platform/data/dataset.h"
#include "platform/data/dataset_connection.h"
#include "platform/data/query.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// T(K, NO) is the key; NAME, QTY and NOTE (with a default) are plain columns.
const char* const kCreate = "CREATE TABLE T (K TEXT NOT NULL, NO INTEGER NOT NULL, NAME TEXT, QTY REAL, "
                            "NOTE TEXT DEFAULT 'dflt', PRIMARY KEY (K, NO))";

// Reads the table through plain Qt SQL, so that the checks do not rest on the Dataset under test.
// Each row becomes one string such as b|1|Bobby|2|n2, in key order.
QStringList ReadBack(const QSqlDatabase& db)
{
    QStringList rows;
    QSqlQuery q(db);
    // On a failed query the error text becomes the only row, so the comparison fails and shows it.
    if (!q.exec(QStringLiteral("SELECT K, NO, NAME, QTY, NOTE FROM T ORDER BY K, NO")))
        return {q.lastError().text()};
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 5; ++i)
            cells << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << cells.join(u'|');
    }
    return rows;
}

Field* F(const Dataset& ds, const char* name) { return ds.FieldByName(QString::fromLatin1(name)); }

} // namespace

// Each slot works on a fresh database file whose table T starts with four rows: it loads rows into
// a Dataset, edits there, applies or cancels the updates and checks what the tables then hold. Qt
// Test runs init and cleanup before and after each slot, so nothing carries over but the temporary
// folder.
class DatasetUpdatesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void appliesInsertsChangesAndDeletes();
    void statementsCarryValuesAsParameters();
    void changedKeysAndNullKeys();
    void failureSavesNothing();
    void cancelUpdatesRestoresRows();
    void computedColumnsAreNotWritten();
    void appliesThroughFrameworkConnection();

private:
    void Load(Dataset& ds, const QString& sql = QStringLiteral("SELECT * FROM T ORDER BY K, NO"));

    QTemporaryDir dir_;
    QSqlDatabase db_;
};

void DatasetUpdatesTest::init()
{
    QVERIFY(dir_.isValid());
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("updates"));
    // One file for each slot, named after it: the folder is shared, and CREATE TABLE would fail on
    // a file where T exists.
    db_.setDatabaseName(dir_.filePath(QStringLiteral("%1.db").arg(QTest::currentTestFunction())));
    QVERIFY(db_.open());
    QSqlQuery q(db_);
    QVERIFY(q.exec(QString::fromLatin1(kCreate)));
    QVERIFY(
        q.exec(QStringLiteral("INSERT INTO T VALUES ('a', 1, 'Ann', 1.5, 'n1'), ('b', 1, 'Bob', 2, 'n2'), "
                              "('c', 1, 'Cy', 3, 'n3'), ('c', 2, 'Cy2', 4, NULL)")));
}

void DatasetUpdatesTest::cleanup()
{
    db_.close();
    // Qt wants no QSqlDatabase object left on a connection when it is removed, so the member lets
    // go first. The name is then free for the next init.
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("updates"));
}

void DatasetUpdatesTest::Load(Dataset& ds, const QString& sql)
{
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    ds.Load(q);
}

void DatasetUpdatesTest::appliesInsertsChangesAndDeletes()
{
    Dataset ds;
    Load(ds);
    QVERIFY(ds.Locate(QStringLiteral("K;NO"), QVariantList{"b", 1}));
    ds.Edit();
    F(ds, "NAME")->SetValue(QStringLiteral("Bobby"));
    ds.Post();
    QVERIFY(ds.Locate(QStringLiteral("K;NO"), QVariantList{"c", 1}));
    ds.Delete();
    ds.Append();
    F(ds, "K")->SetValue(QStringLiteral("d"));
    F(ds, "NO")->SetValue(1);
    F(ds, "QTY")->SetValue(7.25);
    ds.Post(); // NOTE left null: the table's default applies
    // Changed and then deleted before saving: only the delete is written.
    ds.First();
    ds.Edit();
    F(ds, "QTY")->SetValue(99);
    ds.Post();
    ds.Delete();
    // Inserted and deleted before saving: nothing is written.
    ds.AppendRecord({QStringLiteral("x"), 1});
    ds.Delete();
    QVERIFY(ds.UpdatesPending());

    // This overload brings its own transaction and clears the pending changes once all of them are
    // saved.
    ds.ApplyUpdates(db_, QStringLiteral("T"), QStringLiteral("K;NO"));
    QVERIFY(!ds.UpdatesPending());
    QCOMPARE(ReadBack(db_), QStringList({"b|1|Bobby|2|n2", "c|2|Cy2|4|<null>", "d|1|<null>|7.25|dflt"}));

    // The cache is clean: a second apply writes nothing, and a new change only itself.
    ds.ApplyUpdates(db_, QStringLiteral("T"), QStringLiteral("K;NO"));
    QVERIFY(ds.Locate(QStringLiteral("K;NO"), QVariantList{"c", 2}));
    ds.Edit();
    F(ds, "NOTE")->SetValue(QStringLiteral("later"));
    ds.Post();
    ds.ApplyUpdates(db_, QStringLiteral("T"), QStringLiteral("K;NO"));
    QCOMPARE(ReadBack(db_), QStringList({"b|1|Bobby|2|n2", "c|2|Cy2|4|later", "d|1|<null>|7.25|dflt"}));
}

void DatasetUpdatesTest::statementsCarryValuesAsParameters()
{
    Dataset ds;
    Load(ds);
    // Put straight into the SQL, this text would close its quotes and add a statement; passed as a
    // parameter it is stored as it stands.
    const QString hostile = QStringLiteral("x'); DROP TABLE T; --");
    ds.Edit(); // on a|1
    F(ds, "NAME")->SetValue(hostile);
    F(ds, "QTY")->SetValue(QVariant());
    ds.Post();
    ds.Next();
    ds.Delete(); // b|1
    ds.AppendRecord({QStringLiteral("e"), 5, hostile});

    QStringList texts;
    QList<QVariantList> values;
    const Dataset::StatementRunner sqlite = SqlStatementRunner(db_);
    QVERIFY(db_.transaction());
    // With a runner, the transaction is the caller's: it is opened and committed around this call.
    // The wrapper notes each statement and hands back the real runner's result unchanged.
    ds.ApplyUpdates(QStringLiteral("T"), QStringLiteral("K;NO"),
                    [&](const QString& sql, const QVariantList& v) {
                        texts << sql;
                        values << v;
                        return sqlite(sql, v);
                    });
    QVERIFY(db_.commit());
    // Deletes go first, then updates, then inserts, although the update was made before the
    // delete. The update names only the changed columns and numbers its key parameters after them,
    // :P3 and :P4. The insert leaves out QTY and NOTE, which are null, so that table defaults can
    // apply.
    QCOMPARE(texts,
             QStringList({
                 "DELETE FROM T WHERE K = :P1 AND NO = :P2",
                 "UPDATE T SET NAME = :P1, QTY = :P2 WHERE K = :P3 AND NO = :P4",
                 "INSERT INTO T (K, NO, NAME) VALUES (:P1, :P2, :P3)",
             }));
    QCOMPARE(values[0], QVariantList({"b", qint64(1)}));
    QCOMPARE(values[1].size(), 4);
    QCOMPARE(values[1][0].toString(), hostile);
    QVERIFY(values[1][1].isNull());
    QCOMPARE(values[2][2].toString(), hostile);
    // Applied inside the caller's transaction, the cache waits for the caller's word.
    QVERIFY(ds.UpdatesPending());
    ds.CommitUpdates();
    QVERIFY(!ds.UpdatesPending());
    QCOMPARE(ReadBack(db_),
             QStringList({"a|1|" + hostile + "|<null>|n1", "c|1|Cy|3|n3", "c|2|Cy2|4|<null>",
                          "e|5|" + hostile + "|<null>|dflt"}));

    // Names that are not plain identifiers never reach the SQL text.
    ds.Edit();
    F(ds, "NAME")->SetValue(QStringLiteral("y"));
    ds.Post();
    // A parameter can stand for a value only, so table names go into the text and must pass a
    // check first.
    QVERIFY_THROWS_EXCEPTION(DatasetError,
                             ds.ApplyUpdates(db_, QStringLiteral("T; DROP TABLE T"), QStringLiteral("K;NO")));
    QVERIFY(ds.UpdatesPending());
}

void DatasetUpdatesTest::changedKeysAndNullKeys()
{
    QSqlQuery q(db_);
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE N (ID INTEGER, NAME TEXT)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO N VALUES (NULL, 'nobody'), (2, 'two')")));
    Dataset ds;
    // SQLite sorts nulls first, so the row without an ID is the current one after loading.
    Load(ds, QStringLiteral("SELECT * FROM N ORDER BY ID"));
    // A row keyed by a null is found with IS NULL.
    ds.Edit();
    F(ds, "NAME")->SetValue(QStringLiteral("somebody"));
    ds.Post();
    // A changed key is written against the key the row was loaded with.
    ds.Next();
    ds.Edit();
    // The statement has to set ID to 20 where ID is 2; looking for 20 would find no row.
    F(ds, "ID")->SetValue(20);
    ds.Post();
    ds.ApplyUpdates(db_, QStringLiteral("N"), QStringLiteral("ID"));
    QVERIFY(q.exec(QStringLiteral("SELECT ID, NAME FROM N ORDER BY ID")));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + u'|' + q.value(1).toString();
    QCOMPARE(rows, QStringList({"|somebody", "20|two"}));

    // Changes without key fields cannot be written.
    ds.Edit();
    F(ds, "NAME")->SetValue(QStringLiteral("x"));
    ds.Post();
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.ApplyUpdates(db_, QStringLiteral("N"), QString()));
}

void DatasetUpdatesTest::failureSavesNothing()
{
    Dataset ds;
    Load(ds);
    ds.Delete(); // a|1, written first
    QVERIFY(ds.Locate(QStringLiteral("K;NO"), QVariantList{"b", 1}));
    ds.Edit();
    F(ds, "NAME")->SetValue(QStringLiteral("mine"));
    ds.Post();
    ds.AppendRecord({QStringLiteral("z"), 1});
    // Someone else removes b|1 meanwhile: the change finds no row.
    QSqlQuery q(db_);
    QVERIFY(q.exec(QStringLiteral("DELETE FROM T WHERE K = 'b'")));
    // Taken after the outside delete, so it holds a|1, c|1 and c|2.
    const QStringList before = ReadBack(db_);

    try {
        ds.ApplyUpdates(db_, QStringLiteral("T"), QStringLiteral("K;NO"));
        QFAIL("a change to a vanished row was reported as saved");
    } catch (const DatasetError& e) {
        QVERIFY(e.Message().contains(QStringLiteral("T")));
    }
    QCOMPARE(ReadBack(db_), before); // the delete of a|1 was rolled back
    QVERIFY(ds.UpdatesPending());

    // A database error (a duplicate key) is reported the same way, with nothing saved.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO T VALUES ('b', 1, 'Bob', 2, 'n2')")));
    // b|1 is back, so its update can succeed now; the failure comes from the new c|1, whose key is
    // already in the table.
    ds.AppendRecord({QStringLiteral("c"), 1});
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.ApplyUpdates(db_, QStringLiteral("T"), QStringLiteral("K;NO")));
    // Still a|1, b|1, c|1 and c|2: neither the delete of a|1 nor the new z|1 was kept.
    QCOMPARE(ReadBack(db_).size(), 4);
    QVERIFY(ds.UpdatesPending());
}

void DatasetUpdatesTest::cancelUpdatesRestoresRows()
{
    Dataset ds;
    Load(ds);
    ds.SetRecNo(2);
    ds.Delete();
    ds.First();
    ds.Edit();
    F(ds, "NAME")->SetValue(QStringLiteral("changed"));
    ds.Post();
    ds.Insert();
    F(ds, "K")->SetValue(QStringLiteral("0"));
    ds.Post();
    ds.Last();
    ds.Delete();
    // Drops the inserted row, undoes the change to a|1 and puts both deleted rows back in their
    // old places, b|1 in second place and c|2 at the end.
    ds.CancelUpdates();
    QVERIFY(!ds.UpdatesPending());
    QStringList names;
    for (ds.First(); !ds.Eof(); ds.Next())
        names << F(ds, "NAME")->AsString();
    QCOMPARE(names, QStringList({"Ann", "Bob", "Cy", "Cy2"}));
    ds.ApplyUpdates(db_, QStringLiteral("T"), QStringLiteral("K;NO"));
    QCOMPARE(ReadBack(db_).size(), 4);
}

void DatasetUpdatesTest::computedColumnsAreNotWritten()
{
    Dataset ds;
    // The false condition returns no rows but still gives the dataset its fields: those of T and
    // the computed ST.
    Load(ds, QStringLiteral("SELECT * , 0 as ST FROM T WHERE 1=2"));
    QCOMPARE(ds.RecordCount(), 0);
    ds.Append();
    F(ds, "K")->SetValue(QStringLiteral("n"));
    F(ds, "NO")->SetValue(9);
    // ST gets a value, yet must stay out of the INSERT, because T has no such column.
    F(ds, "ST")->SetValue(1);
    ds.Post();
    ds.ApplyUpdates(db_, QStringLiteral("T"), QStringLiteral("K;NO"));
    QVERIFY(ReadBack(db_).contains(QStringLiteral("n|9|<null>|<null>|dflt")));
}

void DatasetUpdatesTest::appliesThroughFrameworkConnection()
{
    const QString path = db_.databaseName();
    // A second connection to the same file; db_ stays open to check the result from outside.
    Connection connection(QStringLiteral("sqlite:") + path);
    Query query(&connection);
    query.SetSQL(QStringLiteral("SELECT * FROM T WHERE K = :K ORDER BY NO"));
    query.ParamByName(QStringLiteral("K")).SetValue(QStringLiteral("c"));
    query.Open();
    Dataset ds;
    LoadQuery(ds, query);
    QCOMPARE(ds.RecordCount(), 2);
    QCOMPARE(F(ds, "NAME")->AsString(), QStringLiteral("Cy"));
    ds.Edit();
    F(ds, "QTY")->SetValue(30);
    ds.Post();
    ds.Next();
    ds.Delete();
    ds.AppendRecord({QStringLiteral("c"), 3, QStringLiteral("Cy3")});
    // The free function runs the updates in a transaction on the given connection and ends it,
    // hence the InTransaction check below.
    ApplyUpdates(ds, connection, QStringLiteral("T"), QStringLiteral("K;NO"));
    QVERIFY(!ds.UpdatesPending());
    QVERIFY(!connection.InTransaction());
    // Read through the other connection, so these rows show only because the updates were
    // committed.
    QCOMPARE(ReadBack(db_),
             QStringList({"a|1|Ann|1.5|n1", "b|1|Bob|2|n2", "c|1|Cy|30|n3", "c|3|Cy3|<null>|dflt"}));
    connection.Close();
}

QTEST_GUILESS_MAIN(DatasetUpdatesTest)
#include "tst_dataset_updates.moc"
