/*
 * Turns a parameter's stored value and type into the QVariant bound to a statement. SetValue only
 * stores; conversion waits for BoundValue, which settles nulls first, then exact decimals, then
 * takes a missing type from the value, and last converts by type. The sqlite flag changes the
 * outcome for date-times and Booleans only. Where a number or date-time conversion fails, the
 * stored value goes out unchanged, not as 0 or NULL.
 */
#include "platform/data/query_param.h"

#include "platform/data/query_column.h"
#include "platform/format/decimal.h"

#include <QByteArray>
#include <QMetaType>

namespace kx {

namespace {

// Gives a NULL its type: a QVariant built from a meta type alone is null yet still tells what it
// is a null of. Unknown and the text types share QString.
QMetaType MetaTypeOf(ParamType type)
{
    switch (type) {
    case ParamType::Integer:
        return QMetaType::fromType<qlonglong>();
    case ParamType::Float:
        return QMetaType::fromType<double>();
    case ParamType::Boolean:
        return QMetaType::fromType<bool>();
    case ParamType::DateTime:
        return QMetaType::fromType<QDateTime>();
    case ParamType::Blob:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

QDateTime AsDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        // A bare date becomes the first moment of that day in local time.
        return value.toDate().startOfDay();
    case QMetaType::QString:
        return DateTimeFromStorage(value.toString());
    default:
        return value.toDateTime();
    }
}

} // namespace

void QueryParam::SetValue(const QVariant& value) { value_ = value; }

QVariant QueryParam::BoundValue(bool sqlite) const
{
    // Tested first, because the conversions below would turn a null into 0, false or ''. In Qt 6 a
    // variant holding a null QString is not null itself, so it passes on to the text branch.
    if (value_.isNull())
        return QVariant(MetaTypeOf(type_));

    // Exact decimals go as their digits; the server and SQLite's decimal columns read them exactly.
    if (value_.metaType() == QMetaType::fromType<format::Decimal>()
        && (type_ == ParamType::Unknown || type_ == ParamType::Float))
        return static_cast<const format::Decimal*>(value_.constData())->ToText();

    ParamType type = type_;
    if (type == ParamType::Unknown) {
        switch (value_.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            type = ParamType::DateTime;
            break;
        case QMetaType::Bool:
            type = ParamType::Boolean;
            break;
        case QMetaType::QString:
            type = ParamType::WideString;
            break;
        default:
            return value_;
        }
    }

    switch (type) {
    case ParamType::DateTime: {
        const QDateTime when = AsDateTime(value_);
        // A text that is no date is handed on as written; the database decides.
        if (!when.isValid())
            return value_;
        return sqlite ? QVariant(DateTimeToStorage(when)) : QVariant(when);
    }
    case ParamType::Boolean:
        return sqlite ? QVariant(value_.toBool() ? 1 : 0) : QVariant(value_.toBool());
    case ParamType::Integer: {
        // Declared Integer, the text "42" is bound as the number 42, while "abc" stays the text
        // "abc".
        bool ok = false;
        const qlonglong number = value_.toLongLong(&ok);
        return ok ? QVariant(number) : value_;
    }
    case ParamType::Float: {
        bool ok = false;
        const double number = value_.toDouble(&ok);
        return ok ? QVariant(number) : value_;
    }
    case ParamType::Blob:
        return value_.toByteArray();
    default: {
        // An unset text is the empty text '', never NULL by accident (Qt binds a null QString as NULL).
        const QString text = value_.toString();
        return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
    }
    }
}

} // namespace kx
