/*
 * Supplies the page cache settings: those the program has set, or else the environment's. One
 * mutex guards the stored choice, and callers receive a copy.
 */
#include "platform/report/page_cache_settings.h"

#include <mutex>
#include <optional>

namespace kx::report {

namespace {

std::mutex settingsMutex;
std::optional<PageCacheSettings> chosen;

PageCacheSettings FromEnvironment()
{
    PageCacheSettings settings;
    bool ok = false;
    // Fractions allowed, so a test can set a budget of a few pages.
    const double mb = qEnvironmentVariable("KX_REPORT_PAGE_CACHE_MB").toDouble(&ok);
    // 1.5 gives 1572864 bytes and 0 is accepted; unset, unreadable or negative values keep the
    // default.
    if (ok && mb >= 0)
        settings.budgetBytes = qint64(mb * 1024 * 1024);
    settings.folder = qEnvironmentVariable("KX_REPORT_PAGE_CACHE_DIR");
    return settings;
}

} // namespace

PageCacheSettings CurrentPageCacheSettings()
{
    std::lock_guard lock(settingsMutex);
    // Without a choice the environment is read again on each call.
    return chosen ? *chosen : FromEnvironment();
}

void SetPageCacheSettings(const PageCacheSettings& settings)
{
    std::lock_guard lock(settingsMutex);
    chosen = settings;
}

void ResetPageCacheSettings()
{
    std::lock_guard lock(settingsMutex);
    chosen.reset();
}

} // namespace kx::report
