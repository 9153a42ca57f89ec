#pragma once
// Date-time patterns. Tokens are case-blind:
//   y yy: two-digit year     yyy yyyy: four-digit year
//   e: Republic-of-China year (Gregorian - 1911)   ee, eee: the same zero-padded to 2 and 3 digits
//   m mm: month (minutes right after an h or hh)    mmm mmmm: short and long month name
//   d dd: day   ddd dddd: short and long day name   ddddd dddddd: short and long date format
//   h hh: hour  n nn: minute  s ss: second  z: milliseconds  zzz: milliseconds, 3 digits
//   t tt: short and long time format   c: short date, then long time unless it is midnight
//   am/pm, a/p: hours on the 12-hour clock, "am"/"pm" written in the token's own case; ampm:
//   the settings' am/pm texts
//   "/" the date separator, ":" the time separator; text in '...' or "..." and every other
//   character copied as it stands.
// An empty pattern means "c".
#include "platform/format/format_settings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kx::format {

inline constexpr int RocYearOffset = 1911;

QString FormatDateTime(const QString& pattern, const QDateTime& value,
                       const FormatSettings& settings = DefaultFormatSettings());
QString FormatDateTime(const QString& pattern, const QDate& value,
                       const FormatSettings& settings = DefaultFormatSettings());

} // namespace kx::format
