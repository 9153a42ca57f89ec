#pragma once
// How much memory a prepared report's pages may take before the rest go to a cache file, and
// where that file lives. Read from KX_REPORT_PAGE_CACHE_MB / KX_REPORT_PAGE_CACHE_DIR unless the
// program sets them (from its own settings file); a store takes the values when it is made.
#include <QString>
#include <QtGlobal>

#include <cstddef>

namespace kx::report {

// About 1,500 plain pages; beyond that the cache file costs a tenth more time but keeps a 50,000-page
// report and its data rows within 400 MB.
inline constexpr qint64 kDefaultPageCacheMB = 64;

struct PageCacheSettings {
    qint64 budgetBytes = kDefaultPageCacheMB * 1024 * 1024; // decoded pages kept in memory
    QString folder; // empty: the user's temporary folder
    qint64 maxFileBytes = -1; // largest cache file; -1 no limit of our own
    // Pages read back from the file that stay decoded, most recent first: the preview's pages on
    // screen and those a search or export just passed.
    std::size_t decodedPages = 48;
};

PageCacheSettings CurrentPageCacheSettings();
void SetPageCacheSettings(const PageCacheSettings& settings);
// Back to the environment's values.
void ResetPageCacheSettings();

} // namespace kx::report
