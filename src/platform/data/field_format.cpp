#include "platform/data/field_format.h"

#include <QStringList>
#include <cmath>

namespace kx::field_format {

namespace {

// One section of a number format split into its literal text and its digit pattern.
struct NumberPattern {
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

QStringList SplitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    return sections;
}

NumberPattern ParsePattern(const QString& section)
{
    NumberPattern p;
    bool inDigits = false;
    bool afterDigits = false;
    bool afterPoint = false;
    QChar quote;
    for (QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (afterDigits ? p.suffix : p.prefix) += c;
            continue;
        }
        const bool digitChar = c == u'0' || c == u'#' || c == u',' || c == u'.';
        if (digitChar && !afterDigits) {
            inDigits = true;
            if (c == u'.') {
                afterPoint = true;
            } else if (c == u',') {
                if (!afterPoint)
                    p.grouping = true;
            } else if (afterPoint) {
                ++p.maxDecimals;
                if (c == u'0')
                    p.minDecimals = p.maxDecimals;
            } else if (c == u'0') {
                ++p.minInteger;
            }
            continue;
        }
        if (inDigits)
            afterDigits = true;
        if (c == u'"' || c == u'\'')
            quote = c;
        else
            (afterDigits ? p.suffix : p.prefix) += c;
    }
    return p;
}

QString Group(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString ApplyPattern(const NumberPattern& p, double value)
{
    QString text = QString::number(value, 'f', p.maxDecimals);
    QString intPart = text;
    QString decPart;
    if (const auto dot = text.indexOf(u'.'); dot >= 0) {
        intPart = text.left(dot);
        decPart = text.mid(dot + 1);
    }
    while (decPart.size() > p.minDecimals && decPart.endsWith(u'0'))
        decPart.chop(1);
    if (intPart == u"0" && p.minInteger == 0)
        intPart.clear();
    while (intPart.size() < p.minInteger)
        intPart.prepend(u'0');
    if (p.grouping)
        intPart = Group(intPart);
    // As in the ERP's formats, "#.##" shows nothing at all for zero.
    QString number = intPart;
    if (!decPart.isEmpty())
        number += u'.' + decPart;
    return p.prefix + number + p.suffix;
}

QString DefaultDisplay(FieldType type, const QVariant& value)
{
    switch (type) {
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("yyyy/MM/dd"));
        return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float: case FieldType::Currency:
        return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QDateTime AsDateTime(FieldType type, const QVariant& value)
{
    if (type == FieldType::Time)
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    if (type == FieldType::Date)
        return value.toDate().startOfDay();
    return value.toDateTime();
}

} // namespace

QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList sections = SplitSections(format);
    if (value == 0 && sections.size() >= 3 && !sections[2].isEmpty())
        return ApplyPattern(ParsePattern(sections[2]), 0);
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty())
        return ApplyPattern(ParsePattern(sections[1]), -value);
    const NumberPattern p = ParsePattern(sections[0]);
    const QString text = ApplyPattern(p, std::fabs(value));
    // A value that rounds to zero shows no sign.
    const bool negative = value < 0 && QString::number(-value, 'f', p.maxDecimals).toDouble() != 0;
    return negative ? u'-' + text : text;
}

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool lastWasHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            const auto end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c.toLower())
            ++n;
        const QChar k = c.toLower();
        auto pad = [](int v, int width) { return QString::number(v).rightJustified(width, u'0'); };
        if (k == u'y') {
            out += n <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
        } else if (k == u'm') {
            out += lastWasHour ? pad(t.minute(), n >= 2 ? 2 : 1)
                               : pad(d.month(), n >= 2 ? 2 : 1);
        } else if (k == u'd') {
            out += pad(d.day(), n >= 2 ? 2 : 1);
        } else if (k == u'h') {
            out += pad(t.hour(), n >= 2 ? 2 : 1);
        } else if (k == u'n') {
            out += pad(t.minute(), n >= 2 ? 2 : 1);
        } else if (k == u's') {
            out += pad(t.second(), n >= 2 ? 2 : 1);
        } else if (k == u'z') {
            out += pad(t.msec(), 3);
        } else {
            out += format.mid(i, n);
        }
        if (k.isLetter())
            lastWasHour = k == u'h';
        i += n;
    }
    return out;
}

QString DisplayText(FieldType type, const QVariant& value, const QString& displayFormat)
{
    if (value.isNull())
        return {};
    if (!displayFormat.isEmpty()) {
        switch (type) {
        case FieldType::Integer: case FieldType::Float: case FieldType::Currency:
            return FormatFloat(displayFormat, value.toDouble());
        case FieldType::Date: case FieldType::Time: case FieldType::DateTime:
            return FormatDateTime(displayFormat, AsDateTime(type, value));
        default:
            break;
        }
    }
    return DefaultDisplay(type, value);
}

QString EditText(FieldType type, const QVariant& value)
{
    if (value.isNull())
        return {};
    return DefaultDisplay(type, value);
}

} // namespace kx::field_format
