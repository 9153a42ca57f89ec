#pragma once
// Text comparison on SQLite as the ERP's SQL Server database does it: case-insensitive, trailing
// blanks ignored. Text columns made through the T-SQL adapter carry this collation, so lookups,
// joins, ORDER BY, DISTINCT and their indexes agree with the server.
#include <QString>
#include <QStringView>

struct sqlite3;

namespace kx {

// The collation's name as the adapter writes it after a text column's type.
inline constexpr char kTextCollation[] = "KX_CI";

// Exact decimals are stored as texts; this one orders them by value, so comparisons with
// numbers, ORDER BY and indexes on DECIMAL columns work as on the server.
inline constexpr char kDecimalCollation[] = "KX_DECIMAL";

// <0, 0, >0 as a sorts before, equal to or after b.
int CompareTexts(QStringView a, QStringView b);

// A T-SQL collation name mapped to one SQLite knows: case-insensitive names (…_CI_…) to ours,
// others to SQLite's RTRIM (trailing blanks ignored, case kept). Names SQLite knows stay.
QString SqliteCollationFor(const QString& tsqlCollation);

// " COLLATE ..." for a column of this declared type in a table the adapter creates, or "".
QString CollateClauseFor(const QString& declaredType);

// Registers the collations on one SQLite connection; false when SQLite refused.
bool RegisterSqliteCollations(sqlite3* connection);

} // namespace kx
