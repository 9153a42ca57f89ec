/*
 * Judges a remote session from environment variables alone, where an empty one counts as unset,
 * and leaves the colour depth to the caller.
 */
#include "platform/os/session_info.h"

#include <cstdlib>
#include <cstring>

namespace kx::os {

namespace {
bool set(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}
} // namespace

bool IsRemoteSession()
{
    if (set("SSH_CONNECTION") || set("SSH_CLIENT"))
        return true;
    const char* session = std::getenv("XRDP_SESSION");
    return session && *session;
}

std::optional<int> DisplayBitsPerPixel() { return std::nullopt; }

} // namespace kx::os
