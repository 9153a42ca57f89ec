#pragma once
// One column of a query's current row, read as text, number, date or flag.
#include "platform/data/query_column.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kx {

// One column of a query's current row. Null values read as "", 0, false or an invalid date.
class QueryField {
public:
    QueryField(ColumnInfo info, QVariant value) : info_(std::move(info)), value_(std::move(value)) { }

    const QString& FieldName() const { return info_.name; }
    const ColumnInfo& Info() const { return info_; }
    ColumnType DataType() const { return info_.type; }
    int Size() const { return info_.size; }

    const QVariant& Value() const { return value_; }
    bool IsNull() const { return value_.isNull(); }
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;

private:
    ColumnInfo info_;
    QVariant value_;
};

} // namespace kx
