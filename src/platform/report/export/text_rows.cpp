/*
 * Groups the non-blank memos of a page into rows and measures text in fixed-width columns. Memos
 * are sorted from top to bottom, gathered in one pass that compares each with the newest row only,
 * and then sorted from left to right within each row. The rows hold pointers, so the memos must
 * outlive them.
 */
#include "platform/report/export/text_rows.h"

#include <algorithm>

namespace kx::report {

namespace {

bool IsWide(uint c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

int DisplayWidth(const QString& text)
{
    int width = 0;
    // Surrogate pairs are joined first, so a character beyond U+FFFF is measured once. "AB中" takes
    // 4 columns.
    for (uint c : text.toUcs4())
        width += IsWide(c) ? 2 : 1;
    return width;
}

std::vector<TextRow> TextRowsOf(const PreparedPage& page)
{
    std::vector<const PreparedMemo*> memos;
    for (const PreparedMemo* memo : MemosOf(page))
        if (!memo->text.trimmed().isEmpty())
            memos.push_back(memo);
    std::stable_sort(memos.begin(), memos.end(), [](const PreparedMemo* a, const PreparedMemo* b) {
        return a->rect.top() < b->rect.top()
            || (a->rect.top() == b->rect.top() && a->rect.left() < b->rect.left());
    });

    std::vector<TextRow> rows;
    double rowHeight = 0; // the smallest memo height in the current row
    for (const PreparedMemo* memo : memos) {
        // The floor gives a memo without height a small tolerance, so it can still share a row
        // with another at the same top.
        const double height = std::max(0.1, memo->rect.height());
        // The smaller height decides: with a row top of 10, a row height of 6 and a memo height of
        // 4, tops below 12 join. The row's top stays that of its first memo, so a staircase of
        // memos can't drag the row downwards.
        if (!rows.empty() && memo->rect.top() < rows.back().top + std::min(rowHeight, height) / 2) {
            TextRow& row = rows.back();
            row.memos.push_back(memo);
            row.bottom = std::max(row.bottom, memo->rect.bottom());
            rowHeight = std::min(rowHeight, height);
            continue;
        }
        rows.push_back(TextRow{memo->rect.top(), memo->rect.bottom(), {memo}});
        rowHeight = height;
    }
    // Memos entered each row in order of their tops, so one slightly higher but further right
    // could still come first.
    for (TextRow& row : rows)
        std::stable_sort(
            row.memos.begin(), row.memos.end(),
            [](const PreparedMemo* a, const PreparedMemo* b) { return a->rect.left() < b->rect.left(); });
    return rows;
}

} // namespace kx::report
