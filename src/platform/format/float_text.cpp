/*
 * Writes numbers without a pattern, as fixed, general or exponent text. Each layout rounds a copy
 * of the decimal digits first and then chooses sign, point position and exponent from the rounded
 * result, because rounding can carry into a new digit or reach zero. The functions that take a
 * double answer non-finite values first, since DecimalDigits::FromDouble cannot take them.
 */
#include "platform/format/float_text.h"

#include <cmath>

namespace kx::format {

namespace {

QString Latin(const std::string& digits)
{
    return QString::fromLatin1(digits.data(), qsizetype(digits.size()));
}

QString ExponentPart(int exponent, bool alwaysSign, int minDigits)
{
    QString out = QStringLiteral("E");
    if (exponent < 0)
        out += u'-';
    else if (alwaysSign)
        out += u'+';
    // minDigits only pads and does not cut: 5 with 3 gives 005, and 0 leaves the number as it is.
    out += QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
    return out;
}

} // namespace

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return {};
}

QString GroupedDigits(const std::string& integerDigits, const QString& separator)
{
    QString out;
    const int n = int(integerDigits.size());
    out.reserve(n + n / 3 * separator.size());
    for (int i = 0; i < n; ++i) {
        out += QChar::fromLatin1(integerDigits[size_t(i)]);
        // A separator follows a digit when a positive multiple of three digits remains: in
        // "1234567" after the 1 and after the 4, not after the 7.
        const int fromRight = n - 1 - i;
        if (fromRight > 0 && fromRight % 3 == 0)
            out += separator;
    }
    return out;
}

QString FixedText(DecimalDigits digits, int decimals, bool grouping, const FormatSettings& s)
{
    digits.RoundToDecimals(decimals);
    std::string integer = digits.IntegerDigits();
    // IntegerDigits is empty below 1; the "0" makes 0.5 read 0.50 and not .50.
    if (integer.empty())
        integer = "0";
    QString out;
    if (digits.negative && !digits.IsZero())
        out += u'-';
    out += grouping ? GroupedDigits(integer, s.thousandSeparator) : Latin(integer);
    if (decimals > 0)
        out += s.decimalSeparator + Latin(digits.FractionDigits(decimals));
    return out;
}

QString GeneralText(const DecimalDigits& value, int precision, int minExponentDigits, const FormatSettings& s)
{
    DecimalDigits d = value;
    d.RoundToSignificant(precision);
    if (d.IsZero())
        return QStringLiteral("0");
    QString out = d.negative ? QStringLiteral("-") : QString();
    // pointPos is the count of integer digits, and -4 is that of 0.00001. At precision 3, 123456
    // rounds to "123" with pointPos 6 and so becomes 1.23E5; 0.000001 has pointPos -5 and becomes
    // 1E-6.
    if (d.pointPos <= precision && d.pointPos >= -4) {
        const std::string integer = d.IntegerDigits();
        out += integer.empty() ? QStringLiteral("0") : Latin(integer);
        // Digits beyond the point, including zeros right after it: 0.012 has two digits and
        // pointPos -1, so three decimals.
        const int decimals = int(d.digits.size()) - d.pointPos;
        if (decimals > 0)
            out += s.decimalSeparator + Latin(d.FractionDigits(decimals));
        return out;
    }
    out += QChar::fromLatin1(d.digits[0]);
    if (d.digits.size() > 1)
        out += s.decimalSeparator + Latin(d.digits.substr(1));
    // pointPos assumes the point before the first digit; here it stands after it, so the exponent
    // is one less.
    return out + ExponentPart(d.pointPos - 1, false, minExponentDigits);
}

QString GeneralText(double value, int precision, int minExponentDigits, const FormatSettings& s)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    return GeneralText(DecimalDigits::FromDouble(value), precision, minExponentDigits, s);
}

QString ExponentText(double value, int precision, int exponentDigits, const FormatSettings& s)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    DecimalDigits d = DecimalDigits::FromDouble(value);
    d.RoundToSignificant(precision);
    // Zero has pointPos 0, which would give an exponent of -1.
    const int exponent = d.IsZero() ? 0 : d.pointPos - 1;
    std::string mantissa = d.digits;
    // Puts back the zeros that trimming removed: 1500 at precision 4 with three exponent digits is
    // 1.500E+003. FromDouble reads 15 digits, so places beyond those are filled with zeros.
    mantissa.resize(size_t(qMax(precision, 1)), '0');
    QString out = d.negative && !d.IsZero() ? QStringLiteral("-") : QString();
    out += QChar::fromLatin1(mantissa[0]);
    if (mantissa.size() > 1)
        out += s.decimalSeparator + Latin(mantissa.substr(1));
    return out + ExponentPart(exponent, true, exponentDigits);
}

QString FloatToText(double value, const FormatSettings& s) { return GeneralText(value, 15, 0, s); }

} // namespace kx::format
