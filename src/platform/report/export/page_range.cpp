/*
 * Turns a typed page range into a list of 0-based page indexes. ParsePageRange splits the text at
 * commas and AddPiece appends the pages of each piece, with a shared vector of flags that keeps a
 * page from being listed twice. Failures travel back as a message, which PagesToExport raises as
 * an ExportError.
 */
#include "platform/report/export/page_range.h"

#include "platform/report/export/export_error.h"

#include <QRegularExpression>
#include <algorithm>

namespace kx::report {

namespace {

// Returns false so that a caller can store the message and leave in one statement. A null error
// drops the message.
bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// One piece between commas: "7", "5-12", "5-", "-3".
bool AddPiece(const QString& piece, int pageCount, std::vector<int>& pages, std::vector<bool>& taken,
              QString* error)
{
    static const QRegularExpression pattern(QStringLiteral(u"^\\s*(\\d*)\\s*(-)?\\s*(\\d*)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(piece);
    // Both numbers are optional in the pattern, so a lone "-" matches it and has to be refused
    // here.
    if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(3).isEmpty()))
        return Fail(error, QStringLiteral(u"頁次範圍不正確: %1").arg(piece.trimmed()));

    const bool isRange = !match.captured(2).isEmpty();
    bool ok = true;
    const long long from = match.captured(1).isEmpty() ? 0 : match.captured(1).toLongLong(&ok);
    const long long to = match.captured(3).isEmpty() ? 0 : match.captured(3).toLongLong(&ok);
    if (!ok)
        return Fail(error, QStringLiteral(u"頁次範圍不正確: %1").arg(piece.trimmed()));

    long long first = from, last = to;
    if (!isRange) {
        // A 0 means an open end only within a range; as a single page it is an error.
        if (from == 0)
            return Fail(error, QStringLiteral(u"頁次範圍不正確: %1").arg(piece.trimmed()));
        last = from;
    } else {
        // With 10 pages, "0-3" becomes 1 to 3 and "5-0" becomes 5 to 10.
        if (first == 0)
            first = 1;
        if (last == 0)
            last = pageCount;
        if (first > last)
            std::swap(first, last);
    }
    // The upper bound keeps the index inside taken and stops a huge last number from looping for
    // long: "5-12" in an 8-page report yields 5 to 8. The order typed is kept, so "3,1-4" gives
    // indexes 2, 0, 1, 3.
    for (long long page = first; page <= std::min<long long>(last, pageCount); ++page) {
        if (!taken[size_t(page - 1)]) {
            taken[size_t(page - 1)] = true;
            pages.push_back(int(page - 1));
        }
    }
    return true;
}

} // namespace

std::optional<std::vector<int>> ParsePageRange(const QString& text, int pageCount, QString* error)
{
    // Checked first, since the flags are sized from pageCount and an open range ends at it.
    if (pageCount <= 0) {
        Fail(error, QStringLiteral(u"報表沒有任何頁次"));
        return std::nullopt;
    }
    std::vector<int> pages;
    std::vector<bool> taken(size_t(pageCount), false);
    if (text.trimmed().isEmpty()) {
        for (int page = 0; page < pageCount; ++page)
            pages.push_back(page);
        return pages;
    }
    for (const QString& piece : text.split(QLatin1Char(','))) {
        if (piece.trimmed().isEmpty())
            continue; // "1,,3" and a trailing comma are harmless
        if (!AddPiece(piece, pageCount, pages, taken, error))
            return std::nullopt;
    }
    // Reached when the pieces were well formed but selected nothing, such as "20" in a 10-page
    // report or a text of commas alone.
    if (pages.empty()) {
        Fail(error, QStringLiteral(u"頁次範圍 %1 不在報表的 %2 頁之內").arg(text.trimmed()).arg(pageCount));
        return std::nullopt;
    }
    return pages;
}

std::vector<int> PagesToExport(const QString& text, int pageCount)
{
    QString error;
    std::optional<std::vector<int>> pages = ParsePageRange(text, pageCount, &error);
    if (!pages)
        throw ExportError(error);
    // A successful parse holds at least one page, so exporters need not handle an empty list.
    return *pages;
}

} // namespace kx::report
