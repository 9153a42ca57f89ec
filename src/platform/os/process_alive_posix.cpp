/*
 * Probes a process with signal 0, which checks but delivers nothing.
 */
#include "platform/os/process_alive.h"

#include <signal.h>

#include <cerrno>

namespace kx::os {

bool ProcessAlive(long long pid)
{
    // For kill, zero and negative ids mean process groups.
    if (pid <= 0)
        return false;
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace kx::os
