#pragma once
// Column types and values of query results, as the data layer sees them.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kx {

enum class ColumnType {
    Unknown,
    String, // char/varchar
    WideString, // nchar/nvarchar
    Integer,
    Float,
    Decimal, // decimal/numeric: exact, held as format::Decimal
    Currency,
    Boolean,
    Date,
    Time,
    DateTime,
    Memo, // text, varchar(max)
    WideMemo, // ntext, nvarchar(max)
    Blob,
};

// A result column as the database declares it.
struct ColumnInfo {
    QString name;
    ColumnType type = ColumnType::Unknown;
    int size = 0; // characters of a string column
    int precision = 0;
    int scale = 0;
};

// How the adapter declares a DECIMAL/NUMERIC column on SQLite: the name has TEXT affinity, so
// values are kept as exact texts (NUMERIC affinity would round them to doubles).
inline constexpr char kSqliteDecimalType[] = "DECIMAL_TEXT";

// Reads a declared column type as SQL Server writes it ("NVARCHAR(30)", "DECIMAL(28,10)", "NTEXT").
ColumnInfo ColumnFromDeclaredType(const QString& name, const QString& declaredType);

// The null value of a column type (a typed null, so callers still see the type).
QVariant NullOfType(ColumnType type);

// A value as SQLite stored it, turned into the column's type. Texts that do not read as the
// column's type are handed back unchanged rather than lost.
QVariant ValueFromStorage(ColumnType type, const QVariant& stored);

// Date-times are kept in SQLite as "yyyy-MM-dd HH:mm:ss" (".zzz" only when there are
// milliseconds), so that text order is time order.
QString DateTimeToStorage(const QDateTime& value);
QDateTime DateTimeFromStorage(const QString& text);

} // namespace kx
