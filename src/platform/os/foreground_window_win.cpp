/*
 * Raises whichever window is in the foreground, and does nothing when there is none.
 */
#include "platform/os/foreground_window.h"

#include <windows.h>

namespace kx::os {

void RaiseForegroundWindow()
{
    HWND window = GetForegroundWindow();
    if (!window)
        return;
    ShowWindow(window, SW_SHOWNA);
    BringWindowToTop(window);
    SetForegroundWindow(window);
}

} // namespace kx::os
