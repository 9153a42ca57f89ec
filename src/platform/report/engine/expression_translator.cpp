/*
 * Parses a memo expression in one left-to-right pass over its tokens and builds the JavaScript
 * text on the way, with no syntax tree in between. Each parsing level returns an Item holding the
 * code so far and, for a lone field, variable, system value, constant or function without
 * arguments, a shape and slot that describe it without the script. Names are resolved through the
 * ExpressionScope as they are met, and the slots it returns are written into calls on $k. Errors
 * leave as ScriptError, so the caller gets a complete translation or none.
 */
#include "platform/report/engine/expression_translator.h"

#include "platform/report/engine/expression_lexer.h"
#include "platform/report/engine/script_error.h"

#include <QScopeGuard>
#include <optional>

namespace kx::report {

namespace {

// Limits the Factor calls open at one time. A number inside 199 pairs of parentheses needs 200
// calls and is accepted; one more pair needs a 201st, which is refused. A chain such as 1+2+3 adds
// no depth, because the levels above loop over their operators.
constexpr int kMaxNesting = 200;

struct SystemName {
    const char16_t* name;
    SystemValue value;
};

// Both spellings are listed because the lookup compares the whole name, # included.
constexpr SystemName kSystemNames[] = {
    {u"Page#", SystemValue::Page},
    {u"Page", SystemValue::Page},
    {u"TotalPages#", SystemValue::TotalPages},
    {u"TotalPages", SystemValue::TotalPages},
    {u"Line#", SystemValue::Line},
    {u"Line", SystemValue::Line},
};

std::optional<SystemValue> SystemByName(const QString& name)
{
    for (const SystemName& entry : kSystemNames)
        if (name.compare(QStringView(entry.name), Qt::CaseInsensitive) == 0)
            return entry.value;
    return std::nullopt;
}

// Consulted only from Call, once a '(' follows the name, so a report variable named Sum can still
// be read when it stands alone.
std::optional<AggregateKind> AggregateByName(const QString& name)
{
    static const struct {
        const char16_t* name;
        AggregateKind kind;
    } kinds[] = {
        {u"SUM", AggregateKind::Sum}, {u"COUNT", AggregateKind::Count}, {u"AVG", AggregateKind::Avg},
        {u"MIN", AggregateKind::Min}, {u"MAX", AggregateKind::Max},
    };
    for (const auto& entry : kinds)
        if (name.compare(QStringView(entry.name), Qt::CaseInsensitive) == 0)
            return entry.kind;
    return std::nullopt;
}

// NamedValue and Postfix check this before copying a name unquoted into the script. Letters means
// Unicode letters, so a global with a Chinese name passes, while a name ending in # does not.
bool IsJsIdentifier(const QString& name)
{
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_' || name[0] == u'$'))
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'$'))
            return false;
    return true;
}

QString NumberJs(const QVariant& number)
{
    if (number.typeId() == QMetaType::LongLong)
        return QString::number(number.toLongLong());
    // Seventeen significant digits let a double read back as the same value: 0.1 is written
    // 0.10000000000000001, which parses to the identical number.
    return QString::number(number.toDouble(), 'g', 17);
}

// Recursive descent over Pascal's four precedence levels; every level emits fully
// parenthesised JavaScript so JavaScript's own precedence never matters.
class Translator {
public:
    // Lexical errors are raised here, before Run. The source is held by reference and must outlive
    // the translator. The token list is not resized afterwards, which keeps the references handed
    // out by Peek and Take valid.
    Translator(const QString& source, ExpressionScope& scope)
        : source_(source), scope_(scope), tokens_(TokenizeExpression(source))
    {
    }

    TranslatedExpression Run()
    {
        TranslatedExpression result;
        result.source = source_;
        if (Peek().kind == TokenKind::End)
            Fail(QStringLiteral(u"運算式是空的"));
        Item item = Expression();
        // Expression stops at the first token it cannot use, so without this check the B in "A B"
        // would be dropped silently. The excerpt is cut from the source because a string token's
        // text has already lost its quotes.
        if (Peek().kind != TokenKind::End)
            Fail(QStringLiteral(u"不應出現「%1」").arg(source_.mid(Peek().begin, Peek().end - Peek().begin)));
        result.js = item.js;
        result.shape = item.shape;
        result.slot = item.slot;
        result.system = item.system;
        result.constant = item.constant;
        return result;
    }

private:
    // One parsed piece; the shape survives only while nothing is combined with it.
    struct Item {
        // Filled in for every shape, so a piece that could be read without script can still be
        // embedded in a larger expression.
        QString js;
        ExpressionShape shape = ExpressionShape::Script;
        int slot = -1;
        SystemValue system = SystemValue::Page;
        QVariant constant;
        // Starting from a fresh Item is what drops the shape on combining: Page# alone is System,
        // but Page# + 1 becomes $add($k.s(0),1) with shape Script and slot -1.
        static Item Code(QString js)
        {
            Item item;
            item.js = std::move(js);
            return item;
        }
    };

