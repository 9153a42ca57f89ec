/*
 * Scans /proc/self/status for the TracerPid line; a file that cannot be opened or lacks the line
 * counts as no debugger.
 */
#include "platform/os/debugger.h"

#include <fstream>
#include <string>

namespace kx::os {

bool DebuggerAttached()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0)
            return std::stol(line.substr(10)) != 0;
    }
    return false;
}

} // namespace kx::os
