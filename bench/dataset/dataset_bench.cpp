// Loading a Dataset against reading the same rows with a bare forward-only QSqlQuery, and
// locating keys in the loaded rows. Prints the lines bench/dataset reports.
#include "platform/data/dataset.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Shared by the bare read and the dataset load, so both time the same statement.
const QString kSelect = QStringLiteral("SELECT * FROM B ORDER BY ID");

// Never returns, which lets callers check a condition and carry on without an else branch.
[[noreturn]] void Fail(const QString& what)
{
    std::fprintf(stderr, "%s\n", qPrintable(what));
    std::exit(1);
}

// Pads the number to six digits: 42 becomes K000042. From 1000000 on the text just gets longer, so
// codes stay unique, which the locate checks in main rely on.
QString Code(int i) { return QStringLiteral("K%1").arg(i, 6, 10, QChar(u'0')); }

// 12 columns of mixed types, some nulls, as an ERP detail table looks.
void CreateRows(QSqlDatabase& db, int rows)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE B (ID INTEGER PRIMARY KEY, CODE TEXT, NAME TEXT, QTY INTEGER, "
                               "PRICE REAL, AMOUNT REAL, OK BOOLEAN, DAY DATE, STAMP DATETIME, NOTE TEXT, "
                               "CNT INTEGER, RATE REAL)")))
        Fail(q.lastError().text());
    // One transaction around all the inserts; otherwise SQLite would commit each row by itself.
    db.transaction();
    if (!q.prepare(QStringLiteral("INSERT INTO B VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")))
        Fail(q.lastError().text());
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0));
    // Each value follows from the row number, so the data is the same on each run. Row 105 gets
    // price 131.25, quantity 6, amount 787.5, OK set, a stamp of 09:04:45 on the first day and a
    // null RATE.
    for (int i = 1; i <= rows; ++i) {
        const double price = (i % 977) * 1.25;
        const int qty = i % 50 + 1;
        const QDateTime at = start.addSecs(qint64(i) * 37);
        q.addBindValue(i);
        q.addBindValue(Code(i));
        q.addBindValue(QStringLiteral("品名 item %1").arg(i % 5000));
        q.addBindValue(qty);
        q.addBindValue(price);
        q.addBindValue(price * qty);
        q.addBindValue(i % 3 == 0 ? 1 : 0);
        q.addBindValue(at.date().toString(Qt::ISODate));
        q.addBindValue(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Row numbers ending in 0 have no NOTE and those ending in 5 have no RATE, so each column
        // is null in a tenth of the rows and never both in one row.
        q.addBindValue(i % 10 == 0 ? QVariant()
                                   : QVariant(QStringLiteral("備註 note for row %1 of the bench").arg(i)));
        // main rebuilds this value as k % 7 for its two-field key, so the two must change
        // together.
        q.addBindValue(i % 7);
        q.addBindValue(i % 10 == 5 ? QVariant() : QVariant(0.05 * (i % 20)));
        if (!q.exec())
            Fail(q.lastError().text());
    }
    db.commit();
}

QSqlQuery Select(QSqlDatabase& db)
{
    QSqlQuery q(db);
    // Must come before exec, as the mode has no effect on a query that is already active.
    q.setForwardOnly(true);
    if (!q.exec(kSelect))
        Fail(q.lastError().text());
    return q;
}

// Every value of every row, read as the dataset reads it.
double TimeBare(QSqlDatabase& db, int expectedRows)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = Select(db);
    const int columns = q.record().count();
    long long sink = 0;
    int rows = 0;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) {
            const QVariant v = q.value(c);
            // A null adds 1 and another value its type id, so the sum is zero only if no value was
            // read. Using the sum also keeps the reads from being dropped as unused.
            sink += v.isNull() ? 1 : v.typeId();
        }
        ++rows;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (rows != expectedRows || sink == 0)
        Fail(QStringLiteral("bare read saw %1 rows").arg(rows));
    return ms;
}

// The clock starts before the select, as in TimeBare, so both times include executing the query.
// The caller owns ds, which keeps the freeing of its rows out of the measured span.
double TimeDataset(QSqlDatabase& db, int expectedRows, kx::Dataset& ds)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q = Select(db);
    ds.Load(q);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (ds.RecordCount() != expectedRows)
        Fail(QStringLiteral("dataset loaded %1 rows").arg(ds.RecordCount()));
    return ms;
}

// Takes a copy, so the caller's list keeps its run order. The list must not be empty; with five
// runs the element at index 2 is returned.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number converts to 0 and is raised to 1000 rows.
    const int rows = argc > 1 ? std::max(1000, QString::fromLocal8Bit(argv[1]).toInt()) : 100000;
    const int runs = 5;

    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
    if (!db.open())
        Fail(db.lastError().text());
    CreateRows(db, rows);
    // Warm the page cache and the heap for both before timing.
    TimeBare(db, rows);
    {
        // The inner scope frees this dataset's rows before the timed runs begin.
        kx::Dataset warm;
        TimeDataset(db, rows, warm);
    }

    std::vector<double> bare;
    std::vector<double> loaded;
    for (int r = 0; r < runs; ++r) {
        // Alternate which goes first so neither always runs on a warmer heap.
        auto dataset = [&] {
            kx::Dataset ds;
            loaded.push_back(TimeDataset(db, rows, ds));
        };
        if (r % 2 == 0) {
            bare.push_back(TimeBare(db, rows));
            dataset();
        } else {
            dataset();
            bare.push_back(TimeBare(db, rows));
        }
        std::printf("run %d: bare %.1f ms, dataset %.1f ms\n", r + 1, bare.back(), loaded.back());
    }
    // The reported load ratio compares the best run of each side; the median ratio is printed
    // beside it to show how steady the runs were.
    const double bestBare = *std::min_element(bare.begin(), bare.end());
    const double bestLoaded = *std::min_element(loaded.begin(), loaded.end());
    std::printf("best: bare %.1f ms, dataset %.1f ms; median ratio %.3f\n", bestBare, bestLoaded,
                Median(loaded) / Median(bare));
    std::printf("dataset load ratio: %.3f\n", bestLoaded / bestBare);

    kx::Dataset ds;
    TimeDataset(db, rows, ds);
    std::vector<int> keys(1000);
    // The fixed seed gives the same keys on each run with the same row count.
    QRandomGenerator random(20240305);
    for (int& k : keys)
        k = int(random.bounded(rows)) + 1;
    // Fetched once outside the loop; after each Locate it reads the ID of the record the dataset
    // now stands on, which proves that the right row was found.
    kx::Field* id = ds.FieldByName(QStringLiteral("ID"));
    QElapsedTimer t;
    t.start();
    for (int k : keys) {
        if (!ds.Locate(QStringLiteral("CODE"), Code(k)) || id->AsInteger() != k)
            Fail(QStringLiteral("locate of %1 failed").arg(Code(k)));
    }
    std::printf("locate 1000 keys ms: %.1f\n", double(t.nsecsElapsed()) / 1e6);

    t.restart();
    for (int k : keys) {
        // The values stand in the order of the field names in Locate: for k = 100 the key is CNT 2
        // and CODE K000100.
        const QVariantList key{k % 7, Code(k)};
        if (!ds.Locate(QStringLiteral("CNT;CODE"), key) || id->AsInteger() != k)
            Fail(QStringLiteral("two-field locate of %1 failed").arg(Code(k)));
    }
    std::printf("locate 1000 keys on two fields ms: %.1f\n", double(t.nsecsElapsed()) / 1e6);
    ds.Close();
    db.close();
    return 0;
}
