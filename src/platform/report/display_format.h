#pragma once
// The text a memo shows for a value under one of its display formats.
//
//   Number    a pattern with '#' or starting with '0' is a float pattern (float_pattern.h);
//             otherwise, when it holds a '%' conversion, it is printf-style (printf_format.h).
//   DateTime  a date-time pattern (date_time_format.h), ROC era years with e/ee/eee.
//   Text      the value's plain text; a pattern with '%' is applied printf-style ("%s").
//   Boolean   "true text,false text" ("Yes,No"; ';' also separates when there is no ',').
// Null and invalid values give an empty text. A value that does not fit its format (a text
// under a number format, a broken pattern) is shown as its plain text, so nothing is hidden.
// An empty format string shows the plain text.
#include "platform/format/format_settings.h"
#include "platform/report/report_types.h"

#include <QString>
#include <QVariant>

namespace kx::report {

QString FormatValue(const QVariant& value, const DisplayFormat& format);
QString FormatValue(const QVariant& value, const DisplayFormat& format,
                    const format::FormatSettings& settings);
QString FormatValue(const QVariant& value, const DisplayFormat& format, const QString& decimalSeparator,
                    const QString& thousandSeparator);

} // namespace kx::report
