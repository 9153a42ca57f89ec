/*
 * Returns the path GetTempPathW reports, or an empty string on failure or insufficient room.
 */
#include "platform/os/temp_dir.h"

#include <windows.h>

namespace kx::os {

std::wstring SystemTempPath()
{
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH + 1)
        return {};
    return std::wstring(buffer, n);
}

} // namespace kx::os
