#pragma once
// Saves what a window shows, so the team can look at it. Does nothing unless the
// environment variable KX_SCREENSHOT_DIR names a folder.
#include <QString>

class QWidget;

namespace kx::test {

// Writes KX_SCREENSHOT_DIR/<name>.png. Returns the file written, or empty when disabled.
QString SaveScreenshot(QWidget* window, const QString& name);

} // namespace kx::test
