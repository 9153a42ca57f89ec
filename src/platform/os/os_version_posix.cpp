/*
 * Fills the version from uname; when that fails, the defaults stay.
 */
#include "platform/os/os_version.h"

#include <sys/utsname.h>

#include <cstdio>
#include <string>

namespace kx::os {

OsInfo GetOsInfo()
{
    OsInfo info;
    utsname name{};
    if (uname(&name) != 0)
        return info;
    // "6.8.0-45-generic" gives 6, 8 and 0; numbers missing from the text stay 0.
    std::sscanf(name.release, "%u.%u.%u", &info.major, &info.minor, &info.build);
    const std::string release = name.release;
    info.servicePack.assign(release.begin(), release.end());
    return info;
}

} // namespace kx::os
