/*
 * Formats dates with the session's settings and reads them back from text. The settings are built
 * anew for each call, so a changed separator or short date format counts from the next call on.
 * ParseDate uses just the format it is given.
 */
#include "framework/core/date_format.h"

#include "framework/core/session.h"

#include <QRegularExpression>
#include <limits>

namespace kx {

format::FormatSettings SessionFormatSettings()
{
    format::FormatSettings settings = format::DefaultFormatSettings();
    settings.dateSeparator = QString(DateSeparator);
    if (!ShortDateFormat.isEmpty())
        settings.shortDateFormat = ShortDateFormat;
    return settings;
}

QString FormatDateTime(const QString& pattern, const QDateTime& value)
{
    return format::FormatDateTime(pattern, value, SessionFormatSettings());
}

QString FormatDate(const QString& pattern, const QDate& value)
{
    return format::FormatDateTime(pattern, value, SessionFormatSettings());
}

bool IsEraFormat(const QString& format) { return format.contains(u'e', Qt::CaseInsensitive); }

std::optional<QDate> ParseDate(const QString& text, const QString& format)
{
    // Order of the parts as the format names them.
    QString order;
    // An era "e" counts as "y" and repeats add nothing, so "eee/mm/dd" gives "ymd".
    for (const QChar c : format.toLower()) {
        const QChar part = c == u'e' ? u'y' : c;
        if ((part == u'y' || part == u'm' || part == u'd') && !order.contains(part))
            order += part;
    }
    if (order.size() != 3)
        return std::nullopt;

    // One non-digit of any kind separates the numbers: 2024-3-5 fits yyyy/mm/dd, 20240305 does
    // not.
    static const QRegularExpression numbers(QStringLiteral("^\\s*(\\d+)\\D(\\d+)\\D(\\d+)\\s*$"));
    const auto match = numbers.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    for (int i = 0; i < 3; ++i) {
        const int v = match.captured(i + 1).toInt();
        (order[i] == u'y' ? y : order[i] == u'm' ? m : d) = v;
    }
    // Outside the era a year of one or two digits counts from 2000: 24 becomes 2024, while 024
    // stays year 24.
    if (IsEraFormat(format)) {
        // The text may hold any number: one that cannot be carried over is no year.
        if (y > std::numeric_limits<int>::max() - RocYearOffset)
            return std::nullopt;
        y += RocYearOffset;
    } else if (match.captured(order.indexOf(u'y') + 1).size() <= 2)
        y += 2000;
    // QDate rejects impossible days such as 30 February.
    const QDate date(y, m, d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString DefaultDateTimeFormat() { return ShortDateFormat + QStringLiteral(" hh:nn:ss"); }

} // namespace kx
