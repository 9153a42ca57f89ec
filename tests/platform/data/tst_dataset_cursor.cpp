// Cursor, record numbers, scroll events, bookmarks, DataSource signals and loading from SQLite.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;

namespace {

// A dataset with one text field CODE holding the given codes in order, as if loaded.
void FillCodes(Dataset& ds, const QStringList& codes)
{
    // The field is defined before CreateDataSet opens the dataset, because AddField throws on an
    // open one, as persistentFieldsBindByName checks.
    ds.AddField(QStringLiteral("CODE"), FieldType::WideString, 10);
    ds.CreateDataSet();
    for (const QString& c : codes)
        ds.AppendRecord({c});
    // Makes the appended rows the committed baseline. Until then they are pending inserts, and the
    // CancelUpdates in bookmarksSurviveChangesToOtherRows would drop them instead of restoring A
    // to E.
    ds.CommitUpdates();
    // Appending leaves the cursor on the last row, so go back to record 1. With no codes this is
    // harmless and the dataset stays at record 0.
    ds.First();
}

// Gives an empty string on a new row whose CODE is still null, which is why scrollEventsOrder logs
// a bare "after:".
QString Code(const Dataset& ds) { return ds.FieldByName(QStringLiteral("CODE"))->AsString(); }

// Counts each DataSource signal separately. The lambdas in Watch capture this, so the object must
// stay where it is, neither copied nor moved, while the source can still emit.
struct SignalCounts {
    int state = 0, data = 0, record = 0, dataset = 0, scroll = 0;
    void Watch(DataSource& source)
    {
        QObject::connect(&source, &DataSource::stateChanged, [this] { ++state; });
        QObject::connect(&source, &DataSource::dataChanged, [this](Field*) { ++data; });
        QObject::connect(&source, &DataSource::recordChanged, [this](Field*) { ++record; });
        QObject::connect(&source, &DataSource::datasetChanged, [this] { ++dataset; });
        QObject::connect(&source, &DataSource::scrolled, [this] { ++scroll; });
    }
    int Total() const { return state + data + record + dataset + scroll; }
    void Reset() { state = data = record = dataset = scroll = 0; }
};

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for the slot of the same name. Each test builds its own Dataset, so none depends on an
// earlier one.
class DatasetCursorTest : public QObject {
    Q_OBJECT
private slots:
    void navigation_data();
    void navigation();
    void walkingVisitsEveryRowOnce();
    void emptyDataset();
    void scrollEventsOrder();
    void bookmarksSurviveChangesToOtherRows();
    void disableControlsSilencesSources_data();
    void disableControlsSilencesSources();
    void disabledSourceRelaysNothing();
    void loadsSqliteQueryWithTypes();
    void persistentFieldsBindByName();
};

void DatasetCursorTest::navigation_data()
{
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<bool>("bof");
    QTest::addColumn<bool>("eof");
    // The result of the last command alone; it is 0 when that command is F, L or R, which return
    // no distance.
    QTest::addColumn<int>("lastMoved");

    // Five rows. F first, L last, N next, P prior, M<n> move by n, R<n> record number n.
    QTest::newRow("opened") << "" << 1 << true << false << 0;
    QTest::newRow("first") << "F" << 1 << true << false << 0;
    QTest::newRow("next") << "F N" << 2 << false << false << 1;
    QTest::newRow("last") << "L" << 5 << false << true << 0;
    QTest::newRow("next past end") << "L N" << 5 << false << true << 0;
    // Stepping onto row 5 does not set Eof, whereas Last does so at once. It takes another Next
    // that finds no row, as in the case below.
    QTest::newRow("next onto last row") << "R4 N" << 5 << false << false << 1;
    QTest::newRow("next from last row") << "R4 N N" << 5 << false << true << 0;
    QTest::newRow("prior before start") << "F P" << 1 << true << false << 0;
    // Moving off the last row clears Eof again.
    QTest::newRow("prior from last") << "L P" << 4 << false << false << -1;
    QTest::newRow("move by 3") << "F M3" << 4 << false << false << 3;
    // Only 4 rows lie below row 1, so a move of 10 stops at row 5, returns 4 and sets Eof because
    // it was cut short.
    QTest::newRow("move by beyond end") << "F M10" << 5 << false << true << 4;
    QTest::newRow("move back beyond start") << "L M-10" << 1 << true << false << -4;
    QTest::newRow("record number") << "R3" << 3 << false << false << 0;
    // Only 1 to 5 are valid here. A number outside that range leaves the cursor on row 2 and both
    // flags unchanged.
    QTest::newRow("record number out of range") << "R2 R9" << 2 << false << false << 0;
    QTest::newRow("record number zero") << "R2 R0" << 2 << false << false << 0;
}

void DatasetCursorTest::navigation()
{
    QFETCH(QString, moves);
    Dataset ds;
    FillCodes(ds, {"A", "B", "C", "D", "E"});
    int moved = 0;
    // Skipping empty parts makes the "opened" case run no command at all, so it checks the state
    // FillCodes leaves behind.
    for (const QString& m : moves.split(u' ', Qt::SkipEmptyParts)) {
        // Reset for each command, so a distance from an earlier move cannot pass for the last
        // one's.
        moved = 0;
        switch (m[0].unicode()) {
        case 'F':
            ds.First();
            break;
        case 'L':
            ds.Last();
            break;
        case 'N':
            moved = ds.MoveBy(1);
            break;
        case 'P':
            moved = ds.MoveBy(-1);
            break;
        case 'M':
            // Dropping the letter leaves a signed number: "M-10" gives -10.
            moved = ds.MoveBy(m.mid(1).toInt());
            break;
        case 'R':
            ds.SetRecNo(m.mid(1).toInt());
            break;
        }
    }
    QTEST(ds.RecNo(), "recNo");
    QTEST(ds.Bof(), "bof");
    QTEST(ds.Eof(), "eof");
    QTEST(moved, "lastMoved");
    // Checks that the field value follows the cursor: record 4 gives 'A' + 4 - 1, which is D.
    QCOMPARE(Code(ds), QString(QChar(u'A' + ds.RecNo() - 1)));
    QCOMPARE(ds.RecordCount(), 5);
}

void DatasetCursorTest::walkingVisitsEveryRowOnce()
{
    Dataset ds;
    FillCodes(ds, {"A", "B", "C"});
    QStringList seen;
    // Works because Next sets Eof only when it fails to move. Were Eof set on reaching C, the loop
    // would end before reading it. The backward walk relies on Bof in the same way.
    for (ds.First(); !ds.Eof(); ds.Next())
        seen << Code(ds);
    QCOMPARE(seen, QStringList({"A", "B", "C"}));
    seen.clear();
    for (ds.Last(); !ds.Bof(); ds.Prior())
        seen << Code(ds);
    QCOMPARE(seen, QStringList({"C", "B", "A"}));
}

void DatasetCursorTest::emptyDataset()
{
    Dataset ds;
    FillCodes(ds, {});
    QVERIFY(ds.IsEmpty());
    QVERIFY(ds.Bof());
    QVERIFY(ds.Eof());
    // Record numbers start at 1, so 0 means there is no current row.
    QCOMPARE(ds.RecNo(), 0);
    QCOMPARE(ds.MoveBy(1), 0);
    QVERIFY(ds.FieldByName(QStringLiteral("CODE"))->IsNull());
    // With no row to mark, the bookmark is null, which a caller can test before trying to go back
    // to it.
    QVERIFY(ds.GetBookmark().IsNull());
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.Delete());
    // Edit on an empty dataset starts a new row.
    ds.Edit();
    QCOMPARE(ds.State(), DatasetState::Insert);
}

