#pragma once
// Whether a debugger watches this process.

namespace kx::os {

// Windows: IsDebuggerPresent. POSIX: a non-zero TracerPid in /proc/self/status.
bool DebuggerAttached();

} // namespace kx::os
