#pragma once
// Turns one memo expression (the text between [ and ]) into JavaScript for QJSEngine.
// Expressions keep Pascal's syntax and precedence: = <> for comparisons, and/or/not/xor,
// div/mod, 'strings', HVED."NO_DH" or <HVED."NO_DH"> for dataset fields, Page#, TotalPages#
// and Line#, report variables, IIF, aggregates such as SUM(<VED."AM_D">, MasterData1), and
// function calls. Names are resolved without regard to case. The emitted code reaches the
// report through the bridge object $k (fields, variables, system values, functions,
// aggregates) and the prelude helpers $add, $eq and $ne.
#include <QString>
#include <QVariant>

namespace kx::report {

enum class SystemValue { Page, TotalPages, Line };

enum class AggregateKind { Sum, Count, Avg, Min, Max };

// Plain expressions are evaluated without running any script: most memos show one field.
// Function is a registered function called without arguments ([Date], [Time]).
enum class ExpressionShape { Script, Field, Variable, System, Constant, Function };

struct TranslatedExpression {
    QString source; // as written
    QString js; // JavaScript expression
    ExpressionShape shape = ExpressionShape::Script;
    int slot = -1; // Field / Variable / Function shapes
    SystemValue system = SystemValue::Page;
    QVariant constant; // Constant shape
};

// What the translator asks of the report while it resolves names.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    virtual bool IsDataset(const QString& name) = 0;
    // The slot of a field of a known dataset; raises ScriptError when the field is missing.
    virtual int FieldSlot(const QString& dataset, const QString& field) = 0;
    virtual int VariableSlot(const QString& name) = 0; // -1 when there is no such variable
    virtual int FunctionSlot(const QString& name) = 0; // -1 when no function is registered
    virtual bool IsScriptFunction(const QString& name) = 0;
    // `band` is empty when the expression names none; `argument` is null for COUNT.
    virtual int AggregateSlot(AggregateKind kind, const TranslatedExpression* argument, const QString& band,
                              int flags) = 0;
};

// Raises ScriptError, naming the expression, for anything that does not parse.
TranslatedExpression TranslateExpression(const QString& source, ExpressionScope& scope);

// A JavaScript string literal for text.
QString JsStringLiteral(const QString& text);

} // namespace kx::report
