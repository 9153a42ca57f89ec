/*
 * Expands a printf-like pattern around one QVariant. FormatPrintf copies plain text and hands each
 * conversion to ReadConversion, which moves the shared position i past it and returns its parts;
 * Convert then turns the value into text and FormatPrintf pads it. The value is read anew for each
 * conversion, as text for 's' and through ToNumber for other letters. A nullopt from either step
 * abandons the whole result, so partly formatted text is not returned.
 */
#include "platform/format/printf_format.h"

#include "platform/format/float_text.h"
#include "platform/format/value_conversion.h"

#include <cstdlib>
#include <limits>

namespace kx::format {

namespace {

// -1 in width or precision means the pattern gave none: Convert then picks the default for the
// letter, and a negative width adds no padding.
struct Conversion {
    int argument = 0;
    bool leftAlign = false;
    int width = -1;
    int precision = -1;
    QChar letter;
};

// Reads digits at i; -1 when there are none.
int ReadNumber(const QString& f, qsizetype& i)
{
    int n = -1;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value, hence the ASCII test.
    while (i < f.size() && f[i].isDigit() && f[i].unicode() < 128) {
        // The cap is applied at each digit, so n * 10 cannot overflow: "12345" goes 1, 12, 123,
        // 1234, 9999. Digits past the cap are still consumed.
        n = qMin((n < 0 ? 0 : n) * 10 + (f[i].unicode() - u'0'), 9999);
        ++i;
    }
    return n;
}

// Parses the conversion after '%' at i; the argument index runs on from nextArgument.
std::optional<Conversion> ReadConversion(const QString& f, qsizetype& i, int& nextArgument)
{
    Conversion conv;
    const qsizetype start = i;
    // Leading digits may be an index or a width, and only a ':' after them tells. In "8.2f" no ':'
    // follows the 8, so i goes back and 8 is read again as the width.
    const int index = ReadNumber(f, i);
    if (i < f.size() && f[i] == u':') {
        nextArgument = qMax(index, 0);
        ++i;
    } else {
        i = start;
    }
    // A second conversion without an index asks for argument 1, which FormatPrintf refuses; "%d
    // %0:x" shows the one value twice.
    conv.argument = nextArgument++;
    if (i < f.size() && f[i] == u'-') {
        conv.leftAlign = true;
        ++i;
    }
    conv.width = ReadNumber(f, i);
    if (i < f.size() && f[i] == u'.') {
        ++i;
        // A '.' without digits means precision 0, not the default of the letter.
        conv.precision = qMax(ReadNumber(f, i), 0);
    }
    if (i >= f.size())
        return std::nullopt;
    conv.letter = f[i++].toLower();
    return conv;
}

// Floats given to an integer conversion are rounded; nullopt when the result has no qint64.
std::optional<qint64> IntegerOf(const NumericValue& n)
{
    if (n.isInteger)
        return n.integer;
    if (!n.IsFinite())
        return std::nullopt;
    DecimalDigits d = n.Digits();
    d.RoundToDecimals(0);
    const std::string digits = d.IntegerDigits();
    // Any 18-digit number is below the qint64 limit of about 9.22e18, so strtoll cannot overflow;
    // longer results are refused whatever their value.
    if (digits.size() > 18)
        return std::nullopt;
    const qint64 magnitude = digits.empty() ? 0 : std::strtoll(digits.c_str(), nullptr, 10);
    return d.negative ? -magnitude : magnitude;
}

// Only fills, never cuts: with precision 3, "7" becomes "007" and "1234" stays.
QString ZeroPadded(const QString& digits, int precision)
{
    return precision > digits.size() ? digits.rightJustified(precision, u'0') : digits;
}

// Negatives wrap as the 32-bit unsigned value when they fit in 32 bits, else as 64 bits.
quint64 Unsigned(qint64 v)
{
    if (v >= 0)
        return quint64(v);
    // -1 becomes 4294967295 (hex FFFFFFFF), while -2147483649 no longer fits 32 bits and becomes
    // FFFFFFFF7FFFFFFF.
    if (v >= std::numeric_limits<qint32>::min())
        return quint64(quint32(qint32(v)));
    return quint64(v);
}

std::optional<QString> Convert(const Conversion& conv, const QVariant& value, const FormatSettings& s)
{
    if (conv.letter == u's') {
        const QString text = PlainText(value, s);
        return conv.precision >= 0 ? text.left(conv.precision) : text;
    }
    const std::optional<NumericValue> number = ToNumber(value);
    if (!number)
        return std::nullopt;
    switch (conv.letter.unicode()) {
    case u'd':
    case u'u':
    case u'x': {
        const std::optional<qint64> v = IntegerOf(*number);
        if (!v)
            return std::nullopt;
        if (conv.letter == u'd') {
            // Negating as quint64 also gives the magnitude of the lowest qint64, which has no
            // positive counterpart. The sign is added after padding, so -5 with precision 3 gives
            // "-005".
            const QString digits = ZeroPadded(QString::number(*v < 0 ? -quint64(*v) : quint64(*v)),
                                              conv.precision);
            return *v < 0 ? u'-' + digits : digits;
        }
        const int base = conv.letter == u'x' ? 16 : 10;
        return ZeroPadded(QString::number(Unsigned(*v), base).toUpper(), conv.precision);
    }
    case u'f':
    case u'n':
    case u'm': {
        if (!number->IsFinite())
            return NonFiniteText(number->real);
        const int fallback = conv.letter == u'm' ? s.currencyDecimals : 2;
        const int decimals = qMin(conv.precision < 0 ? fallback : conv.precision, 18);
        QString text = FixedText(number->Digits(), decimals, conv.letter != u'f', s);
        // The currency text goes between sign and digits: with "$", "-1.50" becomes "-$1.50".
        if (conv.letter == u'm')
            text = text.startsWith(u'-') ? u'-' + s.currencyText + text.mid(1) : s.currencyText + text;
        return text;
    }
    case u'e':
    case u'g': {
        // A precision above 18 falls back to 15 here, whereas the fixed layouts cut it to 18; 0 is
        // raised to 1.
        const int precision = conv.precision < 0 || conv.precision > 18 ? 15 : qMax(conv.precision, 1);
        if (conv.letter == u'e')
            return ExponentText(number->ToDouble(), precision, 3, s);
        if (!number->IsFinite())
            return NonFiniteText(number->real);
        return GeneralText(number->Digits(), precision, 3, s);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> FormatPrintf(const QString& pattern, const QVariant& value,
                                    const FormatSettings& settings)
{
    QString out;
    int nextArgument = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i++];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i < pattern.size() && pattern[i] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        const std::optional<Conversion> conv = ReadConversion(pattern, i, nextArgument);
        if (!conv || conv->argument != 0) // there is one value to show
            return std::nullopt;
        const std::optional<QString> text = Convert(*conv, value, settings);
        if (!text)
            return std::nullopt;
        // Neither call shortens a text that is longer than the width.
        out += conv->leftAlign ? text->leftJustified(conv->width) : text->rightJustified(conv->width);
    }
    return out;
}

} // namespace kx::format
