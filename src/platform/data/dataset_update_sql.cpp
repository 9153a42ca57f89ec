/*
 * Builds INSERT, UPDATE and DELETE statements whose values are bound rather than written into the
 * text. Names cannot be bound, so each table and column name passes CheckSqlIdentifier before it
 * is inserted. Placeholders are numbered in the order of the statement's value list, and whoever
 * executes the statement must name its parameters the same way.
 */
#include "platform/data/dataset_update_sql.h"

#include "platform/data/dataset_error.h"

#include <QRegularExpression>

namespace kx {

namespace {

// Appends the key values to bound and numbers them from its current size: with two values already
// there, the first key becomes :P3. In SQL a comparison with NULL is never true, so a null key is
// written as IS NULL and takes no placeholder.
QString WhereKeys(const QStringList& keyColumns, const QVariantList& keyValues, QVariantList& bound)
{
    QStringList conditions;
    for (qsizetype i = 0; i < keyColumns.size(); ++i) {
        CheckSqlIdentifier(keyColumns[i]);
        if (keyValues.value(i).isNull()) {
            conditions << keyColumns[i] + QStringLiteral(" IS NULL");
        } else {
            bound << keyValues[i];
            conditions << keyColumns[i] + QStringLiteral(" = :") + PlaceholderName(int(bound.size()) - 1);
        }
    }
    return conditions.join(QStringLiteral(" AND "));
}

} // namespace

// Counts from 0 on the way in and from 1 in the name, so index 0 gives P1. The colon is added by
// the callers.
QString PlaceholderName(int index) { return u'P' + QString::number(index + 1); }

// Accepts plain names, also with dots between them, such as dbo.Orders. Quoted or bracketed names
// and names with spaces, like Order Items, are refused.
void CheckSqlIdentifier(const QString& name)
{
    static const QRegularExpression plain(
        QStringLiteral(R"(^[A-Za-z_#@][A-Za-z0-9_#@$]*(\.[A-Za-z_#@][A-Za-z0-9_#@$]*)*$)"));
    if (!plain.match(name).hasMatch())
        throw DatasetError(QStringLiteral("'%1' is not a usable table or column name").arg(name));
}

SqlStatement InsertStatement(const QString& table, const QStringList& columns, const QVariantList& values)
{
    CheckSqlIdentifier(table);
    SqlStatement s;
    // A row without any column to set needs this form, because an empty column list is not valid
    // SQL.
    if (columns.isEmpty()) {
        s.text = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        return s;
    }
    QStringList marks;
    for (const QString& c : columns) {
        CheckSqlIdentifier(c);
        marks << u':' + PlaceholderName(int(marks.size()));
    }
    s.text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The values must match columns in number and order; this is not checked here.
    s.values = values;
    return s;
}

SqlStatement UpdateStatement(const QString& table, const QStringList& columns, const QVariantList& values,
                             const QStringList& keyColumns, const QVariantList& keyValues)
{
    CheckSqlIdentifier(table);
    // Without keys there would be no condition to limit the statement to one row.
    if (keyColumns.isEmpty())
        throw DatasetError(QStringLiteral("Updating %1 needs key fields").arg(table));
    SqlStatement s;
    QStringList sets;
    for (const QString& c : columns) {
        CheckSqlIdentifier(c);
        sets << c + QStringLiteral(" = :") + PlaceholderName(int(sets.size()));
    }
    // The new values go in before WhereKeys, which continues the numbering behind them. Columns
    // NAME and CITY with key ID give SET NAME = :P1, CITY = :P2 WHERE ID = :P3.
    s.values = values;
    const QString where = WhereKeys(keyColumns, keyValues, s.values);
    s.text = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where);
    return s;
}

SqlStatement DeleteStatement(const QString& table, const QStringList& keyColumns,
                             const QVariantList& keyValues)
{
    CheckSqlIdentifier(table);
    if (keyColumns.isEmpty())
        throw DatasetError(QStringLiteral("Deleting from %1 needs key fields").arg(table));
    SqlStatement s;
    // The value list starts empty, so the keys count from P1. Keys A = 7 and B = null give A = :P1
    // AND B IS NULL with one bound value.
    const QString where = WhereKeys(keyColumns, keyValues, s.values);
    s.text = QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where);
    return s;
}

} // namespace kx
