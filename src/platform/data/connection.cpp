/*
 * Opens a SQLite or ODBC database from a connection text and runs the framework's T-SQL on it.
 * Execute gets a program from the cache or the translator, logs the statement and lets TsqlRunner
 * run it with parameter values looked up by name. The backend settles which path is taken, and the
 * constructor may change it from ODBC to SQLite once it sees what answers. Close runs the
 * registered handlers while the connection still works, rolls back an open transaction and then
 * disconnects. The Qt connection is held by name, and short-lived handles to it are fetched when
 * needed.
 */
#include "platform/data/connection.h"

#include "platform/data/connection_functions.h"
#include "platform/data/connection_sessions.h"
#include "platform/data/database_error.h"
#include "platform/data/default_connection.h"
#include "platform/data/sqlite_column_kinds.h"
#include "platform/data/sqlite_over_odbc.h"
#include "platform/data/tsql_translator.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <exception>
#include <optional>

namespace kx {

namespace {

// Atomic, so that connections opened at the same time on different threads still get different Qt
// names.
std::atomic<int> g_connectionCounter{0};

// The translated programs of the statements a connection ran; the framework repeats the same
// few statements, so this stays small. Cleared when it grows past this.
constexpr int kProgramCacheLimit = 512;

QString OpenErrorText(const QSqlError& error)
{
    const QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral(u"資料庫無法開啟") : text;
}

} // namespace

// The destructor does not run for a constructor that throws, so the failure paths after
// addDatabase drop the Qt connection themselves.
Connection::Connection(const QString& connectionText, OpenMode mode)
{
    QString target;
    QString driver;
    if (connectionText.startsWith(QStringLiteral("sqlite:"), Qt::CaseInsensitive)) {
        backend_ = DatabaseBackend::Sqlite;
        driver = QStringLiteral("QSQLITE");
        // Skips the 7 characters of "sqlite:", so "sqlite:data/kx.db" gives "data/kx.db". The ODBC
        // branch skips 5 in the same way.
        target = connectionText.mid(7);
        if (target.isEmpty())
            throw DatabaseError(QStringLiteral(u"連線字串沒有指定 SQLite 資料庫檔案"));
        // SQLite creates a missing file when it opens it, so a mistyped path would otherwise look
        // like an empty database. ":memory:" names no file and is exempt.
        if (mode == OpenMode::ExistingFile && target != u":memory:" && !QFileInfo::exists(target))
            throw DatabaseError(QStringLiteral(u"找不到資料庫檔案：%1").arg(target));
    } else if (connectionText.startsWith(QStringLiteral("odbc:"), Qt::CaseInsensitive)) {
        backend_ = DatabaseBackend::Odbc;
        driver = QStringLiteral("QODBC");
        target = connectionText.mid(5);
        if (target.isEmpty())
            throw DatabaseError(QStringLiteral(u"連線字串沒有指定 ODBC 資料來源"));
        if (NamesSqliteOdbcDriver(target))
            target = WithSqliteExtension(target);
    } else {
        // The text itself is not repeated: an ODBC connection string may carry a password.
        throw DatabaseError(QStringLiteral(u"連線字串格式錯誤：應以 sqlite: 或 odbc: 開頭"));
    }

    name_ = QStringLiteral("kx_connection_%1").arg(++g_connectionCounter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name_);
        if (!db.isValid()) {
            // removeDatabase needs every handle to the connection gone, so the local one is
            // emptied first. The enclosing block ends the handle's life on the successful path.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw DatabaseError(QStringLiteral(u"找不到資料庫驅動程式 %1").arg(driver));
        }
        db.setDatabaseName(target);
        // In milliseconds: a statement that meets another connection's lock waits up to five
        // seconds before it fails.
        if (backend_ == DatabaseBackend::Sqlite)
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        // Made before open() and alive until the block ends, so it covers the opening. It holds
        // addresses of members, and odbcSqlite_ is examined afterwards by SqliteBehindOdbc.
        std::optional<SqliteOdbcRegistration> registration;
        if (backend_ == DatabaseBackend::Odbc)
            registration.emplace(&spid_, name_, &odbcSqlite_);
        if (!db.open()) {
            const QString reason = OpenErrorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name_);
            throw DatabaseError(QStringLiteral(u"資料庫無法開啟：%1").arg(reason));
        }
    }
    connected_ = true;

    if (backend_ == DatabaseBackend::Odbc && SqliteBehindOdbc())
        viaOdbc_ = true;
    // Not an else: SqliteBehindOdbc may just have switched backend_ to Sqlite, and such a
    // connection needs a session too. Its functions come from the extension, so only a direct
    // connection registers them here. They are given the address of spid_, because its value is
    // set only after the session is registered.
    if (backend_ == DatabaseBackend::Sqlite) {
        try {
            if (!viaOdbc_)
                RegisterSqliteFunctions(Database(), &spid_);
        } catch (...) {
            Disconnect();
            throw;
        }
        const SqliteSession session = RegisterSqliteSession(Database());
        spid_ = session.spid;
        spidRegistered_ = session.registered;
    }
}

