#pragma once
// How the text settings of a record compare: "" and "0" leave things as they are, and only a
// value after "0" in text order sets something.
#include <QString>

namespace kx {

inline bool SortsAfterZero(const QString& value) { return QString::compare(value, QStringLiteral("0")) > 0; }

} // namespace kx
