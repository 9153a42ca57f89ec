/*
 * Asks Windows about this process and turns its BOOL into a bool.
 */
#include "platform/os/debugger.h"

#include <windows.h>

namespace kx::os {

bool DebuggerAttached() { return IsDebuggerPresent() != FALSE; }

} // namespace kx::os
