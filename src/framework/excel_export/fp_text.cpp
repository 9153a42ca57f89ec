/*
 * Converts memo texts and display formats independently of the user's locale. The functions keep
 * no data between calls, and input that cannot be converted gives an empty result, not an error.
 */
#include "framework/excel_export/fp_text.h"

#include <charconv>
#include <cmath>

namespace kx {

// So 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; the default one rounds halves to even.
    return std::nearbyint(value);
}

QString StripTrailingCRLF(const QString& text)
{
    return text.endsWith(QLatin1String("\r\n")) ? text.chopped(2) : text;
}

std::optional<double> NumberOfText(const QString& text)
{
    // Plain ASCII digits, signs, points and exponents only: a locale-free conversion that does
    // not build a QLocale for each of many thousand cells.
    const QString trimmed = text.trimmed();
    // Only kept characters count towards the limit; a 65th makes the text no number.
    char buffer[64];
    size_t n = 0;
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        if (u == u',')
            continue;
        const bool allowed = (u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e'
            || u == u'E';
        if (!allowed || n == sizeof buffer)
            return std::nullopt;
        buffer[n++] = char(u);
    }
    const char* first = buffer;
    if (n > 0 && buffer[0] == '+')
        ++first; // from_chars takes no plus sign
    // Nothing is left to read for an empty text, a lone "," or a lone plus sign.
    if (first == buffer + n)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(first, buffer + n, value);
    // The end check refuses texts that only begin as a number, such as "1.2.3" or "1-2"; the error
    // check catches overflow such as "1e999".
    if (error != std::errc() || end != buffer + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString ExcelNumberFormat(const QString& fmt)
{
    if (!fmt.contains(QLatin1Char('%')) || !fmt.contains(QLatin1Char('.')))
        return {};
    const qsizetype dot = fmt.indexOf(QLatin1Char('.'));
    // isDigit also accepts digits of other scripts, which the subtraction below would turn into
    // wrong counts, hence the upper bound.
    if (dot + 1 >= fmt.size() || !fmt.at(dot + 1).isDigit() || fmt.at(dot + 1).unicode() > '9')
        return {};
    // For "%2.2n" this is 2 and the letter is n, giving two decimals with grouping; "%.0f" gives
    // "#####0".
    const int decimals = fmt.at(dot + 1).unicode() - '0';
    const QChar letter = dot + 2 < fmt.size() ? fmt.at(dot + 2) : QChar();
    const QString fraction = decimals > 0 ? QLatin1Char('.') + QString(decimals, QLatin1Char('0'))
                                          : QString();
    return (letter == QLatin1Char('f') ? QStringLiteral("#####0") : QStringLiteral("###,##0")) + fraction;
}

int TextLineCount(const QString& text)
{
    if (text.isEmpty())
        return 0;
    int lines = 1;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is one break, so its second half is skipped.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            // "a", CR LF, "b" counts 2 lines, and "a", CR LF counts 1.
            if (i + 1 < n)
                ++lines;
        }
    }
    return lines;
}

} // namespace kx
