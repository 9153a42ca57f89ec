/*
 * Judges a file by the last extension of its name alone, ignoring case: "Setup.EXE" gives .exe and
 * true, "a.exe.txt" gives .txt and false.
 */
#include "platform/os/code_signature.h"

#include <algorithm>
#include <cwctype>

namespace kx::os {

bool IsSignableCode(const std::wstring& name)
{
    const auto dot = name.find_last_of(L'.');
    if (dot == std::wstring::npos)
        return false;
    std::wstring ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return ext == L".exe" || ext == L".dll" || ext == L".msi" || ext == L".sys";
}

} // namespace kx::os
