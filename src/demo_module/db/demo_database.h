#pragma once
// The demo ERP database: its SQL and the builder of a fresh database file.
#include <QString>

namespace kx {

// The SQL of the demo ERP database, T-SQL as the framework writes it (db/schema.sql and
// db/demo_data.sql).
QString DemoSchemaSql();
QString DemoDataSql();
// KXDemo's sample business on top of the demo rows (db/demo_orders.sql).
QString DemoOrdersSql();

enum class DemoRows { Base, WithSampleOrders };

// Creates a fresh demo database at path: schema, company 001, user ZENKA and the demo rows, run
// through the same connection and T-SQL adapter the framework uses. An existing file is only
// replaced when replace is true; the file appears complete or not at all.
// Raises DatabaseError (or std::runtime_error for file trouble).
void CreateDemoDatabase(const QString& path, bool replace = false, DemoRows rows = DemoRows::Base);

} // namespace kx
