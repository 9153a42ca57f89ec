#include "platform/os/input_method.h"

namespace kx::os {

namespace {

// X11 and Wayland input methods (IBus, Fcitx) take no switching orders from applications; the
// GUI layer can only hint what a field wants.
class NoInputMethod final : public InputMethodPort {
public:
    bool Available() const override { return false; }
    std::optional<unsigned> ConversionStatus() const override { return std::nullopt; }
    bool LayoutIsInputMethod() const override { return false; }
    bool ToggleHotKey() override { return false; }
    bool PressShift() override { return false; }
    bool PressCtrlSpace() override { return false; }
};

} // namespace

std::unique_ptr<InputMethodPort> SystemInputMethod(NativeWindow) { return std::make_unique<NoInputMethod>(); }

} // namespace kx::os
