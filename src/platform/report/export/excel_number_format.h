#pragma once
// Spreadsheet number formats for the report's display formats, so exported numbers stay numbers
// and still look as they did on the page.
#include "platform/report/prepared_pages.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace kx::report {

// The spreadsheet format for a display format: printf style ("%2.2n" -> "#,##0.00", "%2.2f" ->
// "0.00", "%d" -> "0", "%g" -> "General") or a float pattern ("#,##0.00;(#,##0.00)", passed on
// with its literals requoted). Nothing when the format is not numeric.
std::optional<QString> ExcelNumberFormat(const DisplayFormat& format);

// The number a memo should be written as, when it is one: a numeric value shown through a numeric
// display format, or shown plainly as itself. Texts, dates and formatted non-numbers stay text.
std::optional<double> ExportedNumber(const PreparedMemo& memo);

// The spreadsheet format for a date-time pattern made of years, months, days, hours, minutes,
// seconds and separators; nothing for patterns a spreadsheet cannot show alike (era years, names,
// am/pm, literal texts).
std::optional<QString> ExcelDateFormat(const QString& pattern);

struct ExportedDate {
    QDateTime value;
    QString excelFormat;
};

// The date a memo should be written as, when it is one: a date value whose shown text the
// spreadsheet format gives back exactly. Republic-of-China dates and other texts stay text.
std::optional<ExportedDate> ExportedDateTime(const PreparedMemo& memo);

} // namespace kx::report
