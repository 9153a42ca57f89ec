/*
 * Opens the process with the least query right and judges by its exit code.
 */
#include "platform/os/process_alive.h"

#include <windows.h>

namespace kx::os {

bool ProcessAlive(long long pid)
{
    if (pid <= 0)
        return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    // Access denied means that the process exists but may not be opened; other errors count as not
    // running.
    if (process == nullptr)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

} // namespace kx::os
