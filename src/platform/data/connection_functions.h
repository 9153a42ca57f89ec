#pragma once
// Scalar SQL functions the framework's statements expect, registered on SQLite connections.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

struct sqlite3;

namespace kx {

// A scalar function that the layers above give every SQLite connection opened afterwards, where a
// SQL Server database offers it as a database function (dbo.NAME, which the adapter calls NAME).
// It runs on the connection's own database and gets its arguments as null, qlonglong, double,
// QString or QByteArray values. An exception it raises fails the statement with its text.
using SqliteScalarFunction = std::function<QVariant(const QSqlDatabase& db, const QVariantList& args)>;

// Adding a name again replaces the earlier function for connections opened afterwards.
void AddSqliteFunction(const QString& name, int arguments, SqliteScalarFunction function);

// Scalar functions the framework's statements call on SQL Server, registered on one SQLite
// connection: kx_spid() (what @@spid becomes), getdate(), len(), the text collation and LIKE
// that compare as SQL Server does, and every function added with AddSqliteFunction.
// spid must outlive the connection. Raises DatabaseError when the driver gives no SQLite handle.
void RegisterSqliteFunctions(const QSqlDatabase& db, const qint64* spid);
// The same on a raw handle, for a SQLite database reached through another driver (ODBC);
// connectionName is the Qt connection the added functions run their statements on.
void RegisterSqliteFunctions(sqlite3* connection, const QString& connectionName, const qint64* spid);

} // namespace kx
