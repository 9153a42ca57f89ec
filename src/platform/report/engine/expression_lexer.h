#pragma once
// Tokens of memo expressions, which keep the Pascal flavour of the templates we inherit:
// 'text' with '' inside, #13 character codes, $FF hex numbers, names ending in # (Page#) and
// dataset fields written HVED."NO_DH".
#include <QString>
#include <QVariant>
#include <vector>

namespace kx::report {

enum class TokenKind { Number, String, Name, QuotedName, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text; // a name or symbol as written; the decoded text of a string
    QVariant number; // qlonglong or double for numbers
    int begin = 0; // offsets into the source
    int end = 0;
    bool Is(TokenKind k, QStringView t) const
    {
        return kind == k && text.compare(t, Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(QStringView t) const { return kind == TokenKind::Symbol && text == t; }
};

// Raises ScriptError for an unterminated string or a character that belongs to no token. The
// list always ends with an End token.
std::vector<Token> TokenizeExpression(const QString& source);

} // namespace kx::report
