#pragma once
// Memos of a page gathered into lines of text, the way a reader scans the page: top to bottom,
// and left to right within a line. The text, CSV and flowing Word exports are built on it.
#include "platform/report/prepared_pages.h"

#include <QString>
#include <vector>

namespace kx::report {

struct TextRow {
    double top = 0, bottom = 0; // mm, the extent of its memos
    std::vector<const PreparedMemo*> memos; // left to right
};

// Memos with text (blank ones are left out). A memo joins the current line when its top lies
// within half a memo height of the line's top.
std::vector<TextRow> TextRowsOf(const PreparedPage& page);

// The number of fixed-width columns a text takes: East Asian wide characters take two.
int DisplayWidth(const QString& text);

} // namespace kx::report
