#pragma once
// What the framework keeps beside every control: its zoom record and its alignment. A
// companion object, child of the control, holds them; it is made on first use and dies with
// the control.
#include "platform/widgets/controls/control_align.h"

#include <QtGlobal>

class QWidget;

namespace kx {

// The control's design values before any zoom.
struct TKXZoom {
    bool Disable = false; // never zoom this control (on a form: the form)
    bool Zoom = false; // has been zoomed
    bool Rec = false; // the design values below have been recorded
    qint32 DesTop = 0;
    qint32 DesLeft = 0;
    qint32 DesWidth = 0;
    qint32 DesHeight = 0;
    qint32 DesFontSize = 0;
};

struct ControlExtras {
    TKXZoom FKXZoom;
    Align align = Align::None;
};

// The control's extras, made when missing.
ControlExtras& Extras(QWidget* control);
// Null when the control never had any.
const ControlExtras* FindControlExtras(const QWidget* control);

inline TKXZoom& KXZoom(QWidget* control) { return Extras(control).FKXZoom; }

// The control's font size in points (pixel-sized fonts converted at 96 dots per inch).
int ControlFontSize(const QWidget* control);
void SetControlFontSize(QWidget* control, int points);

} // namespace kx
