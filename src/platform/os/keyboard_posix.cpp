/*
 * Reports both modifier keys as up, whatever the user holds.
 */
#include "platform/os/keyboard.h"

namespace kx::os {

bool KeyHeld(ModifierKey) { return false; }

} // namespace kx::os
