/*
 * Flattens a page's bands into a list of pointers to its memos and searches that list by name; the
 * pointers lead into the page itself, so they are valid only while it lives unchanged.
 */
#include "platform/report/prepared_pages.h"

namespace kx::report {

std::vector<const PreparedMemo*> MemosOf(const PreparedPage& page)
{
    std::vector<const PreparedMemo*> memos;
    for (const PreparedBand& band : page.bands)
        for (const PreparedObject& object : band.objects)
            if (const auto* memo = std::get_if<PreparedMemo>(&object))
                memos.push_back(memo);
    return memos;
}

const PreparedMemo* FindMemo(const PreparedPage& page, const QString& name)
{
    for (const PreparedMemo* memo : MemosOf(page))
        if (memo->name == name)
            return memo;
    return nullptr;
}

} // namespace kx::report
