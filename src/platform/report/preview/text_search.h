#pragma once
// The preview's text search over the memos of prepared pages.
#include "platform/report/prepared_pages.h"

namespace kx::report {

// Where a memo sits in the prepared pages (indexes into pages, bands and objects). Kept as
// indexes, not a pointer: pages may still be appended while the preview shows them.
struct MemoPosition {
    int page = -1;
    int band = -1;
    int object = -1;
    bool IsValid() const { return page >= 0; }
    friend bool operator==(const MemoPosition&, const MemoPosition&) = default;
};

// The memo at `position`, or null when there is none (any more).
const PreparedMemo* MemoAt(const PreparedReport& report, const MemoPosition& position);

// The first memo after `after` whose text contains `text`; with no valid `after`, the search
// starts at the first memo of page `fromPage`. Returns an invalid position when none is left.
MemoPosition FindMemoText(const PreparedReport& report, const QString& text, Qt::CaseSensitivity cs,
                          const MemoPosition& after, int fromPage = 0);

} // namespace kx::report
