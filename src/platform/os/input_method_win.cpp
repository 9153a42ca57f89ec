/*
 * Implements the port for one window. IMM32 calls read its conversion status and toggle its input
 * method, while key presses are synthesised with SendInput. Those keys go to whatever has the
 * keyboard focus, so they reach the stored window only while it is focused.
 */
#include "platform/os/input_method.h"

#include <windows.h>

#include <imm.h>
#include <initializer_list>

namespace kx::os {

namespace {

bool SendKeys(std::initializer_list<std::pair<WORD, bool>> keys)
{
    // Four events are the longest sequence sent here; a longer list needs a larger array.
    INPUT inputs[4] = {};
    UINT count = 0;
    for (const auto& [vk, up] : keys) {
        INPUT& input = inputs[count++];
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    }
    // SendInput returns how many events it inserted, and a partial insertion counts as failure.
    return SendInput(count, inputs, sizeof(INPUT)) == count;
}

class WinInputMethod final : public InputMethodPort {
public:
    explicit WinInputMethod(HWND window) : window_(window) { }

    bool Available() const override { return window_ != nullptr; }

    std::optional<unsigned> ConversionStatus() const override
    {
        HIMC context = ImmGetContext(window_);
        if (!context)
            return std::nullopt;
        DWORD conversion = 0;
        DWORD sentence = 0;
        const BOOL ok = ImmGetConversionStatus(context, &conversion, &sentence);
        // Released before ok is looked at, so the context is given back on failure too.
        ImmReleaseContext(window_, context);
        if (!ok)
            return std::nullopt;
        return static_cast<unsigned>(conversion);
    }

    // Thread id 0 asks for the calling thread's layout.
    bool LayoutIsInputMethod() const override { return ImmIsIME(GetKeyboardLayout(0)) != FALSE; }

    bool ToggleHotKey() override
    {
        return ImmSimulateHotKey(window_, IME_THOTKEY_IME_NONIME_TOGGLE) != FALSE;
    }

    bool PressShift() override { return SendKeys({{VK_SHIFT, false}, {VK_SHIFT, true}}); }

    bool PressCtrlSpace() override
    {
        return SendKeys({{VK_CONTROL, false}, {VK_SPACE, false}, {VK_SPACE, true}, {VK_CONTROL, true}});
    }

private:
    HWND window_;
};

} // namespace

std::unique_ptr<InputMethodPort> SystemInputMethod(NativeWindow window)
{
    return std::make_unique<WinInputMethod>(reinterpret_cast<HWND>(window));
}

} // namespace kx::os
