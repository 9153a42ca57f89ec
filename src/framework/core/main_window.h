#pragma once
// The application's main window, over which the framework centres its dialogs.
class QWidget;

namespace kx {

// The program names its main window once it exists; until then (or after it is gone) the
// first visible QMainWindow stands in for it.
void SetAppMainWindow(QWidget* window);
QWidget* AppMainWindow();

// Moves a top-level window so that it is centred over the main window, or over the available
// area of the screen when there is no main window.
void CentreOverMainWindow(QWidget* window);

} // namespace kx
