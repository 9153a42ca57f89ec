#pragma once
// Numbers as plain text in the fixed, general and exponent layouts (what "%f"/"%n", "%g" and
// "%e" give, and how an unformatted number is shown).
#include "platform/format/decimal_digits.h"
#include "platform/format/format_settings.h"

#include <QString>

namespace kx::format {

// "INF", "-INF" or "NAN" for a value that is not finite, else an empty text.
QString NonFiniteText(double value);

// Integer digits with the thousands separator between groups of three.
QString GroupedDigits(const std::string& integerDigits, const QString& separator);

// Rounds digits to decimals and writes them as -1234.50, or -1,234.50 with grouping. A value
// that rounds to zero shows no minus sign.
QString FixedText(DecimalDigits digits, int decimals, bool grouping, const FormatSettings& s);

// Shortest of fixed and scientific with at most precision significant digits: fixed while the
// integer part fits in precision digits and the value is at least 0.00001, else 1.5E20 / 1E-7
// with the exponent padded to minExponentDigits.
QString GeneralText(double value, int precision, int minExponentDigits, const FormatSettings& s);
QString GeneralText(const DecimalDigits& digits, int precision, int minExponentDigits,
                    const FormatSettings& s);

// -d.ddd...E+ddd with precision significant digits and at least exponentDigits exponent digits.
QString ExponentText(double value, int precision, int exponentDigits, const FormatSettings& s);

// A number shown without a format: general layout, 15 significant digits.
QString FloatToText(double value, const FormatSettings& s);

} // namespace kx::format
