#pragma once

#include <QSqlDatabase>

namespace kx {

// Scalar functions the framework's statements call on SQL Server, registered on one SQLite
// connection: kx_spid() (what @@spid becomes), getdate(), len(), and the ERP database function
// fx_LookProName(company, product) used through dbo.fx_LookProName; also the text collation
// and LIKE that compare as SQL Server does.
// spid must outlive the connection. Raises DatabaseError when the driver gives no SQLite handle.
void RegisterSqliteFunctions(const QSqlDatabase& db, const qint64* spid);

}  // namespace kx
