#pragma once
// Text helpers of the Excel data export: line ends, numbers shown as text, printf formats as
// spreadsheet number formats, and the one rounding rule.
#include <QString>

#include <optional>

namespace kx {

// Rounds to the nearest integer, halves to the even neighbour.
double RoundHalfEven(double value);

// The text without one trailing CR LF.
QString StripTrailingCRLF(const QString& text);

// The number a text shows once its "," are removed (C locale, blanks around it allowed);
// nothing when it is no finite number.
std::optional<double> NumberOfText(const QString& text);
inline bool IsNumberText(const QString& text) { return NumberOfText(text).has_value(); }

// A printf-style display format ("%2.2n") as a spreadsheet number format ("###,##0.00"); empty
// when the format cannot be read.
QString ExcelNumberFormat(const QString& fmt);

// How many lines a memo shows for its text (a final line break opens no further line).
int TextLineCount(const QString& text);

} // namespace kx
