/*
 * Translates between declared column types, SQLite's stored values and the typed QVariants that
 * query results carry. A declaration is split into a base name and arguments, which select the
 * column type and its sizes; that type then decides how each stored value is converted. Nulls keep
 * their type where it is known, and date-time texts pass through a small cache for each thread.
 */
#include "platform/data/query_column.h"

#include "platform/format/decimal.h"

#include <QByteArray>
#include <QHash>
#include <QMetaType>

#include <cmath>

namespace kx {

namespace {

struct DeclaredType {
    QString base; // upper case, without arguments
    QStringList args;
};

// "Decimal(28, 10)" gives base "DECIMAL" and args "28" and "10". Inner runs of spaces collapse, so
// "double   precision" still matches its name. Without a closing parenthesis the arguments run to
// the end of the text; anything after a closing one is dropped.
DeclaredType SplitDeclaredType(const QString& declared)
{
    DeclaredType result;
    const QString text = declared.trimmed().toUpper();
    const qsizetype open = text.indexOf(u'(');
    result.base = (open < 0 ? text : text.left(open)).simplified();
    if (open >= 0) {
        const qsizetype close = text.indexOf(u')', open);
        const QString inner = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
        for (const QString& arg : inner.split(u','))
            result.args.append(arg.trimmed());
    }
    return result;
}

// A missing argument and one that is not a number both give 0, so DECIMAL(9) has scale 0.
int ArgAsInt(const DeclaredType& type, int index)
{
    return index < type.args.size() ? type.args[index].toInt() : 0;
}

bool IsMax(const DeclaredType& type) { return !type.args.isEmpty() && type.args[0] == u"MAX"; }

} // namespace

// Exact names are tested first and substrings last, because the substring tests would catch too
// much: "DECIMAL_TEXT" contains "TEXT" and would become a string column. A name that matches
// nothing, or an empty declaration, stays Unknown, and its values then pass through unconverted.
ColumnInfo ColumnFromDeclaredType(const QString& name, const QString& declaredType)
{
    ColumnInfo info;
    info.name = name;
    const DeclaredType type = SplitDeclaredType(declaredType);
    const QString& base = type.base;
    if (base.isEmpty())
        return info;

    if (base == u"NVARCHAR" || base == u"NCHAR" || base == u"NATIONAL CHARACTER VARYING"
        || base == u"NATIONAL CHAR" || base == u"SYSNAME") {
        if (IsMax(type)) {
            info.type = ColumnType::WideMemo;
        } else {
            info.type = ColumnType::WideString;
            // T-SQL reads a character column declared without a length as one character long.
            info.size = type.args.isEmpty() ? 1 : ArgAsInt(type, 0);
        }
    } else if (base == u"VARCHAR" || base == u"CHAR" || base == u"CHARACTER"
               || base == u"VARYING CHARACTER") {
        if (IsMax(type)) {
            info.type = ColumnType::Memo;
        } else {
            info.type = ColumnType::String;
            info.size = type.args.isEmpty() ? 1 : ArgAsInt(type, 0);
        }
    } else if (base == u"NTEXT") {
        info.type = ColumnType::WideMemo;
    } else if (base == u"TEXT" || base == u"CLOB") {
        info.type = ColumnType::Memo;
    } else if (base == u"INT" || base == u"INTEGER" || base == u"SMALLINT" || base == u"TINYINT"
               || base == u"BIGINT") {
        info.type = ColumnType::Integer;
    } else if (base == u"BIT" || base == u"BOOLEAN" || base == u"BOOL") {
        info.type = ColumnType::Boolean;
    } else if (base == u"MONEY" || base == u"SMALLMONEY") {
        info.type = ColumnType::Currency;
    } else if (base == u"DECIMAL" || base == u"NUMERIC" || base == u"DEC"
               || base == QLatin1StringView(kSqliteDecimalType)) {
        // Since the base name was upper-cased, kSqliteDecimalType has to be upper case to match
        // here. Without arguments the T-SQL default of precision 18 and scale 0 applies.
        info.type = ColumnType::Decimal;
        info.precision = type.args.isEmpty() ? 18 : ArgAsInt(type, 0);
        info.scale = ArgAsInt(type, 1);
    } else if (base == u"FLOAT" || base == u"REAL" || base == u"DOUBLE" || base == u"DOUBLE PRECISION"
               || base == u"NUM") {
        info.type = ColumnType::Float;
        info.precision = ArgAsInt(type, 0);
        info.scale = ArgAsInt(type, 1);
    } else if (base == u"DATETIME" || base == u"SMALLDATETIME" || base == u"DATETIME2"
               || base == u"TIMESTAMP") {
        info.type = ColumnType::DateTime;
    } else if (base == u"DATE") {
        info.type = ColumnType::Date;
    } else if (base == u"TIME") {
        info.type = ColumnType::Time;
    } else if (base == u"BLOB" || base == u"IMAGE" || base == u"VARBINARY" || base == u"BINARY") {
        info.type = ColumnType::Blob;
    } else if (base.contains(u"INT")) {
        // SQLite's own affinity rules for names it has never heard of.
        info.type = ColumnType::Integer;
    } else if (base.contains(u"CHAR") || base.contains(u"CLOB") || base.contains(u"TEXT")) {
        info.type = ColumnType::WideString;
    } else if (base.contains(u"REAL") || base.contains(u"FLOA") || base.contains(u"DOUB")) {
        info.type = ColumnType::Float;
    }
    return info;
}

// The stored type must match what ValueFromStorage produces for the same column, so that null and
// filled rows report one type. The default branch covers the four text types.
QVariant NullOfType(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
        return QVariant(QMetaType::fromType<qlonglong>());
    case ColumnType::Float:
    case ColumnType::Currency:
        return QVariant(QMetaType::fromType<double>());
    case ColumnType::Boolean:
        return QVariant(QMetaType::fromType<bool>());
    case ColumnType::Date:
        return QVariant(QMetaType::fromType<QDate>());
    case ColumnType::Time:
        return QVariant(QMetaType::fromType<QTime>());
    case ColumnType::DateTime:
        return QVariant(QMetaType::fromType<QDateTime>());
    case ColumnType::Blob:
        return QVariant(QMetaType::fromType<QByteArray>());
    case ColumnType::Decimal:
        return QVariant(QMetaType::fromType<format::Decimal>());
    case ColumnType::Unknown:
        return QVariant();
    default:
        return QVariant(QMetaType::fromType<QString>());
    }
}

