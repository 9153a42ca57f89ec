#pragma once
// Splits T-SQL text into tokens: words, names, literals, comments, operators.
#include <QString>
#include <QStringView>

#include <vector>

namespace kx {

enum class TsqlTokenKind {
    Space,
    Comment, // -- to the end of the line, or /* */ (nested as T-SQL allows)
    Word, // keywords and names, also #temp, @var and @@spid
    QuotedName, // "name" or [name]
    String, // '...'
    NString, // N'...'
    Number,
    Param, // :NAME
    Symbol, // one character, or .. <> <= >= != !< !> ||
};

struct TsqlToken {
    TsqlTokenKind kind = TsqlTokenKind::Symbol;
    QString text;

    bool Significant() const { return kind != TsqlTokenKind::Space && kind != TsqlTokenKind::Comment; }
    bool IsWord(QStringView upper) const
    {
        return kind == TsqlTokenKind::Word && text.compare(upper, Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(QStringView symbol) const { return kind == TsqlTokenKind::Symbol && text == symbol; }
    // The parameter's name without ':'; the literal's value without quotes, doubled quotes undone.
    QString ParamName() const { return text.mid(1); }
    QString LiteralValue() const;
    QString UnquotedName() const;
};

// Cuts T-SQL into tokens; their texts joined give the input back. An unterminated literal,
// quoted name or comment raises DatabaseError naming the statement.
std::vector<TsqlToken> TokenizeTsql(const QString& sql);

} // namespace kx