void DatasetCursorTest::scrollEventsOrder()
{
    Dataset ds;
    FillCodes(ds, {"A", "B", "C"});
    DataSource source;
    source.SetDataSet(&ds);
    QStringList log;
    // Logging the current code shows where the cursor stands when each handler runs: still on the
    // old row before the scroll, already on the new one after it.
    ds.BeforeScroll = [&](Dataset& d) { log << QStringLiteral("before:") + Code(d); };
    ds.AfterScroll = [&](Dataset& d) { log << QStringLiteral("after:") + Code(d); };
    connect(&source, &DataSource::scrolled, [&] { log << QStringLiteral("scrolled:") + Code(ds); });

    ds.Next();
    QCOMPARE(log, QStringList({"before:A", "scrolled:B", "after:B"}));

    // At the end nothing moves, but the handlers still run once each.
    log.clear();
    ds.Last();
    ds.Next();
    // The first three entries are Last moving from B to C. The last two are Next at the end, with
    // no scrolled signal because the cursor stayed put.
    QCOMPARE(log, QStringList({"before:B", "scrolled:C", "after:C", "before:C", "after:C"}));

    // A failed locate runs only the before-scroll handler; a found one both.
    log.clear();
    QVERIFY(!ds.Locate(QStringLiteral("CODE"), QStringLiteral("X")));
    QVERIFY(ds.Locate(QStringLiteral("CODE"), QStringLiteral("A")));
    QCOMPARE(log, QStringList({"before:C", "before:C", "scrolled:A", "after:A"}));

    // Insert and a cancelled insert scroll to the new row and back.
    log.clear();
    ds.BeforeInsert = [&](Dataset&) { log << QStringLiteral("beforeInsert"); };
    ds.AfterInsert = [&](Dataset& d) { log << QStringLiteral("afterInsert:%1").arg(d.RecNo()); };
    ds.Insert();
    ds.Cancel();
    // The new row takes record 1, ahead of A, and AfterInsert runs before AfterScroll. The blank
    // codes are the new row's null CODE, seen on arriving and again on leaving. Neither step emits
    // scrolled.
    QCOMPARE(log, QStringList({"beforeInsert", "before:A", "afterInsert:1", "after:", "before:", "after:A"}));
    QCOMPARE(ds.RecordCount(), 3);

    // Delete scrolls onto the row that takes the deleted one's place.
    log.clear();
    ds.Delete();
    QCOMPARE(log, QStringList({"before:A", "after:B"}));
}

