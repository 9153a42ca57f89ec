/*
 * Cuts T-SQL text into tokens that the translator can walk without looking at characters again.
 * The main loop looks at the character at the current position, picks the token kind from it and
 * at most a little lookahead, moves the position past the token and stores the piece of text it
 * crossed. Spaces and comments become tokens too, so no input is lost between neighbours. The
 * branches are ordered: the special forms of a letter, a minus or a slash have to be tried before
 * the general rule for words or symbols.
 */
#include "platform/data/tsql_tokenizer.h"

#include "platform/data/database_error.h"

namespace kx {

namespace {

bool IsNameStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#' || c == u'@'; }
bool IsNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'@' || c == u'$'; }
bool IsParamPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Tried against the two characters at the start of a symbol before one character is accepted, so
// "<=" stays one token while "(" or "+" stands alone.
const QStringView kTwoCharSymbols[] = {u"..", u"<>", u"<=", u">=", u"!=", u"!<", u"!>", u"||"};

} // namespace

// Skips the opening quote, or N and the quote, and drops the closing one: N'it''s' has 8
// characters, so mid(2, 5) gives it''s and the result is it's.
QString TsqlToken::LiteralValue() const
{
    const qsizetype open = kind == TsqlTokenKind::NString ? 2 : 1;
    return text.mid(open, text.size() - open - 1).replace(QStringLiteral("''"), QStringLiteral("'"));
}

// Gives a comparable name for words and quoted names alike: [a]]b] becomes a]b, and a plain word
// comes back unchanged.
QString TsqlToken::UnquotedName() const
{
    if (kind != TsqlTokenKind::QuotedName)
        return text;
    const QString inner = text.mid(1, text.size() - 2);
    return text.startsWith(u'[') ? QString(inner).replace(QStringLiteral("]]"), QStringLiteral("]"))
                                 : QString(inner).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

std::vector<TsqlToken> TokenizeTsql(const QString& sql)
{
    std::vector<TsqlToken> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Past the end this gives a null character, so lookahead needs no bounds check of its own.
    auto at = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };
    // The token's text runs from its start to the current position, so the position must already
    // be past the token when this is called.
    auto push = [&](TsqlTokenKind kind, qsizetype from) {
        tokens.push_back(TsqlToken{kind, sql.mid(from, i - from)});
    };
    // Reads up to the closing character; a doubled closing character stands for itself.
    auto readQuoted = [&](QChar close, const QString& what) {
        while (i < n) {
            if (sql[i] == close) {
                if (at(i + 1) == close) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
        throw DatabaseError(QStringLiteral(u"SQL 語法錯誤：%1沒有結束").arg(what), sql);
    };

    while (i < n) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(TsqlTokenKind::Space, start);
        } else if (c == u'-' && at(i + 1) == u'-') {
            // The line feed is left for the next space token.
            while (i < n && sql[i] != u'\n')
                ++i;
            push(TsqlTokenKind::Comment, start);
        } else if (c == u'/' && at(i + 1) == u'*') {
            int depth = 0;
            do {
                if (sql[i] == u'/' && at(i + 1) == u'*') {
                    ++depth;
                    i += 2;
                } else if (sql[i] == u'*' && at(i + 1) == u'/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < n);
            if (depth > 0)
                throw DatabaseError(QStringLiteral(u"SQL 語法錯誤：註解沒有結束"), sql);
            push(TsqlTokenKind::Comment, start);
        } else if (c == u'\'') {
            ++i;
            readQuoted(u'\'', QStringLiteral(u"字串"));
            push(TsqlTokenKind::String, start);
        } else if ((c == u'N' || c == u'n') && at(i + 1) == u'\'') {
            // Checked before names, because N is also a letter that may start a word.
            i += 2;
            readQuoted(u'\'', QStringLiteral(u"字串"));
            push(TsqlTokenKind::NString, start);
        } else if (c == u'"') {
            ++i;
            readQuoted(u'"', QStringLiteral(u"名稱"));
            push(TsqlTokenKind::QuotedName, start);
        } else if (c == u'[') {
            ++i;
            readQuoted(u']', QStringLiteral(u"名稱"));
            push(TsqlTokenKind::QuotedName, start);
        } else if (c == u':' && (at(i + 1).isLetter() || at(i + 1) == u'_')) {
            ++i;
            while (i < n && IsParamPart(sql[i]))
                ++i;
            push(TsqlTokenKind::Param, start);
        } else if (IsNameStart(c)) {
            ++i;
            while (i < n && IsNamePart(sql[i]))
                ++i;
            push(TsqlTokenKind::Word, start);
        } else if (c.isDigit() || (c == u'.' && at(i + 1).isDigit())) {
            if (c == u'0' && (at(i + 1) == u'x' || at(i + 1) == u'X')) {
                i += 2;
                while (i < n && sql[i].isLetterOrNumber())
                    ++i;
            } else {
                while (i < n && (sql[i].isDigit() || sql[i] == u'.'))
                    ++i;
                // An exponent needs a digit after it, with or without a sign: 1e5 and 1E-3 are one
                // number, while in 1em the number ends before the e.
                if ((at(i) == u'e' || at(i) == u'E')
                    && (at(i + 1).isDigit()
                        || ((at(i + 1) == u'+' || at(i + 1) == u'-') && at(i + 2).isDigit()))) {
                    i += 2;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            push(TsqlTokenKind::Number, start);
        } else {
            i += 1;
            for (QStringView symbol : kTwoCharSymbols) {
                if (QStringView(sql).mid(start, 2) == symbol) {
                    i = start + 2;
                    break;
                }
            }
            push(TsqlTokenKind::Symbol, start);
        }
    }
    return tokens;
}

} // namespace kx
