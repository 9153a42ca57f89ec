/*
 * Turns the column values of a logged row into the text and nodes a change document holds.
 * JsonAddField picks its branch by the column's declared type, while JsonNumberText and
 * JsonDateText, which it calls for numbers and dates, look at the type inside the variant. The
 * FieldJType overloads stand apart and reduce column and field types to a small code that display
 * code tests. No state is kept between calls: results are return values or pairs added to the
 * caller's object, plus a message for a column type that has no case.
 */
#include "framework/change_log/log_fields.h"

#include "framework/core/msg_dialog.h"
#include "platform/format/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QMetaEnum>
#include <QRegularExpression>
#include <cmath>

namespace kx {

// TValLog::AsFmtString formats codes 2 and 3 as numbers and 4 as dates, and shows other codes as
// plain text, so a changed number here changes how values are displayed. Boolean, Memo and Blob
// have no case and give 0, although JsonAddField does write booleans and memos.
int FieldJType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
        return 3;
    case ColumnType::Float:
    case ColumnType::Decimal:
    case ColumnType::Currency:
        return 2;
    case ColumnType::Date:
    case ColumnType::Time:
    case ColumnType::DateTime:
        return 4;
    case ColumnType::WideMemo:
        return 5;
    case ColumnType::String:
    case ColumnType::WideString:
        return 1;
    default:
        return 0;
    }
}

// Must stay in step with the ColumnType overload, or the same kind of column would get a different
// code depending on which enumeration described it.
int FieldJType(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return 3;
    case FieldType::Float:
    case FieldType::Decimal:
    case FieldType::Currency:
        return 2;
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return 4;
    case FieldType::WideMemo:
        return 5;
    case FieldType::String:
    case FieldType::WideString:
        return 1;
    default:
        return 0;
    }
}

namespace {

// %.15g, written the way the log has always written numbers: "1E20", "1.5E-7".
QString GeneralText(double value)
{
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e < 0)
        return text;
    // "1.5e-07" splits into "1.5" and "-07". The sign comes off before the zeros are stripped,
    // because they are only at the front then, and a minus is put back: "1.5E-7". A plus is
    // dropped, so "1e+20" ends as "1E20".
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(QLatin1Char('-'));
    exponent.remove(0,
                    (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+'))) ? 1 : 0);
    // Keeps the last digit, so the exponent can't become empty.
    while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
        exponent.remove(0, 1);
    return mantissa + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
}

// Counts from the first non-zero digit and skips the sign and the point, so "-0.052" gives 2 and
// "0" gives 0.
int SignificantDigits(const QString& plain)
{
    int count = 0;
    bool leading = true;
    for (const QChar c : plain) {
        if (!c.isDigit())
            continue;
        if (leading && c == QLatin1Char('0'))
            continue;
        leading = false;
        ++count;
    }
    // trailing zeros of a whole number are not significant
    if (!plain.contains(QLatin1Char('.'))) {
        // "1200" counts 4 digits, then loses 2 for its zeros. "1.50" has a point and stays at 3.
        // The test on count stops the loop for "0", where nothing was counted.
        for (qsizetype i = plain.size() - 1; i >= 0 && plain[i] == QLatin1Char('0') && count > 0; --i)
            --count;
    }
    return count;
}

QString ClassName(ColumnType type)
{
    switch (type) {
    case ColumnType::Unknown:
        return QStringLiteral("UnknownField");
    default:
        return QStringLiteral("Field%1").arg(int(type));
    }
}

} // namespace

QString JsonNumberText(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<format::Decimal>()) {
        const auto decimal = value.value<format::Decimal>();
        // The text is tested rather than the value, so that a decimal which passes never goes
        // through a double and can't pick up rounding. The length limit includes sign and point.
        // "0.0001" passes as it is, while "0.00001" falls through to GeneralText and becomes
        // "1E-5".
        const QString plain = decimal.ToText();
        // Exact decimals keep their digits unless they would need an exponent or more than 15.
        if (SignificantDigits(plain) <= 15 && plain.size() <= 22
            && !plain.startsWith(QStringLiteral("0.0000")) && !plain.startsWith(QStringLiteral("-0.0000")))
            return plain;
        return GeneralText(decimal.ToDouble());
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: {
        // A value that can't be converted gives 0 here. Infinity and NaN have no JSON notation, so
        // they are written as 0 too.
        const double d = value.toDouble();
        return std::isfinite(d) ? GeneralText(d) : QStringLiteral("0");
    }
    }
}

QString JsonDateText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::QTime) {
        // A time alone is a date-time on day zero (1899-12-30) in the ERP's terms.
        const QTime time = value.toTime();
        const QString day = QStringLiteral("1899-12-30");
        return time == QTime(0, 0) ? day : day + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
    }
    const QDateTime dt = value.toDateTime();
    // Midnight counts as having no time of day, so a date-time at exactly 00:00:00 is written as a
    // date alone. An invalid date-time also takes this path and gives an empty text.
    if (dt.time() == QTime(0, 0) || !dt.time().isValid())
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void JsonAddField(JsonNode& object, const ColumnInfo& column, const QVariant& value, bool withNulls)
{
    const QString& name = column.name;
    const bool isNull = value.isNull();
    switch (column.type) {
    case ColumnType::Integer:
    case ColumnType::Float:
    case ColumnType::Decimal:
    case ColumnType::Currency:
    case ColumnType::Date:
    case ColumnType::Time:
    case ColumnType::DateTime:
    case ColumnType::Boolean:
        // Nulls leave before any conversion, since the converters would turn a null number into
        // "0" and a null flag into 0, which could not be told from real values.
        if (isNull) {
            if (withNulls)
                object.Add(name, JsonNode::Null());
            return;
        }
        if (column.type == ColumnType::Date || column.type == ColumnType::Time
            || column.type == ColumnType::DateTime)
            object.Add(name, JsonNode::String(JsonDateText(value)));
        else if (column.type == ColumnType::Boolean)
            object.Add(name, JsonNode::Integer(value.toBool() ? 1 : 0));
        else
            object.Add(name, JsonNode::Number(JsonNumberText(value)));
        return;
    case ColumnType::String:
    case ColumnType::WideString:
    case ColumnType::Memo:
    case ColumnType::WideMemo: {
        // A null text is not equal to the empty text: it is written as "" and only a real
        // empty text counts as empty.
        const bool empty = !isNull && value.toString().isEmpty();
        // A null text takes this branch even without withNulls, so its pair is always added with
        // "". A real empty text becomes null with withNulls and adds no pair without it.
        if (!empty) {
            QString text = value.toString();
            text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            object.Add(name, JsonNode::String(text));
        } else if (withNulls) {
            object.Add(name, JsonNode::Null());
        }
        return;
    }
    case ColumnType::Blob:
        return;
    default:
        ShowMsg(QStringLiteral("E"),
                QStringLiteral(u"未處理型態:") + ClassName(column.type)
                    + QStringLiteral("\r\nby JsonAddField"),
                {}, QStringLiteral("001"));
        return;
    }
}

} // namespace kx
