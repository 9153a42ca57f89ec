#pragma once

#include "platform/data/tsql_program.h"

#include <QString>
#include <QStringList>

namespace kx {

// Turns the framework's T-SQL into steps SQLite can run: N'..', ISNULL, TOP n, IF [NOT]
// EXISTS(...) ... ELSE ..., SELECT ... INTO #T, OBJECT_ID(N'tempdb..#T'), #temp names, @@spid,
// master..sysprocesses, DELETE T WHERE, INSERT T, CAST(.. AS NVARCHAR(n)), dbo.f(...).
// Forms it cannot carry over raise DatabaseError naming the statement.
TsqlProgram TranslateTsqlForSqlite(const QString& tsql);

// For a server that speaks T-SQL itself: the batch unchanged except ':NAME' -> '?'.
TsqlProgram PassTsqlThrough(const QString& tsql);

// The ':NAME' parameters of a statement, in order of first appearance, each once (names compare
// without regard to case, as the server does).
QStringList TsqlParamNames(const QString& tsql);

}  // namespace kx
