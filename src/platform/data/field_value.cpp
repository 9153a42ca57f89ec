/*
 * Defines the storage form of each field type and converts, compares and hashes values by it.
 * Convert is the central piece: Normalize uses it to bring values into storage form in place,
 * while Same and Hash use it when a value is not in that form. Text is parsed by small helpers
 * that return nullopt instead of a default when it cannot be read. Nulls are handled first in all
 * four, so the code after that can assume a real value.
 */
#include "platform/data/field_value.h"

#include "platform/format/decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <cmath>

namespace kx::field_value {

namespace {

// Character types count as integers because Qt uses them for small numbers. Bool is left out,
// since it has its own field type and conversions.
bool IsIntegral(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsFloating(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

using format::Decimal;

// The id of a custom type is assigned at run time, so it cannot be a case label; this is why
// Decimal is tested with if beside the switches.
int DecimalId() { return QMetaType::fromType<Decimal>().id(); }

// Reads the variant's storage without a check, so the caller must have compared the id with
// DecimalId() first. The reference lasts as long as v is unchanged.
const Decimal& DecimalOf(const QVariant& v) { return *static_cast<const Decimal*>(v.constData()); }

bool IsTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::WideString || type == FieldType::Memo
        || type == FieldType::WideMemo;
}

// Whether a non-null value already has the storage form of the type.
bool Fits(FieldType type, int id)
{
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
        return id == QMetaType::QString;
    case FieldType::Decimal:
        return id == DecimalId();
    case FieldType::Integer:
        // An integer of any width fits and is kept as it is.
        return IsIntegral(id);
    case FieldType::Float:
    case FieldType::Currency:
        // Integers also count as fitting, so a Float field may hold an int variant. Same and Hash
        // therefore treat 5 and 5.0 as one value.
        return IsFloating(id) || IsIntegral(id);
    case FieldType::Boolean:
        return id == QMetaType::Bool;
    case FieldType::Date:
        return id == QMetaType::QDate;
    case FieldType::Time:
        return id == QMetaType::QTime;
    case FieldType::DateTime:
        return id == QMetaType::QDateTime;
    case FieldType::Blob:
        return id == QMetaType::QByteArray;
    }
    return false;
}

// Avoids a copy when v already holds a string. The result refers to v or to scratch, so both must
// outlive its use.
const QString& TextOf(const QVariant& v, QString& scratch)
{
    if (v.metaType().id() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    scratch = v.toString();
    return scratch;
}

// The C locale is tried first, so "1.5" means one and a half even where the user's locale writes a
// decimal comma. Text it rejects is then read by the user's locale.
std::optional<double> ParseNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        d = QLocale().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return d;
}

std::optional<QDateTime> ParseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    static const char* const formats[] = {
        "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
        "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss", "yyyy/MM/dd HH:mm:ss",
        "yyyy/MM/dd HH:mm",        "yyyy-MM-dd",          "yyyy/MM/dd",
    };
    // A format has to match the whole text, so a date with a time cannot be taken for a plain
    // date. A plain date gives midnight.
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1StringView(f));
        if (dt.isValid())
            return dt;
    }
    // Catches ISO texts outside the list, such as those with a UTC offset.
    const QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (iso.isValid())
        return iso;
    return std::nullopt;
}

std::optional<QTime> ParseTime(const QString& text)
{
    const QString t = text.trimmed();
    // HH wants two digits, so "8:05" fails the first three formats and is read by H:mm.
    for (const char* f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1StringView(f));
        if (time.isValid())
            return time;
    }
    // A full date-time is accepted too, and its date is dropped.
    if (const auto dt = ParseDateTime(t))
        return dt->time();
    return std::nullopt;
}

std::optional<bool> ParseBoolean(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"true" || t == u"t" || t == u"y" || t == u"yes" || t == u"1")
        return true;
    if (t == u"false" || t == u"f" || t == u"n" || t == u"no" || t == u"0")
        return false;
    // Unknown words are refused, not taken as false. The text "2" fails here, although the number
    // 2 converts to true.
    return std::nullopt;
}

// Folds higher bits into lower ones, so keys that differ just in their upper part still differ in
// the low bits a hash table uses.
std::size_t Mix(std::size_t h) { return h ^ (h >> 17) ^ 0x9e3779b97f4a7c15ull; }

} // namespace

// Chooses a field type from the column's Qt type. A type with no case of its own is handled as
// text, where length decides: 4000 is still WideString, 4001 is Memo.
FieldType TypeOf(QMetaType type, int length)
{
    const int id = type.id();
    if (IsIntegral(id))
        return FieldType::Integer;
    if (IsFloating(id))
        return FieldType::Float;
    if (id == DecimalId())
        return FieldType::Decimal;
    switch (id) {
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QTime:
        return FieldType::Time;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        break;
    }
    // Long texts (n)varchar(max) and text columns are memos; unknown lengths stay strings.
    return length > 4000 ? FieldType::Memo : FieldType::WideString;
}

