// The connection xDB and its queries on real SQLite files: opening, sessions, temporary tables,
// the statement log, named parameters, the cursor, transactions and the before-disconnect hook.
#include "platform/data/connection.h"
#include "platform/data/database_error.h"
#include "platform/data/default_connection.h"
#include "platform/data/query.h"

#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using kx::ColumnType;
using kx::Connection;
using kx::DatabaseError;
using kx::Query;

namespace {

// The tests run T-SQL text, with forms such as @@spid, #Snap and master..sysprocesses, on SQLite
// files and check what the connection and query classes make of it. The init method gives each
// test a new file with the same two tables, and several connections to that file act as separate
// sessions. Destroying a Connection closes it, so scopes and reset calls decide when a session
// ends. Column is the shared reader: it runs a statement and returns the first field of each row
// as an integer, with a null read as 0.
QList<qint64> Column(Connection& db, const QString& sql)
{
    Query query(&db);
    query.SetSQL(sql);
    query.Open();
    QList<qint64> values;
    for (; !query.Eof(); query.Next())
        values << query.Fields(0).AsInteger();
    return values;
}

} // namespace

class ConnectionTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. The folder lasts for the
    // whole run, so the counter gives each call a new name: db1.sqlite, db2.sqlite and so on.
    void init()
    {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QString("db%1.sqlite").arg(++count_));
        // Closed again when init returns. If it stayed open, its row would show up in the session
        // lists that the tests compare exactly.
        Connection db("sqlite:" + path_, Connection::OpenMode::CreateFile);
        // T has a column for each type the tests read back; typed_parameters_round_trip expects
        // varchar, nvarchar and ntext to come back as different column types. Both statements go
        // through a single ExecSQL call.
        db.ExecSQL(
            "create table T (K nvarchar(10) not null primary key, S varchar(20), W nvarchar(20), I int, "
            "F float, D datetime, M ntext, B bit);\n"
            "create table WKVAR (SPID_WR int not null, NAM_WR nvarchar(40), VAL_WR nvarchar(400))");
    }

    void open_errors_are_clear_and_keep_secrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mentions");
        // The connection text carries a password. The error has to name the form it does accept
        // without repeating the text it was given.
        QTest::newRow("unknown kind") << "mysql:host=db;PWD=secret"
                                      << "sqlite:";
        QTest::newRow("no file named") << "sqlite:"
                                       << "SQLite";
        QTest::newRow("missing file") << "sqlite:/nonexistent/kx/erp.db"
                                      << "/nonexistent/kx/erp.db";
        QTest::newRow("no odbc source named") << "odbc:"
                                              << "ODBC";
    }

    void open_errors_are_clear_and_keep_secrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, mentions);
        try {
            // The constructor does the opening, so a failure arrives as an exception and reaching
            // the next line means the text was accepted.
            Connection db(text);
            QFAIL("opened");
        } catch (const DatabaseError& error) {
            QVERIFY2(error.Message().contains(mentions), qPrintable(error.Message()));
            QVERIFY(!error.Message().contains("secret"));
        }
        // A failed open must not leave a new file behind.
        QVERIFY(!QFile::exists("/nonexistent/kx/erp.db"));
    }

    void unset_texts_bind_as_empty_text_not_null()
    {
        Connection db("sqlite:" + path_);
        Query insert(&db);
        insert.SetSQL("insert into T (K, S, W) values (:K, :S, :W)");
        insert.ParamByName("K").SetAsWideString("k");
        // S gets a null QString directly and W gets one wrapped in a QVariant, as the two ways can
        // take different paths to the binding.
        insert.ParamByName("S").SetAsString(QString());
        insert.ParamByName("W").SetValue(QVariant(QString()));
        insert.ExecSQL();
        Query read(&db);
        // In SQL a null is never equal to '', so had either column been stored as null the count
        // would be 0.
        read.SetSQL("select count(*) as N from T where S='' and W='' and K=:K");
        read.ParamByName("K").SetAsWideString("k");
        read.Open();
        QCOMPARE(read.FieldByName("N").AsInteger(), 1);
    }

    void missing_file_is_created_only_when_asked()
    {
        const QString fresh = dir_.filePath("fresh.db");
        // SQLite by default creates a missing file when it opens one, so the default mode has to
        // prevent that, and the next line checks that nothing was left on disk.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Connection("sqlite:" + fresh));
        QVERIFY(!QFile::exists(fresh));
        Connection db("sqlite:" + fresh, Connection::OpenMode::CreateFile);
        QVERIFY(db.Connected());
        QVERIFY(QFile::exists(fresh));
    }

    void temp_tables_are_private_to_their_connection()
    {
        Connection first("sqlite:" + path_);
        Connection second("sqlite:" + path_);
        // Qt looks connections up by name, and adding one under a name already in use replaces the
        // earlier one, so two open connections need different names.
        QVERIFY(first.QtConnectionName() != second.QtConnectionName());
        first.ExecSQL("insert into T (K, I) values (N'a', 1); insert into T (K, I) values (N'b', 2)");
        first.ExecSQL("Select * into #Snap from T Where I=1");

        // The table exists by now, but only for the first connection. The second can then make its
        // own under the same name, holding 2 where the first holds 1.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, Column(second, "select I from #Snap"));
        second.ExecSQL("Select * into #Snap from T Where I=2");
        QCOMPARE(Column(first, "select I from #Snap"), QList<qint64>{1});
        QCOMPARE(Column(second, "select I from #Snap"), QList<qint64>{2});
        // A temporary table shadows nothing in the file.
        QCOMPARE(Column(second, "select count(*) from T"), QList<qint64>{2});
    }

    void sessions_are_numbered_and_listed_while_open()
    {
        Connection first("sqlite:" + path_);
        auto second = std::make_unique<Connection>("sqlite:" + path_);
        const qint64 a = first.Spid();
        const qint64 b = second->Spid();
        QVERIFY(a > 0 && b > 0 && a != b);
        QCOMPARE(Column(first, "select @@spid"), QList<qint64>{a});
        QCOMPARE(Column(*second, "select @@SPID"), QList<qint64>{b});
        // Two blanks and capitals here, one blank and lower case in the next test: the statement
        // has to be understood in either spelling.
        const QString listed = "SELECT  spid FROM master..sysprocesses order by spid";
        // The statement sorts by number, so the expected list is sorted too and nothing is assumed
        // about which session got the lower one.
        QCOMPARE(Column(first, listed), (QList<qint64>{std::min(a, b), std::max(a, b)}));
        // Closing takes the session's row away at once, without waiting for another connection to
        // open.
        second.reset();
        QCOMPARE(Column(first, listed), QList<qint64>{a});
    }

    // A process that ended without closing leaves its row; the next connection sweeps it out.
    void sessions_of_ended_processes_are_swept()
    {
        QProcess ended;
        ended.start("true");
        QVERIFY(ended.waitForFinished());
        // Qt reports process number 0 once the process is no longer running, and then the fallback
        // is used, a number close to the top of the 32-bit range.
        const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 2147483646;
        {
            Connection db("sqlite:" + path_);
            Query insert(&db);
            insert.SetSQL(
                "insert into kx_sysprocesses (spid, hostname, hostprocess, login_time) values (900, :H, :P, "
                "N'2024-01-01 00:00:00')");
            // The row carries this machine's name because a process number means something only on
            // the machine it came from.
            insert.ParamByName("H").SetAsWideString(QSysInfo::machineHostName());
            insert.ParamByName("P").SetAsInteger(deadPid);
            insert.ExecSQL();
            // The stale row is still listed here: reading the list does not sweep, opening a
            // connection does.
            QVERIFY(Column(db, "select spid from master..sysprocesses").contains(900));
        }
        Connection next("sqlite:" + path_);
        // Row 900 was swept when this connection opened, and the row of the connection in the
        // block above went when that one closed.
        QCOMPARE(Column(next, "select spid from master..sysprocesses"), QList<qint64>{next.Spid()});
    }

    // The framework's clean-up statement, attached as a before-disconnect handler, removes this
    // session's work rows and those of sessions that are gone, and leaves the others alone.
    void before_disconnect_runs_the_session_cleanup()
    {
        auto leaving = std::make_unique<Connection>("sqlite:" + path_);
        Connection staying("sqlite:" + path_);
        Query insert(leaving.get());
        insert.SetSQL("insert into WKVAR (SPID_WR, NAM_WR) values (:SPID, N'x')");
        // Three rows, one for each case: the session about to leave, a session that stays open,
        // and a number that belongs to no open session.
        for (qint64 spid : {leaving->Spid(), staying.Spid(), qint64(424242)}) {
            insert.ParamByName("SPID").SetAsInteger(spid);
            insert.ExecSQL();
        }
        int ran = 0;
        // The handler gets the connection while it can still run statements, so @@spid is the
        // leaving session's number. The first condition removes its row, the second removes
        // 424242, and the staying session's row matches neither.
        leaving->AddBeforeDisconnect([&ran](Connection& db) {
            ++ran;
            db.ExecSQL("DELETE WKVAR WHERE SPID_WR = @@spid or  SPID_WR NOT IN (SELECT  spid FROM "
                       "master..sysprocesses ) ");
        });
        // The returned number is the handle for removing the handler. Adding 100 makes a wrong run
        // plain, as the count would be 101 and not 1.
        const int removed = leaving->AddBeforeDisconnect([&ran](Connection&) { ran += 100; });
        leaving->RemoveBeforeDisconnect(removed);

        leaving->Close();
        QCOMPARE(ran, 1);
        QVERIFY(!leaving->Connected());
        QCOMPARE(Column(staying, "select SPID_WR from WKVAR"), QList<qint64>{staying.Spid()});
        leaving.reset(); // closing again runs nothing
        QCOMPARE(ran, 1);
    }

    void close_finishes_even_when_a_handler_fails()
    {
        Connection db("sqlite:" + path_);
        bool secondRan = false;
        // The first handler fails on purpose. Close still has to run the second one and
        // disconnect, and only then let the error out.
        db.AddBeforeDisconnect([](Connection& c) { c.ExecSQL("delete from NO_SUCH_TABLE"); });
        db.AddBeforeDisconnect([&secondRan](Connection&) { secondRan = true; });
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.Close());
        QVERIFY(secondRan);
        QVERIFY(!db.Connected());
        // A closed connection refuses statements with an exception and does not reopen by itself.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.ExecSQL("select 1"));
    }

    void statement_log_holds_the_text_as_issued()
    {
        Connection db("sqlite:" + path_);
        // Start from an empty log, so the count below covers just the three statements of this
        // test.
        db.Log().Clear();
        Query query(&db);
        query.SetSQL("select * from T where K=:K and W=N'x' and I=:I or K=:k");
        query.ParamByName("K").SetAsWideString("a");
        query.Open();
        db.ExecSQL("DELETE WKVAR WHERE SPID_WR = @@spid");
        // This statement fails and is still expected in the log, so entries cannot depend on
        // success.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.ExecSQL("declare @x int"));

        QCOMPARE(db.Log().Count(), 3);
        // The log keeps the T-SQL as the caller wrote it, with @@spid and the N'' prefixes, not
        // the form that reaches SQLite.
        QCOMPARE(db.Log().Entries()[0].text, query.SQL());
        QCOMPARE(db.Log().Entries()[0].params, QStringList({"K", "I"}));
        QCOMPARE(db.Log().Texts().mid(1),
                 QStringList({"DELETE WKVAR WHERE SPID_WR = @@spid", "declare @x int"}));
        db.Log().Clear();
        QCOMPARE(db.Log().Count(), 0);
    }

    void typed_parameters_round_trip()
    {
        Connection db("sqlite:" + path_);
        const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 7));
        Query insert(&db);
        insert.SetSQL("insert into T (K, S, W, I, F, D, M, B) values (:K, :S, :W, :I, :F, :D, :M, :B)");
        insert.ParamByName("K").SetAsWideString("full");
        insert.ParamByName("S").SetAsString("ascii");
        // The quote would end the literal if the value were pasted into the statement; bound as a
        // parameter it needs no escaping.
        insert.ParamByName("W").SetAsWideString("寬字串 O'Neil");
        insert.ParamByName("I").SetAsInteger(-42);
        // The fraction .5625 is 9/16, which binary floating point holds exactly, so nothing is
        // lost by rounding on the way.
        insert.ParamByName("F").SetAsFloat(1234.5625);
        insert.ParamByName("D").SetAsDateTime(when);
        insert.ParamByName("M").SetAsMemo("line 1\r\nline 2");
        insert.ParamByName("B").SetAsBoolean(true);
        insert.ExecSQL();
        QCOMPARE(insert.RowsAffected(), 1);
        // The same statement again, every value null but the key.
        insert.ParamByName("K").SetAsWideString("nulls");
        // The parameters keep their values between runs, so each one has to be cleared, or the
        // second row would repeat the first one's data.
        for (const char* name : {"S", "W", "I", "F", "D", "M", "B"})
            insert.ParamByName(name).Clear();
        insert.ExecSQL();

        Query read(&db);
        read.SetSQL("select * from T where K=:K");
        read.ParamByName("K").SetAsWideString("full");
        read.Open();
        QCOMPARE(read.RecordCount(), 1);
        QCOMPARE(read.FieldByName("S").AsString(), QString("ascii"));
        QCOMPARE(read.FieldByName("S").DataType(), ColumnType::String);
        QCOMPARE(read.FieldByName("W").AsString(), QString("寬字串 O'Neil"));
        QCOMPARE(read.FieldByName("W").DataType(), ColumnType::WideString);
        QCOMPARE(read.FieldByName("I").Value(), QVariant(qlonglong(-42)));
        QCOMPARE(read.FieldByName("F").AsFloat(), 1234.5625);
        // SQLite has no storage class for dates or booleans, so getting a QDateTime here and a
        // bool for B depends on the conversion made by the classes under test.
        QCOMPARE(read.FieldByName("D").Value(), QVariant(when));
        QCOMPARE(read.FieldByName("D").AsDateTime(), when);
        QCOMPARE(read.FieldByName("M").DataType(), ColumnType::WideMemo);
        QCOMPARE(read.FieldByName("M").AsString(), QString("line 1\r\nline 2"));
        QCOMPARE(read.FieldByName("B").Value(), QVariant(true));

        read.ParamByName("K").SetAsWideString("nulls");
        // Open on a query that is already open runs it again with the new parameter value.
        read.Open();
        for (const char* name : {"S", "W", "I", "F", "D", "M", "B"})
            QVERIFY2(read.FieldByName(name).IsNull(), name);
        // The plain accessors turn a null into 0 or an empty text, so only IsNull tells it from a
        // real one.
        QCOMPARE(read.FieldByName("I").AsInteger(), 0);
        QCOMPARE(read.FieldByName("W").AsString(), QString());
    }

    void date_parameters_compare_as_dates()
    {
        Connection db("sqlite:" + path_);
        Query insert(&db);
        insert.SetSQL("insert into T (K, D) values (:K, :D)");
        const QList<QDateTime> dates = {QDateTime(QDate(2024, 3, 1), QTime(0, 0)),
                                        QDateTime(QDate(2024, 3, 1), QTime(23, 59, 59, 500)),
                                        QDateTime(QDate(2024, 3, 2), QTime(0, 0))};
        for (int i = 0; i < dates.size(); ++i) {
            insert.ParamByName("K").SetAsWideString(QString::number(i));
            insert.ParamByName("D").SetAsDateTime(dates[i]);
            insert.ExecSQL();
        }
        Query range(&db);
        range.SetSQL("select K from T where D >= :FROM and D < :TO order by D");
        range.ParamByName("FROM").SetAsDateTime(dates[0]);
        // A bare date marked as DateTime has to mean midnight. The range then takes in rows 0 and
        // 1, the second at half a second before midnight on 1 March, and leaves out row 2, which
        // lies exactly on the upper bound.
        range.ParamByName("TO").SetValue(QDate(2024, 3, 2));
        range.ParamByName("TO").SetDataType(kx::ParamType::DateTime);
        range.Open();
        QCOMPARE(range.RecordCount(), 2);
        range.Last();
        QCOMPARE(range.FieldByName("K").AsString(), QString("1"));
        Query read(&db);
        read.SetSQL("select D from T where K=N'1'");
        read.Open();
        // The half second survives storage.
        QCOMPARE(read.FieldByName("D").AsDateTime(), dates[1]);
    }

    void query_cursor_and_fields()
    {
        Connection db("sqlite:" + path_);
        // Only line breaks separate the three inserts, with no semicolons, so the start of each
        // statement has to be recognised.
        db.ExecSQL("insert into T (K, I) values (N'a', 1)\ninsert into T (K, I) values (N'b', 2)\n"
                   "insert into T (K, I) values (N'c', 3)");
        Query query(&db);
        // A query that was never opened counts as at its end, so a loop over it does nothing,
        // while asking for a field throws.
        QVERIFY(query.Eof());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.FieldByName("K"));
        query.SetSQL("select K, I from T order by K");
        query.Open();
        QVERIFY(query.Active());
        QCOMPARE(query.RecordCount(), 3);
        QStringList seen;
        for (; !query.Eof(); query.Next())
            seen << query.FieldByName("k").AsString();
        QCOMPARE(seen, QStringList({"a", "b", "c"}));
        // Stepping past the last row leaves the record number at 3; it does not go on to 4.
        QCOMPARE(query.RecNo(), 3);
        query.First();
        QVERIFY(query.Bof() && !query.Eof());
        query.Last();
        query.Prior();
        QCOMPARE(query.FieldByName("I").AsInteger(), 2);
        // Positions count from zero and ignore case. An unknown name gives -1 here, where
        // FieldByName throws.
        QCOMPARE(query.FieldIndex("i"), 1);
        QCOMPARE(query.FieldIndex("none"), -1);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.FieldByName("NONE"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.ParamByName("NONE"));

        // Changing the text closes the query, so old rows cannot be read under a new statement.
        query.SetSQL("update T set I=I+10 where I>=:I");
        QVERIFY(!query.Active());
        query.ParamByName("i").SetAsInteger(2);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.Open()); // ran, but has no rows to show
        QVERIFY(!query.Active());
        query.ExecSQL();
        QCOMPARE(query.RowsAffected(), 2);
        // The update ran twice, once in the failed Open and once in ExecSQL: 2 became 12 and then
        // 22, 3 became 13 and then 23, and 1 was below the limit.
        QCOMPARE(Column(db, "select I from T order by K"), (QList<qint64>{1, 22, 23}));

        query.ClearSQL();
        query.AddSQL("select * from T");
        query.AddSQL("where 1=2");
        // AddSQL joins the pieces with a carriage return and line feed, and SQL returns them that
        // way.
        QCOMPARE(query.SQL(), QString("select * from T\r\nwhere 1=2"));
        query.Open();
        // An empty result is at its beginning and its end at once. Its columns are still known, so
        // reading one gives null and does not throw.
        QVERIFY(query.IsEmpty() && query.Eof() && query.Bof());
        QCOMPARE(query.RecNo(), 0);
        QVERIFY(query.FieldByName("K").IsNull());
    }

    void queries_without_connection_use_xdb()
    {
        Query query;
        query.SetSQL("select count(*) as N from T");
        // A query without a connection looks for the default one when it opens, not when it is
        // built: the same object fails here and works once a default has been set.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, query.Open());
        {
            Connection db("sqlite:" + path_);
            kx::DefaultConnection() = &db;
            query.Open();
            QCOMPARE(query.FieldByName("N").AsInteger(), 0);
        }
        // The pointer led to a local object, so the connection has to clear it on closing or it
        // would dangle.
        QCOMPARE(kx::DefaultConnection(), nullptr); // a closed connection does not stay behind
    }

    void transactions_commit_or_roll_back()
    {
        {
            Connection db("sqlite:" + path_);
            db.StartTransaction();
            db.ExecSQL("insert into T (K) values (N'rolled back')");
            db.Rollback();
            db.StartTransaction();
            db.ExecSQL("insert into T (K) values (N'kept')");
            db.Commit();
            db.StartTransaction();
            // Neither committed nor rolled back: closing the connection has to drop this row.
            db.ExecSQL("insert into T (K) values (N'open at close')");
        }
        // Read through a new connection, so only what really reached the file is seen.
        Connection db("sqlite:" + path_);
        Query query(&db);
        query.SetSQL("select K from T");
        query.Open();
        QCOMPARE(query.RecordCount(), 1);
        QCOMPARE(query.FieldByName("K").AsString(), QString("kept"));
    }

private:
    QTemporaryDir dir_;
    QString path_;
    int count_ = 0;
};

// Runs with QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ConnectionTest)
#include "tst_connection.moc"
