#pragma once
// Switching a window's input method on (Chinese) or off (English). Windows goes through the
// input-method interface (IMM32) and the key sequences each Windows version answers to; where
// no such interface exists nothing is switched and the calls say so.
#include <cstdint>
#include <memory>
#include <optional>

namespace kx::os {

// A native window handle (HWND on Windows).
using NativeWindow = std::uintptr_t;

// Bit 0 of an input context's conversion status: native-language (Chinese) conversion.
inline constexpr unsigned ImeNativeMode = 0x0001;

// What a switch needs from the system, for one window.
class InputMethodPort {
public:
    virtual ~InputMethodPort() = default;
    // False where there is no input-method interface; nothing else is then called.
    virtual bool Available() const = 0;
    // The conversion status of the window's input context; nullopt when it has none.
    virtual std::optional<unsigned> ConversionStatus() const = 0;
    // Whether the active keyboard layout is an input method.
    virtual bool LayoutIsInputMethod() const = 0;
    // The hot key that toggles between input method and no input method, for the window.
    virtual bool ToggleHotKey() = 0;
    // Synthesised key events: Shift down and up; Ctrl down, Space down, Space up, Ctrl up.
    virtual bool PressShift() = 0;
    virtual bool PressCtrlSpace() = 0;
};

// The system's input method for window. POSIX: not available.
std::unique_ptr<InputMethodPort> SystemInputMethod(NativeWindow window);

// The second step a switch leaves for later: ToCn after 100 ms (Vista and 7: Ctrl+Space when
// the Shift press changed nothing), ToCnWin8 after 200 ms (8 and later: a delayed Shift).
enum class ImeFollowUp { None, ToCn, ToCnWin8 };

struct ImeSwitch {
    enum class Outcome {
        Unavailable, // no input-method interface: nothing was done
        Unchanged, // the input method was already as asked
        Sent, // keys or the hot key were sent
        Pending, // the follow-up will do it (or finish it)
    };
    Outcome outcome = Outcome::Unavailable;
    ImeFollowUp followUp = ImeFollowUp::None;
    // ToCn: the conversion status before the Shift press; -1 when it could not be read.
    long tag = -1;
};

inline constexpr int ImeToCnDelayMs = 100;
inline constexpr int ImeToCnWin8DelayMs = 200;

// The first step, by Windows version: osMajor 5 or less uses the toggle hot key, 6.0 and 6.1 a
// Shift press finished by ToCn, later versions a ToCnWin8 when the native bit is not as asked.
ImeSwitch StartImeSwitch(InputMethodPort& port, unsigned osMajor, unsigned osMinor, bool open);

// Runs the follow-up that StartImeSwitch asked for; false when there was nothing to run.
bool FinishImeSwitch(InputMethodPort& port, const ImeSwitch& started);

} // namespace kx::os
