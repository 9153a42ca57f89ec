#pragma once
// Facts about the desktop session the process runs in.
#include <optional>

namespace kx::os {

// Windows: GetSystemMetrics(SM_REMOTESESSION) == 1.
// POSIX: true inside an SSH login (SSH_CONNECTION or SSH_CLIENT set) or an xrdp session.
bool IsRemoteSession();

// Bits per pixel of the primary display. Windows: GetDeviceCaps(BITSPIXEL) of the screen DC;
// throws std::runtime_error when no screen DC can be had. POSIX: nullopt, the toolkit's screen
// knows the depth once the GUI exists.
std::optional<int> DisplayBitsPerPixel();

} // namespace kx::os