    const Token& Peek(int ahead = 0) const
    {
        const size_t i = std::min(pos_ + size_t(ahead), tokens_.size() - 1);
        return tokens_[i];
    }
    // Never moves past the final End token, so taking at the end keeps returning End and loops
    // that reject unexpected tokens still terminate.
    const Token& Take()
    {
        const Token& t = tokens_[pos_];
        if (pos_ + 1 < tokens_.size())
            ++pos_;
        return t;
    }
    bool TakeSymbol(QStringView symbol)
    {
        if (!Peek().IsSymbol(symbol))
            return false;
        Take();
        return true;
    }
    // Operator words are matched only against Name tokens, ignoring case, so the string 'or' is
    // never taken for the operator.
    bool TakeWord(QStringView word)
    {
        if (!Peek().Is(TokenKind::Name, word))
            return false;
        Take();
        return true;
    }
    void Expect(QStringView symbol)
    {
        if (!TakeSymbol(symbol))
            Fail(QStringLiteral(u"缺少「%1」").arg(symbol));
    }

    [[noreturn]] void Fail(const QString& what) const
    {
        // Both values go in through one arg call, so a %1 or %2 inside the user's expression is
        // left as it is.
        throw ScriptError(QStringLiteral(u"運算式錯誤：%1\n運算式：%2").arg(what, source_));
    }

    // relational level
    Item Expression()
    {
        // Comparisons bind loosest, as in Pascal, so a=1 or b=2 groups as (a=(1 or b))=2 and gives
        // $eq($eq(a,(1||b)),2). Comparisons joined by and/or need their own parentheses.
        Item left = Simple();
        for (;;) {
            const Token& t = Peek();
            QString op;
            if (t.IsSymbol(u"=") || t.IsSymbol(u"=="))
                op = QStringLiteral("=");
            else if (t.IsSymbol(u"<>") || t.IsSymbol(u"!="))
                op = QStringLiteral("<>");
            else if (t.IsSymbol(u"<") || t.IsSymbol(u">") || t.IsSymbol(u"<=") || t.IsSymbol(u">="))
                op = t.text;
            else
                return left;
            Take();
            const Item right = Simple();
            if (op == u"=")
                left = Item::Code(QStringLiteral("$eq(%1,%2)").arg(left.js, right.js));
            else if (op == u"<>")
                left = Item::Code(QStringLiteral("$ne(%1,%2)").arg(left.js, right.js));
            else
                left = Item::Code(QStringLiteral("(%1%2%3)").arg(left.js, op, right.js));
        }
    }

    // additive level
    Item Simple()
    {
        // Looping while folding into left makes the operators left-associative: 10-3-2 becomes
        // ((10-3)-2), which is 5.
        Item left = Term();
        for (;;) {
            if (TakeSymbol(u"+")) {
                // The operands must be filled by a single arg call. For '%2' + 5, chained calls
                // would first insert the text %2 and then replace it as well, giving $add("5",5)
                // instead of $add("%2",5).
                left = Item::Code(QStringLiteral("$add(%1,%2)").arg(left.js, Term().js));
            } else if (TakeSymbol(u"-")) {
                left = Item::Code(QStringLiteral("(%1-%2)").arg(left.js, Term().js));
            } else if (TakeWord(u"or") || TakeSymbol(u"||")) {
                left = Item::Code(QStringLiteral("(%1||%2)").arg(left.js, Term().js));
            } else if (TakeWord(u"xor")) {
                // The negations turn both sides into booleans before comparing, so 1 xor 2 is
                // false because both count as true.
                left = Item::Code(QStringLiteral("(!(%1)!==!(%2))").arg(left.js, Term().js));
            } else {
                return left;
            }
        }
    }

