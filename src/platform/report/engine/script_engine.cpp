#include "platform/report/engine/script_engine.h"

#include "platform/data/dataset.h"
#include "platform/format/value_conversion.h"
#include "platform/report/engine/function_registry.h"
#include "platform/report/engine/script_bridge.h"
#include "platform/report/engine/script_error.h"
#include "platform/report/engine/script_objects.h"
#include "platform/report/model/band.h"
#include "platform/report/model/report.h"

#include <QDateTime>
#include <QJSEngine>

namespace kx::report {

namespace {

// Helpers the translated expressions call. Null joins a text as an empty text and a number as
// 0; dates compare by their time.
constexpr char16_t kPrelude[] = uR"JS(
function $add(a, b) {
  if (a === null || a === undefined) {
    if (b === null || b === undefined) return null;
    a = (typeof b === 'string') ? '' : 0;
  } else if (b === null || b === undefined) {
    b = (typeof a === 'string') ? '' : 0;
  }
  return a + b;
}
function $eq(a, b) {
  if (a instanceof Date && b instanceof Date) return a.getTime() === b.getTime();
  return a == b;
}
function $ne(a, b) { return !$eq(a, b); }
function Get(name) { return $k.get(name); }
function Set(name, value) { $k.set(name, value); }
function Calc(expression) { return $k.calc(expression); }
)JS";

// The source name the report script runs under, so that its errors can be told from those of
// the expressions' own code (which has none).
constexpr char16_t kScriptSource[] = u"report-script";

// The line of the report script nearest to where the error arose: the error may come from a
// registered function's stub or an expression, which the script called. The stack lists frames
// as "name@file:report-script:12", innermost first.
int ScriptLine(const QJSValue& error)
{
    const QString marker = QString::fromUtf16(kScriptSource) + u':';
    for (const QString& frame : error.property(QStringLiteral("stack")).toString().split(u'\n')) {
        const qsizetype at = frame.lastIndexOf(marker);
        if (at >= 0)
            return frame.mid(at + marker.size()).toInt();
    }
    return 0;
}

bool IsIdentifier(const QString& name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

AggregateReset ResetFor(const Band* owner, int flags)
{
    if (flags & 2 || !owner)
        return flags & 2 ? AggregateReset::Report : AggregateReset::DataRun;
    switch (owner->Type()) {
    case BandType::ReportSummary:
    case BandType::ReportTitle:
        return AggregateReset::Report;
    case BandType::PageHeader:
    case BandType::PageFooter:
        return AggregateReset::Page;
    case BandType::GroupHeader:
    case BandType::GroupFooter:
        return AggregateReset::Group;
    default:
        return AggregateReset::DataRun;
    }
}

QVariant NullFor(FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::Memo:
    case FieldType::WideMemo:
        return QString();
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Decimal:
    case FieldType::Currency:
        return 0;
    case FieldType::Boolean:
        return false;
    default:
        return {};
    }
}

} // namespace

// Resolves names of a memo expression against the report while it is translated.
class ScriptEngine::Scope : public ExpressionScope {
public:
    explicit Scope(ScriptEngine& engine) : e_(engine) { }

