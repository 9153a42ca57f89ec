#pragma once
// Memo expressions and the report script of one report, on QJSEngine.
//
// The script is JavaScript. Its top level runs once; its functions and variables are globals
// that expressions may use. Every named band and view is a global object (script_objects.h),
// as are Engine, Get(name) and Set(name, value) for report variables, and Calc(expression)
// for memo expressions (Calc('<HVED."NO_DH">') reads a field). Events are script
// functions found by name:
//   OnBeginDoc()                    at the start of every preparation
//   <Name>OnBeforePrint(Sender)     before the band or view <Name> is printed
//   <Name>OnAfterPrint(Sender)      after it has been printed
// Report variables hold expressions: a text value is evaluated each time the variable is
// used (so text variables are stored quoted, 'like this'); Set stores a text as such an
// expression and any other value as its literal.
//
// Registered functions with an implementation run it; the others, and calls of names that
// nobody registered, go to the report's OnUserFunction handler, which hands names it does not
// know on to the handler it replaced.
#include "platform/report/engine/aggregates.h"
#include "platform/report/engine/expression_translator.h"

#include <QHash>
#include <QJSValue>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QJSEngine;

namespace kx {
class Dataset;
class Field;
} // namespace kx

namespace kx::report {

class Band;
class FunctionRegistry;
class Report;
class ReportObject;
class ScriptBridge;

// The expression text that yields a value, the way report variables keep values: a text as a
// quoted literal ('it''s'), a date-time as a quoted 'yyyy/MM/dd HH:mm:ss' text, a boolean as
// True or False, a number as written; null gives an empty text (a variable without a value).
QString ValueExpression(const QVariant& value);

// What the preparation publishes to expressions and scripts.
struct RunValues {
    int page = 0; // 1-based page being prepared
    int totalPages = 0; // known in the final pass of a two-pass run
    int line = 0; // record number within the current data band's run
    bool finalPass = true;
    double curY = 0; // mm
    double freeSpace = 0; // mm
};

class ScriptEngine {
public:
    ScriptEngine(Report& report, FunctionRegistry& functions);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    Report& OwnerReport() const { return report_; }
    RunValues& Run() { return run_; }

    // Runs the report script's top level and finds its event functions. Raises ScriptError.
    void RunScript();

    // Compiles an expression once per text and owner band; raises ScriptError. The owner is the
    // band of the memo that holds it: it decides which band an aggregate without a band name
    // counts (see SetDefaultAggregateBand) and when the aggregate starts again.
    int Compile(const QString& expression, const Band* owner = nullptr);
    const TranslatedExpression& Expression(int id) const;
    // Raises ScriptError when evaluation fails.
    QVariant Evaluate(int id);
    // Compile and evaluate in one step, for scripts of the framework and tests.
    QVariant Calc(const QString& expression);

    // The band an aggregate counts when its expression names none, given its owner band.
    void SetDefaultAggregateBand(std::function<const Band*(const Band* owner)> resolver);
    std::vector<Aggregate>& Aggregates() { return aggregates_; }

    // Script events; each raises ScriptError when the script function fails.
    void BeginDoc();
    bool HasPrintEvents(const ReportObject& object) const;
    void BeforePrint(ReportObject& object);
    void AfterPrint(ReportObject& object);

    // Variables as the script's Get and Set see them.
    QVariant VariableValue(const QString& name);
    void SetVariable(const QString& name, const QVariant& value);

private:
    friend class ScriptBridge;
    class Scope;
    struct FieldSlot {
        QString dataset, field;
        Dataset* set = nullptr;
        Field* column = nullptr; // checked against the dataset's field at `index` before use
        int index = -1;
    };
    struct Compiled {
        TranslatedExpression expression;
        QJSValue function; // undefined for the shapes evaluated without the script
    };
    struct Events {
        QJSValue before, after, sender;
    };

    int AddCompiled(const TranslatedExpression& expression);
    QVariant FieldValue(int slot, bool convertNulls) const;
    QVariant VariableBySlot(int slot);
    QVariant SystemVariable(kx::report::SystemValue which) const;
    QVariant CallFunction(int slot, const QVariantList& args);
    QVariant CallUserFunction(const QString& name, const QVariantList& args);
    void CallEvent(const QJSValue& function, const QJSValue& sender, const QString& what);
    QString ErrorText(const QJSValue& error);
    void InstallObjects();

    Report& report_;
    FunctionRegistry& functions_;
    std::unique_ptr<QJSEngine> js_;
    ScriptBridge* bridge_ = nullptr; // owned by js_
    RunValues run_;

    std::vector<FieldSlot> fields_;
    QStringList variableNames_;
    std::vector<Compiled> compiled_;
    QHash<QString, int> compiledIds_; // owner address + text
    int variableDepth_ = 0;
    std::vector<Aggregate> aggregates_;
    std::function<const Band*(const Band*)> defaultAggregateBand_;
    const Band* compilingOwner_ = nullptr;

    QJSValue beginDoc_;
    QHash<const ReportObject*, Events> events_;
    QHash<const ReportObject*, QJSValue> proxies_;
    bool scriptRan_ = false;
};

} // namespace kx::report
