#pragma once
// Named query parameters with their types and values.
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kx {

enum class ParamType {
    Unknown, // taken from the value
    String,
    WideString,
    Integer,
    Float,
    Boolean,
    DateTime,
    Memo,
    WideMemo,
    Blob,
};

// One named parameter of a statement (":NAME" in the text). A parameter nobody set is null.
class QueryParam {
public:
    explicit QueryParam(QString name = {}) : name_(std::move(name)) { }

    const QString& Name() const { return name_; }
    ParamType DataType() const { return type_; }
    void SetDataType(ParamType type) { type_ = type; }
    const QVariant& Value() const { return value_; }
    bool IsNull() const { return value_.isNull(); }

    // Keeps a data type set earlier (a date-time column gets its value as a date-time).
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value) { Set(ParamType::String, value); }
    void SetAsWideString(const QString& value) { Set(ParamType::WideString, value); }
    void SetAsInteger(qint64 value) { Set(ParamType::Integer, QVariant::fromValue(value)); }
    void SetAsFloat(double value) { Set(ParamType::Float, value); }
    void SetAsBoolean(bool value) { Set(ParamType::Boolean, value); }
    void SetAsDateTime(const QDateTime& value) { Set(ParamType::DateTime, value); }
    void SetAsMemo(const QString& value) { Set(ParamType::Memo, value); }
    void SetAsWideMemo(const QString& value) { Set(ParamType::WideMemo, value); }
    void SetAsBlob(const QByteArray& value) { Set(ParamType::Blob, value); }
    void Clear() { value_ = QVariant(); } // null, type kept

    // The value as the driver gets it: for SQLite date-times become sortable text and Booleans 0/1.
    QVariant BoundValue(bool sqlite) const;

private:
    void Set(ParamType type, const QVariant& value)
    {
        type_ = type;
        value_ = value;
    }

    QString name_;
    ParamType type_ = ParamType::Unknown;
    QVariant value_;
};

} // namespace kx
