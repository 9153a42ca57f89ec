/*
 * Splits an expression into tokens in one pass from left to right. Run skips blanks, chooses a
 * reader by the first character, and each reader leaves the position just behind its token. Token
 * positions are half-open ranges in the source and include quotes, while the text of strings and
 * quoted names does not. Input that fits no token throws a ScriptError.
 */
#include "platform/report/engine/expression_lexer.h"

#include "platform/report/engine/script_error.h"

namespace kx::report {

namespace {

bool IsNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool IsNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

class Lexer {
public:
    explicit Lexer(const QString& source) : s_(source) { }

    std::vector<Token> Run()
    {
        std::vector<Token> tokens;
        for (;;) {
            SkipBlanks();
            Token token;
            token.begin = pos_;
            if (pos_ >= s_.size()) {
                // The list ends with an empty token at the end of the source, which keeps the
                // default kind. An empty or blank expression gives just this one.
                token.end = pos_;
                tokens.push_back(token);
                return tokens;
            }
            const QChar c = s_[pos_];
            if (c == u'\'' || c == u'#')
                ReadString(token);
            else if (c == u'"')
                ReadQuotedName(token);
            else if (c.isDigit() || (c == u'.' && Peek(1).isDigit()))
                ReadNumber(token);
            else if (c == u'$' && IsHex(Peek(1)))
                ReadHex(token);
            else if (IsNameStart(c))
                ReadName(token);
            else
                ReadSymbol(token);
            token.end = pos_;
            tokens.push_back(token);
        }
    }

private:
    // Past the end this is a null character, which is no digit, quote or sign, so callers can look
    // ahead without checking the length.
    QChar Peek(int ahead) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : QChar(); }
    static bool IsHex(QChar c) { return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'); }

    void SkipBlanks()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }

    [[noreturn]] void Fail(const QString& what) const
    {
        // The position shown counts from 1. All three values go into one arg call, so a percent
        // sign with a digit in the expression itself is not taken for a place marker.
        throw ScriptError(QStringLiteral(u"運算式第 %1 字元%2：%3").arg(QString::number(pos_ + 1), what, s_));
    }

