#pragma once
// The object $k through which translated expressions and the script reach the report: fields,
// variables, system values, functions, user functions and aggregates. A C++ error inside a
// call becomes a JavaScript exception (C++ exceptions must not cross the JavaScript engine);
// the original message is kept so the caller can report it unchanged.
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QVariant>

class QJSEngine;

namespace kx::report {

class ScriptEngine;

class ScriptBridge : public QObject {
    Q_OBJECT
public:
    ScriptBridge(ScriptEngine& engine, QJSEngine& js);

    Q_INVOKABLE QJSValue f(int slot);
    Q_INVOKABLE QJSValue v(int slot);
    Q_INVOKABLE QJSValue s(int which);
    Q_INVOKABLE QJSValue c(int slot, const QJSValue& args);
    Q_INVOKABLE QJSValue u(const QString& name, const QJSValue& args);
    Q_INVOKABLE QJSValue a(int slot);
    Q_INVOKABLE QJSValue get(const QString& name);
    Q_INVOKABLE void set(const QString& name, const QJSValue& value);
    Q_INVOKABLE QJSValue calc(const QString& expression);

    QJSValue ToJs(const QVariant& value) const;
    static QVariant FromJs(const QJSValue& value);

    // The message of the C++ error raised in the last failed call; cleared when taken.
    QString TakeError();

private:
    template <class F>
    QJSValue Guard(F&& body);
    QVariantList ArgumentList(const QJSValue& args) const;

    ScriptEngine& engine_;
    QJSEngine& js_;
    QString error_;
};

} // namespace kx::report
