#pragma once
// Where the system takes no switching orders from programs (X11 and Wayland input methods), a
// control can still tell the input method what it wants: Latin-only input for English.
class QWidget;

namespace kx {

// English (open false) asks for Latin-only input on control and, for a grid's cell editor, on
// its grid, so later editors ask the same; Chinese (open true) takes back what English asked
// and leaves hints the control had of its own. True when a hint changed.
bool HintInputMethod(QWidget* control, bool open);

// Whether control carries the Latin-only request of HintInputMethod.
bool HintsLatinOnly(const QWidget* control);

} // namespace kx
