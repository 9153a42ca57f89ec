#pragma once
// Date formats of the session: the platform's date-time patterns (platform/format, where the
// tokens are described, "e" to "eee" being the Republic-of-China year) with the session's date
// separator and short date format.
#include "platform/format/date_time_format.h"
#include "platform/format/format_settings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kx {

using format::RocYearOffset;

// The format settings of the session.
format::FormatSettings SessionFormatSettings();

QString FormatDateTime(const QString& format, const QDateTime& value);
QString FormatDate(const QString& format, const QDate& value);

// Reads a date written in format: the numbers of the text are taken in the order in which the
// format names year, month and day; an era year is converted back. nullopt when it is no date.
std::optional<QDate> ParseDate(const QString& text, const QString& format);

// True when the format writes the year in the ROC era.
bool IsEraFormat(const QString& format);

// The session's default date-time format: short date format + " hh:nn:ss".
QString DefaultDateTimeFormat();

} // namespace kx
