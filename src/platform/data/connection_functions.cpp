/*
 * Gives a SQLite connection the scalar functions, collations and LIKE that the framework's SQL
 * relies on. AddSqliteFunction collects functions in a process-wide list, and
 * RegisterSqliteFunctions copies that list onto one connection, so a function must be added before
 * the connection is registered. SQLite then calls back through plain function pointers: the
 * entries of kFunctions answer directly, while CallAdded turns the arguments into QVariants, runs
 * the stored function and converts its result back.
 */
#include "platform/data/connection_functions.h"

#include "platform/data/database_error.h"
#include "platform/data/query_column.h"
#include "platform/data/sqlite_collations.h"
#include "platform/data/tsql_like.h"

#include <QByteArray>
#include <QDateTime>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <exception>
#include <vector>

namespace kx {

namespace {

QString TextArg(sqlite3_value* value)
{
    // The text must be fetched before the byte count: this call may convert the value to UTF-8,
    // and sqlite3_value_bytes then gives the length of that form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text == nullptr ? QString() : QString::fromUtf8(text, sqlite3_value_bytes(value));
}

void ResultText(sqlite3_context* context, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, as utf8 is gone when this function
    // returns.
    sqlite3_result_text(context, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

void Spid(sqlite3_context* context, int, sqlite3_value**)
{
    // Reads through the pointer on every call, so the statement sees the number as it is now, not
    // as it was at registration.
    sqlite3_result_int64(context, *static_cast<const qint64*>(sqlite3_user_data(context)));
}

void GetDate(sqlite3_context* context, int, sqlite3_value**)
{
    ResultText(context, DateTimeToStorage(QDateTime::currentDateTime()));
}

// T-SQL LEN: characters without the trailing blanks.
void Len(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Without this check a NULL would become an empty string and give 0 instead of NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QString text = TextArg(argv[0]);
    qsizetype end = text.size();
    // Only the blank U+0020 is dropped, not tabs or line breaks: 'ab  ' gives 2 and a string of
    // blanks gives 0.
    while (end > 0 && text[end - 1] == u' ')
        --end;
    sqlite3_result_int64(context, end);
}

// A function added by a layer above, called with the database it runs on.
struct AddedFunction {
    QString name;
    int arguments = 0;
    SqliteScalarFunction call;
};

std::vector<AddedFunction>& AddedFunctions()
{
    // Built on first use, so functions can be added even while other static objects are still
    // being constructed.
    static std::vector<AddedFunction> functions;
    return functions;
}

// What one connection keeps for one added function. It holds its own copy of the call, so
// replacing the function in the list later leaves open connections unchanged.
struct AddedCall {
    SqliteScalarFunction call;
    QString connectionName;
};

QVariant ValueOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
        return TextArg(value);
    }
}

// The single entry point for all added functions; the user data tells which one to run and on
// which connection.
void CallAdded(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const auto* added = static_cast<const AddedCall*>(sqlite3_user_data(context));
    QVariantList args;
    for (int i = 0; i < argc; ++i)
        args.append(ValueOf(argv[i]));
    QVariant result;
    try {
        // Passing false keeps Qt from opening the connection as a side effect of looking it up.
        result = added->call(QSqlDatabase::database(added->connectionName, false), args);
    } catch (const std::exception& error) {
        // The exception is turned into an SQL error here because it must not travel up through
        // SQLite's C code.
        sqlite3_result_error(context, error.what(), -1);
        return;
    }
    if (result.isNull()) {
        sqlite3_result_null(context);
        return;
    }
    switch (result.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        // SQLite has no Boolean type, so true leaves as 1 and false as 0.
        sqlite3_result_int64(context, result.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_result_double(context, result.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = result.toByteArray();
        sqlite3_result_blob(context, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        ResultText(context, result.toString());
    }
}

struct Function {
    const char* name;
    int arguments;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
};

const Function kFunctions[] = {
    {"kx_spid", 0, Spid},
    {"getdate", 0, GetDate},
    {"len", 1, Len},
};

[[noreturn]] void RegistrationFailed(sqlite3* connection, const QString& name)
{
    throw DatabaseError(QStringLiteral(u"SQLite 函數 %1 登錄失敗：%2")
                            .arg(name, QString::fromUtf8(sqlite3_errmsg(connection))));
}

} // namespace

void AddSqliteFunction(const QString& name, int arguments, SqliteScalarFunction function)
{
    std::vector<AddedFunction>& functions = AddedFunctions();
    // Name and argument count together identify a function: adding "Foo" and then "foo" with 1
    // argument leaves one entry, while "foo" with 2 arguments stays beside it.
    std::erase_if(functions, [&](const AddedFunction& f) {
        return f.arguments == arguments && f.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    functions.push_back(AddedFunction{name, arguments, std::move(function)});
}

void RegisterSqliteFunctions(const QSqlDatabase& db, const qint64* spid)
{
    const QVariant handle = db.driver() != nullptr ? db.driver()->handle() : QVariant();
    // The type name is compared because the cast below is valid only if the variant really holds a
    // sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DatabaseError(QStringLiteral(u"無法取得 SQLite 連線代碼，不能登錄函數"));
    // constData points at the pointer stored inside the variant, hence the extra dereference.
    RegisterSqliteFunctions(*static_cast<sqlite3* const*>(handle.constData()), db.connectionName(), spid);
}

void RegisterSqliteFunctions(sqlite3* connection, const QString& connectionName, const qint64* spid)
{
    for (const Function& function : kFunctions) {
        // Every entry gets the spid pointer as user data, though only Spid reads it. No destructor
        // is passed, so the caller keeps ownership.
        const int result = sqlite3_create_function_v2(connection, function.name, function.arguments,
                                                      SQLITE_UTF8, const_cast<qint64*>(spid), function.call,
                                                      nullptr, nullptr, nullptr);
        if (result != SQLITE_OK)
            RegistrationFailed(connection, QString::fromUtf8(function.name));
    }
    // Added functions come after the fixed table, so one with the same name and argument count
    // replaces the fixed one on this connection.
    for (const AddedFunction& function : AddedFunctions()) {
        auto* call = new AddedCall{function.call, connectionName};
        // SQLite owns call from here on. It runs the deleter when the function is replaced, when
        // the connection closes and also when this registration fails, so the error path must not
        // delete it.
        const int result = sqlite3_create_function_v2(
            connection, function.name.toUtf8().constData(), function.arguments, SQLITE_UTF8, call, CallAdded,
            nullptr, nullptr, [](void* data) { delete static_cast<AddedCall*>(data); });
        if (result != SQLITE_OK)
            RegistrationFailed(connection, function.name);
    }
    if (!RegisterSqliteCollations(connection) || !RegisterTsqlLike(connection))
        throw DatabaseError(QStringLiteral(u"SQLite 比較規則登錄失敗：%1")
                                .arg(QString::fromUtf8(sqlite3_errmsg(connection))));
}

} // namespace kx