Connection::~Connection()
{
    try {
        Close();
    } catch (...) {
        // A failing clean-up statement must not take the process down while unwinding.
    }
    // Clears the shared pointer only if it is this object, so no dangling default remains and
    // another default is left alone.
    if (DefaultConnection() == this)
        DefaultConnection() = nullptr;
}

// The false stops Qt from reopening a closed connection merely because someone asks for its
// handle.
QSqlDatabase Connection::Database() const { return QSqlDatabase::database(name_, false); }

bool Connection::SqliteBehindOdbc()
{
    const QSqlDatabase db = Database();
    // The driver's own answer is tested first, so a real SQL Server is never sent the SQLite
    // probe.
    if (db.driver()->dbmsType() == QSqlDriver::MSSqlServer || !AnswersAsSqlite(db))
        return false;
    // SQLite's own dialect from here on: the adapter translates, as on a direct connection.
    if (odbcSqlite_ == nullptr || !HasFrameworkFunctions(db)) {
        // Runs while backend_ is still Odbc, so Disconnect does not try to remove a SQLite session
        // that was never registered.
        Disconnect();
        throw DatabaseError(QStringLiteral(u"ODBC 資料來源是 SQLite 資料庫，但沒有載入 KX 的 SQLite 擴充模組"
                                           u"（資料來源設定 LoadExt=%1 的完整路徑）")
                                .arg(QStringLiteral("kx_sqlite_ext.so")));
    }
    backend_ = DatabaseBackend::Sqlite;
    return true;
}

qint64 Connection::Spid() const
{
    if (backend_ == DatabaseBackend::Sqlite)
        return spid_;
    // Zero means not asked yet. A failed query is remembered as -1, so it is not repeated at each
    // call.
    if (odbcSpid_ == 0 && connected_) {
        QSqlQuery query(Database());
        odbcSpid_ = query.exec(QStringLiteral("SELECT @@SPID")) && query.next() ? query.value(0).toLongLong()
                                                                                : -1;
    }
    return odbcSpid_;
}

// Cached by the exact text, without parameter values, so a repeated statement is translated once
// whatever it is run with. The shared pointer keeps a program alive for its caller even if the
// cache is cleared meanwhile.
std::shared_ptr<const TsqlProgram> Connection::Program(const QString& sql)
{
    if (auto found = programs_.find(sql); found != programs_.end())
        return *found;
    std::shared_ptr<const TsqlProgram> program;
    if (backend_ == DatabaseBackend::Sqlite) {
        // The schema is read only when a '+' needs a column's kind.
        std::optional<QHash<QString, ValueKind>> kinds;
        const ColumnKindLookup lookup = [&](const QString& column) {
            if (!kinds)
                kinds = SqliteColumnKinds(Database());
            return kinds->value(column.toUpper(), ValueKind::Unknown);
        };
        program = std::make_shared<const TsqlProgram>(TranslateTsqlForSqlite(sql, lookup));
    } else {
        program = std::make_shared<const TsqlProgram>(PassTsqlThrough(sql));
    }
    // Tested before inserting, so the cache never exceeds 512 entries: the next new statement
    // empties it and becomes its only entry.
    if (programs_.size() >= kProgramCacheLimit)
        programs_.clear();
    programs_.insert(sql, program);
    return program;
}

