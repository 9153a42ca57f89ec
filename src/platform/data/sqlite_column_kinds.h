#pragma once
// The kinds of the columns of a SQLite database's tables (main and temporary), by column name,
// for the adapter's reading of '+'.
#include "platform/data/tsql_translator.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace kx {

// Upper-case column name -> kind; a name whose tables disagree is Unknown.
QHash<QString, ValueKind> SqliteColumnKinds(const QSqlDatabase& db);

} // namespace kx
