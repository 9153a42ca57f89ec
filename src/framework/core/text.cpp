/*
 * Stateless text helpers that replace, split and cut by print column; they return new texts and
 * leave their arguments unchanged.
 */
#include "framework/core/text.h"

namespace kx {

QString ReplaceAll(const QString& text, const QString& find, const QString& with)
{
    if (text.isEmpty() || find.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(find, from); at >= 0; at = text.indexOf(find, from)) {
        out += QStringView(text).sliced(from, at - from);
        out += with;
        // Continuing behind the match means overlaps are not found: replacing aa by b in aaa gives
        // ba.
        from = at + find.size();
    }
    out += QStringView(text).sliced(from);
    return out;
}

QStringList SplitText(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return {text};
    return text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

QString CopyCols(const QString& text, int start, int width)
{
    const int last = start + width - 1;
    QString out;
    int col = 1;
    for (qsizetype i = 0; i < text.size() && col <= last;) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const int cols = (pair || text.at(i).unicode() > 255) ? 2 : 1;
        // For "A中B" with start 2, width 2 yields 中, which fills columns 2 and 3. Width 1 yields
        // nothing, because 中 would end in column 3, past last.
        if (col >= start && col + cols - 1 <= last)
            out += QStringView(text).sliced(i, units);
        col += cols;
        i += units;
    }
    return out;
}

} // namespace kx
