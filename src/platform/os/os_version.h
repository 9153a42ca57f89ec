#pragma once
// Operating system version.
#include <string>

namespace kx::os {

struct OsInfo {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;
    unsigned platformId = 0; // Windows: VER_PLATFORM_WIN32_NT (2); POSIX: 0
    std::wstring servicePack; // Windows: szCSDVersion; POSIX: the kernel release text
    bool wow64 = false; // a 32-bit process on 64-bit Windows
};

OsInfo GetOsInfo();

} // namespace kx::os
