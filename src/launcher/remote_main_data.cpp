/*
 * Fills the one TRemoteMain_df that the launcher shares, from the command line, the executable's
 * location and the launcher settings. DataModuleCreate runs in a fixed order, because later values
 * are built from earlier ones: ExePath from ExeFile, Settings from ExePath, and RAppPath partly
 * from TempPath on Windows.
 */
#include "launcher/remote_main_data.h"

#include "launcher/tool_folder.h"
#include "platform/os/executable.h"
#include "platform/os/registry.h"
#include "platform/os/temp_dir.h"

#include <QStandardPaths>

namespace kx {

namespace {

QString ProgramFilesDir()
{
    const auto value = os::ReadRegistryString(
        os::RegistryRoot::LocalMachine, L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir");
    // A missing value becomes an empty string, which is the callers' cue to use another root.
    return value ? QString::fromStdWString(*value) : QString();
}

} // namespace

TRemoteMain_df& RemoteMain_df()
{
    static TRemoteMain_df data;
    return data;
}

QString GetTempDir()
{
    QString dir = QString::fromStdWString(os::SystemTempPath()).left(256);
    dir.chop(1);
    return dir;
}

void TRemoteMain_df::DataModuleCreate(const QStringList& arguments)
{
    // value(0) yields an empty string when there are no arguments, and that means the normal run.
    RunMode = arguments.value(0);
    ExeFile = QString::fromStdWString(os::ExecutablePath().wstring());
    ExePath = ExeFolderOf(ExeFile);
    Settings = LoadLauncherSettings(ExePath);
    BaseURL = Settings.baseUrl;
    TempPath = GetTempDir();
#ifdef Q_OS_WIN
    RAppPath = ChooseToolFolder(WindowsToolFolderCandidate(ProgramFilesDir(), TempPath),
                                TempPath + QStringLiteral("\\KXRemote"));
#else
    QString root = ProgramFilesDir();
    if (root.isEmpty())
        root = QStringLiteral("/opt");
    RAppPath = ChooseToolFolder(root + QStringLiteral("/KX/KXRemote"),
                                QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                    + QStringLiteral("/KXRemote"));
#endif
}

} // namespace kx
