#pragma once
// A SQLite database behind the SQLite ODBC driver speaks SQLite, not T-SQL: such a connection
// goes through the T-SQL adapter like a direct one and gets the same functions and collations,
// through our loadable extension (kx_sqlite_ext) that the driver loads into its connection.
#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace kx {

// True when the ODBC connection string names a SQLite driver ("Driver=...sqlite...").
bool NamesSqliteOdbcDriver(const QString& connectString);

// The connection string with the extension (LoadExt) and a busy timeout added where it gives
// none. Raises DatabaseError when the extension cannot be found.
QString WithSqliteExtension(const QString& connectString);

// Where the extension is: KX_SQLITE_EXT, else kx_sqlite_ext.so next to the program or in
// ../lib/kx; empty when none is there.
QString SqliteExtensionPath();

// While alive, a SQLite connection that the driver opens on this thread gets the framework's
// functions, with spid as its @@spid and connectionName as the Qt connection they run on.
class SqliteOdbcRegistration {
public:
    // handle receives the driver's SQLite handle, for what only SQLite's own API tells.
    SqliteOdbcRegistration(const qint64* spid, const QString& connectionName, sqlite3** handle);
    ~SqliteOdbcRegistration();
    SqliteOdbcRegistration(const SqliteOdbcRegistration&) = delete;
    SqliteOdbcRegistration& operator=(const SqliteOdbcRegistration&) = delete;
};

// True when the database behind an open ODBC connection answers as SQLite.
bool AnswersAsSqlite(const QSqlDatabase& db);

// True when the framework's functions are present on the connection (the extension was loaded).
bool HasFrameworkFunctions(const QSqlDatabase& db);

} // namespace kx