void DatasetCursorTest::bookmarksSurviveChangesToOtherRows()
{
    Dataset ds;
    FillCodes(ds, {"A", "B", "C", "D", "E"});
    ds.SetRecNo(4);
    const Bookmark onD = ds.GetBookmark();
    ds.SetRecNo(3);
    const Bookmark onC = ds.GetBookmark();

    ds.First();
    ds.Delete(); // A
    ds.Insert(); // new row before B
    ds.FieldByName(QStringLiteral("CODE"))->SetValue(QStringLiteral("N"));
    ds.Post();
    ds.AppendRecord({QStringLiteral("Z")});

    QVERIFY(ds.BookmarkValid(onD));
    ds.GotoBookmark(onD);
    QCOMPARE(Code(ds), QStringLiteral("D"));
    // Deleting A moved D up to 3, and inserting N moved it back to 4. Appending Z changes nothing
    // above it.
    QCOMPARE(ds.RecNo(), 4); // N B C D E Z

    ds.GotoBookmark(onC);
    QCOMPARE(Code(ds), QStringLiteral("C"));
    ds.Delete();
    QVERIFY(!ds.BookmarkValid(onC));
    QVERIFY_THROWS_EXCEPTION(DatasetError, ds.GotoBookmark(onC));
    // Deleting C put the cursor on D, and the failed GotoBookmark left it there.
    QCOMPARE(Code(ds), QStringLiteral("D"));

    // Cancelling the updates brings the deleted rows, and their bookmarks, back.
    ds.CancelUpdates();
    QVERIFY(ds.BookmarkValid(onC));
    ds.GotoBookmark(onC);
    // A is back and N is gone, so C is third again.
    QCOMPARE(ds.RecNo(), 3);
    QStringList codes;
    for (ds.First(); !ds.Eof(); ds.Next())
        codes << Code(ds);
    QCOMPARE(codes, QStringList({"A", "B", "C", "D", "E"}));
}

void DatasetCursorTest::disableControlsSilencesSources_data()
{
    QTest::addColumn<bool>("endInEdit");
    QTest::addColumn<int>("stateSignals");
    // The state signal depends on where the dataset ends up. It passes through Edit and Insert in
    // both cases, but ending in Browse, where it began, signals nothing.
    QTest::newRow("back in browse") << false << 0;
    QTest::newRow("left editing") << true << 1;
}

