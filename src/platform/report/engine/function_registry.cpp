/*
 * Turns Pascal-style declarations into function records and keeps them in one list, where a
 * function's position serves as its index. Add parses the declaration first and then inserts or
 * replaces the entry; lookups scan the list by name. When a call is made with fewer arguments than
 * declared, CompleteArguments fills the tail from the defaults parsed at registration. Indexes,
 * pointers and references into the list hold only while it is not changed.
 */
#include "platform/report/engine/function_registry.h"

#include "platform/report/engine/expression_lexer.h"
#include "platform/report/engine/script_error.h"

#include <QRegularExpression>

namespace kx::report {

namespace {

[[noreturn]] void BadDeclaration(const QString& declaration, const QString& why)
{
    throw ScriptError(QStringLiteral(u"函數宣告不正確（%1）：%2").arg(why, declaration));
}

// A default value as written after '=': a number, a quoted text or True/False.
QVariant DefaultValue(const QString& text, const QString& declaration)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // The list ends with an End token, so even blank text leaves a token to inspect. Errors from
    // the lexer, such as an unterminated quote, pass through as they are.
    const std::vector<Token> tokens = TokenizeExpression(t);
    size_t i = 0;
    bool negative = false;
    if (tokens[i].IsSymbol(u"-")) {
        negative = true;
        ++i;
    }
    // Exactly one number and End may remain: "5" has 2 tokens with i=0, "-5" has 3 with i=1, and
    // "1 2" has 3 with i=0 and is refused.
    if (tokens.size() == i + 2 && tokens[i].kind == TokenKind::Number) {
        const QVariant n = tokens[i].number;
        if (!negative)
            return n;
        return n.typeId() == QMetaType::LongLong ? QVariant(-n.toLongLong()) : QVariant(-n.toDouble());
    }
    // The value stays a string whatever type the parameter declares, so Char='1' yields the text 1
    // and not a number.
    if (tokens.size() == 2 && tokens[0].kind == TokenKind::String)
        return tokens[0].text;
    BadDeclaration(declaration, QStringLiteral(u"預設值 %1").arg(t));
}

void ParseParams(const QString& list, const QString& declaration, std::vector<FunctionParam>& params)
{
    for (const QString& group : list.split(u';', Qt::SkipEmptyParts)) {
        if (group.trimmed().isEmpty())
            continue;
        const int colon = group.indexOf(u':');
        if (colon < 0)
            BadDeclaration(declaration, QStringLiteral(u"參數沒有型別"));
        QString names = group.left(colon).trimmed();
        QString type = group.mid(colon + 1);
        QString defaultText;
        // For nDec: Integer=0 the part after the colon splits at '=' into the type Integer and the
        // default text 0.
        const int equals = type.indexOf(u'=');
        if (equals >= 0) {
            defaultText = type.mid(equals + 1);
            type = type.left(equals);
        }
        // The required space after the keyword keeps a name such as variance whole. The modifier
        // is removed once, before the names are split, so it covers the whole group.
        static const QRegularExpression modifier(QStringLiteral("^(const|var|out)\\s+"),
                                                 QRegularExpression::CaseInsensitiveOption);
        names.remove(modifier);
        // Names in a group share type and default: a, b: Double=1 adds two parameters, each
        // defaulting to 1. Empty parts are kept by the split so that a,,b is reported.
        for (const QString& name : names.split(u',')) {
            FunctionParam param;
            param.name = name.trimmed();
            param.type = type.trimmed();
            if (param.name.isEmpty())
                BadDeclaration(declaration, QStringLiteral(u"參數名稱是空的"));
            if (!defaultText.isEmpty()) {
                param.hasDefault = true;
                param.defaultValue = DefaultValue(defaultText, declaration);
            }
            params.push_back(param);
        }
    }
}

} // namespace

