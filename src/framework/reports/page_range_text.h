#pragma once
// The page-range text of the print dialog, checked and tidied before it reaches printing.
#include <QString>
#include <optional>

namespace kx {

// Blanks removed, each run of "-" and "," cut to its first character, leading and trailing
// separators dropped: "1,,3--5 ," gives "1,3-5". Nothing when a character other than digits,
// "-", "," and blanks occurs.
std::optional<QString> CleanPageRangeText(const QString& text);

} // namespace kx
