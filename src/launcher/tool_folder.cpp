/*
 * Finds the program's own folder and a folder where the tools can be stored. ChooseToolFolder
 * proves a candidate by writing to it through CanWriteFolder, and otherwise settles for the
 * fallback.
 */
#include "launcher/tool_folder.h"

#include "framework/core/text.h"
#include "platform/base/native_path.h"
#include "platform/os/file_system.h"

#include <QFile>
#include <QFileInfo>

namespace kx {

bool CanWriteFolder(const QString& folder)
{
    const QString file = folder + QStringLiteral("/test.txt");
    // A leftover test file that cannot be deleted already counts as not writable.
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return false;
    QFile test(file);
    if (!test.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    test.close();
    return QFile::remove(file);
}

QString WindowsToolFolderCandidate(const QString& programFilesDir, const QString& tempPath)
{
    const QString root = programFilesDir.isEmpty() ? tempPath : programFilesDir;
    return CopyCols(root, 1, 3) + QStringLiteral("\\KX\\KXRemote");
}

QString ExeFolderOf(const QString& exeFullName)
{
    const auto cut = qMax(exeFullName.lastIndexOf(u'\\'), exeFullName.lastIndexOf(u'/'));
    QString folder = exeFullName.left(cut + 1);
    // A lone / is kept, since chopping it would leave no folder: /tool gives /, and /opt/tool
    // gives /opt.
    if (folder.endsWith(u'\\') || (folder.endsWith(u'/') && folder.size() > 1))
        folder.chop(1);
    return folder;
}

QString ChooseToolFolder(const QString& candidate, const QString& fallback)
{
    // The result is not needed here; the check below looks at the folder again.
    if (!QFileInfo(candidate).isDir())
        os::CreateDirectories(NativePath(candidate));
    if (QFileInfo(candidate).isDir() && CanWriteFolder(candidate))
        return candidate;
    if (!QFileInfo(fallback).isDir())
        os::CreateDirectories(NativePath(fallback));
    return fallback;
}

} // namespace kx
