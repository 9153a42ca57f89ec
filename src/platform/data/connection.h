#pragma once
// The database connection: SQLite by default, ODBC to SQL Server in production.
#include "platform/data/query_param.h"
#include "platform/data/statement_log.h"
#include "platform/data/tsql_runner.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace kx {

struct TsqlProgram;
} // namespace kx

struct sqlite3;

namespace kx {

enum class DatabaseBackend {
    Sqlite, // a SQLite database, directly or behind the SQLite ODBC driver; through the T-SQL adapter
    Odbc, // SQL Server in production; statements go as written
};

// The framework's database connection (xDB). Opened from a connection text:
//   "sqlite:PATH"                      a SQLite file (":memory:" for a private in-memory one)
//   "odbc:DSN" or "odbc:Driver=...;..." an ODBC data source (a SQLite driver named there gets
//                                      the framework's SQLite extension loaded)
// Each connection has its own Qt connection name, so several may be open at once.
class Connection {
public:
    enum class OpenMode {
        ExistingFile, // a missing SQLite file is an error, not a new empty database
        CreateFile,
    };

    explicit Connection(const QString& connectionText, OpenMode mode = OpenMode::ExistingFile);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    DatabaseBackend Backend() const { return backend_; }
    // True when a SQLite database is reached through the ODBC driver.
    bool ViaOdbc() const { return viaOdbc_; }
    const QString& QtConnectionName() const { return name_; }
    QSqlDatabase Database() const;
    bool Connected() const { return connected_; }

    // The server's session number of this connection, what @@spid gives (-1 when unknown).
    qint64 Spid() const;

    // Statements as the framework issued them, before translation.
    StatementLog& Log() { return log_; }

    // Runs a statement or a T-SQL batch. Every ":NAME" in it must be among params.
    ResultSet Execute(const QString& sql, const QList<QueryParam>& params = {});
    void ExecSQL(const QString& sql) { Execute(sql); }

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTransaction_; }

    // Handlers run, in the order added, while the connection is still usable, just before it
    // disconnects (the framework's clean-up statements). Returns an id for RemoveBeforeDisconnect.
    using DisconnectHandler = std::function<void(Connection&)>;
    int AddBeforeDisconnect(DisconnectHandler handler);
    void RemoveBeforeDisconnect(int id);

    // Runs the before-disconnect handlers, then closes. The connection is closed even when a
    // handler fails; the first handler error is raised afterwards. Closing twice does nothing.
    void Close();

private:
    void Disconnect();
    bool SqliteBehindOdbc();
    std::shared_ptr<const TsqlProgram> Program(const QString& sql);

    QString name_;
    DatabaseBackend backend_ = DatabaseBackend::Sqlite;
    bool connected_ = false;
    bool viaOdbc_ = false;
    sqlite3* odbcSqlite_ = nullptr; // the driver's SQLite handle when viaOdbc_
    bool inTransaction_ = false;
    qint64 spid_ = 0; // SQLite: from the session registry; ODBC: asked for on first use
    bool spidRegistered_ = false;
    mutable qint64 odbcSpid_ = 0;
    StatementLog log_;
    std::map<int, DisconnectHandler> beforeDisconnect_;
    int nextHandlerId_ = 1;
    QHash<QString, std::shared_ptr<const TsqlProgram>> programs_;
};

} // namespace kx
