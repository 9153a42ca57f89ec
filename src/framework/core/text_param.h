#pragma once
// Texts as statement parameters. The framework's texts have no null: an empty text is '' in
// SQL. Qt's drivers bind a null QString as NULL, which matches nothing, so an unset text
// (QString()) is handed over as an empty one.
#include "platform/data/query_param.h"

#include <QString>

namespace kx {

inline QString NotNullText(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

inline void SetTextParam(QueryParam& param, const QString& text) { param.SetAsWideString(NotNullText(text)); }

} // namespace kx
