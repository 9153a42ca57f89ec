/*
 * Has the ODBC driver load the extension module into its SQLite connections and registers the
 * framework's functions during that load. WithSqliteExtension names the module in the connection
 * string; a SqliteOdbcRegistration must then be alive on the thread that opens the connection. The
 * module calls RegisterPending, which takes its arguments from g_pending and hands the raw handle
 * back through it. HasFrameworkFunctions can tell afterwards whether this worked.
 */
#include "platform/data/sqlite_over_odbc.h"

#include "platform/data/connection_functions.h"
#include "platform/data/database_error.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QSqlQuery>

#include <sqlite3.h>

#include <exception>

namespace kx {

namespace {

constexpr char kExtensionFile[] = "kx_sqlite_ext.so";

// What the registration passes to the callback, whose signature has no room for it. Both pointers
// are borrowed from the caller.
struct Pending {
    const qint64* spid = nullptr;
    QString connectionName;
    sqlite3** handle = nullptr;
    bool active = false;
};

// The module holds one registrar for the whole process, so the data for a given connection is kept
// per thread.
thread_local Pending g_pending;

// The value of one attribute of an ODBC connection string, braces taken off; null when absent.
QString Attribute(const QString& connectString, QStringView key)
{
    for (const QString& part : connectString.split(QLatin1Char(';'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // Parts without '=' or with nothing before it are skipped; the first matching key wins.
        if (equals <= 0 || part.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
            continue;
        QString value = part.mid(equals + 1).trimmed();
        if (value.startsWith(QLatin1Char('{')) && value.endsWith(QLatin1Char('}')))
            value = value.mid(1, value.size() - 2);
        // Present but empty gives "", not null, because callers use isNull() to ask whether the
        // attribute was given: "Timeout=" counts as given.
        return value.isNull() ? QStringLiteral("") : value;
    }
    return {};
}

// Runs inside SQLite's C code, which exceptions must not cross, so they become an error code and a
// message. SQLite frees that message, hence sqlite3_mprintf. The handle is passed back only after
// registration succeeded.
int RegisterPending(sqlite3* db, char** error)
{
    if (!g_pending.active) {
        *error = sqlite3_mprintf("kx_sqlite_ext: loaded outside a KX connection");
        return SQLITE_ERROR;
    }
    try {
        RegisterSqliteFunctions(db, g_pending.connectionName, g_pending.spid);
        *g_pending.handle = db;
        return SQLITE_OK;
    } catch (const std::exception& failure) {
        *error = sqlite3_mprintf("%s", failure.what());
        return SQLITE_ERROR;
    }
}

// Loads the extension into this process first and gives it the registrar; the driver's own
// load of the same file then finds it set.
bool PrepareExtension(const QString& path)
{
    using SetRegistrar = void (*)(int (*)(sqlite3*, char**));
    static QString prepared;
    if (path.isEmpty())
        return false;
    if (prepared == path)
        return true;
    // Destroying a QLibrary does not unload the module, so the registrar set here outlives this
    // function.
    QLibrary library(path);
    const auto set = reinterpret_cast<SetRegistrar>(library.resolve("kx_sqlite_ext_set_registrar"));
    if (set == nullptr)
        return false;
    set(RegisterPending);
    prepared = path;
    return true;
}

// A statement that fails counts as "no", just like one without rows: a database that lacks the
// function has thereby answered.
bool Answers(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    return query.exec(sql) && query.next();
}

} // namespace

bool NamesSqliteOdbcDriver(const QString& connectString)
{
    return Attribute(connectString, u"Driver").contains(QStringLiteral("sqlite"), Qt::CaseInsensitive);
}

QString SqliteExtensionPath()
{
    // A configured path that does not exist yields an empty result; the places next to the program
    // are not tried then.
    const QString configured = qEnvironmentVariable("KX_SQLITE_EXT");
    if (!configured.isEmpty())
        return QFileInfo::exists(configured) ? configured : QString();
    if (QCoreApplication::instance() == nullptr)
        return {};
    const QString dir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {dir + QLatin1Char('/') + QLatin1String(kExtensionFile),
                                     dir + QStringLiteral("/../lib/kx/") + QLatin1String(kExtensionFile)}) {
        if (QFileInfo::exists(candidate))
            return QFileInfo(candidate).canonicalFilePath();
    }
    return {};
}

QString WithSqliteExtension(const QString& connectString)
{
    QString text = connectString;
    if (Attribute(text, u"LoadExt").isNull()) {
        const QString path = SqliteExtensionPath();
        if (path.isEmpty())
            throw DatabaseError(QStringLiteral(u"找不到 SQLite 擴充模組 %1，無法經由 ODBC 開啟 SQLite 資料庫"
                                               u"（可用環境變數 KX_SQLITE_EXT 指定位置）")
                                    .arg(QLatin1String(kExtensionFile)));
        // A semicolon separates attributes, so it would cut the path in two.
        if (path.contains(QLatin1Char(';')))
            throw DatabaseError(QStringLiteral(u"SQLite 擴充模組的路徑不能含有分號：%1").arg(path));
        text += QStringLiteral(";LoadExt=%1").arg(path);
    }
    if (Attribute(text, u"Timeout").isNull())
        text += QStringLiteral(";Timeout=5000");
    return text;
}

SqliteOdbcRegistration::SqliteOdbcRegistration(const qint64* spid, const QString& connectionName,
                                               sqlite3** handle)
{
    PrepareExtension(SqliteExtensionPath());
    g_pending = Pending{spid, connectionName, handle, true};
}

// Clears the slot instead of restoring an earlier one, so registrations on one thread must not
// overlap.
SqliteOdbcRegistration::~SqliteOdbcRegistration() { g_pending = Pending{}; }

bool AnswersAsSqlite(const QSqlDatabase& db)
{
    return Answers(db, QStringLiteral("select sqlite_version()"));
}

bool HasFrameworkFunctions(const QSqlDatabase& db) { return Answers(db, QStringLiteral("select kx_spid()")); }

} // namespace kx
