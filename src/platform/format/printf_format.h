#pragma once
// printf-style number formats: "%2.2n", "%2.2f", "%g", "%d", "%x", "%e", "%s", as the
// platform's one-argument Format reads them.
//
// A conversion is "%" [index ":"] ["-"] [width] ["." precision] letter; the letter is case-blind:
//   d  integer; precision = minimum digits (zero-padded)     u  unsigned (negatives wrap)
//   x  upper-case hexadecimal, precision as for d              s  text; precision = max characters
//   f  fixed, precision decimals (default 2)                    n  as f with thousands separators
//   m  currency: currency text + n layout, currencyDecimals by default
//   e  scientific -d.ddd...E+ddd, precision significant digits (default 15)
//   g  shortest of fixed and scientific, precision significant digits (default 15)
// Width pads with blanks on the left, or on the right after "-". "%%" is a percent sign and
// all other text is copied. Floats given to d, u or x are rounded half away from zero.
#include "platform/format/format_settings.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kx::format {

// nullopt when the pattern is invalid or does not fit the value (a second argument asked
// for, an unknown letter, a text given to a number conversion).
std::optional<QString> FormatPrintf(const QString& pattern, const QVariant& value,
                                    const FormatSettings& settings = DefaultFormatSettings());

} // namespace kx::format
