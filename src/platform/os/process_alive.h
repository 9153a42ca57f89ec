#pragma once
// Whether a process of this machine is still running.

namespace kx::os {

// True while the process with this id exists (also when it belongs to another user).
bool ProcessAlive(long long pid);

} // namespace kx::os
