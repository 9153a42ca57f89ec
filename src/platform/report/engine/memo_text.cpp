/*
 * Cuts memo text into plain pieces and bracketed expressions in a single walk from left to right.
 * Plain text gathers in one buffer that is flushed when an expression starts or the text ends, so
 * neighbouring plain stretches come out as one part. MemoExpressions filters the same split, so
 * both functions agree on what an expression is.
 */
#include "platform/report/engine/memo_text.h"

#include <QStringList>

namespace kx::report {

namespace {

// Index just past the bracket that closes the one at `open`, or -1.
int ClosingBracket(const QString& text, int open)
{
    int depth = 0;
    QChar quote;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside a quoted text brackets do not count, and only the same quote mark ends it, so
        // ['a]'] closes at its last bracket.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'[')
            ++depth;
        else if (c == u']' && --depth == 0)
            return i + 1;
    }
    return -1;
}

} // namespace

std::vector<MemoTextPart> SplitMemoText(const QString& text)
{
    std::vector<MemoTextPart> parts;
    QString plain;
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(u'[', i);
        if (open < 0) {
            plain += QStringView(text).mid(i);
            break;
        }
        const int close = ClosingBracket(text, open);
        // `close` is one past the bracket, hence the 2: in "No [x]!" open is 3 and close is 6,
        // which leaves the one character x.
        const QString inner = close < 0 ? QString() : text.mid(open + 1, close - open - 2);
        // An unclosed bracket is stepped over alone, so later ones still count: "a [ b [c]" gives
        // the plain text "a [ b " and the expression c. A blank [] stays in the text whole.
        if (close < 0 || inner.trimmed().isEmpty()) {
            plain += QStringView(text).mid(i, (close < 0 ? open + 1 : close) - i);
            i = close < 0 ? open + 1 : close;
            continue;
        }
        plain += QStringView(text).mid(i, open - i);
        if (!plain.isEmpty())
            parts.push_back({false, plain});
        plain.clear();
        parts.push_back({true, inner});
        i = close;
    }
    if (!plain.isEmpty())
        parts.push_back({false, plain});
    return parts;
}

QStringList MemoExpressions(const QString& text)
{
    QStringList expressions;
    for (const MemoTextPart& part : SplitMemoText(text))
        if (part.expression)
            expressions << part.text;
    return expressions;
}

} // namespace kx::report
