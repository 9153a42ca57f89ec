/*
 * Renders a date and time as text by walking a pattern of letter runs, quoted text and separators,
 * with names and nested patterns taken from the format settings. Both public overloads end in one
 * Append call, which adds to a single output string from left to right. Letters that stand for
 * whole formats go through AppendNested, which calls Append again with the settings' own pattern.
 * The nesting depth is passed by value, while the expansion budget is a reference shared by the
 * whole call.
 */
#include "platform/format/date_time_format.h"

#include <cstdlib>

namespace kx::format {

namespace {

QString Padded(int value, int width)
{
    // The sign is added after padding and doesn't count towards the width: -5 at width 3 gives
    // "-005".
    const QString digits = QString::number(std::abs(value)).rightJustified(width, u'0');
    return value < 0 ? u'-' + digits : digits;
}

QString Number(int value, int run) { return run >= 2 ? Padded(value, 2) : QString::number(value); }

qsizetype RunLength(QStringView f, qsizetype i)
{
    // Case is ignored, so "Yy" is one run of two.
    const QChar c = f[i].toLower();
    qsizetype n = 1;
    while (i + n < f.size() && f[i + n].toLower() == c)
        ++n;
    return n;
}

// Length of the am/pm token that starts at i, 0 when there is none.
qsizetype AmPmLength(QStringView f, qsizetype i)
{
    for (QLatin1StringView token :
         {QLatin1StringView("am/pm"), QLatin1StringView("ampm"), QLatin1StringView("a/p")}) {
        if (f.mid(i).startsWith(token, Qt::CaseInsensitive))
            return token.size();
    }
    return 0;
}

// Hours are on the 12-hour clock when the pattern writes am/pm, before the hours as Chinese
// time formats do ("ampm hh:nn") or after them.
bool HasAmPm(QStringView f)
{
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = f.indexOf(c, i + 1);
            if (end < 0)
                return false;
            // Resuming at the closing quote keeps am/pm inside literal text from switching the
            // clock. An unclosed quote makes the rest of the pattern literal, as it does in
            // Append.
            i = end;
        } else if (AmPmLength(f, i) > 0) {
            return true;
        }
    }
    return false;
}

// The two slash forms are cut from the pattern itself and so keep its letter case: "A/P" gives "A"
// or "P". Only "ampm" uses the texts from the settings.
QString AmPmText(QStringView token, bool afternoon, const FormatSettings& s)
{
    if (token.size() == 4) // ampm
        return afternoon ? s.pmText : s.amText;
    if (token.size() == 3) // a/p
        return token.mid(afternoon ? 2 : 0, 1).toString();
    return token.mid(afternoon ? 3 : 0, 2).toString(); // am/pm
}

QString Name(const QStringList& names, int index)
{
    return index >= 0 && index < names.size() ? names[index] : QString();
}

void Append(QString& out, QStringView f, const QDateTime& value, const FormatSettings& s, int depth,
            int& expansions);

// The formats behind c, ddddd, t... are themselves patterns; a pattern that names itself
// would never end, so nesting stops after a few levels, and a pattern of many c's whose formats
// are many c's again would grow by powers, so one text expands a limited number of them.
constexpr int kMaxExpansions = 64;

void AppendNested(QString& out, const QString& pattern, const QDateTime& value, const FormatSettings& s,
                  int depth, int& expansions)
{
    // Depths 0 to 2 may expand, so at most three levels nest below the caller's pattern. Past
    // either limit nothing is appended, and formatting carries on with the next token.
    if (depth < 3 && expansions > 0) {
        --expansions;
        Append(out, pattern, value, s, depth + 1, expansions);
    }
}

