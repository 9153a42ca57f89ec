/*
 * Reads the names and declared types of the columns of tables and views with one query and folds
 * them into a single map, which does not record the table a name came from.
 */
#include "platform/data/sqlite_column_kinds.h"

#include <QSqlQuery>
#include <QVariant>

namespace kx {

QHash<QString, ValueKind> SqliteColumnKinds(const QSqlDatabase& db)
{
    QHash<QString, ValueKind> kinds;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool ok = query.exec(QStringLiteral(
        "SELECT p.name, p.type FROM sqlite_schema m, pragma_table_info(m.name, 'main') p "
        "WHERE m.type IN ('table','view') "
        "UNION ALL SELECT p.name, p.type FROM sqlite_temp_schema m, pragma_table_info(m.name, 'temp') p "
        "WHERE m.type IN ('table','view')"));
    // Without the schema every column stays unknown, and a '+' on one is refused.
    if (!ok)
        return kinds;
    while (query.next()) {
        const QString name = query.value(0).toString().toUpper();
        const ValueKind kind = ValueKindOfType(query.value(1).toString());
        // A repeated name keeps its kind only while the kinds agree. Once Unknown it stays so,
        // since a later known kind differs from it too.
        const auto found = kinds.constFind(name);
        kinds.insert(name, found == kinds.constEnd() || *found == kind ? kind : ValueKind::Unknown);
    }
    return kinds;
}

} // namespace kx
