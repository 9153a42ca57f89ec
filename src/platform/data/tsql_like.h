#pragma once
// LIKE as the ERP's SQL Server database matches it: % and _, character classes [a-f] and [^0-9],
// an optional escape character, letters compared without regard to case.
#include <QChar>
#include <QStringView>

struct sqlite3;

namespace kx {

// escape is QChar() when the pattern has none.
bool TsqlLike(QStringView text, QStringView pattern, QChar escape = QChar());

// Puts TsqlLike in place of SQLite's own like() on one connection; false when SQLite refused.
bool RegisterTsqlLike(sqlite3* connection);

} // namespace kx
