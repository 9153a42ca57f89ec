#pragma once
// The application's names: "KXRemote" for files and settings, and the title "Korvex連線" that
// the main window and every message box carry.
#include <QGuiApplication>
#include <QString>

namespace kx {

inline const QString AppTitle = QStringLiteral(u"Korvex連線");

inline void SetApplicationTitle()
{
    QCoreApplication::setApplicationName(QStringLiteral("KXRemote"));
    QGuiApplication::setApplicationDisplayName(AppTitle);
}

} // namespace kx
