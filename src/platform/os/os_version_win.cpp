/*
 * Asks ntdll for the system version through a function looked up at run time, then adds whether
 * this process runs under WOW64. If the lookup or the call fails, the caller gets the zero
 * defaults.
 */
#include "platform/os/os_version.h"

#include <windows.h>

namespace kx::os {

namespace {
// GetVersionEx lies to programs without a manifest; RtlGetVersion does not.
using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
} // namespace

OsInfo GetOsInfo()
{
    OsInfo info;
    OSVERSIONINFOW v{};
    // The size must be set before the call, as it tells the function which structure it gets.
    v.dwOSVersionInfoSize = sizeof(v);
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto rtl = ntdll
        ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
        : nullptr;
    if (!rtl || rtl(&v) != 0)
        return info;
    info.major = v.dwMajorVersion;
    info.minor = v.dwMinorVersion;
    info.build = v.dwBuildNumber;
    info.platformId = v.dwPlatformId;
    info.servicePack = v.szCSDVersion;
    BOOL wow64 = FALSE;
    if (IsWow64Process(GetCurrentProcess(), &wow64))
        info.wow64 = wow64 != FALSE;
    return info;
}

} // namespace kx::os
