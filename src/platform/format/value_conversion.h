#pragma once
// How a display format reads the value it is given: numbers, date-times and booleans out of
// the QVariants that datasets and report expressions hand over, and the plain text of a value
// shown without a format.
#include "platform/format/decimal_digits.h"
#include "platform/format/format_settings.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace kx::format {

// Integers (bool as 1/0), floats, Decimals (exact) and texts that read as a number ("12", "-3.5", "1e5").
// Whole numbers stay exact; NaN and infinities come back as doubles.
struct NumericValue {
    bool isInteger = false;
    qint64 integer = 0;
    double real = 0;
    std::optional<DecimalDigits> exact; // a Decimal's own digits

    double ToDouble() const { return isInteger ? double(integer) : real; }
    bool IsFinite() const;
    DecimalDigits Digits() const; // only for finite values
};
std::optional<NumericValue> ToNumber(const QVariant& value);

// Dates, times (on the day 1899-12-30), date-times, day numbers counted from 1899-12-30 with
// the time as the fraction, and texts in ISO or "yyyy/MM/dd[ HH:mm[:ss]]" form.
std::optional<QDateTime> ToDateTime(const QVariant& value);

// Booleans, numbers (non-zero is true) and the texts true/false, t/f, yes/no, y/n, 1/0.
std::optional<bool> ToBoolean(const QVariant& value);

// Invalid and null variants, and null dates, times and date-times.
bool IsNullValue(const QVariant& value);

// The text of a value shown without a format: numbers in the general layout with 15 digits,
// dates in the short date format (with the long time when the time is not midnight), times in
// the long time format, booleans "True"/"False", null as an empty text.
QString PlainText(const QVariant& value, const FormatSettings& settings = DefaultFormatSettings());

} // namespace kx::format
