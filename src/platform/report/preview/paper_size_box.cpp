/*
 * Registers a handler that shows the engine's paper-size message in a modal box, or writes it to
 * the log when no widget application is running.
 */
#include "platform/report/preview/paper_size_box.h"

#include "platform/report/engine/paper_size_error.h"

#include <QApplication>
#include <QMessageBox>

namespace kx::report {

void InstallPaperSizeBox()
{
    SetDefaultPaperSizeNotice([](const QString& message) {
        // Message boxes need a QApplication; the cast gives null under a plain QCoreApplication or
        // with no application object.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            qWarning("%s", qUtf8Printable(message));
            return;
        }
        // A plain box: no icon, the application's title, OK.
        QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                        QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                        QMessageBox::Ok);
        box.exec();
    });
}

} // namespace kx::report
