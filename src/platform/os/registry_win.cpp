/*
 * Reads one string value from the Windows registry: open the key, ask for type and size, then
 * fetch the data. A failed step or a non-string type gives nullopt.
 */
#include "platform/os/registry.h"

#include <windows.h>

#include <vector>

namespace kx::os {

std::optional<std::wstring> ReadRegistryString(RegistryRoot root, const std::wstring& key,
                                               const std::wstring& valueName)
{
    HKEY hroot = root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    HKEY hkey = nullptr;
    if (RegOpenKeyExW(hroot, key.c_str(), 0, KEY_READ, &hkey) != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<std::wstring> result;
    DWORD type = 0;
    DWORD bytes = 0;
    if (RegQueryValueExW(hkey, valueName.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS
        && (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The size is in bytes and stored strings may lack a terminator, so one extra zero element
        // ends the text: 10 bytes give 5 + 1 elements.
        std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
        if (RegQueryValueExW(hkey, valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                             &bytes)
            == ERROR_SUCCESS)
            result = std::wstring(buffer.data());
    }
    RegCloseKey(hkey);
    return result;
}

} // namespace kx::os
