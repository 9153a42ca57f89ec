/*
 * Connects the JavaScript engine to the report's script engine. Each call from a script goes
 * through Guard, which turns C++ errors into script errors, and values cross through ToJs and
 * FromJs. The message of a failed call is also held here until TakeError collects it.
 */
#include "platform/report/engine/script_bridge.h"

#include "platform/format/decimal.h"
#include "platform/report/engine/script_engine.h"
#include "platform/report/engine/script_error.h"

#include <QDate>
#include <QDateTime>
#include <QJSEngine>
#include <cmath>
#include <stdexcept>

namespace kx::report {

namespace {

// Both directions must use the same day: ToJs puts a bare time on it, and FromJs recognises a time
// by it.
const QDate kDayZero(1899, 12, 30);

} // namespace

ScriptBridge::ScriptBridge(ScriptEngine& engine, QJSEngine& js) : engine_(engine), js_(js) { }

template <class F>
QJSValue ScriptBridge::Guard(F&& body)
{
    // C++ exceptions must not travel through the JavaScript engine's frames. They are raised as
    // script errors instead, and the empty value returned after throwError is of no importance.
    try {
        return body();
    } catch (const ScriptError& e) {
        error_ = e.Message();
    } catch (const std::exception& e) {
        error_ = QString::fromStdString(e.what());
    }
    js_.throwError(QJSValue::GenericError, error_);
    return {};
}

QString ScriptBridge::TakeError()
{
    QString error;
    // The swap leaves the stored message empty, so an error is handed out once.
    error.swap(error_);
    return error;
}

QJSValue ScriptBridge::ToJs(const QVariant& value) const
{
    // Invalid and null values stay distinct for the script, as undefined and null. The null test
    // must come before the switch, because a null value still has a type and would turn into an
    // empty text or 0.
    if (!value.isValid())
        return QJSValue(QJSValue::UndefinedValue);
    if (value.isNull())
        return QJSValue(QJSValue::NullValue);
    switch (value.typeId()) {
    case QMetaType::QString:
        return QJSValue(value.toString());
    case QMetaType::Bool:
        return QJSValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::Long:
        return QJSValue(value.toDouble());
    // Dates travel as local midnight so that the day does not shift with the time zone.
    case QMetaType::QDate:
        return js_.toScriptValue(QDateTime(value.toDate(), QTime(0, 0)));
    // A time of day is a date-time on day 0, 1899-12-30, as date-time values have always counted.
    case QMetaType::QTime:
        return js_.toScriptValue(QDateTime(kDayZero, value.toTime()));
    default:
        // Exact decimals (DECIMAL columns) are numbers to a script like any other; wrapped as
        // objects, "+" would join their texts.
        if (value.metaType() == QMetaType::fromType<format::Decimal>())
            return QJSValue(value.toDouble());
        return js_.toScriptValue(value);
    }
}

QVariant ScriptBridge::FromJs(const QJSValue& value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    if (value.isBool())
        return value.toBool();
    if (value.isNumber()) {
        const double n = value.toNumber();
        // Whole numbers come back as integers: 3.0 becomes 3, while 2.5 stays a double. At 2^53
        // and above a double no longer holds every integer, so such numbers stay doubles too, as
        // do NaN and the infinities.
        if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9007199254740992.0)
            return qlonglong(n);
        return n;
    }
    if (value.isString())
        return value.toString();
    if (value.isDate()) {
        const QDateTime moment = value.toDateTime();
        // A time of 08:30 went out as 1899-12-30 08:30 and comes back as a plain time. A real
        // date-time on that day is also reduced to its time.
        if (moment.date() == kDayZero)
            return moment.time();
        return moment;
    }
    return value.toVariant();
}

QVariantList ScriptBridge::ArgumentList(const QJSValue& args) const
{
    QVariantList list;
    // Reads through the length property and numbered elements, so an array and a function's
    // arguments object both work.
    const int count = args.property(QStringLiteral("length")).toInt();
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << FromJs(args.property(quint32(i)));
    return list;
}

QJSValue ScriptBridge::f(int slot)
{
    return Guard([&] { return ToJs(engine_.FieldValue(slot, true)); });
}

QJSValue ScriptBridge::v(int slot)
{
    return Guard([&] { return ToJs(engine_.VariableBySlot(slot)); });
}

QJSValue ScriptBridge::s(int which)
{
    return Guard([&] { return ToJs(engine_.SystemVariable(static_cast<SystemValue>(which))); });
}

QJSValue ScriptBridge::c(int slot, const QJSValue& args)
{
    return Guard([&] { return ToJs(engine_.CallFunction(slot, ArgumentList(args))); });
}

QJSValue ScriptBridge::u(const QString& name, const QJSValue& args)
{
    return Guard([&] { return ToJs(engine_.CallUserFunction(name, ArgumentList(args))); });
}

QJSValue ScriptBridge::a(int slot)
{
    // at() throws for a slot out of range, which Guard reports to the script.
    return Guard([&] { return ToJs(engine_.aggregates_.at(size_t(slot)).Value()); });
}

QJSValue ScriptBridge::get(const QString& name)
{
    return Guard([&] { return ToJs(engine_.VariableValue(name)); });
}

void ScriptBridge::set(const QString& name, const QJSValue& value)
{
    // Guard expects a value from its body, hence the empty one; the script gets nothing back, but
    // a failed assignment still raises an error.
    Guard([&] {
        engine_.SetVariable(name, FromJs(value));
        return QJSValue();
    });
}

QJSValue ScriptBridge::calc(const QString& expression)
{
    return Guard([&] { return ToJs(engine_.Calc(expression)); });
}

} // namespace kx::report
