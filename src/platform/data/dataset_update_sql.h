#pragma once
// The statements that write a Dataset's cached updates back: every value a bound parameter,
// table and column names checked to be plain identifiers.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kx {

// Placeholders are named :P1, :P2, ... in the order of values, which both Qt SQL and the
// framework connection bind.
struct SqlStatement {
    QString text;
    QVariantList values;
};

QString PlaceholderName(int index); // "P1" for 0

// Throws DatasetError unless name is an identifier (letters, digits, _ # @ $), optionally
// qualified with dots ("dbo.RCLD", "#Elog_RCLD").
void CheckSqlIdentifier(const QString& name);

// INSERT of the given columns; with none, INSERT ... DEFAULT VALUES.
SqlStatement InsertStatement(const QString& table, const QStringList& columns, const QVariantList& values);

// UPDATE ... SET columns WHERE keys; a null key value is matched with IS NULL.
SqlStatement UpdateStatement(const QString& table, const QStringList& columns, const QVariantList& values,
                             const QStringList& keyColumns, const QVariantList& keyValues);

SqlStatement DeleteStatement(const QString& table, const QStringList& keyColumns,
                             const QVariantList& keyValues);

} // namespace kx
