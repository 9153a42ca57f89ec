#pragma once
// Date formats of the session. Besides the usual tokens, "e", "ee" and "eee" stand for the
// Republic-of-China year (Gregorian year - 1911), "ee" and "eee" zero-padded to two and three
// digits. Tokens are the ones module code writes: y/yy/yyyy, m/mm (month), d/dd, e/ee/eee,
// h/hh, n/nn (minutes), s/ss, z/zzz; "/" is the date separator, ":" the time separator, and
// text in quotes is copied as it stands.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kx {

inline constexpr int RocYearOffset = 1911;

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
