/*
 * Maps the modifier to its virtual key and tests the bit that means down.
 */
#include "platform/os/keyboard.h"

#include <windows.h>

namespace kx::os {

bool KeyHeld(ModifierKey key)
{
    const int vk = key == ModifierKey::Shift ? VK_SHIFT : VK_CONTROL;
    return (GetKeyState(vk) & 0x8000) != 0;
}

} // namespace kx::os
