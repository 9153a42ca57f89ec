/*
 * Carries an update from the question to the user to the removal of the downloaded copy, spread
 * over separate runs of the program. The runs pass nothing to each other but the command-line word
 * and the file names, which each run derives again from its own ExeFile. Timer1Timer picks the
 * step for this run; UpdateProgram downloads the new program beside the current one and starts it.
 * In each handover the next program is started first and Terminator is called last.
 */
#include "launcher/self_update.h"

#include "framework/core/msg_dialog.h"
#include "launcher/file_download_dialog.h"
#include "launcher/remote_main_data.h"
#include "launcher/remote_main_window.h"
#include "launcher/tool_folder.h"
#include "platform/base/native_path.h"
#include "platform/os/file_system.h"
#include "platform/os/process_start.h"
#include "platform/widgets/application.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <filesystem>
#include <system_error>

namespace kx {

// Emptiness is tested before trimming, so an argument made only of spaces is Other, which does
// nothing, and not Normal. Case and outer spaces are ignored otherwise: " Update " gives Update.
RunModeKind ClassifyRunMode(const QString& runMode)
{
    if (runMode.isEmpty())
        return RunModeKind::Normal;
    const QString mode = runMode.trimmed().toUpper();
    if (mode == u"UPDATE")
        return RunModeKind::Update;
    if (mode == u"NEW")
        return RunModeKind::New;
    return RunModeKind::Other;
}

QString ProgramFileNames::UpdateTargetName() const
{
    if (!base.toUpper().endsWith(QStringLiteral("_NEW")))
        return {};
    // The suffix is four characters long: KXRemote_new has 12, so left(8) gives KXRemote, and the
    // extension is put back.
    return base.left(base.size() - 4) + extension;
}

ProgramFileNames ProgramFileNamesOf(const QString& exeFullPath)
{
    ProgramFileNames n;
    const auto cut = qMax(exeFullPath.lastIndexOf(u'\\'), exeFullPath.lastIndexOf(u'/'));
    n.fileName = exeFullPath.mid(cut + 1);
    // Only the last dot counts, and a dot in first place belongs to the name: a.b.exe splits into
    // a.b and .exe, while .tool has no extension.
    const auto dot = n.fileName.lastIndexOf(u'.');
    n.base = dot > 0 ? n.fileName.left(dot) : n.fileName;
    n.extension = dot > 0 ? n.fileName.mid(dot) : QString();
    return n;
}

bool BuiltForPackage()
{
#ifdef KX_UPDATES_THROUGH_PACKAGE
    return true;
#else
    return false;
#endif
}

// The package test comes first, so a packaged build is refused even when the user could write the
// folder.
QString SelfUpdateRefusal(const QString& exeFolder, bool packaged)
{
    const QString folder = QDir::toNativeSeparators(exeFolder);
    if (packaged)
        return QStringLiteral(u"本程式由系統套件 kxremote 安裝,請以系統的套件管理程式更新\r\n"
                              u"(例如 apt-get install --only-upgrade kxremote)\r\n程式資料夾:")
            + folder;
    if (!CanWriteFolder(exeFolder))
        return QStringLiteral(u"程式資料夾無法寫入,請以系統的套件管理程式或由系統管理員更新\r\n"
                              u"資料夾:")
            + folder;
    return {};
}

bool ReplaceProgramFile(const QString& source, const QString& target, int waitMs, QString* error)
{
    // The copy lies beside the target, which keeps the rename within one folder. A copy broken off
    // halfway therefore damages only this temporary file.
    const QString temp = target + QStringLiteral(".kxupdate");
    std::error_code ec;
    std::filesystem::remove(NativePath(temp), ec);
    if (!os::CopyFile(NativePath(source), NativePath(temp), true)) {
        if (error)
            *error = QStringLiteral("cannot copy %1").arg(source);
        return false;
    }
    // Done before the rename, so the target never appears under its final name without execute
    // permission.
    os::MakeExecutable(NativePath(temp));
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        std::filesystem::rename(NativePath(temp), NativePath(target), ec);
        if (!ec)
            return true;
        // Tested after the attempt, so even a waitMs of 0 gets one try. With 5000 and pauses of
        // 100 ms there are about 50.
        if (clock.elapsed() >= waitMs)
            break;
        WaitMs(100);
    }
    // A separate error code, so that the cleanup does not overwrite the rename's reason reported
    // below.
    std::error_code ignored;
    std::filesystem::remove(NativePath(temp), ignored);
    if (error)
        *error = QString::fromStdString(ec.message());
    return false;
}