void Append(QString& out, QStringView f, const QDateTime& value, const FormatSettings& s, int depth,
            int& expansions)
{
    const QDate date = value.date();
    const QTime time = value.time();
    QChar last; // the previous letter token, for m after h
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype end = f.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? f.size() : end;
            out += f.mid(i + 1, stop - i - 1);
            // With an unclosed quote this steps past the end, which ends the loop.
            i = stop + 1;
            continue;
        }
        // Separators and literals leave the previous letter unchanged, which is how "h:mm" still
        // sees the h when it reaches the m.
        if (c == u'/' || c == u':') {
            out += c == u'/' ? s.dateSeparator : s.timeSeparator;
            ++i;
            continue;
        }
        const QChar k = c.toLower();
        if (k < u'a' || k > u'z') {
            out += c;
            ++i;
            continue;
        }
        if (k == u'a') {
            if (const qsizetype n = AmPmLength(f, i)) {
                out += AmPmText(f.mid(i, n), time.hour() >= 12, s);
                i += n;
                last = k;
                continue;
            }
        }
        // Each c stands alone, so "cc" expands twice.
        const qsizetype n = k == u'c' ? 1 : RunLength(f, i);
        switch (k.unicode()) {
        case u'y':
            out += n <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
            break;
        case u'e': {
            const int roc = date.year() - RocYearOffset;
            out += n == 1 ? QString::number(roc) : Padded(roc, n == 2 ? 2 : 3);
            break;
        }
        case u'm':
            // "hh:mm" gives minutes, but "hh:nn mm" gives the month, because n is then the
            // previous letter. Three or more m's are a month name even after h.
            if (last == u'h' && n <= 2)
                out += Number(time.minute(), int(n));
            else if (n <= 2)
                out += Number(date.month(), int(n));
            else
                out += Name(n == 3 ? s.shortMonthNames : s.longMonthNames, date.month() - 1);
            break;
        case u'd':
            // Qt numbers Monday 1 to Sunday 7, so the remainder puts Sunday at index 0, and the
            // day name lists must start with Sunday.
            if (n <= 2)
                out += Number(date.day(), int(n));
            else if (n <= 4)
                out += Name(n == 3 ? s.shortDayNames : s.longDayNames, date.dayOfWeek() % 7);
            else
                AppendNested(out, n == 5 ? s.shortDateFormat : s.longDateFormat, value, s, depth, expansions);
            break;
        case u'h': {
            int hour = time.hour();
            // Only the pattern at this nesting level is searched, so am/pm in an outer pattern
            // doesn't affect a nested time format. On the 12-hour clock 0 becomes 12 and 13
            // becomes 1.
            if (HasAmPm(f)) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += Number(hour, int(n));
            break;
        }
        case u'n':
            out += Number(time.minute(), int(n));
            break;
        case u's':
            out += Number(time.second(), int(n));
            break;
        case u'z':
            out += n >= 3 ? Padded(time.msec(), 3) : QString::number(time.msec());
            break;
        case u't':
            AppendNested(out, n == 1 ? s.shortTimeFormat : s.longTimeFormat, value, s, depth, expansions);
            break;
        case u'c':
            AppendNested(out, s.shortDateFormat, value, s, depth, expansions);
            // Exactly midnight counts as having no time, so c then writes the date alone.
            if (time != QTime(0, 0)) {
                out += u' ';
                AppendNested(out, s.longTimeFormat, value, s, depth, expansions);
            }
            break;
        default:
            // Letters without a meaning, including an a that starts no am/pm token, are copied as
            // written.
            out += f.mid(i, n);
        }
        last = k;
        i += n;
    }
}

} // namespace

QString FormatDateTime(const QString& pattern, const QDateTime& value, const FormatSettings& settings)
{
    if (!value.isValid())
        return {};
    QString out;
    int expansions = kMaxExpansions;
    Append(out, pattern.isEmpty() ? QStringLiteral("c") : pattern, value, settings, 0, expansions);
    return out;
}

QString FormatDateTime(const QString& pattern, const QDate& value, const FormatSettings& settings)
{
    // Midnight makes an empty pattern or c print only the date; a null date gives an invalid value
    // and so an empty string.
    return FormatDateTime(pattern, QDateTime(value, QTime(0, 0)), settings);
}

} // namespace kx::format