int DefaultDisplayWidth(FieldType type, int size)
{
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
        return size > 0 ? size : 20;
    case FieldType::Memo:
    case FieldType::WideMemo:
    case FieldType::Blob:
        return 10;
    case FieldType::Decimal:
        return 12;
    case FieldType::Integer:
        return 10;
    case FieldType::Float:
    case FieldType::Currency:
        return 12;
    case FieldType::Boolean:
        return 5;
    case FieldType::Date:
        // This and the next two widths are the lengths of the default texts: 10 for yyyy/MM/dd, 8
        // for HH:mm:ss and 19 for both with a space between.
        return 10;
    case FieldType::Time:
        return 8;
    case FieldType::DateTime:
        return 19;
    }
    return 10;
}

// Works in place and does not report failure: a value that cannot be converted stays as it was.
// Code reading stored values must therefore allow for other types than the field's own.
void Normalize(FieldType type, QVariant& value)
{
    if (value.isNull()) {
        // A null that still carries a type becomes an invalid QVariant, so stored nulls have one
        // form.
        if (value.isValid())
            value = QVariant();
        return;
    }
    if (Fits(type, value.metaType().id()))
        return;
    if (auto converted = Convert(type, value))
        value = std::move(*converted);
}

// Has three outcomes: a converted value, an invalid QVariant for null input, and nullopt when
// conversion is impossible. Callers test the optional for failure, not the variant inside it.
std::optional<QVariant> Convert(FieldType type, const QVariant& value)
{
    if (value.isNull())
        return QVariant();
    const int id = value.metaType().id();
    // Fitting values are returned unchanged, so an int given to a Float field is not turned into a
    // double.
    if (Fits(type, id))
        return value;
    QString scratch;
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
        // Bytes are read as UTF-8, the reverse of what the Blob case does with text.
        if (id == QMetaType::QByteArray)
            return QVariant(QString::fromUtf8(value.toByteArray()));
        if (id == QMetaType::QDate)
            return QVariant(value.toDate().toString(Qt::ISODate));
        if (id == QMetaType::QDateTime)
            return QVariant(value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        if (value.canConvert<QString>())
            return QVariant(value.toString());
        return std::nullopt;
    case FieldType::Integer: {
        if (IsFloating(id)) {
            const double d = value.toDouble();
            // Accepts 5.0 but not 5.5. The bound stays below the qint64 limit of about 9.22e18,
            // because casting a larger double is undefined.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18)
                return QVariant(qint64(d));
            return std::nullopt;
        }
        if (id == QMetaType::Bool)
            return QVariant(qint64(value.toBool() ? 1 : 0));
        if (id == QMetaType::QString) {
            bool ok = false;
            // Whole digits are parsed as an integer first, since a double is exact just up to
            // 2^53: 9007199254740993 would otherwise lose its last digit. Text such as "5.0" is
            // left for the number reader.
            const qint64 n = TextOf(value, scratch).trimmed().toLongLong(&ok);
            if (ok)
                return QVariant(n);
            if (const auto d = ParseNumber(TextOf(value, scratch)); d && *d == std::floor(*d))
                return QVariant(qint64(*d));
        }
        // A Decimal or a date also ends here; neither is converted to an integer.
        return std::nullopt;
    }
    case FieldType::Decimal:
        if (IsIntegral(id) || id == QMetaType::Bool)
            return QVariant::fromValue(Decimal::FromInteger(value.toLongLong()));
        if (IsFloating(id)) {
            // Infinity and NaN have no decimal digits to store.
            if (!std::isfinite(value.toDouble()))
                return std::nullopt;
            return QVariant::fromValue(Decimal::FromDouble(value.toDouble()));
        }
        if (id == QMetaType::QString) {
            // Typed digits are kept exactly; a localised text goes through the number reader.
            if (const auto d = Decimal::FromText(TextOf(value, scratch)))
                return QVariant::fromValue(*d);
            if (const auto d = ParseNumber(TextOf(value, scratch)))
                return QVariant::fromValue(Decimal::FromDouble(*d));
        }
        return std::nullopt;
    case FieldType::Float:
    case FieldType::Currency:
        if (id == DecimalId())
            return QVariant(DecimalOf(value).ToDouble());
        if (id == QMetaType::Bool)
            return QVariant(value.toBool() ? 1.0 : 0.0);
        if (id == QMetaType::QString) {
            if (const auto d = ParseNumber(TextOf(value, scratch)))
                return QVariant(*d);
        }
        return std::nullopt;
    case FieldType::Boolean:
        // Anything but zero is true, including 0.5 and -1.
        if (IsIntegral(id) || IsFloating(id))
            return QVariant(value.toDouble() != 0.0);
        if (id == QMetaType::QString) {
            if (const auto b = ParseBoolean(TextOf(value, scratch)))
                return QVariant(*b);
        }
        return std::nullopt;
    case FieldType::Date:
        // The time of day is dropped, so two moments on one day become the same date.
        if (id == QMetaType::QDateTime)
            return QVariant(value.toDateTime().date());
        if (id == QMetaType::QString) {
            if (const auto dt = ParseDateTime(TextOf(value, scratch)))
                return QVariant(dt->date());
        }
        return std::nullopt;
    case FieldType::Time:
        if (id == QMetaType::QDateTime)
            return QVariant(value.toDateTime().time());
        if (id == QMetaType::QString) {
            if (const auto t = ParseTime(TextOf(value, scratch)))
                return QVariant(*t);
        }
        return std::nullopt;
    case FieldType::DateTime:
        if (id == QMetaType::QDate)
            return QVariant(value.toDate().startOfDay());
        if (id == QMetaType::QString) {
            if (const auto dt = ParseDateTime(TextOf(value, scratch)))
                return QVariant(*dt);
        }
        return std::nullopt;
    case FieldType::Blob:
        if (id == QMetaType::QString)
            return QVariant(TextOf(value, scratch).toUtf8());
        return std::nullopt;
    }
    return std::nullopt;
}