// Rounded(nV: Double; nDec: Integer=0; cRnd: Char='1'): Double, declared as a function, gives
// three parameters, the last two with defaults, and the result type Double. The parameter list may
// be absent, but a function must state its result type.
ScriptFunction ParseDeclaration(const QString& declaration)
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*(function|procedure)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(declaration);
    if (!match.hasMatch())
        BadDeclaration(declaration, QStringLiteral(u"沒有 function 或 procedure 名稱"));
    ScriptFunction function;
    function.declaration = declaration;
    function.procedure = match.captured(1).compare(u"procedure", Qt::CaseInsensitive) == 0;
    function.name = match.captured(2);
    QString rest = declaration.mid(match.capturedEnd());
    if (rest.startsWith(u'(')) {
        const int close = rest.indexOf(u')');
        if (close < 0)
            BadDeclaration(declaration, QStringLiteral(u"缺少「)」"));
        ParseParams(rest.mid(1, close - 1), declaration, function.params);
        rest = rest.mid(close + 1);
    }
    rest = rest.trimmed();
    if (rest.startsWith(u':')) {
        function.resultType = rest.mid(1).section(u';', 0, 0).trimmed();
        if (function.resultType.isEmpty())
            BadDeclaration(declaration, QStringLiteral(u"缺少傳回型別"));
    } else if (!function.procedure) {
        BadDeclaration(declaration, QStringLiteral(u"function 沒有傳回型別"));
    }
    return function;
}

const ScriptFunction& FunctionRegistry::Add(const QString& declaration, const QString& category,
                                            const QString& description, FunctionImpl impl)
{
    // Parsing comes before any change, so a bad declaration throws and leaves the registry as it
    // was.
    ScriptFunction function = ParseDeclaration(declaration);
    function.category = category;
    function.description = description;
    function.impl = std::move(impl);
    const int existing = IndexOf(function.name);
    if (existing >= 0) {
        // Overwriting in place keeps the index of this entry and of all others unchanged.
        functions_[size_t(existing)] = std::move(function);
        return functions_[size_t(existing)];
    }
    functions_.push_back(std::move(function));
    // The reference lasts until the list next changes, since a later push_back may move the
    // elements.
    return functions_.back();
}

bool FunctionRegistry::Remove(const QString& name)
{
    const int index = IndexOf(name);
    if (index < 0)
        return false;
    // Entries after the removed one move down by one, so an index obtained earlier may now denote
    // another function.
    functions_.erase(functions_.begin() + index);
    return true;
}

int FunctionRegistry::IndexOf(const QString& name) const
{
    for (size_t i = 0; i < functions_.size(); ++i)
        if (functions_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const ScriptFunction* FunctionRegistry::Find(const QString& name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : &functions_[size_t(index)];
}

QStringList FunctionRegistry::Categories() const
{
    QStringList categories;
    // Categories are compared with case, here and in InCategory, so Math and math are two
    // categories although function names ignore case.
    for (const ScriptFunction& function : functions_)
        if (!categories.contains(function.category))
            categories << function.category;
    return categories;
}

std::vector<const ScriptFunction*> FunctionRegistry::InCategory(const QString& category) const
{
    std::vector<const ScriptFunction*> list;
    for (const ScriptFunction& function : functions_)
        if (function.category == category)
            list.push_back(&function);
    return list;
}

// The index must be valid, because At does not check it. Surplus arguments are passed on
// untouched.
QVariantList FunctionRegistry::CompleteArguments(int index, QVariantList args) const
{
    const ScriptFunction& function = At(index);
    // With Rounded's declaration, a call giving only 1.234 starts at i=1 and appends 0 and then
    // the text 1. A call with no arguments throws at once, because nV has no default.
    for (size_t i = size_t(args.size()); i < function.params.size(); ++i) {
        if (!function.params[i].hasDefault)
            throw ScriptError(QStringLiteral(u"%1 的參數不足：%2").arg(function.name, function.declaration));
        args << function.params[i].defaultValue;
    }
    return args;
}

} // namespace kx::report