void DatasetCursorTest::disableControlsSilencesSources()
{
    QFETCH(bool, endInEdit);
    Dataset ds;
    FillCodes(ds, {"A", "B", "C"});
    DataSource source;
    source.SetDataSet(&ds);
    SignalCounts counts;
    counts.Watch(source);

    // The calls nest: two disables need two enables, and the first EnableControls below must still
    // let nothing through.
    ds.DisableControls();
    ds.DisableControls();
    QVERIFY(ds.ControlsDisabled());
    while (!ds.Eof())
        ds.Next();
    ds.Edit();
    ds.FieldByName(QStringLiteral("CODE"))->SetValue(QStringLiteral("X"));
    ds.Post();
    ds.Append();
    ds.Cancel();
    ds.First();
    if (endInEdit)
        ds.Edit();
    ds.EnableControls();
    QVERIFY(ds.ControlsDisabled());
    QCOMPARE(counts.Total(), 0);

    ds.EnableControls();
    QVERIFY(!ds.ControlsDisabled());
    QFETCH(int, stateSignals);
    QCOMPARE(counts.state, stateSignals);
    // The final EnableControls does not replay the missed changes. It sends one datasetChanged and
    // one dataChanged, and no scrolled or recordChanged.
    QCOMPARE(counts.dataset, 1);
    QCOMPARE(counts.data, 1);
    QCOMPARE(counts.scroll, 0);
    QCOMPARE(counts.record, 0);

    // An unbalanced EnableControls does nothing.
    ds.EnableControls();
    QCOMPARE(counts.dataset, 1);

    // Enabled again, each change is heard as it happens.
    if (endInEdit)
        ds.Cancel();
    // Drops the signals from the Cancel above, so both cases count from zero.
    counts.Reset();
    ds.Next();
    QCOMPARE(counts.scroll, 1);
    ds.Edit();
    Field* code = ds.FieldByName(QStringLiteral("CODE"));
    Field* changed = nullptr;
    connect(&source, &DataSource::recordChanged, [&](Field* f) { changed = f; });
    code->SetValue(QStringLiteral("Y"));
    QCOMPARE(changed, code);
    // The one state change is Edit; assigning the value reports the field but leaves the state
    // alone.
    QCOMPARE(counts.state, 1);
}

void DatasetCursorTest::disabledSourceRelaysNothing()
{
    Dataset ds;
    FillCodes(ds, {"A", "B"});
    DataSource source;
    source.SetDataSet(&ds);
    SignalCounts counts;
    counts.Watch(source);
    source.SetEnabled(false);
    // Discards whatever disabling the source itself signalled, so only the dataset's later changes
    // would count.
    counts.Reset();
    ds.Next();
    ds.Edit();
    // A disabled source reports Inactive although the dataset is in Edit. Enabling it therefore
    // changes the state it reports, hence the single signal below.
    QCOMPARE(source.State(), DatasetState::Inactive);
    QCOMPARE(counts.Total(), 0);
    QVERIFY(!source.Edit());
    source.SetEnabled(true);
    QCOMPARE(counts.state, 1);
    QCOMPARE(source.State(), DatasetState::Edit);

    // A source outliving its dataset forgets it.
    {
        Dataset shortLived;
        source.SetDataSet(&shortLived);
    }
    QCOMPARE(source.DataSet(), nullptr);
    QCOMPARE(source.State(), DatasetState::Inactive);
}

