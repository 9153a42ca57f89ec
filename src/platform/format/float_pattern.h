#pragma once
// Float patterns such as "#,##0.00", "0.###", "0.00;(0.00);Zero" and "0.00E+00".
//
// '0' a digit always shown, '#' a digit shown when significant, the first '.' the decimal
// point, ',' anywhere asks for thousands separators, "E+"/"E-"/"e+"/"e-" followed by up to four
// '0's scientific notation ("+" always shows the exponent's sign). Text in '...' or "..." and
// every other character are copied as they stand ("%" too: the value is not scaled).
// Up to three sections "positive;negative;zero": the negative section shows the magnitude
// without a minus sign; an empty or missing section falls back on the first, which then shows
// a minus sign for negatives. A value that rounds to zero in its section counts as zero, so no
// "-0.00" appears. An empty first section gives the general layout with 15 digits.
// Rounding is half away from zero.
#include "platform/format/decimal_digits.h"
#include "platform/format/format_settings.h"

#include <QString>

namespace kx::format {

QString FormatFloat(const QString& pattern, double value,
                    const FormatSettings& settings = DefaultFormatSettings());

// The same for a value already in decimal digits (integers keep all their digits).
QString FormatFloat(const QString& pattern, const DecimalDigits& value,
                    const FormatSettings& settings = DefaultFormatSettings());

} // namespace kx::format
