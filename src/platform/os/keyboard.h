#pragma once
// Keyboard state at the moment of the call, independent of any window.

namespace kx::os {

enum class ModifierKey { Shift, Control };

// Windows: GetKeyState high bit. POSIX: there is no window-independent keyboard state
// before a display connection exists, so this answers false.
bool KeyHeld(ModifierKey key);

} // namespace kx::os
