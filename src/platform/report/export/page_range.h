#pragma once
// Page-range texts as users type them in the print and export dialogs: "1,3,5-12".
#include <QString>

#include <optional>
#include <vector>

namespace kx::report {

// Parses `text` against a report of `pageCount` pages and returns 0-based page indexes in the
// order given, each page once. An empty text means every page. A range may be open at either
// end ("5-" to the last page, "-3" from the first) and a 0 end counts as open, so the
// dispatcher's "BeginPage-EndPage" with a zero works. Reversed ranges ("12-5") are taken in
// ascending order. Pages past the end are dropped. Returns nothing when the text is malformed
// or selects no page; `error` then says why.
std::optional<std::vector<int>> ParsePageRange(const QString& text, int pageCount, QString* error = nullptr);

// As ParsePageRange, but raises ExportError with the reason.
std::vector<int> PagesToExport(const QString& text, int pageCount);

} // namespace kx::report
