#include "framework/core/date_format.h"

#include "framework/core/session.h"

#include <QRegularExpression>

namespace kx {

namespace {

int RunLength(const QString& s, int i)
{
    const QChar c = s.at(i).toLower();
    int n = 1;
    while (i + n < s.size() && s.at(i + n).toLower() == c)
        ++n;
    return n;
}

QString Padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

} // namespace

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'\'' || c == u'"') {
            const int end = format.indexOf(c, i + 1);
            const int stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = RunLength(format, i);
        switch (c.toLower().unicode()) {
        case u'y':
            out += n <= 2 ? Padded(d.year() % 100, 2) : Padded(d.year(), 4);
            break;
        case u'e': {
            const int roc = d.year() - RocYearOffset;
            out += n == 1 ? QString::number(roc) : Padded(roc, n >= 3 ? 3 : 2);
            break;
        }
        case u'm':
            out += n == 1 ? QString::number(d.month()) : Padded(d.month(), 2);
            break;
        case u'd':
            out += n == 1 ? QString::number(d.day()) : Padded(d.day(), 2);
            break;
        case u'h':
            out += n == 1 ? QString::number(t.hour()) : Padded(t.hour(), 2);
            break;
        case u'n':
            out += n == 1 ? QString::number(t.minute()) : Padded(t.minute(), 2);
            break;
        case u's':
            out += n == 1 ? QString::number(t.second()) : Padded(t.second(), 2);
            break;
        case u'z':
            out += n >= 3 ? Padded(t.msec(), 3) : QString::number(t.msec());
            break;
        case u'/':
            out += QString(n, DateSeparator);
            break;
        default:
            out += format.mid(i, n);
        }
        i += n;
    }
    return out;
}

QString FormatDate(const QString& format, const QDate& value)
{
    return FormatDateTime(format, QDateTime(value, QTime(0, 0)));
}

bool IsEraFormat(const QString& format) { return format.contains(u'e', Qt::CaseInsensitive); }

std::optional<QDate> ParseDate(const QString& text, const QString& format)
{
    // Order of the parts as the format names them.
    QString order;
    for (const QChar c : format.toLower()) {
        const QChar part = c == u'e' ? u'y' : c;
        if ((part == u'y' || part == u'm' || part == u'd') && !order.contains(part))
            order += part;
    }
    if (order.size() != 3)
        return std::nullopt;

    static const QRegularExpression numbers(QStringLiteral("^\\s*(\\d+)\\D(\\d+)\\D(\\d+)\\s*$"));
    const auto match = numbers.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int y = 0, m = 0, d = 0;
    for (int i = 0; i < 3; ++i) {
        const int v = match.captured(i + 1).toInt();
        (order[i] == u'y' ? y : order[i] == u'm' ? m : d) = v;
    }
    if (IsEraFormat(format))
        y += RocYearOffset;
    else if (match.captured(order.indexOf(u'y') + 1).size() <= 2)
        y += 2000;
    const QDate date(y, m, d);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString DefaultDateTimeFormat() { return ShortDateFormat + QStringLiteral(" hh:nn:ss"); }

} // namespace kx
