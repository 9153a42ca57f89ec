/*
 * Shows a modal message box over the active window and returns the button that closed it, with the
 * application's message handler swapped out meanwhile.
 */
#include "framework/reports/report_message_box.h"

#include "framework/dialogs/message_hook_pause.h"

#include <QApplication>

namespace kx {

QMessageBox::StandardButton ReportMessageBox(const QString& text, const QString& title,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ReportMessageBox"));
    // NoButton leaves the choice of default button to QMessageBox.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // The application's message handler stays off while the box is up.
    MessageHandlerSwap quiet([] {});
    // exec blocks until an answer is given, and quiet, a local object, lives until after that.
    return QMessageBox::StandardButton(box.exec());
}

} // namespace kx
