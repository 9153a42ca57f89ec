#pragma once
// Keyed insert-or-update of one row, written as one T-SQL batch so it works the same on the
// server and, through the adapter, on SQLite.
#include <QString>
#include <QVariantList>

namespace kx {

// Updates the row of table whose keyFields equal the first values, setting valueFields to the
// remaining values; when there is no such row and withInsert is true, inserts it. Field lists
// are comma-separated column names written by code (table and names are checked to be plain
// identifiers; values only ever travel as parameters). values holds the keys first, then the
// value fields. A date or time column gets its value as a date-time, a memo column as memo
// text. Returns true; on any error raises it again when raiseErrors is true, else returns false.
// Runs on the second shared query.
bool KeyUpsert(const QString& table, const QString& keyFields, const QString& valueFields, bool raiseErrors,
               bool withInsert, const QVariantList& values);

} // namespace kx
