/*
 * Hands each SQLite connection a session number by inserting a row in kx_sysprocesses and using
 * its key. Registration first sweeps out rows of dead processes on this host, then inserts its
 * own; if any step fails, it falls back to a counter in memory. The registered flag carries that
 * outcome to UnregisterSqliteSession, which deletes only rows that were really added.
 */
#include "platform/data/connection_sessions.h"

#include "platform/os/process_alive.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <QSysInfo>
#include <QVariant>

#include <atomic>

namespace kx {

namespace {

// Limited to this host because a process id can be checked only on the machine it belongs to.
void SweepDeadSessions(const QSqlDatabase& db, const QString& host)
{
    QSqlQuery rows(db);
    rows.prepare(QStringLiteral("SELECT spid, hostprocess FROM kx_sysprocesses WHERE hostname=?"));
    rows.addBindValue(host);
    if (!rows.exec())
        return;
    QList<qint64> dead;
    while (rows.next()) {
        if (!os::ProcessAlive(rows.value(1).toLongLong()))
            dead.append(rows.value(0).toLongLong());
    }
    // Ends the read before the deletes start, so that the open SELECT does not hold a lock on the
    // table.
    rows.finish();
    for (qint64 spid : dead) {
        QSqlQuery remove(db);
        remove.prepare(QStringLiteral("DELETE FROM kx_sysprocesses WHERE spid=?"));
        remove.addBindValue(spid);
        remove.exec();
    }
}

std::atomic<qint64> g_privateSpid{1'000'000};

} // namespace

SqliteSession RegisterSqliteSession(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    // This succeeds without writing when the table already exists, so it is the insert below that
    // shows whether the database can be written.
    const bool ready = query.exec(
        QStringLiteral("CREATE TABLE IF NOT EXISTS kx_sysprocesses (spid INTEGER PRIMARY KEY, "
                       "hostname TEXT NOT NULL, hostprocess INTEGER NOT NULL, login_time TEXT NOT NULL)"));
    if (ready) {
        const QString host = QSysInfo::machineHostName();
        SweepDeadSessions(db, host);
        query.prepare(QStringLiteral(
            "INSERT INTO kx_sysprocesses (hostname, hostprocess, login_time) VALUES (?, ?, ?)"));
        query.addBindValue(host);
        query.addBindValue(QCoreApplication::applicationPid());
        query.addBindValue(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Asked in SQL: the ODBC driver does not give the new row's id through Qt.
        QSqlQuery id(db);
        // spid is the table's INTEGER PRIMARY KEY, so the row id is the session number.
        // last_insert_rowid is kept per connection, so inserts by others do not disturb it.
        if (query.exec() && id.exec(QStringLiteral("SELECT last_insert_rowid()")) && id.next()) {
            const qint64 spid = id.value(0).toLongLong();
            if (spid > 0)
                return SqliteSession{spid, true};
        }
    }
    // Incremented before use, so the first private number is 1000001; the atomic keeps numbers
    // distinct across threads.
    return SqliteSession{++g_privateSpid, false};
}

void UnregisterSqliteSession(const QSqlDatabase& db, const SqliteSession& session)
{
    // A private number has no row here, so there is nothing of this session to delete.
    if (!session.registered)
        return;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM kx_sysprocesses WHERE spid=?"));
    query.addBindValue(session.spid);
    query.exec();
}

} // namespace kx
