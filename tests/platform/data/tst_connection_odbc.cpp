// The ODBC backend for real: unixODBC with the SQLite ODBC driver, reached through a DSN-less
// connection string. Statements go through unchanged (the server speaks T-SQL itself).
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
        text_ = "odbc:Driver=" + kDriver + ";Database=" + dir_.filePath("odbc.db");
    }

    void statements_run_through_odbc()
    {
        Connection db(text_);
        QCOMPARE(db.Backend(), kx::DatabaseBackend::Odbc);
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

    // Nothing is translated on this backend: T-SQL's ISNULL(a,b) reaches the driver as written
    // (SQLite behind it does not know it), while the SQLite backend carries it over.
    void odbc_gets_the_statement_unchanged()
    {
        const QString statement = "select ISNULL(NULL, 5) as V";
        Connection odbc(text_);
        try {
            odbc.ExecSQL(statement);
            QFAIL("the driver ran a translated statement");
        } catch (const DatabaseError& error) {
            QCOMPARE(error.Statement(), statement);
            QVERIFY2(!error.Message().contains("IFNULL"), qPrintable(error.Message()));
        }
        Connection sqlite("sqlite::memory:");
        Query query(&sqlite);
        query.SetSQL(statement);
        query.Open();
        QCOMPARE(query.FieldByName("V").AsInteger(), 5);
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
};

QTEST_GUILESS_MAIN(ConnectionOdbcTest)
#include "tst_connection_odbc.moc"
