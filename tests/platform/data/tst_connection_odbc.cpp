// The ODBC backend for real: unixODBC with the SQLite ODBC driver, reached through a DSN-less
// connection string. A SQLite database behind it speaks SQLite, so it gets the T-SQL adapter and
// the framework's functions and collations through our extension, as a direct connection does.
#include "platform/data/connection.h"
#include "platform/data/database_error.h"
#include "platform/data/query.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QtTest>

using kx::Connection;
using kx::DatabaseError;
using kx::Query;

namespace {
const QString kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
}

class ConnectionOdbcTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QSqlDatabase::isDriverAvailable("QODBC"))
            QSKIP("Qt's ODBC driver (libqt6sql6-odbc) is not installed");
        if (!QFileInfo::exists(kDriver))
            QSKIP("the SQLite ODBC driver (libsqliteodbc) is not installed");
        QVERIFY(dir_.isValid());
        extension_ = qEnvironmentVariable("KX_SQLITE_EXT");
        text_ = "odbc:Driver=" + kDriver + ";Database=" + dir_.filePath("odbc.db");
    }

    void statements_run_through_odbc()
    {
        Connection db(text_);
        QCOMPARE(db.Backend(), kx::DatabaseBackend::Sqlite);
        QVERIFY(db.ViaOdbc());
        db.ExecSQL("create table CUS (NUM varchar(20) primary key, NAM varchar(40), AMT float)");

        Query insert(&db);
        insert.SetSQL("insert into CUS (NUM, NAM, AMT) values (:NUM, :NAM, :AMT)");
        insert.ParamByName("NUM").SetAsWideString("C001");
        insert.ParamByName("NAM").SetAsWideString("大同電子");
        insert.ParamByName("AMT").SetAsFloat(12.5);
        insert.ExecSQL();
        insert.ParamByName("NUM").SetAsWideString("C002");
        insert.ParamByName("NAM").Clear();
        insert.ParamByName("AMT").SetAsFloat(3);
        insert.ExecSQL();

        Query query(&db);
        query.SetSQL("select NUM, NAM, AMT from CUS where AMT > :MIN or NUM = :NUM order by NUM");
        query.ParamByName("MIN").SetAsFloat(10);
        query.ParamByName("NUM").SetAsWideString("C002");
        query.Open();
        QCOMPARE(query.RecordCount(), 2);
        QCOMPARE(query.FieldByName("NAM").AsString(), QString("大同電子"));
        QCOMPARE(query.FieldByName("AMT").AsFloat(), 12.5);
        query.Next();
        QCOMPARE(query.FieldByName("NUM").AsString(), QString("C002"));
        QVERIFY(query.FieldByName("NAM").IsNull());
        QCOMPARE(db.Log().Texts().last(), query.SQL());
    }

    // T-SQL works as on a direct connection: a temp table made by SELECT INTO keeps the declared
    // types (the driver does not tell them; the extension's handle does), exact decimals, the
    // server's text comparison (case and trailing blanks ignored), ISNULL and @@spid.
    void tsql_runs_as_on_a_direct_connection()
    {
        const QString batch =
            "create table ITEM (NO_I nvarchar(10), QTY_I decimal(18,4), NAM_I nvarchar(20));"
            "insert into ITEM values (N'A1', 2.5, N'Abc  ');"
            "insert into ITEM values (N'A2', 10, NULL);"
            "select * into #ITEM from ITEM where NO_I = :NO";
        for (const QString& text : {text_, "sqlite:" + dir_.filePath("direct.db")}) {
            Connection db(text, Connection::OpenMode::CreateFile);
            Query run(&db);
            run.SetSQL(batch);
            run.ParamByName("NO").SetAsWideString("A1");
            run.ExecSQL();
            Query query(&db);
            query.SetSQL("select NO_I, QTY_I, ISNULL(NAM_I, N'-') as NAM, @@spid as SPID from #ITEM "
                         "where NAM_I = N'ABC'");
            query.Open();
            QCOMPARE(query.RecordCount(), 1);
            QCOMPARE(query.FieldByName("QTY_I").DataType(), kx::ColumnType::Decimal);
            QCOMPARE(query.FieldByName("QTY_I").AsString(), QString("2.5"));
            QCOMPARE(query.FieldByName("NAM").AsString(), QString("Abc  "));
            QCOMPARE(query.FieldByName("SPID").AsInteger(), db.Spid());
            QVERIFY(db.Spid() > 0);
            // The session is listed in the database file, through either driver.
            Query listed(&db);
            listed.SetSQL("select count(*) as N from kx_sysprocesses where spid = @@spid");
            listed.Open();
            QCOMPARE(listed.FieldByName("N").AsInteger(), 1);
        }
    }

    // Without the extension the framework's statements could not run: refused on open, saying
    // what is missing.
    void missing_extension_is_a_clear_error()
    {
        qputenv("KX_SQLITE_EXT", dir_.filePath("no_such_ext.so").toUtf8());
        try {
            Connection db(text_);
            QFAIL("opened without the extension");
        } catch (const DatabaseError& error) {
            QVERIFY2(error.Message().contains("KX_SQLITE_EXT"), qPrintable(error.Message()));
        }
        qputenv("KX_SQLITE_EXT", extension_.toUtf8());
    }

    void unknown_data_source_is_a_clear_error_without_the_password()
    {
        try {
            Connection db("odbc:DSN=kx_no_such_source;UID=erp;PWD=s3cret");
            QFAIL("opened");
        } catch (const DatabaseError& error) {
            QVERIFY(!error.Message().isEmpty());
            QVERIFY(!error.Message().contains("s3cret"));
        }
    }

private:
    QTemporaryDir dir_;
    QString text_;
    QString extension_;
};

QTEST_GUILESS_MAIN(ConnectionOdbcTest)
#include "tst_connection_odbc.moc"
