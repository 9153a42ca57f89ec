/*
 * Resolves the /proc/self/exe link; when it cannot be read, the result is an empty path.
 */
#include "platform/os/executable.h"

#include <system_error>

namespace kx::os {

std::filesystem::path ExecutablePath()
{
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

} // namespace kx::os
