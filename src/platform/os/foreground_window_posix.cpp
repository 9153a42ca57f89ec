/*
 * Does nothing, so shared code can call it on either platform.
 */
#include "platform/os/foreground_window.h"

namespace kx::os {

void RaiseForegroundWindow() { }

} // namespace kx::os
