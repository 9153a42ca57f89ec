/*
 * Takes the folder from TMPDIR, or /tmp if unset or empty, adding a missing final slash.
 */
#include "platform/os/temp_dir.h"

#include <cstdlib>
#include <filesystem>

namespace kx::os {

std::wstring SystemTempPath()
{
    const char* env = std::getenv("TMPDIR");
    std::wstring dir = std::filesystem::path(env && *env ? env : "/tmp").wstring();
    if (dir.empty() || dir.back() != L'/')
        dir += L'/';
    return dir;
}

} // namespace kx::os
