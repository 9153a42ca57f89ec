/*
 * Executes a translated T-SQL program on one connection and collects a single ResultSet. Run walks
 * the nodes in order: an If picks the branch to enter, a SelectInto creates and fills a table, and
 * other nodes run as plain statements. Prepare fetches parameter values by name through the
 * caller's function. Column types come from declared types on SQLite and from the driver's fields
 * elsewhere. An error ends the run with a DatabaseError that carries the original statement; steps
 * already done are not rolled back here.
 */
#include "platform/data/tsql_runner.h"

#include "platform/data/database_error.h"
#include "platform/data/sqlite_collations.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace kx {

namespace {

// The driver's own statement, or null when the driver is not Qt's SQLite one. The type name has to
// be checked before the cast, since other drivers put other handle types into the variant. The
// query keeps ownership.
sqlite3_stmt* StatementHandle(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    if (result == nullptr)
        return nullptr;
    const QVariant handle = result->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

// Doubles quotes inside the name: a"b becomes "a""b".
QString QuoteName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

ColumnInfo ColumnFromField(const QSqlField& field)
{
    ColumnInfo info;
    info.name = field.name();
    switch (field.metaType().id()) {
    case QMetaType::QString:
        // Lengths from 1 to 8000 count as bounded text; an unknown or larger length makes the
        // column a memo.
        if (field.length() > 0 && field.length() <= 8000) {
            info.type = ColumnType::WideString;
            info.size = field.length();
        } else {
            info.type = ColumnType::WideMemo;
        }
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        info.type = ColumnType::Integer;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        info.type = ColumnType::Float;
        break;
    case QMetaType::Bool:
        info.type = ColumnType::Boolean;
        break;
    case QMetaType::QDate:
        info.type = ColumnType::Date;
        break;
    case QMetaType::QTime:
        info.type = ColumnType::Time;
        break;
    case QMetaType::QDateTime:
        info.type = ColumnType::DateTime;
        break;
    case QMetaType::QByteArray:
        info.type = ColumnType::Blob;
        break;
    default:
        break;
    }
    return info;
}

// A column nobody declared (an expression): typed by the first value it holds.
ColumnType TypeOfValues(const std::vector<QVariantList>& rows, int column)
{
    // Only the first value that is not null decides: null, 3, 2.5 gives Integer. A column without
    // such a value is taken as text.
    for (const QVariantList& row : rows) {
        const QVariant& value = row[column];
        if (value.isNull())
            continue;
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            return ColumnType::Integer;
        case QMetaType::Double:
            return ColumnType::Float;
        case QMetaType::QByteArray:
            return ColumnType::Blob;
        default:
            return ColumnType::WideString;
        }
    }
    return ColumnType::WideString;
}

} // namespace

// raw is a borrowed SQLite handle, used when a query does not expose its statement; it may be
// null.
TsqlRunner::TsqlRunner(const QSqlDatabase& db, bool sqlite, const QString& original, sqlite3* raw)
    : db_(db), sqlite_(sqlite), raw_(raw), original_(original)
{
}

// Appends names and declared types in step, so index i means the same column in both lists. The
// statement comes from the query itself or, failing that, is prepared again on raw_. False means
// that neither way gave a statement, and both lists are then left as they were.
bool TsqlRunner::DeclaredColumns(const QSqlQuery& query, const QString& sql, QStringList& names,
                                 QStringList& types) const
{
    sqlite3_stmt* statement = StatementHandle(query);
    sqlite3_stmt* own = nullptr;
    if (statement == nullptr && raw_ != nullptr) {
        // Prepared only, never stepped: the same connection, so its temp tables are seen too.
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(raw_, text.constData(), int(text.size()), &own, nullptr) != SQLITE_OK)
            return false;
        statement = own;
    }
    if (statement == nullptr)
        return false;
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i) {
        names.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
        // SQLite gives null for an expression, as only a plain table column has a declared type;
        // it is stored as an empty text to keep the lists aligned.
        const char* declared = sqlite3_column_decltype(statement, i);
        types.append(declared != nullptr ? QString::fromUtf8(declared) : QString());
    }
    // Only the statement prepared here is released. When the query's own was used, own is null and
    // this call does nothing.
    sqlite3_finalize(own);
    return true;
}

ResultSet TsqlRunner::Run(const TsqlProgram& program, const ParamValues& values)
{
    ResultSet result;
    RunNodes(program.nodes, values, result);
    return result;
}

// Nested branches write into the same result. A later select replaces the columns and rows of an
// earlier one, while a statement without rows sets only rowsAffected and leaves rows already read
// in place.
void TsqlRunner::RunNodes(const std::vector<TsqlNode>& nodes, const ParamValues& values, ResultSet& result)
{
    for (const TsqlNode& node : nodes) {
        switch (node.kind) {
        case TsqlNode::Kind::If:
            RunNodes(RunCondition(node.statement, values) ? node.thenBranch : node.elseBranch, values,
                     result);
            break;
        case TsqlNode::Kind::SelectInto:
            RunSelectInto(node, values);
            break;
        case TsqlNode::Kind::Exec: {
            QSqlQuery query = Prepare(node.statement, values);
            Execute(query, node.statement.sql);
            if (query.isSelect())
                ReadRows(query, node.statement, result);
            else
                result.rowsAffected = query.numRowsAffected();
            break;
        }
        }
    }
}

