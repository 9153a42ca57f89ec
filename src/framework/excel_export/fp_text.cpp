#include "framework/excel_export/fp_text.h"

#include <QLocale>

#include <cmath>

namespace kx {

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
    QString plain = text;
    plain.remove(QLatin1Char(','));
    plain = plain.trimmed();
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString ExcelNumberFormat(const QString& fmt)
{
    if (!fmt.contains(QLatin1Char('%')) || !fmt.contains(QLatin1Char('.')))
        return {};
    const qsizetype dot = fmt.indexOf(QLatin1Char('.'));
    if (dot + 1 >= fmt.size() || !fmt.at(dot + 1).isDigit() || fmt.at(dot + 1).unicode() > '9')
        return {};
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
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            if (i + 1 < n)
                ++lines;
        }
    }
    return lines;
}

} // namespace kx
