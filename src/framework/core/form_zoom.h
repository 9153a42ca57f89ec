#pragma once
// Form zoom: a form and its controls are scaled from the design values kept in each control's
// zoom record (position, size, font size) by the process-wide zoom factor, which follows from
// the chosen base font size.
class QWidget;

namespace kx {

class Form;

// The base font size: 12 at start-up. The factor is ZoomFactor (session.h).
int ZoomBaseFontSize();

// Sets the base font size and ZoomFactor: 0 and 12 give base 12 and factor 1.0; 14, 16 and 18
// give 1.25, 1.375 and 1.5; any other size the ratio of a sample text's width in "細明體" at
// that size to its width at 12. A negative size changes nothing.
void SetZoomFontSize(int size);

// Records the design values of the form, its components and every control a zoom reaches,
// where not recorded yet. A form larger than 1024 x 720 that would outgrow the work area once
// zoomed is recorded at the size that fits it, and keeps its own size afterwards.
void RecordForm(Form& form);

// Zooms the form and its controls by ZoomFactor. size >= 0 zooms by that base font size for
// this call only. A zoomed form is zoomed again only with force; a form whose zoom record says
// Disable never.
void ZoomForm(Form& form, bool force, int size);

// Zooms one control and, for a container, its child controls (what ZoomForm does to a form).
void ZoomControl(QWidget& control, bool force);

} // namespace kx
