/*
 * Copies the rows of an open query into a dataset and sends the dataset's pending changes back as
 * SQL with bound parameters. On the way in, FieldDefOf turns the column types into a layout and
 * Load pulls the rows one at a time through a callback. On the way out, ApplyUpdates gives the
 * dataset a runner that executes SQL on the connection and reports the affected rows, and it
 * settles who owns the transaction. The runner keeps only a reference, so the connection must
 * outlive it.
 */
#include "platform/data/dataset_connection.h"

#include "platform/data/connection.h"
#include "platform/data/dataset_update_sql.h"
#include "platform/data/query.h"

namespace kx {

FieldDef FieldDefOf(const ColumnInfo& column)
{
    FieldType type = FieldType::WideString;
    switch (column.type) {
    case ColumnType::Unknown:
    case ColumnType::WideString:
        type = FieldType::WideString;
        break;
    case ColumnType::String:
        type = FieldType::String;
        break;
    case ColumnType::Integer:
        type = FieldType::Integer;
        break;
    case ColumnType::Float:
        type = FieldType::Float;
        break;
    case ColumnType::Decimal:
        type = FieldType::Decimal;
        break;
    case ColumnType::Currency:
        type = FieldType::Currency;
        break;
    case ColumnType::Boolean:
        type = FieldType::Boolean;
        break;
    case ColumnType::Date:
        type = FieldType::Date;
        break;
    case ColumnType::Time:
        type = FieldType::Time;
        break;
    case ColumnType::DateTime:
        type = FieldType::DateTime;
        break;
    case ColumnType::Memo:
        type = FieldType::Memo;
        break;
    case ColumnType::WideMemo:
        type = FieldType::WideMemo;
        break;
    case ColumnType::Blob:
        type = FieldType::Blob;
        break;
    }
    // Only String and WideString keep a length. A Decimal or Memo column reporting size 18 still
    // gets 0.
    const bool sized = type == FieldType::String || type == FieldType::WideString;
    return FieldDef{column.name, type, sized ? column.size : 0};
}

void LoadQuery(Dataset& dataset, const Query& query)
{
    if (!query.Active())
        throw DatasetError(QStringLiteral("The query is not open"));
    std::vector<FieldDef> layout;
    for (const ColumnInfo& c : query.Columns())
        layout.push_back(FieldDefOf(c));
    size_t next = 0;
    const std::vector<QVariantList>& rows = query.Rows();
    dataset.Load(layout, [&](QVariantList& row) {
        if (next >= rows.size())
            return false;
        // Load moves the values out of row after each call, so every cell is assigned again here.
        // value(i) gives an empty QVariant past the end, so a short source row fills the rest with
        // nulls.
        const QVariantList& source = rows[next++];
        for (qsizetype i = 0; i < row.size(); ++i)
            row[i] = source.value(i);
        return true;
    });
}

Dataset::StatementRunner ConnectionStatementRunner(Connection& connection)
{
    return [&connection](const QString& sql, const QVariantList& values) {
        QList<QueryParam> params;
        for (qsizetype i = 0; i < values.size(); ++i) {
            // Parameters are matched by position: values[0] becomes P1 and values[1] becomes P2,
            // the same names the statement builders write into the SQL text.
            QueryParam param(PlaceholderName(int(i)));
            param.SetValue(values[i]);
            params << param;
        }
        return int(connection.Execute(sql, params).rowsAffected);
    };
}

void ApplyUpdates(Dataset& dataset, Connection& connection, const QString& table, const QString& keyFields)
{
    // An edit still open is posted or cancelled first, so that it counts when UpdatesPending is
    // asked.
    dataset.CheckBrowseMode();
    if (!dataset.UpdatesPending())
        return;
    CheckSqlIdentifier(table);
    const QStringList columns = TableColumns(connection.Database(), table);
    // The caller may still roll back its own transaction, so the cached updates are not cleared on
    // this path.
    if (connection.InTransaction()) {
        dataset.ApplyUpdates(table, keyFields, ConnectionStatementRunner(connection), columns);
        return;
    }
    connection.StartTransaction();
    try {
        dataset.ApplyUpdates(table, keyFields, ConnectionStatementRunner(connection), columns);
        connection.Commit();
    } catch (...) {
        try {
            connection.Rollback();
        } catch (...) {
            // The first error is the one worth reporting.
        }
        // Outside the inner handler this rethrows the original exception, even when Rollback has
        // thrown as well.
        throw;
    }
    // Reached only after Commit has returned; a failed commit leaves through the handler above
    // without clearing the cache.
    dataset.CommitUpdates();
}

} // namespace kx
