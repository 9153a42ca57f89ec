/*
 * Tidies a typed page range in one pass and then trims both ends; it checks characters only, not
 * whether a range ascends.
 */
#include "framework/reports/page_range_text.h"

namespace kx {

namespace {

bool IsSeparator(QChar c) { return c == u'-' || c == u','; }

} // namespace

std::optional<QString> CleanPageRangeText(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        const bool digit = c >= u'0' && c <= u'9';
        if (!digit && !IsSeparator(c))
            return std::nullopt;
        // Looks at the last kept character, so blanks do not split a run: "1 , - 3" gives "1,3".
        if (IsSeparator(c) && !cleaned.isEmpty() && IsSeparator(cleaned.back()))
            continue;
        cleaned += c;
    }
    while (!cleaned.isEmpty() && IsSeparator(cleaned.front()))
        cleaned.remove(0, 1);
    while (!cleaned.isEmpty() && IsSeparator(cleaned.back()))
        cleaned.chop(1);
    return cleaned;
}

} // namespace kx