    // multiplicative level
    Item Term()
    {
        Item left = Factor();
        for (;;) {
            if (TakeSymbol(u"*")) {
                left = Item::Code(QStringLiteral("(%1*%2)").arg(left.js, Factor().js));
            } else if (TakeSymbol(u"/")) {
                left = Item::Code(QStringLiteral("(%1/%2)").arg(left.js, Factor().js));
            } else if (TakeWord(u"div")) {
                // Truncation goes toward zero, as Pascal's div does: -7 div 2 is -3.5 before
                // truncation and -3 after, where rounding down would give -4.
                left = Item::Code(QStringLiteral("Math.trunc(%1/%2)").arg(left.js, Factor().js));
            } else if (TakeWord(u"mod")) {
                left = Item::Code(QStringLiteral("(%1%%2)").arg(left.js, Factor().js));
            } else if (TakeWord(u"and") || TakeSymbol(u"&&")) {
                left = Item::Code(QStringLiteral("(%1&&%2)").arg(left.js, Factor().js));
            } else {
                return left;
            }
        }
    }

    Item Factor()
    {
        // Every nesting (parentheses, arguments, prefixes) passes through here once: a deeper
        // expression than any memo holds is refused rather than allowed to overflow the stack.
        if (depth_ >= kMaxNesting)
            Fail(QStringLiteral(u"巢狀層數超過 %1").arg(kMaxNesting));
        // The guard lowers the count on every way out, exceptions included, so it covers only the
        // calls still open and not the total made.
        ++depth_;
        const auto leave = qScopeGuard([this] { --depth_; });
        const Token& t = Peek();
        if (TakeWord(u"not") || TakeSymbol(u"!"))
            return Item::Code(QStringLiteral("(!%1)").arg(Factor().js));
        // The sign takes just the next factor, so -a*b is ((-a)*b). The result has shape Script,
        // so -5 is not a Constant, whereas +5 below keeps that shape.
        if (TakeSymbol(u"-"))
            return Item::Code(QStringLiteral("(-%1)").arg(Factor().js));
        if (TakeSymbol(u"+"))
            return Factor();
        if (TakeSymbol(u"(")) {
            // Parentheses leave the inner item's shape alone, so (Page#) is still a System value.
            // Postfix then allows member access on the result, as in (a).b.
            Item inner = Expression();
            Expect(u")");
            return Postfix(inner);
        }
        // Inside an expression, [Page#] or [<A."B"> * 2] are just parentheses.
        if (TakeSymbol(u"[")) {
            Item inner = Expression();
            Expect(u"]");
            return inner;
        }
        // At the start of an operand '<' can only open a reference. The less-than sign is met in
        // Expression, after a complete left operand, so the two uses do not collide.
        if (t.IsSymbol(u"<"))
            return AngleReference();
        if (t.kind == TokenKind::Number) {
            Take();
            Item item = Item::Code(NumberJs(t.number));
            item.shape = ExpressionShape::Constant;
            item.constant = t.number;
            return item;
        }
        // A double-quoted name standing alone is a string constant; it names something only inside
        // angle brackets or after a dataset's dot.
        if (t.kind == TokenKind::String || (t.kind == TokenKind::QuotedName)) {
            Take();
            Item item = Item::Code(JsStringLiteral(t.text));
            item.shape = ExpressionShape::Constant;
            item.constant = t.text;
            return item;
        }
        if (t.kind == TokenKind::Name)
            return NameFactor();
        if (t.kind == TokenKind::End)
            Fail(QStringLiteral(u"運算式不完整"));
        Fail(QStringLiteral(u"不應出現「%1」").arg(t.text));
    }

    // <HVED."NO_DH">, <Page#>, <SomeVariable>
    Item AngleReference()
    {
        Expect(u"<");
        const Token& name = Take();
        if (name.kind != TokenKind::Name && name.kind != TokenKind::QuotedName)
            Fail(QStringLiteral(u"「<」之後應為名稱"));
        Item item;
        if (Peek().IsSymbol(u".")) {
            Take();
            const Token& field = Take();
            if (field.kind != TokenKind::Name && field.kind != TokenKind::QuotedName)
                Fail(QStringLiteral(u"「%1.」之後應為欄位名稱").arg(name.text));
            // Angle brackets admit no script objects, so an unknown dataset is an error here,
            // while NameFactor lets the same dotted form fall through to member access. The check
            // also has to precede FieldSlot, which expects a known dataset.
            if (!scope_.IsDataset(name.text))
                Fail(QStringLiteral(u"沒有資料集「%1」").arg(name.text));
            item = FieldItem(name.text, field.text);
        } else {
            item = NamedValue(name.text, true);
        }
        // <A."B">=5 reads as the closing '>' followed by '='.
        if (Peek().IsSymbol(u">=")) {
            // The token is rewritten in place and not taken, so Expression finds '=' next and
            // <A."B">=5 becomes $eq($k.f(n),5), n being the field's slot. Moving begin by one
            // keeps the offset on the '=' itself.
            Token& t = tokens_[pos_];
            t.text = QStringLiteral("=");
            t.begin += 1;
            return item;
        }
        Expect(u">");
        return item;
    }

