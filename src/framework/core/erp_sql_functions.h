#pragma once
// The ERP database's own functions that the framework's statements call (dbo.fx_LookProName),
// given to every SQLite connection opened afterwards; SQL Server has them in the database.

namespace kx {

void InstallErpSqlFunctions();

} // namespace kx
