/*
 * Walks pages, bands and objects in order to find memo text, and turns the resulting indexes back
 * into a memo. Positions are plain indexes, so they are checked against the report at each lookup.
 */
#include "platform/report/preview/text_search.h"

namespace kx::report {

const PreparedMemo* MemoAt(const PreparedReport& report, const MemoPosition& position)
{
    if (position.page < 0 || position.page >= int(report.pages.size()))
        return nullptr;
    const PageRef page = report.pages[size_t(position.page)];
    if (position.band < 0 || position.band >= int(page->bands.size()))
        return nullptr;
    const PreparedBand& band = page->bands[position.band];
    if (position.object < 0 || position.object >= int(band.objects.size()))
        return nullptr;
    // Gives null too when the object there is not a memo.
    return std::get_if<PreparedMemo>(&band.objects[position.object]);
}

MemoPosition FindMemoText(const PreparedReport& report, const QString& text, Qt::CaseSensitivity cs,
                          const MemoPosition& after, int fromPage)
{
    if (text.isEmpty())
        return {};
    // Start just behind `after`, or at the top of fromPage.
    MemoPosition at = after.IsValid() ? after : MemoPosition{std::max(0, fromPage), 0, -1};
    for (int p = at.page; p < int(report.pages.size()); ++p) {
        const PageRef held = report.pages[size_t(p)];
        const PreparedPage& page = *held;
        // The starting band and object count only on the starting page; later pages and bands are
        // read from index 0.
        const bool startPage = p == at.page;
        for (int b = startPage ? at.band : 0; b < int(page.bands.size()); ++b) {
            const PreparedBand& band = page.bands[b];
            const bool startBand = startPage && b == at.band;
            for (int o = startBand ? at.object + 1 : 0; o < int(band.objects.size()); ++o) {
                const auto* memo = std::get_if<PreparedMemo>(&band.objects[o]);
                if (memo && memo->text.contains(text, cs))
                    return {p, b, o};
            }
        }
    }
    return {};
}

} // namespace kx::report