    Item FieldItem(const QString& dataset, const QString& field)
    {
        Item item;
        item.slot = scope_.FieldSlot(dataset, field);
        item.shape = ExpressionShape::Field;
        item.js = QStringLiteral("$k.f(%1)").arg(item.slot);
        return item;
    }

    Item NameFactor()
    {
        const Token name = Take();
        // Only a known dataset claims the dot. For any other name, such as Memo1.Text, the dot is
        // left for Postfix.
        if (Peek().IsSymbol(u".") && scope_.IsDataset(name.text)) {
            Take();
            const Token& field = Take();
            if (field.kind != TokenKind::Name && field.kind != TokenKind::QuotedName)
                Fail(QStringLiteral(u"「%1.」之後應為欄位名稱").arg(name.text));
            return FieldItem(name.text, field.text);
        }
        if (Peek().IsSymbol(u"("))
            return Call(name.text);
        return Postfix(NamedValue(name.text, false));
    }

    // A name that is not called: constants, system values, variables, functions called
    // without parentheses (Date, Now), and finally the script's own globals.
    Item NamedValue(const QString& name, bool inAngles)
    {
        // The order of these lookups decides which meaning wins: a variable called Page or True is
        // hidden by the built-in name, and a variable hides a registered function of the same
        // name.
        if (name.compare(u"true", Qt::CaseInsensitive) == 0)
            return Constant(true, QStringLiteral("true"));
        if (name.compare(u"false", Qt::CaseInsensitive) == 0)
            return Constant(false, QStringLiteral("false"));
        if (name.compare(u"nil", Qt::CaseInsensitive) == 0 || name.compare(u"null", Qt::CaseInsensitive) == 0)
            return Item::Code(QStringLiteral("null"));
        if (const std::optional<SystemValue> system = SystemByName(name)) {
            // The argument is the enumerator's position, so TotalPages# gives $k.s(1). Reordering
            // SystemValue changes the emitted code.
            Item item = Item::Code(QStringLiteral("$k.s(%1)").arg(int(*system)));
            item.shape = ExpressionShape::System;
            item.system = *system;
            return item;
        }
        const int variable = scope_.VariableSlot(name);
        if (variable >= 0) {
            Item item = Item::Code(QStringLiteral("$k.v(%1)").arg(variable));
            item.shape = ExpressionShape::Variable;
            item.slot = variable;
            return item;
        }
        const int function = scope_.FunctionSlot(name);
        if (function >= 0)
            return FunctionItem(function);
        // Outside angle brackets an unknown name is passed on exactly as written, and JavaScript
        // is case-sensitive, so its spelling must match the script's. Inside them it is an error.
        if (!inAngles && IsJsIdentifier(name))
            return Item::Code(name);
        Fail(QStringLiteral(u"不認得的名稱「%1」").arg(name));
    }

    Item FunctionItem(int slot)
    {
        Item item = Item::Code(QStringLiteral("$k.c(%1,[])").arg(slot));
        item.shape = ExpressionShape::Function;
        item.slot = slot;
        return item;
    }

    Item Constant(const QVariant& value, const QString& js)
    {
        Item item = Item::Code(js);
        item.shape = ExpressionShape::Constant;
        item.constant = value;
        return item;
    }

    // Member access and calls on script objects: Memo1.Text, Report.Variables['x'].
    Item Postfix(Item item)
    {
        for (;;) {
            // A dot not followed by a plain name is left in place, and the caller then reports it
            // as unexpected.
            if (Peek().IsSymbol(u".") && Peek(1).kind == TokenKind::Name) {
                Take();
                const Token& member = Take();
                if (!IsJsIdentifier(member.text))
                    Fail(QStringLiteral(u"屬性名稱「%1」不正確").arg(member.text));
                item = Item::Code(item.js + u'.' + member.text);
            } else if (Peek().IsSymbol(u"(") && item.shape == ExpressionShape::Script) {
                // Calls and indexing are accepted only on Script items, so a parenthesis directly
                // after a variable or constant ends the operand and becomes a syntax error.
                Take();
                item = Item::Code(item.js + u'(' + Arguments().join(u',') + u')');
            } else if (Peek().IsSymbol(u"[") && item.shape == ExpressionShape::Script) {
                Take();
                const Item index = Expression();
                Expect(u"]");
                item = Item::Code(item.js + u'[' + index.js + u']');
            } else {
                return item;
            }
        }
    }

