/*
 * Switches an input method in up to two steps. StartImeSwitch acts through the port at once where
 * it can; when its outcome is Pending, the caller waits and hands the same result to
 * FinishImeSwitch, which takes followUp and tag from it.
 */
#include "platform/os/input_method.h"

namespace kx::os {

namespace {

bool NativeBitSet(const InputMethodPort& port)
{
    const std::optional<unsigned> status = port.ConversionStatus();
    // An unreadable status counts as not native, so a request to switch off then sends nothing.
    return status && (*status & ImeNativeMode) != 0;
}

} // namespace

ImeSwitch StartImeSwitch(InputMethodPort& port, unsigned osMajor, unsigned osMinor, bool open)
{
    ImeSwitch result;
    if (!port.Available())
        return result;
    result.outcome = ImeSwitch::Outcome::Unchanged;

    if (osMajor <= 5) {
        // The hot key is a toggle, so it is sent only on a mismatch; otherwise it would undo the
        // wanted state.
        if (open != port.LayoutIsInputMethod() && port.ToggleHotKey())
            result.outcome = ImeSwitch::Outcome::Sent;
        return result;
    }
    if (osMajor == 6 && osMinor < 2) {
        if (open) {
            // Shift alone may not turn Chinese on: ToCn compares the status with this one.
            const std::optional<unsigned> status = port.ConversionStatus();
            result.tag = status ? static_cast<long>(*status) : -1;
            port.PressShift();
            result.outcome = ImeSwitch::Outcome::Pending;
            result.followUp = ImeFollowUp::ToCn;
        } else if (NativeBitSet(port) && port.PressShift()) {
            result.outcome = ImeSwitch::Outcome::Sent;
        }
        return result;
    }
    if (open != NativeBitSet(port)) {
        // Windows 8 and later drop a Shift that comes while the focus is still settling.
        result.outcome = ImeSwitch::Outcome::Pending;
        result.followUp = ImeFollowUp::ToCnWin8;
    }
    return result;
}

bool FinishImeSwitch(InputMethodPort& port, const ImeSwitch& started)
{
    if (!port.Available())
        return false;
    switch (started.followUp) {
    case ImeFollowUp::None:
        return false;
    case ImeFollowUp::ToCnWin8:
        port.PressShift();
        return true;
    case ImeFollowUp::ToCn: {
        const std::optional<unsigned> status = port.ConversionStatus();
        // An equal status means the Shift press changed nothing. With tag 0 and status still 0,
        // Ctrl+Space goes out, then a Shift too if the native bit stays clear; with status 1
        // neither is sent.
        if (started.tag >= 0 && status && static_cast<long>(*status) == started.tag)
            port.PressCtrlSpace();
        if (!NativeBitSet(port))
            port.PressShift();
        return true;
    }
    }
    return false;
}

} // namespace kx::os