// Decides, among other things, which columns ApplyUpdates writes. Null equals null and nothing
// else: an empty string and a null are different.
bool Same(FieldType type, const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull();
    const bool bn = b.isNull();
    if (an || bn)
        return an == bn;
    const int ia = a.metaType().id();
    const int ib = b.metaType().id();
    // The stored strings are compared in place and exactly, so a change of case or a trailing
    // space counts as a change.
    if (IsTextType(type) && ia == QMetaType::QString && ib == QMetaType::QString)
        return *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
    if (ia == DecimalId() && ib == DecimalId())
        return DecimalOf(a) == DecimalOf(b);
    // Must come before the comparison as doubles, where 9007199254740992 and 9007199254740993
    // would look equal.
    if (IsIntegral(ia) && IsIntegral(ib))
        return a.toLongLong() == b.toLongLong();
    // Reached when at least one side is floating, so an integer 5 equals 5.0.
    if ((IsIntegral(ia) || IsFloating(ia)) && (IsIntegral(ib) || IsFloating(ib)))
        return a.toDouble() == b.toDouble();
    if (ia == ib)
        return a == b;
    // Values of different kinds (a value kept as loaded beside a converted one).
    const auto ca = Convert(type, a);
    // Both sides are brought to the field's type: in a Date field a date-time of 2024-03-05 10:00
    // equals the date 2024-03-05. If either cannot be converted, they count as different.
    const auto cb = Convert(type, b);
    if (ca && cb && ca->metaType() == cb->metaType())
        return *ca == *cb;
    return false;
}

std::size_t Hash(FieldType type, const QVariant& value)
{
    // A fixed value for nulls, since Same treats two nulls as equal.
    if (value.isNull())
        return 0x51ed270b;
    const int id = value.metaType().id();
    // Decimal fields hash their canonical digits; other values are brought to a Decimal first.
    if (type == FieldType::Decimal) {
        if (id == DecimalId())
            return qHash(DecimalOf(value).ToText());
        // In a Decimal field the integer 5 is hashed through its Decimal text and so meets a
        // stored Decimal 5.
        if (const auto c = Convert(type, value))
            return qHash(DecimalOf(*c).ToText());
    }
    // Uses the same 64-bit qHash and Mix as the branch for integral doubles below; changing one
    // without the other would separate 5 from 5.0.
    if (IsIntegral(id))
        return Mix(qHash(value.toLongLong()));
    if (IsFloating(id)) {
        const double d = value.toDouble();
        // Integral doubles hash like the integer so 5 and 5.0 meet.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18)
            return Mix(qHash(qint64(d)));
        return Mix(qHash(d));
    }
    switch (id) {
    case QMetaType::QString:
        return qHash(*static_cast<const QString*>(value.constData()));
    case QMetaType::Bool:
        return value.toBool() ? 1 : 2;
    case QMetaType::QDate:
        return Mix(qHash(value.toDate().toJulianDay()));
    case QMetaType::QTime:
        return Mix(qHash(value.toTime().msecsSinceStartOfDay()));
    case QMetaType::QDateTime:
        // Hashes the moment in time, in line with QDateTime's equality, which treats one instant
        // in two time zones as equal.
        return Mix(qHash(value.toDateTime().toMSecsSinceEpoch()));
    case QMetaType::QByteArray:
        return qHash(value.toByteArray());
    default:
        break;
    }
    // Reached by types without a case above, such as a Decimal held by a Float field, which is
    // hashed as a double. The recursion ends after one step because the converted value is in
    // storage form.
    if (const auto c = Convert(type, value); c && c->metaType().id() != id)
        return Hash(type, *c);
    return qHash(value.toString());
}

} // namespace kx::field_value
