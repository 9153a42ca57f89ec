/*
 * Listens for the application becoming active and hands its active window to RestoreActiveForm,
 * which enlarges it when it is minimised or too small to use.
 */
#include "framework/core/activation_handler.h"

#include <QApplication>
#include <QWidget>

namespace kx {

namespace {
bool Sizeable(const QWidget* w)
{
    return w->minimumSize() != w->maximumSize() && !(w->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
}
} // namespace

void RestoreActiveForm(QWidget* form)
{
    if (!form || !form->isWindow())
        return;
    if (form->isMinimized()) {
        form->showNormal();
        form->showMaximized();
    } else if (Sizeable(form) && (form->width() <= 199 || form->height() <= 119)) {
        // One short side is enough: 199 by 600 is maximised, 200 by 120 is left alone.
        form->showMaximized();
    }
}

void InstallActivationHandler()
{
    // A second connection would run the handler twice per activation.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            RestoreActiveForm(QApplication::activeWindow());
    });
}

} // namespace kx
