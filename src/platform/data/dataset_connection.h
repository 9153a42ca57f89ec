#pragma once
// A Dataset on the framework connection: loading the rows of an opened Query and writing the
// cached updates back through the connection (and so through its T-SQL adapter and log).
#include "platform/data/dataset.h"
#include "platform/data/query_column.h"

namespace kx {

class Connection;
class Query;

FieldDef FieldDefOf(const ColumnInfo& column);

// Loads the rows and column types of an open query.
void LoadQuery(Dataset& dataset, const Query& query);

Dataset::StatementRunner ConnectionStatementRunner(Connection& connection);

// Applies the cached updates of dataset to table. Without a transaction of the caller it runs
// in its own, commits and clears the cache; inside the caller's transaction the caller commits
// and then calls CommitUpdates.
void ApplyUpdates(Dataset& dataset, Connection& connection, const QString& table, const QString& keyFields);

} // namespace kx
