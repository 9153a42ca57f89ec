#pragma once
// Placing framework dialogs: relative to a reference form, the host area or the screen, laid
// out like a numeric keypad, and kept inside the screen's work area.
#include <QRect>

class QWidget;

namespace kx {

// Positions 7 8 9 / 4 5 6 / 1 2 3 as on a keypad: 7 top left, 5 centred, 3 bottom right; any
// other position keeps the reference's top and left. reference null (or the form itself) means
// the host area AreaRect when it is set, else the whole screen.
void PlaceForm(QWidget& form, QWidget* reference, int position);

// Keeps a form that is not maximised inside the work area of its screen: moved in, and a
// sizeable form cut to the area. Only values that changed are set.
void FitToWorkArea(QWidget& form);

// The work area FitToWorkArea keeps forms in; tests give a fixed one (an empty rect restores
// the screen's).
QRect WorkArea(const QWidget& form);
void SetWorkAreaOverride(const QRect& area);

} // namespace kx
