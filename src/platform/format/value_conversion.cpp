/*
 * Reads a QVariant as a number, a date-time, a boolean or plain text by switching on its stored
 * type. ToNumber is the common base: ToDateTime and ToBoolean fall back on it for what they do not
 * settle themselves, and PlainText sends dates and times through ToDateTime. The three readers
 * answer nullopt for a value they cannot read, while PlainText answers null values with an empty
 * text.
 */
#include "platform/format/value_conversion.h"

#include "platform/format/date_time_format.h"
#include "platform/format/decimal.h"
#include "platform/format/float_text.h"

#include <cmath>
#include <limits>

namespace kx::format {

namespace {

// Day 0 of the day numbers that date-times are counted in.
const QDate SerialEpoch(1899, 12, 30);

// The braces fill isInteger, integer and real in declaration order and leave exact empty, so
// reordering the fields of NumericValue would break both helpers.
NumericValue Integer(qint64 v) { return {true, v, 0}; }
NumericValue Real(double v) { return {false, 0, v}; }

std::optional<NumericValue> NumberFromText(const QString& raw)
{
    const QString text = raw.trimmed();
    bool ok = false;
    // Integers are tried first so that long whole numbers keep all their digits, which a double
    // loses above 2^53. "1e5" fails here and is read as the double 100000.
    if (const qint64 v = text.toLongLong(&ok); ok)
        return Integer(v);
    if (const double v = text.toDouble(&ok); ok)
        return Real(v);
    return std::nullopt;
}

std::optional<QDateTime> DateTimeFromSerial(double days)
{
    // Must come before the casts to qint64, which are undefined for NaN and for doubles out of
    // range.
    if (!std::isfinite(days) || std::fabs(days) > 3e6)
        return std::nullopt;
    // The whole part counts days; the fraction is the time of that day, also below day 0.
    const double whole = std::trunc(days);
    // For -1.25 the whole part is -1 and the time 0.25 day, or 21600000 ms, giving 1899-12-29
    // 06:00. Without fabs it would be 1899-12-28 18:00.
    const qint64 msecs = qint64(std::llround(std::fabs(days - whole) * 86400000.0));
    return QDateTime(SerialEpoch.addDays(qint64(whole)), QTime(0, 0)).addMSecs(msecs);
}

std::optional<QDateTime> DateTimeFromText(const QString& raw)
{
    const QString text = raw.trimmed();
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    for (const char* form : {"yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd HH:mm", "yyyy/MM/dd",
                             "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss"}) {
        // Tested before each form, so the first reading that succeeds is kept and not overwritten
        // by a later one.
        if (dt.isValid())
            break;
        dt = QDateTime::fromString(text, QLatin1String(form));
    }
    if (!dt.isValid()) {
        if (const QDate d = QDate::fromString(text, Qt::ISODate); d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt.isValid() ? std::optional<QDateTime>(dt) : std::nullopt;
}

} // namespace

bool NumericValue::IsFinite() const { return isInteger || std::isfinite(real); }

DecimalDigits NumericValue::Digits() const
{
    // A Decimal's own digits come first, because real holds only its nearest double.
    if (exact)
        return *exact;
    return isInteger ? DecimalDigits::FromInteger(integer) : DecimalDigits::FromDouble(real);
}

std::optional<NumericValue> ToNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Integer(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    // A char counts by its code, 'A' being 65; a QChar takes the text path below, where '7' reads
    // as 7.
    case QMetaType::Char:
    case QMetaType::SChar:
        return Integer(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar: {
        const quint64 v = value.toULongLong();
        // A cast to qint64 would turn these negative; as a double they keep their size but may
        // lose low digits.
        if (v > quint64(std::numeric_limits<qint64>::max()))
            return Real(double(v));
        return Integer(qint64(v));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Real(value.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return NumberFromText(value.toString());
    default:
        // The type id of Decimal is assigned at run time, so it cannot be a case label. The cast
        // of constData is valid only after this comparison.
        if (value.metaType() == QMetaType::fromType<Decimal>()) {
            const Decimal& d = *static_cast<const Decimal*>(value.constData());
            NumericValue number = Real(d.ToDouble());
            // isInteger stays false even for a whole Decimal, so callers get its exact value from
            // Digits, not from integer.
            number.exact = d.Digits();
            return number;
        }
        return std::nullopt;
    }
}

std::optional<QDateTime> ToDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? std::optional<QDateTime>(dt) : std::nullopt;
    }
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? std::optional<QDateTime>(QDateTime(d, QTime(0, 0))) : std::nullopt;
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        return t.isValid() ? std::optional<QDateTime>(QDateTime(SerialEpoch, t)) : std::nullopt;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        // Texts end here and are not tried as day numbers.
        return DateTimeFromText(value.toString());
    // Without this case ToNumber would turn true into day 1, 1899-12-31.
    case QMetaType::Bool:
        return std::nullopt;
    default:
        // The number 1.5 becomes 1899-12-31 12:00.
        if (const auto n = ToNumber(value))
            return DateTimeFromSerial(n->ToDouble());
        return std::nullopt;
    }
}

std::optional<bool> ToBoolean(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        // Words match in any letter case. Other texts go on to ToNumber below, so "2" is true,
        // "0.0" is false and "maybe" gives nullopt.
        const QString text = value.toString().trimmed().toLower();
        for (const char* yes : {"true", "t", "yes", "y", "1"}) {
            if (text == QLatin1String(yes))
                return true;
        }
        for (const char* no : {"false", "f", "no", "n", "0"}) {
            if (text == QLatin1String(no))
                return false;
        }
    }
    if (const auto n = ToNumber(value))
        return n->ToDouble() != 0;
    return std::nullopt;
}

bool IsNullValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // In Qt 6 QVariant::isNull does not ask the held object, so an invalid date or time inside a
    // variant needs its own check.
    switch (value.typeId()) {
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    default:
        return false;
    }
}

QString PlainText(const QVariant& value, const FormatSettings& settings)
{
    if (IsNullValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToText(value.toDouble(), settings);
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        // Null dates have already returned above, so ToDateTime succeeds here and the empty
        // QDateTime is not used.
        return FormatDateTime(QStringLiteral("c"), ToDateTime(value).value_or(QDateTime()), settings);
    case QMetaType::QTime:
        return FormatDateTime(QStringLiteral("tt"), ToDateTime(value).value_or(QDateTime()), settings);
    default:
        // Formatted from its own digits with a precision of 38, without the detour through a
        // double.
        if (value.metaType() == QMetaType::fromType<Decimal>())
            return GeneralText(static_cast<const Decimal*>(value.constData())->Digits(), 38, 0, settings);
        return value.toString();
    }
}

} // namespace kx::format
