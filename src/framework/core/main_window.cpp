/*
 * Keeps one process-wide pointer to the main window and works out dialog positions from it.
 * CentreOverMainWindow asks AppMainWindow on each call, so a window named later counts from then
 * on.
 */
#include "framework/core/main_window.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>

namespace kx {

namespace {
// A QPointer turns null when the window is destroyed, which sends AppMainWindow to its search.
QPointer<QWidget> g_mainWindow;
}

void SetAppMainWindow(QWidget* window) { g_mainWindow = window; }

QWidget* AppMainWindow()
{
    if (g_mainWindow)
        return g_mainWindow;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    }
    return nullptr;
}

void CentreOverMainWindow(QWidget* window)
{
    QWidget* main = AppMainWindow();
    QRect area;
    // A window cannot be centred over itself, so the main window goes by the screen.
    if (main && main != window && main->isVisible()) {
        area = main->frameGeometry();
    } else {
        QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        area = screen->availableGeometry();
    }
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

} // namespace kx
