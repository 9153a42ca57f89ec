#pragma once
// When the application becomes active, a minimised or tiny sizeable module window is brought
// back to a usable size.

class QWidget;

namespace kx {

void InstallActivationHandler();

// What the handler does to the active window; separate so it can be driven directly.
void RestoreActiveForm(QWidget* form);

} // namespace kx