QString DateTimeToStorage(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    return value.toString(value.time().msec() != 0 ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                   : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Accepts slashes or dashes in the date and a space or T before the time: "2024/03/05 14:30:00"
// becomes "2024-03-05T14:30:00". The positions are fixed, so month and day need two digits for the
// slashes to be replaced. A text that reads only as a date gives the start of that day.
QDateTime ParseStoredDateTime(const QString& text)
{
    QString iso = text.trimmed();
    if (iso.size() >= 10 && iso[4] == u'/' && iso[7] == u'/') {
        iso[4] = u'-';
        iso[7] = u'-';
    }
    if (iso.size() > 10 && iso[10] == u' ')
        iso[10] = u'T';
    QDateTime result = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!result.isValid()) {
        const QDate date = QDate::fromString(iso, Qt::ISODate);
        if (date.isValid())
            result = date.startOfDay();
    }
    return result;
}

} // namespace

QDateTime DateTimeFromStorage(const QString& text)
{
    // A local date-time costs a time-zone lookup (a file check each time), and the rows of one
    // document share few dates: remember the recent ones.
    constexpr qsizetype kRemembered = 256;
    // One table per thread needs no lock. Texts that fail to parse are remembered as well, as
    // invalid values.
    thread_local QHash<QString, QDateTime> recent;
    if (const auto found = recent.constFind(text); found != recent.constEnd())
        return *found;
    // The whole table is dropped once it holds 256 texts, which bounds its memory without tracking
    // which entries are old.
    if (recent.size() >= kRemembered)
        recent.clear();
    const QDateTime result = ParseStoredDateTime(text);
    recent.insert(text, result);
    return result;
}

// Conversion depends on both the column type and what SQLite actually stored, since a column there
// can hold values of another type. An Integer column holding "12" gives 12, while "abc" comes back
// as that text, so callers must not assume the column's type for every value.
QVariant ValueFromStorage(ColumnType type, const QVariant& stored)
{
    if (stored.isNull())
        return NullOfType(type);
    const bool isText = stored.typeId() == QMetaType::QString;
    bool ok = true;
    switch (type) {
    case ColumnType::Integer: {
        const qlonglong value = stored.toLongLong(&ok);
        return ok ? QVariant(value) : stored;
    }
    case ColumnType::Float:
    case ColumnType::Currency: {
        const double value = stored.toDouble(&ok);
        return ok ? QVariant(value) : stored;
    }
    case ColumnType::Decimal: {
        if (isText) {
            const auto value = format::Decimal::FromText(stored.toString());
            return value ? QVariant::fromValue(*value) : stored;
        }
        // Integers skip the double path below, because a double is exact only up to 2^53 and would
        // round larger ones.
        if (stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int)
            return QVariant::fromValue(format::Decimal::FromInteger(stored.toLongLong()));
        const double value = stored.toDouble(&ok);
        // NaN and infinity have no decimal form, so they are kept as stored.
        return ok && std::isfinite(value) ? QVariant::fromValue(format::Decimal::FromDouble(value)) : stored;
    }
    case ColumnType::Boolean: {
        if (isText) {
            const QString text = stored.toString().trimmed().toUpper();
            if (text == u"T" || text == u"TRUE" || text == u"1")
                return QVariant(true);
            if (text == u"F" || text == u"FALSE" || text == u"0")
                return QVariant(false);
            return stored;
        }
        return QVariant(stored.toLongLong() != 0);
    }
    case ColumnType::DateTime:
    case ColumnType::Date:
    case ColumnType::Time: {
        if (!isText)
            return stored;
        const QString text = stored.toString();
        // A bare "14:30:00" is not a full date-time, so it is tried as a time first. A text with a
        // date falls through and is cut to its time part below.
        if (type == ColumnType::Time) {
            const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
            if (time.isValid())
                return time;
        }
        const QDateTime value = DateTimeFromStorage(text);
        if (!value.isValid())
            return stored;
        if (type == ColumnType::Date)
            return value.date();
        if (type == ColumnType::Time)
            return value.time();
        return value;
    }
    case ColumnType::Blob:
        return stored.toByteArray();
    case ColumnType::Unknown:
        return stored;
    default:
        // Numbers in a text column become text, so 42 reads as "42".
        return isText ? stored : QVariant(stored.toString());
    }
}

} // namespace kx