bool TsqlRunner::RunCondition(const TsqlStatement& statement, const ParamValues& values)
{
    QSqlQuery query = Prepare(statement, values);
    Execute(query, statement.sql);
    // No row, NULL and 0 all choose the else branch.
    const bool yes = query.next() && query.value(0).toInt() != 0;
    // next() returns false for a failure as well as for the end of the rows; without this check a
    // failed condition would quietly run the else branch.
    if (query.lastError().isValid())
        Fail(query.lastError(), statement.sql);
    return yes;
}

// SELECT ... INTO T: T gets the declared types of the selected columns (CREATE TABLE AS would
// keep only their affinities, and a snapshot must read back like its source table).
void TsqlRunner::RunSelectInto(const TsqlNode& node, const ParamValues& values)
{
    QStringList definitions;
    {
        // Prepared for its column definitions but never executed, so no parameters are bound yet.
        QSqlQuery probe(db_);
        if (!probe.prepare(node.statement.sql))
            Fail(probe.lastError(), node.statement.sql);
        QStringList names, types;
        if (!DeclaredColumns(probe, node.statement.sql, names, types))
            throw DatabaseError(QStringLiteral(u"無法取得查詢的欄位定義"), original_);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& type = types[i];
            // A text column CODE declared VARCHAR(20) becomes "CODE" VARCHAR(20) COLLATE KX_CI; an
            // expression has no type and becomes a bare name.
            definitions.append(QuoteName(names[i]) + (type.isEmpty() ? QString() : u' ' + type)
                               + CollateClauseFor(type));
        }
    }
    const QString create = (node.temporary ? QStringLiteral("CREATE TEMP TABLE ")
                                           : QStringLiteral("CREATE TABLE "))
        + node.target + QStringLiteral(" (") + definitions.join(QStringLiteral(", ")) + u')';
    QSqlQuery query(db_);
    if (!query.exec(create))
        Fail(query.lastError(), create);

    // The copy keeps the parameter list. The text put in front of the select adds no placeholder,
    // so the binding order still fits.
    TsqlStatement insert = node.statement;
    insert.sql = QStringLiteral("INSERT INTO ") + node.target + u' ' + node.statement.sql;
    QSqlQuery fill = Prepare(insert, values);
    Execute(fill, insert.sql);
}

// Returns a query with its values bound but not yet executed. Forward-only mode is set before
// that, so Qt need not cache rows that are read just once.
QSqlQuery TsqlRunner::Prepare(const TsqlStatement& statement, const ParamValues& values)
{
    QSqlQuery query(db_);
    query.setForwardOnly(true);
    if (!query.prepare(statement.sql))
        Fail(query.lastError(), statement.sql);
    // Binding is by position: a parameter used twice is listed twice in params and is fetched and
    // bound twice.
    for (const QString& name : statement.params)
        query.addBindValue(values(name));
    return query;
}

void TsqlRunner::Execute(QSqlQuery& query, const QString& sql)
{
    if (!query.exec())
        Fail(query.lastError(), sql);
}

// Types each column in stages: declared type or driver field first, then the select list's hint.
// What is still Unknown is left for ReadRows, which can look at the values.
std::vector<ColumnInfo> TsqlRunner::Columns(const QSqlQuery& query, const TsqlStatement& statement) const
{
    const QSqlRecord record = query.record();
    QStringList names, types;
    if (sqlite_)
        DeclaredColumns(query, statement.sql, names, types);
    std::vector<ColumnInfo> columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        ColumnInfo info;
        if (sqlite_) {
            // If the declared types could not be read the list is empty, and value(i) then gives
            // an empty text instead of failing.
            info = ColumnFromDeclaredType(record.fieldName(i), types.value(i));
        } else {
            info = ColumnFromField(record.field(i));
        }
        if (info.type == ColumnType::Unknown) {
            const auto hint = statement.columnHints.find(info.name.toUpper());
            if (hint != statement.columnHints.end()) {
                // The hint replaces the whole description, so the name is saved to keep the
                // spelling the query returned.
                const QString name = info.name;
                info = *hint;
                info.name = name;
            }
        }
        columns.push_back(info);
    }
    return columns;
}

// Reads all rows as the driver delivers them and converts afterwards, because an undeclared column
// gets its type from the values.
void TsqlRunner::ReadRows(QSqlQuery& query, const TsqlStatement& statement, ResultSet& result)
{
    result.hasRows = true;
    result.columns = Columns(query, statement);
    result.rows.clear();
    const int count = static_cast<int>(result.columns.size());
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i)
            row.append(query.value(i));
        result.rows.push_back(std::move(row));
    }
    // A failing step (a function raising, a busy database) ends next() early: not an empty result.
    if (query.lastError().isValid())
        Fail(query.lastError(), statement.sql);

    for (int i = 0; i < count; ++i) {
        ColumnInfo& column = result.columns[i];
        if (column.type == ColumnType::Unknown)
            column.type = TypeOfValues(result.rows, i);
        // Other databases deliver typed values already; only SQLite's storage forms are converted,
        // by the type just settled.
        if (!sqlite_)
            continue;
        for (QVariantList& row : result.rows)
            row[i] = ValueFromStorage(column.type, row[i]);
    }
}

// Always throws, so callers may go on as if their step had succeeded.
void TsqlRunner::Fail(const QSqlError& error, const QString& sql) const
{
    QString message = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (message.trimmed().isEmpty())
        message = QStringLiteral(u"資料庫錯誤");
    // The SQLite text is added only where it differs from the original by more than outer white
    // space, as it does for the CREATE TABLE of a SELECT INTO.
    if (sqlite_ && sql.trimmed() != original_.trimmed())
        message += QStringLiteral("\n(SQLite: ") + sql + u')';
    throw DatabaseError(message, original_);
}

} // namespace kx
