/*
 * Answers a registry question from INI-style text by reading the stream line by line, from its
 * current position to the first match. Section lines switch the search on or off, so a section
 * that appears twice is searched both times.
 */
#include "platform/os/registry_file.h"

#include <algorithm>
#include <codecvt>
#include <cwctype>
#include <locale>

namespace kx::os {

namespace {

std::wstring Widen(const std::string& utf8)
{
    std::wstring_convert<std::codecvt_utf8<wchar_t>> conv;
    try {
        return conv.from_bytes(utf8);
    } catch (const std::range_error&) {
        // A line with broken UTF-8 becomes empty and is skipped; the lines after it still count.
        return {};
    }
}

std::wstring Trim(const std::wstring& s)
{
    const auto first = s.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    const auto last = s.find_last_not_of(L" \t\r\n");
    return s.substr(first, last - first + 1);
}

bool SameText(const std::wstring& a, const std::wstring& b)
{
    // The sizes are compared first, so std::equal cannot run past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

} // namespace

std::optional<std::wstring> LookupRegistryFile(std::istream& in, const std::wstring& fullKey,
                                               const std::wstring& valueName)
{
    std::string raw;
    bool inSection = false;
    while (std::getline(in, raw)) {
        const std::wstring line = Trim(Widen(raw));
        if (line.empty() || line[0] == L';' || line[0] == L'#')
            continue;
        if (line.front() == L'[' && line.back() == L']') {
            inSection = SameText(Trim(line.substr(1, line.size() - 2)), fullKey);
            continue;
        }
        if (!inSection)
            continue;
        const auto eq = line.find(L'=');
        // Only the first equals sign splits: "Path=a=b" gives "a=b". "Path=" gives an empty text,
        // which is not the same as a missing value.
        if (eq != std::wstring::npos && SameText(Trim(line.substr(0, eq)), valueName))
            return Trim(line.substr(eq + 1));
    }
    return std::nullopt;
}

} // namespace kx::os