void DatasetCursorTest::loadsSqliteQueryWithTypes()
{
    QTemporaryDir dir;
    {
        // The inner block makes the connection handle and its queries go out of scope before
        // removeDatabase, which Qt requires; otherwise it warns that the connection is still in
        // use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cursor"));
        db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("CREATE TABLE T (ID INTEGER, NAME TEXT, PRICE REAL, OK BOOLEAN, PIC BLOB)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO T VALUES (1, '甲', 1.5, 1, x'0102')")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO T VALUES (2, NULL, 2, 0, NULL)")));

        QSqlQuery select(db);
        // A forward-only query cannot step back, so Load has to manage in a single pass.
        select.setForwardOnly(true);
        QVERIFY(select.exec(QStringLiteral("SELECT * FROM T ORDER BY ID")));
        Dataset ds;
        ds.Load(select);
        QCOMPARE(ds.FieldCount(), 5);
        QCOMPARE(ds.Fields(0)->DataType(), FieldType::Integer);
        QCOMPARE(ds.Fields(1)->DataType(), FieldType::WideString);
        QCOMPARE(ds.Fields(2)->DataType(), FieldType::Float);
        // SQLite stores OK as the integers 1 and 0, so the Boolean type comes from the column's
        // declaration and not from its values.
        QCOMPARE(ds.Fields(3)->DataType(), FieldType::Boolean);
        QCOMPARE(ds.Fields(4)->DataType(), FieldType::Blob);
        QCOMPARE(ds.RecordCount(), 2);
        // The lower-case name finds the column NAME, as field lookup ignores case.
        QCOMPARE(ds.FieldByName(QStringLiteral("name"))->AsString(), QStringLiteral("甲"));
        QCOMPARE(ds.FieldByName(QStringLiteral("OK"))->Value(), QVariant(true));
        QCOMPARE(ds.FieldByName(QStringLiteral("PIC"))->Value().toByteArray(), QByteArray("\x01\x02"));
        ds.Next();
        QVERIFY(ds.FieldByName(QStringLiteral("NAME"))->IsNull());
        QCOMPARE(ds.FieldByName(QStringLiteral("PRICE"))->AsFloat(), 2.0);
        QCOMPARE(ds.FieldByName(QStringLiteral("OK"))->Value(), QVariant(false));

        // Closing drops the fields made from the query's columns.
        ds.Close();
        QCOMPARE(ds.FieldCount(), 0);
        QVERIFY_THROWS_EXCEPTION(DatasetError, ds.Next());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cursor"));
}

void DatasetCursorTest::persistentFieldsBindByName()
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bind"));
        db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE T (A INTEGER, B TEXT, C TEXT)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO T VALUES (7, '2024-03-05', 'x')")));

        Dataset ds;
        // Defined in the order B, A, unlike the query's A, B, C, so binding by position would put
        // the wrong values in them.
        Field* b = ds.AddField(QStringLiteral("B"), FieldType::Date);
        Field* a = ds.AddField(QStringLiteral("A"), FieldType::Integer);
        Field* calc = ds.AddCalcField(QStringLiteral("_RECNO"), FieldType::Integer);
        // Moves the calculated field to the front, giving the order _RECNO, B, A.
        calc->SetIndex(0);
        ds.OnCalcFields = [calc](Dataset& d) { calc->SetValue(d.RecNo()); };
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM T")));
        ds.Load(q);
        QCOMPARE(ds.FieldCount(), 3);
        QCOMPARE(ds.Fields(0), calc);
        QCOMPARE(ds.Fields(1), b);
        // The column is TEXT; the field's own Date type turns '2024-03-05' into a date.
        QCOMPARE(b->Value(), QVariant(QDate(2024, 3, 5)));
        QCOMPARE(a->AsInteger(), 7);
        QCOMPARE(calc->AsInteger(), 1);
        // A query column without a defined field is left out once fields are defined beforehand.
        QVERIFY(!ds.FindField(QStringLiteral("C")));
        // Definitions stay put while open, and survive closing.
        QVERIFY_THROWS_EXCEPTION(DatasetError, ds.AddField(QStringLiteral("C"), FieldType::String));
        ds.Close();
        QCOMPARE(ds.FieldCount(), 3);

        // A defined field the query lacks is an error naming it.
        ds.AddField(QStringLiteral("MISSING"), FieldType::String);
        // Runs the query again so that the second Load gets a fresh result, and fails for the
        // missing column alone.
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM T")));
        try {
            ds.Load(q);
            QFAIL("loading without the column succeeded");
        } catch (const DatasetError& e) {
            QVERIFY(e.Message().contains(QStringLiteral("MISSING")));
        }
        // The failed Load leaves the dataset closed, not half open.
        QVERIFY(!ds.Active());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bind"));
}

QTEST_GUILESS_MAIN(DatasetCursorTest)
#include "tst_dataset_cursor.moc"
