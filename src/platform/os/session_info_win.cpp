/*
 * Asks Windows for the session kind and the screen's colour depth.
 */
#include "platform/os/session_info.h"

#include <windows.h>

#include <stdexcept>

namespace kx::os {

bool IsRemoteSession() { return GetSystemMetrics(SM_REMOTESESSION) == 1; }

std::optional<int> DisplayBitsPerPixel()
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        throw std::runtime_error("GetDC failed: no screen device context");
    const int bits = GetDeviceCaps(dc, BITSPIXEL);
    // A DC from GetDC must be given back, so this precedes the return.
    ReleaseDC(nullptr, dc);
    return bits;
}

} // namespace kx::os
