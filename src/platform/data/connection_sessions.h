#pragma once
// Session numbers (@@spid) for SQLite connections, kept in the database file itself.
#include <QSqlDatabase>

namespace kx {

// SQLite has no server to number its sessions, so the database file keeps the list itself:
// table kx_sysprocesses stands in for master..sysprocesses. Each connection adds its row on
// open and takes it out on close; rows of processes that died without closing are swept out
// by the next connection from the same host.

struct SqliteSession {
    qint64 spid = 0; // what @@spid gives on this connection; never 0
    bool registered = false;
};

// Registers the connection. A database that cannot be written still gets a session number,
// private to this process, and no row.
SqliteSession RegisterSqliteSession(const QSqlDatabase& db);
void UnregisterSqliteSession(const QSqlDatabase& db, const SqliteSession& session);

} // namespace kx
