#pragma once
// Bringing the window in front of the user to the top, so a program just started over it shows.
namespace kx::os {

// Windows: shows the foreground window without activating it, brings it to the top and makes it
// the foreground window. POSIX: the desktop stacks new windows itself; nothing to do.
void RaiseForegroundWindow();

} // namespace kx::os
