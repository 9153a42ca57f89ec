/*
 * Renders the widget itself with grab(), not the screen, and returns the path only when the PNG
 * was really saved.
 */
#include "screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace kx::test {

QString SaveScreenshot(QWidget* window, const QString& name)
{
    const QString dir = qEnvironmentVariable("KX_SCREENSHOT_DIR");
    if (dir.isEmpty() || !window)
        return {};
    QDir().mkpath(dir);
    const QString file = QDir(dir).filePath(name + QStringLiteral(".png"));
    return window->grab().save(file) ? file : QString();
}

} // namespace kx::test
