/*
 * Matches text against LIKE patterns and installs the result as SQLite's like() function.
 * ParsePattern turns the pattern into case-folded items, and TsqlLike walks items and text side by
 * side. Like adapts that to SQLite's calling convention, and registration covers the forms with
 * and without ESCAPE. Matching goes by single UTF-16 units.
 */
#include "platform/data/tsql_like.h"

#include <QString>

#include <sqlite3.h>

#include <vector>

namespace kx {

namespace {

char32_t Folded(char16_t c) { return QChar::toCaseFolded(char32_t(c)); }

struct PatternItem {
    enum class Kind { AnyRun, AnyOne, Literal, Class } kind = Kind::Literal;
    char32_t literal = 0;
    std::vector<std::pair<char32_t, char32_t>> ranges; // Class: folded, inclusive
    bool negated = false;

    bool Matches(char16_t c) const
    {
        const char32_t f = Folded(c);
        switch (kind) {
        case Kind::AnyOne:
            return true;
        case Kind::Literal:
            return f == literal;
        case Kind::Class: {
            bool in = false;
            for (const auto& [low, high] : ranges)
                in = in || (f >= low && f <= high);
            // For [^0-9] and 'a', in is false and negated is true, so the character matches; for
            // '5' both are true and it does not.
            return in != negated;
        }
        // AnyRun consumes no single character here; TsqlLike handles it before it calls Matches.
        default:
            return false;
        }
    }
};

std::vector<PatternItem> ParsePattern(QStringView pattern, QChar escape)
{
    std::vector<PatternItem> items;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        PatternItem item;
        // With '!' as escape, "5!%" gives the literals '5' and '%'. An escape at the very end has
        // nothing to protect and is read by the branches below.
        if (!escape.isNull() && c == escape && i + 1 < n) {
            item.literal = Folded(pattern[++i].unicode());
        } else if (c == u'%') {
            // Adjacent % signs collapse into one item, as "a%%b" matches the same texts as "a%b".
            if (!items.empty() && items.back().kind == PatternItem::Kind::AnyRun)
                continue;
            item.kind = PatternItem::Kind::AnyRun;
        } else if (c == u'_') {
            item.kind = PatternItem::Kind::AnyOne;
        } else if (c == u'[' && pattern.indexOf(u']', i + 2) > i) {
            // "[]" cannot be empty: a ']' right after '[' (or '[^') belongs to the class.
            qsizetype j = i + 1;
            item.kind = PatternItem::Kind::Class;
            if (pattern[j] == u'^') {
                item.negated = true;
                ++j;
            }
            // The search skips the first member of the class, so "[]a]" holds ']' and 'a'. "[^]"
            // finds no closing bracket: its '[' becomes a literal and the rest is parsed as
            // ordinary characters.
            const qsizetype close = pattern.indexOf(u']', j + 1);
            if (close < 0) {
                item = PatternItem{};
                item.literal = Folded(c.unicode());
            } else {
                for (qsizetype k = j; k < close; ++k) {
                    const char32_t low = Folded(pattern[k].unicode());
                    // "[a-f]" gives one range from a to f. In "[a-]" nothing follows the '-'
                    // before the bracket, so 'a' and '-' are two single members.
                    if (k + 2 < close && pattern[k + 1] == u'-') {
                        item.ranges.emplace_back(low, Folded(pattern[k + 2].unicode()));
                        k += 2;
                    } else {
                        item.ranges.emplace_back(low, low);
                    }
                }
                i = close;
            }
        } else {
            item.literal = Folded(c.unicode());
        }
        items.push_back(std::move(item));
    }
    return items;
}

QString TextArg(sqlite3_value* value)
{
    // The text must be fetched before its size: the first call may convert the value to UTF-16,
    // and the byte count then belongs to that form.
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(value));
    return text == nullptr ? QString() : QString::fromUtf16(text, sqlite3_value_bytes16(value) / 2);
}

// SQLite calls like(pattern, text, escape) for "text LIKE pattern", so argv[0] is the pattern. A
// NULL in an argument makes the result NULL, not false.
void Like(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QChar escape;
    if (argc == 3) {
        const QString text = TextArg(argv[2]);
        if (text.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = text[0];
    }
    sqlite3_result_int(context, TsqlLike(TextArg(argv[1]), TextArg(argv[0]), escape) ? 1 : 0);
}

} // namespace

bool TsqlLike(QStringView text, QStringView pattern, QChar escape)
{
    const std::vector<PatternItem> items = ParsePattern(pattern, escape);
    // Greedy with one backtrack point: the last % seen.
    size_t p = 0;
    qsizetype t = 0;
    size_t starItem = size_t(-1);
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < items.size() && items[p].kind == PatternItem::Kind::AnyRun) {
            starItem = p++;
            starText = t;
        } else if (p < items.size() && items[p].Matches(text[t].unicode())) {
            ++p;
            ++t;
        } else if (starItem != size_t(-1)) {
            // On a mismatch the last % takes one more character and matching resumes after it.
            // "a%bd" on "abcbd": the % first takes nothing, 'd' fails on 'c', and starText moves
            // from 1 to 3, where "bd" fits.
            p = starItem + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up, so only a % may remain: "ab%" matches "ab", and "%" matches an empty
    // text.
    while (p < items.size() && items[p].kind == PatternItem::Kind::AnyRun)
        ++p;
    return p == items.size();
}

bool RegisterTsqlLike(sqlite3* connection)
{
    for (int arguments : {2, 3}) {
        if (sqlite3_create_function_v2(connection, "like", arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       nullptr, Like, nullptr, nullptr, nullptr)
            != SQLITE_OK)
            return false;
    }
    return true;
}

} // namespace kx
