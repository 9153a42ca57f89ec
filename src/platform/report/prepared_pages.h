#pragma once
// Prepared pages: a prepared report's pages (kept within a memory budget by the page store), its
// outline, and lookups over one page.
#include "platform/report/page_store.h"
#include "platform/report/prepared_page.h"

#include <QString>
#include <vector>

namespace kx::report {

struct OutlineEntry {
    QString text;
    int page = 0; // 0-based
    double topMm = 0;
    std::vector<OutlineEntry> children;
    friend bool operator==(const OutlineEntry&, const OutlineEntry&) = default;
};

struct PreparedReport {
    QString name;
    PageStore pages;
    std::vector<OutlineEntry> outline;
};

// Every memo of the page, in band and drawing order.
std::vector<const PreparedMemo*> MemosOf(const PreparedPage& page);

// The first memo with this name on the page, or null.
const PreparedMemo* FindMemo(const PreparedPage& page, const QString& name);

} // namespace kx::report