    bool IsDataset(const QString& name) override
    {
        if (e_.report_.FindDataset(name))
            return true;
        for (const QString& known : e_.report_.DatasetNames())
            if (known.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    int FieldSlot(const QString& dataset, const QString& field) override
    {
        for (size_t i = 0; i < e_.fields_.size(); ++i) {
            const ScriptEngine::FieldSlot& slot = e_.fields_[i];
            if (slot.dataset.compare(dataset, Qt::CaseInsensitive) == 0
                && slot.field.compare(field, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        Dataset* set = e_.report_.FindDataset(dataset);
        if (!set)
            throw ScriptError(QStringLiteral(u"資料集「%1」沒有連結資料").arg(dataset));
        // A detail dataset may be opened only when its master moves to the first record; its
        // fields are looked for then.
        Field* column = set->FindField(field);
        if (!column && set->Active())
            throw ScriptError(QStringLiteral(u"資料集「%1」沒有欄位「%2」").arg(dataset, field));
        e_.fields_.push_back({dataset, field, set, column, column ? column->Index() : -1});
        return int(e_.fields_.size() - 1);
    }

    int VariableSlot(const QString& name) override
    {
        if (!e_.report_.variables.Contains(name))
            return -1;
        for (int i = 0; i < e_.variableNames_.size(); ++i)
            if (e_.variableNames_[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        e_.variableNames_ << name;
        return int(e_.variableNames_.size() - 1);
    }

    int FunctionSlot(const QString& name) override { return e_.functions_.IndexOf(name); }

    bool IsScriptFunction(const QString& name) override
    {
        return e_.js_->globalObject().property(name).isCallable();
    }

    int AggregateSlot(AggregateKind kind, const TranslatedExpression* argument, const QString& band,
                      int flags) override
    {
        Aggregate aggregate;
        aggregate.kind = kind;
        aggregate.owner = e_.compilingOwner_;
        aggregate.reset = ResetFor(aggregate.owner, flags);
        aggregate.countInvisible = flags & 1;
        if (!band.isEmpty()) {
            aggregate.dataBand = e_.report_.Find<Band>(band);
            if (!aggregate.dataBand || !aggregate.dataBand->IsDataBand())
                throw ScriptError(QStringLiteral(u"沒有資料區段「%1」").arg(band));
        } else if (e_.defaultAggregateBand_) {
            aggregate.dataBand = e_.defaultAggregateBand_(aggregate.owner);
        }
        if (!aggregate.dataBand)
            throw ScriptError(
                QStringLiteral(u"合計需要指定資料區段：%1").arg(argument ? argument->source : QString()));
        if (argument)
            aggregate.argument = e_.AddCompiled(*argument);
        e_.aggregates_.push_back(aggregate);
        return int(e_.aggregates_.size() - 1);
    }

private:
    ScriptEngine& e_;
};

ScriptEngine::ScriptEngine(Report& report, FunctionRegistry& functions)
    : report_(report), functions_(functions), js_(std::make_unique<QJSEngine>())
{
    bridge_ = new ScriptBridge(*this, *js_);
    bridge_->setParent(js_.get());
    InstallObjects();
}

ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::InstallObjects()
{
    QJSValue global = js_->globalObject();
    global.setProperty(QStringLiteral("$k"), js_->newQObject(bridge_));
    global.setProperty(QStringLiteral("Engine"), js_->newQObject(new EngineProxy(run_, bridge_)));
    const QJSValue prelude = js_->evaluate(QString::fromUtf16(kPrelude));
    Q_ASSERT(!prelude.isError());
    // Registered functions are callable from the script by their names as well, and the
    // report's objects by theirs; neither hides what JavaScript itself has (its Date stays).
    const QJSValue makeStub = js_->evaluate(
        QStringLiteral("(function(slot){ return function(){ return $k.c(slot, "
                       "Array.prototype.slice.call(arguments)); }; })"));
    for (int i = 0; i < functions_.Count(); ++i)
        if (!global.hasProperty(functions_.At(i).name))
            global.setProperty(functions_.At(i).name, makeStub.call({QJSValue(i)}));
    report_.ForEachDescendant([&](ReportObject& object) {
        if (!IsIdentifier(object.Name()))
            return;
        const QJSValue proxy = js_->newQObject(new ObjectProxy(object, bridge_));
        proxies_.insert(&object, proxy);
        if (!global.hasProperty(object.Name()))
            global.setProperty(object.Name(), proxy);
    });
}

void ScriptEngine::RunScript()
{
    if (scriptRan_)
        return;
    scriptRan_ = true;
    if (!report_.script.trimmed().isEmpty()) {
        const QJSValue result = js_->evaluate(report_.script, QString::fromUtf16(kScriptSource));
        if (result.isError())
            throw ScriptError(QStringLiteral(u"報表程式錯誤：%1").arg(ErrorText(result)));
    }
    QJSValue global = js_->globalObject();
    beginDoc_ = global.property(QStringLiteral("OnBeginDoc"));
    report_.ForEachDescendant([&](ReportObject& object) {
        if (!IsIdentifier(object.Name()))
            return;
        Events events;
        events.before = global.property(object.Name() + QStringLiteral("OnBeforePrint"));
        events.after = global.property(object.Name() + QStringLiteral("OnAfterPrint"));
        if (!events.before.isCallable() && !events.after.isCallable())
            return;
        events.sender = proxies_.value(&object);
        events_.insert(&object, events);
    });
}

int ScriptEngine::Compile(const QString& expression, const Band* owner)
{
    const QString key = QString::number(quintptr(owner), 16) + u'|' + expression;
    if (const auto it = compiledIds_.constFind(key); it != compiledIds_.constEnd())
        return *it;
    compilingOwner_ = owner;
    Scope scope(*this);
    const int id = AddCompiled(TranslateExpression(expression, scope));
    compiledIds_.insert(key, id);
    return id;
}

int ScriptEngine::AddCompiled(const TranslatedExpression& expression)
{
    Compiled compiled;
    compiled.expression = expression;
    if (expression.shape == ExpressionShape::Script) {
        compiled.function = js_->evaluate(QStringLiteral("(function(){return %1;})").arg(expression.js));
        if (compiled.function.isError())
            throw ScriptError(QStringLiteral(u"運算式錯誤：%1\n運算式：%2")
                                  .arg(compiled.function.toString(), expression.source));
    }
    compiled_.push_back(std::move(compiled));
    return int(compiled_.size() - 1);
}

const TranslatedExpression& ScriptEngine::Expression(int id) const
{
    return compiled_.at(size_t(id)).expression;
}

QVariant ScriptEngine::Evaluate(int id)
{
    const Compiled& compiled = compiled_.at(size_t(id));
    const TranslatedExpression& e = compiled.expression;
    switch (e.shape) {
    case ExpressionShape::Field:
        return FieldValue(e.slot, false);
    case ExpressionShape::Variable:
        return VariableBySlot(e.slot);
    case ExpressionShape::System:
        return SystemVariable(e.system);
    case ExpressionShape::Constant:
        return e.constant;
    case ExpressionShape::Function:
        return CallFunction(e.slot, {});
    case ExpressionShape::Script:
        break;
    }
    const QJSValue result = compiled.function.call();
    if (result.isError())
        throw ScriptError(QStringLiteral(u"運算式錯誤：%1\n運算式：%2").arg(ErrorText(result), e.source));
    return ScriptBridge::FromJs(result);
}

QVariant ScriptEngine::Calc(const QString& expression) { return Evaluate(Compile(expression)); }

void ScriptEngine::SetDefaultAggregateBand(std::function<const Band*(const Band*)> resolver)
{
    defaultAggregateBand_ = std::move(resolver);
}

QVariant ScriptEngine::FieldValue(int slot, bool convertNulls) const
{
    FieldSlot& f = const_cast<FieldSlot&>(fields_.at(size_t(slot)));
    // A dataset opened again may have made new fields: check the one we know by its place
    // before touching it, and look for it by name when it is gone.
    Field* column = nullptr;
    if (f.index >= 0 && f.index < f.set->FieldCount()) {
        column = f.set->Fields(f.index);
        if (column != f.column || column->FieldName().compare(f.field, Qt::CaseInsensitive) != 0)
            column = nullptr;
    }
    if (!column) {
        if (!f.set->Active())
            return {};
        column = f.set->FindField(f.field);
        if (!column)
            throw ScriptError(QStringLiteral(u"資料集「%1」沒有欄位「%2」").arg(f.dataset, f.field));
        f.column = column;
        f.index = column->Index();
    }
    const QVariant value = column->Value();
    if (convertNulls && value.isNull())
        return NullFor(column->DataType());
    return value;
}

QVariant ScriptEngine::VariableBySlot(int slot) { return VariableValue(variableNames_.at(slot)); }

QVariant ScriptEngine::VariableValue(const QString& name)
{
    if (!report_.variables.Contains(name))
        throw ScriptError(QStringLiteral(u"沒有變數「%1」").arg(name));
    const QString text = report_.variables.Value(name);
    if (text.trimmed().isEmpty())
        return {};
    if (variableDepth_ > 32)
        throw ScriptError(QStringLiteral(u"變數「%1」互相參照，無法求值").arg(name));
    ++variableDepth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{variableDepth_};
    try {
        return Evaluate(Compile(text));
    } catch (const ScriptError& e) {
        if (e.Message().startsWith(QStringLiteral(u"變數「")))
            throw;
        throw ScriptError(QStringLiteral(u"變數「%1」：%2").arg(name, e.Message()));
    }
}

QString ValueExpression(const QVariant& value)
{
    const auto quoted = [](QString text) {
        return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\'';
    };
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return quoted(value.toString());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        const std::optional<QDateTime> moment = format::ToDateTime(value);
        return moment ? quoted(moment->toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))) : QString();
    }
    if (const std::optional<format::NumericValue> n = format::ToNumber(value))
        return n->isInteger ? QString::number(n->integer) : QString::number(n->real, 'g', 17);
    return format::PlainText(value);
}

// A text is taken as the expression itself; any other value as its literal.
void ScriptEngine::SetVariable(const QString& name, const QVariant& value)
{
    if (value.typeId() == QMetaType::QString)
        report_.variables.Set(name, value.toString());
    else
        report_.variables.Set(name, ValueExpression(value));
}

QVariant ScriptEngine::SystemVariable(kx::report::SystemValue which) const
{
    switch (which) {
    case SystemValue::Page:
        return run_.page;
    case SystemValue::TotalPages:
        return run_.totalPages;
    case SystemValue::Line:
        return run_.line;
    }
    return {};
}

QVariant ScriptEngine::CallFunction(int slot, const QVariantList& args)
{
    const ScriptFunction& function = functions_.At(slot);
    const QVariantList full = functions_.CompleteArguments(slot, args);
    if (function.impl)
        return function.impl(full);
    return CallUserFunction(function.name, full);
}

QVariant ScriptEngine::CallUserFunction(const QString& name, const QVariantList& args)
{
    if (!report_.OnUserFunction)
        throw ScriptError(QStringLiteral(u"沒有函數「%1」").arg(name));
    return report_.OnUserFunction(name, args);
}

void ScriptEngine::BeginDoc()
{
    if (beginDoc_.isCallable())
        CallEvent(beginDoc_, QJSValue(), QStringLiteral("OnBeginDoc"));
}

bool ScriptEngine::HasPrintEvents(const ReportObject& object) const { return events_.contains(&object); }

void ScriptEngine::BeforePrint(ReportObject& object)
{
    const auto it = events_.constFind(&object);
    if (it != events_.constEnd() && it->before.isCallable())
        CallEvent(it->before, it->sender, object.Name() + QStringLiteral("OnBeforePrint"));
}

void ScriptEngine::AfterPrint(ReportObject& object)
{
    const auto it = events_.constFind(&object);
    if (it != events_.constEnd() && it->after.isCallable())
        CallEvent(it->after, it->sender, object.Name() + QStringLiteral("OnAfterPrint"));
}

void ScriptEngine::CallEvent(const QJSValue& function, const QJSValue& sender, const QString& what)
{
    QJSValue fn = function;
    const QJSValue result = sender.isUndefined() ? fn.call() : fn.call({sender});
    if (result.isError())
        throw ScriptError(QStringLiteral(u"報表程式 %1 錯誤：%2").arg(what, ErrorText(result)));
}

// The message of the C++ error behind a failed call when there was one, else the script's; with
// the line when the error arose in the report script (an expression's own code has no lines
// worth naming).
QString ScriptEngine::ErrorText(const QJSValue& error)
{
    const QString cpp = bridge_->TakeError();
    const QString text = cpp.isEmpty() ? error.toString() : cpp;
    const int line = ScriptLine(error);
    return line > 0 ? QStringLiteral(u"%1（第 %2 行）").arg(text).arg(line) : text;
}

} // namespace kx::report