    // Pascal strings: 'it''s' and #13#10 codes run together into one text.
    void ReadString(Token& token)
    {
        // The loop goes on while a quote or # follows directly: 'it''s'#33 is the single text
        // it's! A blank between two pieces ends the token and starts another.
        token.kind = TokenKind::String;
        for (;;) {
            if (pos_ < s_.size() && s_[pos_] == u'\'') {
                ++pos_;
                for (;;) {
                    if (pos_ >= s_.size())
                        Fail(QStringLiteral(u"字串缺少結尾的引號"));
                    if (s_[pos_] == u'\'') {
                        if (Peek(1) == u'\'') {
                            token.text += u'\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    token.text += s_[pos_++];
                }
            } else if (pos_ < s_.size() && s_[pos_] == u'#') {
                // A code is decimal, or hexadecimal after $: #65 and #$41 both give A.
                ++pos_;
                int base = 10;
                if (Peek(0) == u'$') {
                    base = 16;
                    ++pos_;
                }
                const int from = pos_;
                while (pos_ < s_.size() && (base == 16 ? IsHex(s_[pos_]) : s_[pos_].isDigit()))
                    ++pos_;
                bool ok = false;
                const uint code = s_.mid(from, pos_ - from).toUInt(&ok, base);
                // A # without digits fails here as well, since an empty text is no number. Each
                // code is one UTF-16 unit, so #65536 is refused.
                if (!ok || code > 0xFFFF)
                    Fail(QStringLiteral(u"字元碼不正確"));
                token.text += QChar(char16_t(code));
            } else {
                return;
            }
        }
    }

    void ReadQuotedName(Token& token)
    {
        // There is no escape inside: the name runs to the next double quote, blanks and symbols
        // included.
        token.kind = TokenKind::QuotedName;
        ++pos_;
        const int from = pos_;
        while (pos_ < s_.size() && s_[pos_] != u'"')
            ++pos_;
        if (pos_ >= s_.size())
            Fail(QStringLiteral(u"名稱缺少結尾的雙引號"));
        token.text = s_.mid(from, pos_ - from);
        ++pos_;
    }

    void ReadNumber(Token& token)
    {
        token.kind = TokenKind::Number;
        const int from = pos_;
        bool real = false;
        while (pos_ < s_.size() && s_[pos_].isDigit())
            ++pos_;
        // The point counts only with a digit behind it, so in 5. the number is 5 and the point a
        // symbol of its own. For .5 the loop above reads nothing and the fraction starts here.
        if (pos_ < s_.size() && s_[pos_] == u'.' && Peek(1).isDigit()) {
            real = true;
            ++pos_;
            while (pos_ < s_.size() && s_[pos_].isDigit())
                ++pos_;
        }
        if (pos_ < s_.size() && (s_[pos_] == u'e' || s_[pos_] == u'E')) {
            int look = 1;
            if (Peek(1) == u'+' || Peek(1) == u'-')
                look = 2;
            // The exponent is taken only when complete: 1e-3 is one number, but 1e is the number 1
            // followed by the name e.
            if (Peek(look).isDigit()) {
                real = true;
                pos_ += look;
                while (pos_ < s_.size() && s_[pos_].isDigit())
                    ++pos_;
            }
        }
        token.text = s_.mid(from, pos_ - from);
        bool ok = false;
        // Whole numbers stay 64-bit integers. Fractions, exponents and whole numbers too large for
        // that, from 9223372036854775808 on, become doubles.
        if (!real) {
            const qlonglong value = token.text.toLongLong(&ok);
            if (ok)
                token.number = value;
        }
        if (!ok)
            token.number = token.text.toDouble();
    }

    void ReadHex(Token& token)
    {
        token.kind = TokenKind::Number;
        // Run has already seen a hex digit after the $, so there is at least one. For $1F the text
        // keeps the $ and the number is 31.
        const int from = ++pos_;
        while (pos_ < s_.size() && IsHex(s_[pos_]))
            ++pos_;
        token.text = s_.mid(from - 1, pos_ - from + 1);
        token.number = s_.mid(from, pos_ - from).toLongLong(nullptr, 16);
    }

    // Page#, TotalPages#, Line#: the # belongs to the name unless a character code follows.
    void ReadName(Token& token)
    {
        token.kind = TokenKind::Name;
        const int from = pos_;
        while (pos_ < s_.size() && IsNamePart(s_[pos_]))
            ++pos_;
        // Page#+1 gives Page#, + and 1, whereas Name#13 gives Name and a string of one character.
        if (pos_ < s_.size() && s_[pos_] == u'#' && !Peek(1).isDigit() && Peek(1) != u'$')
            ++pos_;
        token.text = s_.mid(from, pos_ - from);
    }

    void ReadSymbol(Token& token)
    {
        static const QStringList twoChar = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                            QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("&&"),
                                            QStringLiteral("||")};
        token.kind = TokenKind::Symbol;
        // Pairs are tried first, otherwise <= would come out as < and =. At the last character
        // this holds only one character and matches no pair. A single & or | is not in the list
        // below and fails.
        const QString two = s_.mid(pos_, 2);
        if (twoChar.contains(two)) {
            token.text = two;
            pos_ += 2;
            return;
        }
        static const QString single = QStringLiteral("+-*/=<>()[],.;!");
        if (!single.contains(s_[pos_]))
            Fail(QStringLiteral(u"有無法辨識的字元「%1」").arg(s_[pos_]));
        token.text = s_[pos_++];
    }

    // Only a reference, so the source has to outlive the lexer.
    const QString& s_;
    int pos_ = 0;
};

} // namespace

std::vector<Token> TokenizeExpression(const QString& source) { return Lexer(source).Run(); }

} // namespace kx::report
