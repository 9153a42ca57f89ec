#pragma once
// Docking of a control to a side of its parent, as forms are designed: top, bottom, left and
// right controls keep their height or width and stack against that side in the order of their
// positions; a client control fills what is left. Aligned controls follow their parent's size
// and each other's size changes.
#include <QString>

class QWidget;

namespace kx {

enum class Align { None, Top, Bottom, Left, Right, Client };

Align ControlAlign(const QWidget* control);
// Installs the parent's realigner when needed; a visible parent realigns at once, a hidden
// one when it is shown (so a form being built docks by its designed positions).
void SetControlAlign(QWidget* control, Align align);
// Lays out the aligned children of parent now (also done on resizes and shows).
void Realign(QWidget* parent);

QString AlignName(Align align);

} // namespace kx
