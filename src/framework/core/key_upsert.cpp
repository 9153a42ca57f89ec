/*
 * Updates the row with the given key values or, if allowed, inserts it, using one SQL statement
 * built from field name lists. Upsert checks the names, reads the column types with a query that
 * returns no rows, builds the statement and binds the values. Keys come before the other fields in
 * the name list, the types and the values, and one index is used for all three, so this order must
 * stay the same throughout.
 */
#include "framework/core/key_upsert.h"

#include "framework/core/shared_queries.h"
#include "framework/core/sql_text.h"
#include "framework/core/text.h"
#include "platform/data/database_error.h"

#include <QRegularExpression>
#include <exception>
#include <vector>

namespace kx {

namespace {

QStringList FieldNames(const QString& list)
{
    QStringList names;
    for (const QString& name : SplitText(list, QStringLiteral(",")))
        names << name.trimmed();
    return names;
}

// Table and column names go into the statement as they are, so nothing but a (dotted,
// optionally bracketed) identifier is let through.
void RequireIdentifier(const QString& name, const QString& what)
{
    // "dbo.Orders" and "[Order Items]" pass, while "Order Items" without brackets or a name with a
    // semicolon is refused.
    static const QRegularExpression identifier(QStringLiteral(
        R"(^(\[[^\[\]]+\]|[\p{L}_#@][\p{L}\p{N}_#@$]*)(\.(\[[^\[\]]+\]|[\p{L}_#@][\p{L}\p{N}_#@$]*))*$)"));
    if (!identifier.match(name).hasMatch())
        throw DatabaseError(QStringLiteral(u"KeyUpsert 的%1名稱不合法：%2").arg(what, name));
}

QString Joined(const QStringList& names, const QString& format, const QString& separator)
{
    QStringList parts;
    // arg() replaces every %1 in the format, so "%1=:%1" with QTY gives "QTY=:QTY".
    for (const QString& name : names)
        parts << format.arg(name);
    return parts.join(separator);
}

void Upsert(const QString& table, const QStringList& keys, const QStringList& fields, bool withInsert,
            const QVariantList& values)
{
    RequireIdentifier(table, QStringLiteral(u"資料表"));
    QStringList all = keys + fields;
    for (const QString& name : all)
        RequireIdentifier(name, QStringLiteral(u"欄位"));
    // Each key and each field needs its own value. Without this test the binding loop could read
    // past the end of values.
    if (values.size() != all.size())
        throw DatabaseError(
            QStringLiteral(u"KeyUpsert 的值有 %1 個，欄位有 %2 個").arg(values.size()).arg(all.size()));

    const QString fieldList = all.join(u',');
    const QString paramList = Joined(all, QStringLiteral(":%1"), QStringLiteral(","));
    QString keyCond;
    for (const QString& key : keys)
        keyCond = JoinCond(keyCond, QStringLiteral("and"), key + QStringLiteral("=:") + key);
    const QString assignments = Joined(fields, QStringLiteral("%1=:%1"), QStringLiteral(","));

    Query& query = SharedQuery(2);
    // The condition 1=2 is never true, so no rows are fetched, but the result still describes the
    // columns in the order of the list.
    query.SetSQL(QStringLiteral("select ") + fieldList + QStringLiteral(" from ") + table
                 + QStringLiteral(" where 1=2"));
    query.Open();
    std::vector<ColumnType> types;
    for (int i = 0; i < query.FieldCount(); ++i)
        types.push_back(query.Fields(i).DataType());
    // The types are copied out before the close, because the same query object then takes the real
    // statement.
    query.Close();

    query.SetSQL(QStringLiteral("if exists(select * from ") + table + QStringLiteral(" where ") + keyCond
                 + QStringLiteral(")") + QStringLiteral(" update ") + table + QStringLiteral(" set ")
                 + assignments + QStringLiteral(" where ") + keyCond);
    // Without the insert part a key that is not found changes nothing, and KeyUpsert still returns
    // true.
    if (withInsert)
        query.AddSQL(QStringLiteral("else insert into ") + table + QStringLiteral(" (") + fieldList
                     + QStringLiteral(") values (") + paramList + QStringLiteral(")"));

    for (int i = 0; i < all.size(); ++i) {
        QueryParam& param = query.ParamByName(all[i]);
        const QVariant& value = values[i];
        const ColumnType type = i < static_cast<int>(types.size()) ? types[i] : ColumnType::Unknown;
        // Null is handled before the type tests, so that a null memo is not turned into an empty
        // string by toString().
        if (value.isNull()) {
            param.SetValue(QVariant());
        } else if (type == ColumnType::Date || type == ColumnType::Time || type == ColumnType::DateTime) {
            // Date, time and combined columns are all bound as DateTime parameters.
            param.SetDataType(ParamType::DateTime);
            param.SetValue(value);
        } else if (type == ColumnType::Memo) {
            param.SetAsMemo(value.toString());
        } else if (type == ColumnType::WideMemo) {
            param.SetAsWideMemo(value.toString());
        } else {
            param.SetValue(value);
        }
    }
    query.ExecSQL();
}

} // namespace

bool KeyUpsert(const QString& table, const QString& keyFields, const QString& valueFields, bool raiseErrors,
               bool withInsert, const QVariantList& values)
{
    try {
        Upsert(table, FieldNames(keyFields), FieldNames(valueFields), withInsert, values);
        return true;
    } catch (const std::exception&) {
        // The bare throw passes on the original exception with its own type and message.
        if (raiseErrors)
            throw;
        return false;
    }
}

} // namespace kx
