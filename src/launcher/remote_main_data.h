#pragma once
// The launcher's start-up values: the support server, the run mode and the folders. Set once by
// DataModuleCreate before the main window exists, read-only afterwards.
#include "launcher/launcher_settings.h"

#include <QString>
#include <QStringList>

namespace kx {

inline const QString RemoteVer = QStringLiteral("1.4");
inline const QByteArray WebAPIKeyHeader = QByteArrayLiteral("WebAPIKey");

class TRemoteMain_df {
public:
    QString BaseURL;
    QString RunMode;
    QString ExePath;
    QString ExeFile; // full name of the running program file
    QString TempPath;
    QString RAppPath;
    LauncherSettings Settings;

    // arguments: the command line without the program name.
    void DataModuleCreate(const QStringList& arguments);
};

// The process's data module.
TRemoteMain_df& RemoteMain_df();

// The temporary folder without its trailing separator.
QString GetTempDir();

} // namespace kx
