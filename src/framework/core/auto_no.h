#pragma once
// Numbers of the numbering table VEW2.
#include <QString>
#include <QVariant>

namespace kx {

// NO_W2 of company and number key, empty when there is no such row. A null (or invalid) key is
// set to -1 and gives the empty text without asking the database. A key that is not an
// integer raises std::invalid_argument; database errors reach the caller. Runs on the second
// shared query.
QString GetAutoNo(const QString& company, QVariant& key);

} // namespace kx