void TRemoteMain_f::Timer1Timer()
{
    Timer1->stop();
    const ProgramFileNames names = ProgramFileNamesOf(data_.ExeFile);
    switch (ClassifyRunMode(data_.RunMode)) {
    case RunModeKind::Normal:
        CheckRemoteVer();
        break;
    case RunModeKind::Update: {
        // Empty when this program's name does not end in _NEW; there is then nothing to replace,
        // and the run goes on without a message.
        const QString program = names.UpdateTargetName();
        if (program.isEmpty())
            break;
        const QString target = data_.ExePath + QDir::separator() + program;
        QString why;
        // The old process may still hold its file for a moment after it started us.
        if (!ReplaceProgramFile(data_.ExeFile, target, 5000, &why)) {
            ShowMsg(QStringLiteral("E"), QStringLiteral(u"程式更新失敗:") + target, why,
                    QStringLiteral("001"));
            break;
        }
        os::ShellOpenProgram(target.toStdWString(), L"NEW");
        WaitMs(UpdateDelayMs);
        Terminator();
        break;
    }
    case RunModeKind::New: {
        // This run is the replaced program, so its own NewName() is the file of the step before:
        // KXRemote.exe looks for KXRemote_NEW.exe.
        const QString leftover = data_.ExePath + u'/' + names.NewName();
        if (QFileInfo::exists(leftover))
            QFile::remove(leftover);
        ShowMsg(QStringLiteral("W"), QStringLiteral(u"程式更新完成\r\n版本:") + RemoteVer, QString(),
                QStringLiteral("001"));
        break;
    }
    case RunModeKind::Other:
        break;
    }
}

void TRemoteMain_f::UpdateProgram(const QString& ver, const QString& exeUrl,
                                  const std::optional<ManifestFile>& expected)
{
    // Checked before asking: a promise to update now that cannot be kept helps nobody.
    const QString refusal = SelfUpdateRefusal(data_.ExePath, BuiltForPackage());
    if (!refusal.isEmpty()) {
        ShowMsg(QStringLiteral("W"),
                QStringLiteral(u"有新版本的[Korvex連線]程式\r\n版本:") + ver
                    + QStringLiteral(u",須經由系統的套件管理程式更新"),
                refusal, QStringLiteral("001"));
        return;
    }
    // Any answer other than 1 ends the update before a file has been touched.
    if (ShowMsg(QStringLiteral("C"), QStringLiteral(u"將立即更新[Korvex連線]程式!\r\n版本:") + ver, QString(),
                QStringLiteral("012"))
        != 1)
        return;
    const QString newName = ProgramFileNamesOf(data_.ExeFile).NewName();
    const QString newPath = data_.ExePath + u'/' + newName;
    // The user agreed: an update that cannot happen is a failure to report, never a silent end.
    if (exeUrl.trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"程式更新失敗:伺服器未提供新程式的下載位址"),
                QStringLiteral("ExeUrl is empty"), QStringLiteral("001"));
        return;
    }
    // A file left from an earlier attempt would otherwise satisfy the existence check after the
    // download and be started as the new version.
    if (QFileInfo::exists(newPath))
        QFile::remove(newPath);
    std::optional<ManifestFiles> listed;
    // The entry is listed under the local _NEW name, the name the download is saved as. Without an
    // expected entry, listed stays empty.
    if (expected)
        listed = ManifestFiles{{newName, *expected}};
    if (!DownloadFiles(exeUrl, newName, data_.ExePath, data_.Settings, listed))
        return;
    if (!QFileInfo::exists(newPath)) {
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"程式更新失敗:沒有下載到新程式"),
                QStringLiteral("%1 is missing after the download").arg(QDir::toNativeSeparators(newPath)),
                QStringLiteral("001"));
        return;
    }
    WaitMs(UpdateDelayMs);
    os::ShellOpenProgram(newPath.toStdWString(), L"Update");
    WaitMs(UpdateDelayMs);
    Terminator();
}

} // namespace kx
