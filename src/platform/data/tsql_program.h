#pragma once
// A translated T-SQL statement: the steps SQLite runs, with their parameters.
#include "platform/data/query_column.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace kx {

// One statement ready for the driver: positional '?' placeholders, bound from params in order.
struct TsqlStatement {
    QString sql;
    QStringList params;
    // Result columns whose type the select list spells out (CAST(NULL AS INT) AS RECNO), keyed by
    // the upper-case column name; SQLite forgets these types.
    QHash<QString, ColumnInfo> columnHints;
};

// A T-SQL batch as a small program: SQLite has no IF and no SELECT INTO, so those become steps.
struct TsqlNode {
    enum class Kind {
        Exec, // run statement
        SelectInto, // create target with the columns of statement (a select), then fill it
        If, // statement yields 1 or 0: run thenBranch or elseBranch
    };
    Kind kind = Kind::Exec;
    TsqlStatement statement;
    QString target; // SelectInto: the table to create, written for SQLite
    bool temporary = false;
    std::vector<TsqlNode> thenBranch;
    std::vector<TsqlNode> elseBranch;
};

struct TsqlProgram {
    std::vector<TsqlNode> nodes;
    QStringList params; // every parameter name, in order of first appearance
};

} // namespace kx
