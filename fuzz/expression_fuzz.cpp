// Memo expressions: the tokenizer and the translation into JavaScript, against a report that
// knows one dataset, a variable, a function and aggregates. What the translation emits must be
// JavaScript the engine can at least parse.
#include "fuzz_input.h"
#include "platform/report/engine/expression_lexer.h"
#include "platform/report/engine/expression_translator.h"
#include "platform/report/engine/script_error.h"

#include <QJSEngine>

namespace {

class Scope : public kx::report::ExpressionScope {
public:
    bool IsDataset(const QString& name) override { return name.compare(u"HVED", Qt::CaseInsensitive) == 0; }
    int FieldSlot(const QString&, const QString& field) override
    {
        if (field.compare(u"NO_DH", Qt::CaseInsensitive) == 0)
            return 0;
        if (field.compare(u"AM_D", Qt::CaseInsensitive) == 0)
            return 1;
        throw kx::report::ScriptError(QStringLiteral("no field ") + field);
    }
    int VariableSlot(const QString& name) override
    {
        return name.compare(u"Title", Qt::CaseInsensitive) ? -1 : 0;
    }
    int FunctionSlot(const QString& name) override
    {
        return name.compare(u"FormatFloat", Qt::CaseInsensitive) ? -1 : 0;
    }
    bool IsScriptFunction(const QString& name) override
    {
        return name.compare(u"MyFunc", Qt::CaseInsensitive) == 0;
    }
    int AggregateSlot(kx::report::AggregateKind, const kx::report::TranslatedExpression*, const QString&,
                      int) override
    {
        return 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kx::fuzz::EnsureApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = kx::fuzz::Text(data, size);
    try {
        const std::vector<kx::report::Token> tokens = kx::report::TokenizeExpression(source);
        if (tokens.empty() || tokens.back().kind != kx::report::TokenKind::End)
            kx::fuzz::Fail("the tokens do not end with End");
        for (const kx::report::Token& token : tokens) {
            if (token.begin < 0 || token.end < token.begin || token.end > source.size())
                kx::fuzz::Fail("a token lies outside its source");
        }
    } catch (const kx::report::ScriptError&) {
    }
    Scope scope;
    try {
        const kx::report::TranslatedExpression translated = kx::report::TranslateExpression(source, scope);
        // Wrapped in a function that is never called: only its syntax is checked. A fresh engine
        // each time: one engine's garbage-collected heap would grow from input to input.
        QJSEngine engine;
        const QJSValue check = engine.evaluate(QStringLiteral("(function(){ return (") + translated.js
                                               + QStringLiteral("); })"));
        if (check.isError() && check.property(QStringLiteral("name")).toString() == u"SyntaxError") {
            std::fprintf(stderr, "%s\n-> %s\n", qPrintable(source), qPrintable(translated.js));
            kx::fuzz::Fail("a translated expression is no JavaScript");
        }
    } catch (const kx::report::ScriptError&) {
    }
    kx::report::JsStringLiteral(source);
    return 0;
}