ResultSet Connection::Execute(const QString& sql, const QList<QueryParam>& params)
{
    std::shared_ptr<const TsqlProgram> program;
    try {
        program = Program(sql);
    } catch (...) {
        // A statement that cannot be translated is still logged, without parameters, since those
        // are known only from the translation.
        log_.Add(sql, {});
        throw;
    }
    log_.Add(sql, program->params);
    if (!connected_)
        throw DatabaseError(QStringLiteral(u"資料庫連線已關閉"), sql);

    const bool sqlite = backend_ == DatabaseBackend::Sqlite;
    // Called by name for the values the program needs. Case is ignored, the first match wins if a
    // name is given twice, and parameters the statement does not use are simply never looked up.
    const ParamValues values = [&](const QString& name) -> QVariant {
        for (const QueryParam& param : params) {
            if (param.Name().compare(name, Qt::CaseInsensitive) == 0)
                return param.BoundValue(sqlite);
        }
        throw DatabaseError(QStringLiteral(u"參數 :%1 沒有給值").arg(name), sql);
    };
    return TsqlRunner(Database(), sqlite, sql, odbcSqlite_).Run(*program, values);
}

void Connection::StartTransaction()
{
    if (!connected_)
        throw DatabaseError(QStringLiteral(u"資料庫連線已關閉"));
    if (inTransaction_)
        throw DatabaseError(QStringLiteral(u"交易已經開始"));
    QSqlDatabase db = Database();
    if (!db.transaction())
        throw DatabaseError(QStringLiteral(u"無法開始交易：") + db.lastError().text());
    // Set only after the driver agreed, so a failed start leaves nothing for Close to roll back.
    inTransaction_ = true;
}

void Connection::Commit()
{
    if (!inTransaction_)
        throw DatabaseError(QStringLiteral(u"沒有進行中的交易"));
    QSqlDatabase db = Database();
    if (!db.commit())
        throw DatabaseError(QStringLiteral(u"交易無法完成：") + db.lastError().text());
    // Not reached when the commit fails: the transaction still counts as open, and the caller or
    // Close can roll it back.
    inTransaction_ = false;
}

void Connection::Rollback()
{
    if (!inTransaction_)
        return;
    // Cleared before the driver is asked, unlike in Commit, so a failed rollback is not tried
    // again by Close. Without a transaction the call does nothing, which suits clean-up code.
    inTransaction_ = false;
    QSqlDatabase db = Database();
    if (!db.rollback())
        throw DatabaseError(QStringLiteral(u"交易無法取消：") + db.lastError().text());
}

int Connection::AddBeforeDisconnect(DisconnectHandler handler)
{
    // Ids only grow and the map iterates by key, which is what makes the handlers run in the order
    // they were added.
    const int id = nextHandlerId_++;
    beforeDisconnect_.emplace(id, std::move(handler));
    return id;
}

void Connection::RemoveBeforeDisconnect(int id) { beforeDisconnect_.erase(id); }

void Connection::Close()
{
    if (!connected_)
        return;
    std::exception_ptr firstError;
    // A copy: a handler may remove itself.
    const auto handlers = beforeDisconnect_;
    // A failing handler does not stop the later ones; only the first error is kept. Because the
    // loop walks the copy, a handler removed by an earlier one still runs this time, and one added
    // now does not.
    for (const auto& [id, handler] : handlers) {
        try {
            handler(*this);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    // Comes after the handlers, so what they write inside a transaction still open at this point
    // is undone with it. A rollback error is dropped, because the connection is closed next
    // anyway.
    if (inTransaction_) {
        // Work left uncommitted is not silently kept: it goes, as on a server disconnect.
        try {
            Rollback();
        } catch (...) {
        }
    }
    Disconnect();
    if (firstError)
        std::rethrow_exception(firstError);
}

void Connection::Disconnect()
{
    // The session entry is removed through the database itself, so this must come before close(),
    // and connected_ must still be true.
    if (backend_ == DatabaseBackend::Sqlite && connected_)
        UnregisterSqliteSession(Database(), SqliteSession{spid_, spidRegistered_});
    connected_ = false;
    programs_.clear();
    {
        // The block destroys the handle before removeDatabase, which needs the connection to be
        // unused.
        QSqlDatabase db = Database();
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

} // namespace kx