    // After the opening parenthesis; consumes the closing one.
    QStringList Arguments()
    {
        QStringList args;
        if (TakeSymbol(u")"))
            return args;
        for (;;) {
            args << Expression().js;
            if (TakeSymbol(u")"))
                return args;
            Expect(u",");
        }
    }

    Item Call(const QString& name)
    {
        Expect(u"(");
        if (name.compare(u"IIF", Qt::CaseInsensitive) == 0) {
            // Only the branch taken is evaluated.
            const QStringList args = Arguments();
            // All three arguments are parsed and their names resolved, even for the branch not
            // taken. IIF(a=1,'x','y') gives (($eq(a,1))?("x"):("y")).
            if (args.size() != 3)
                Fail(QStringLiteral(u"IIF 需要三個參數"));
            return Postfix(Item::Code(QStringLiteral("((%1)?(%2):(%3))").arg(args[0], args[1], args[2])));
        }
        // IIF and the aggregates are recognised before the registry is asked, so a registered
        // function with one of those names cannot be called through this path.
        if (const std::optional<AggregateKind> kind = AggregateByName(name))
            return Aggregate(*kind, name);
        const int function = scope_.FunctionSlot(name);
        const QStringList argList = Arguments();
        const QString args = argList.join(u',');
        // Date() thus gets the same Function shape as a bare Date.
        if (function >= 0 && argList.isEmpty())
            return Postfix(FunctionItem(function));
        if (function >= 0)
            return Postfix(Item::Code(QStringLiteral("$k.c(%1,[%2])").arg(function).arg(args)));
        if (scope_.IsScriptFunction(name))
            return Postfix(Item::Code(QStringLiteral("%1(%2)").arg(name, args)));
        // Nobody here knows it: the report's user-function handlers get their turn.
        return Postfix(Item::Code(QStringLiteral("$k.u(%1,[%2])").arg(JsStringLiteral(name), args)));
    }

    // SUM(expr [, Band [, flags]]), COUNT(Band [, flags])
    Item Aggregate(AggregateKind kind, const QString& name)
    {
        std::optional<TranslatedExpression> argument;
        if (kind != AggregateKind::Count) {
            // Remembers the first token so the argument's own text can be cut out later. In
            // SUM(<VED."AM_D">, MasterData1) the slice runs from '<' to the end of '>', giving
            // <VED."AM_D"> without the comma.
            const size_t from = pos_;
            const Item item = Expression();
            TranslatedExpression arg;
            arg.source = source_.mid(tokens_[from].begin, tokens_[pos_ - 1].end - tokens_[from].begin);
            arg.js = item.js;
            arg.shape = item.shape;
            arg.slot = item.slot;
            arg.system = item.system;
            arg.constant = item.constant;
            argument = arg;
        }
        QString band;
        int flags = 0;
        // COUNT has no leading expression, so its first argument follows the parenthesis directly;
        // for the others a comma must come first.
        bool first = kind == AggregateKind::Count;
        while (!TakeSymbol(u")")) {
            if (!first)
                Expect(u",");
            first = false;
            const Token& t = Take();
            // The kind of token, not its position, tells band from flags: the first name or string
            // is the band, a number sets the flags, and a second name is refused. A missing ')'
            // ends here too, since End matches neither case.
            if (band.isEmpty()
                && (t.kind == TokenKind::Name || t.kind == TokenKind::String
                    || t.kind == TokenKind::QuotedName))
                band = t.text;
            else if (t.kind == TokenKind::Number)
                flags = t.number.toInt();
            else
                Fail(QStringLiteral(u"%1 的參數不正確").arg(name));
        }
        if (kind == AggregateKind::Count && band.isEmpty())
            Fail(QStringLiteral(u"COUNT 需要區段名稱"));
        // The argument's code goes to the scope and not into the surrounding expression, which
        // only reads the aggregate's result by slot.
        const int slot = scope_.AggregateSlot(kind, argument ? &*argument : nullptr, band, flags);
        return Item::Code(QStringLiteral("$k.a(%1)").arg(slot));
    }

    const QString& source_;
    ExpressionScope& scope_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int depth_ = 0;
};

} // namespace

TranslatedExpression TranslateExpression(const QString& source, ExpressionScope& scope)
{
    return Translator(source, scope).Run();
}

// Works on UTF-16 units, so surrogate pairs pass through unchanged. Single quotes need no escape
// because the literal is delimited by double quotes.
QString JsStringLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

} // namespace kx::report
