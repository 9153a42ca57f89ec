#pragma once
// Translates the framework's T-SQL into statements SQLite can run.
#include "platform/data/tsql_program.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kx {

// What a value holds, as far as reading T-SQL's '+' needs it.
enum class ValueKind { Unknown, Null, Text, Number, DateTime };

// The kind of the database's column of this name (any table); Unknown when there is none or
// tables disagree.
using ColumnKindLookup = std::function<ValueKind(const QString& column)>;

// Turns the framework's T-SQL into steps SQLite can run: N'..', ISNULL, TOP n, IF [NOT]
// EXISTS(...) ... ELSE ..., SELECT ... INTO #T, OBJECT_ID(N'tempdb..#T'), #temp names, @@spid,
// master..sysprocesses, DELETE T WHERE, INSERT T, CAST(.. AS NVARCHAR(n)), dbo.f(...).
// A '+' between texts becomes '||'; where the operands' types cannot be told (parameters,
// unknown columns, dates) the statement is refused rather than run with another meaning.
// Forms it cannot carry over raise DatabaseError naming the statement.
TsqlProgram TranslateTsqlForSqlite(const QString& tsql,
                                   const ColumnKindLookup& columnKind = ColumnKindLookup());

// The kind of values of a declared column type ("NVARCHAR(10)", "DECIMAL(18,4)", "DATETIME").
ValueKind ValueKindOfType(const QString& declaredType);

// For a server that speaks T-SQL itself: the batch unchanged except ':NAME' -> '?'.
TsqlProgram PassTsqlThrough(const QString& tsql);

// The ':NAME' parameters of a statement, in order of first appearance, each once (names compare
// without regard to case, as the server does).
QStringList TsqlParamNames(const QString& tsql);

} // namespace kx
