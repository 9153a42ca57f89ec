/*
 * Reads one field value as the type the caller asks for, whatever type it is held in. Null gives
 * an empty text, zero, false or an invalid date-time instead of an error.
 */
#include "platform/data/query_field.h"

namespace kx {

QString QueryField::AsString() const
{
    if (value_.isNull())
        return {};
    switch (value_.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime when = value_.toDateTime();
        // Midnight counts as having no time, so such a value shows its date alone.
        return when.time() == QTime(0, 0) ? when.toString(QStringLiteral("yyyy/MM/dd"))
                                          : when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return value_.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    case QMetaType::Bool:
        return value_.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
        return QString::number(value_.toDouble(), 'g', 15);
    default:
        return value_.toString();
    }
}

qint64 QueryField::AsInteger() const
{
    if (value_.isNull())
        return 0;
    if (value_.typeId() == QMetaType::Double)
        return qRound64(value_.toDouble());
    return value_.toLongLong();
}

double QueryField::AsFloat() const { return value_.isNull() ? 0.0 : value_.toDouble(); }

bool QueryField::AsBoolean() const
{
    if (value_.isNull())
        return false;
    // Texts need their own test because QVariant's toBool takes "F" as true. Any text outside this
    // list is false.
    if (value_.typeId() == QMetaType::QString) {
        const QString text = value_.toString().trimmed().toUpper();
        return text == u"T" || text == u"TRUE" || text == u"Y" || text == u"1";
    }
    return value_.toBool();
}

QDateTime QueryField::AsDateTime() const
{
    if (value_.isNull())
        return {};
    switch (value_.typeId()) {
    case QMetaType::QDate:
        return value_.toDate().startOfDay();
    case QMetaType::QString:
        return DateTimeFromStorage(value_.toString());
    default:
        return value_.toDateTime();
    }
}

} // namespace kx
