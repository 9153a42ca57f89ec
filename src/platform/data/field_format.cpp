/*
 * Turns a typed value into text in two ways: DisplayText applies the field's display format where
 * the type supports one, and EditText ignores it. Both give an empty text for null and fall back
 * to the same default notation per type. Decimals are written from their own digits, so they do
 * not pass through a double.
 */
#include "platform/data/field_format.h"

#include "platform/format/date_time_format.h"
#include "platform/format/decimal.h"
#include "platform/format/float_pattern.h"

namespace kx::field_format {

namespace {

QString DefaultDisplay(FieldType type, const QVariant& value)
{
    switch (type) {
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        // A date-time at midnight is shown as a plain date: 2024/03/05 00:00:00 becomes
        // 2024/03/05.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("yyyy/MM/dd"));
        return dt.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
    case FieldType::Currency:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3, not
        // 0.30000000000000004.
        return QString::number(value.toDouble(), 'g', 15);
    case FieldType::Decimal:
        // The type is checked because a value that could not be converted on loading may still
        // have another type.
        if (value.metaType() == QMetaType::fromType<format::Decimal>())
            return static_cast<const format::Decimal*>(value.constData())->ToText();
        return value.toString();
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QDateTime AsDateTime(FieldType type, const QVariant& value)
{
    // The formatter takes a full date-time, so a bare time gets the same base day as in
    // Field::AsDateTime.
    if (type == FieldType::Time)
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    if (type == FieldType::Date)
        return value.toDate().startOfDay();
    return value.toDateTime();
}

} // namespace

QString FormatFloat(const QString& format, double value) { return kx::format::FormatFloat(format, value); }

QString FormatDateTime(const QString& format, const QDateTime& value)
{
    return kx::format::FormatDateTime(format, value);
}

QString DisplayText(FieldType type, const QVariant& value, const QString& displayFormat)
{
    if (value.isNull())
        return {};
    if (!displayFormat.isEmpty()) {
        switch (type) {
        case FieldType::Integer:
        case FieldType::Float:
        case FieldType::Currency:
            return FormatFloat(displayFormat, value.toDouble());
        case FieldType::Decimal:
            // The digits go to the formatter directly, since a double could change the last places
            // of a long decimal.
            if (value.metaType() == QMetaType::fromType<format::Decimal>())
                return kx::format::FormatFloat(
                    displayFormat, static_cast<const format::Decimal*>(value.constData())->Digits());
            return FormatFloat(displayFormat, value.toDouble());
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            return FormatDateTime(displayFormat, AsDateTime(type, value));
        // Text, boolean and blob fields have no use for a format and take the default notation.
        default:
            break;
        }
    }
    return DefaultDisplay(type, value);
}

// With the format "#,##0.00" a value of 1234.56 is displayed as 1,234.56 but edited as 1234.56.
// The default date and time notations are among those field_value can parse back.
QString EditText(FieldType type, const QVariant& value)
{
    if (value.isNull())
        return {};
    return DefaultDisplay(type, value);
}

} // namespace kx::field_format
