#include "framework/core/work_dir.h"

#include "platform/base/native_path.h"
#include "platform/os/file_system.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>

namespace kx {

QString MakeWorkDir(const QString& tmpDir, const QString& exeDir, const std::function<QTime()>& now)
{
    const QString base = tmpDir + QStringLiteral("/ZENKA5");
    if (!QFileInfo::exists(base) && !os::CreateDirectories(NativePath(base)))
        return exeDir;
    // mkdir fails when another process made the same folder a moment ago: go one level deeper
    // instead of sharing its folder.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QString candidate = base;
        while (QFileInfo::exists(candidate))
            candidate += u'/' + now().toString(QStringLiteral("sszzz"));
        if (QDir().mkdir(candidate))
            return candidate;
        if (!QFileInfo::exists(candidate))
            return exeDir;
    }
    return exeDir;
}

void RemoveWorkDir(const QString& workDir, const QString& exeDir)
{
    if (workDir.isEmpty() || workDir == exeDir)
        return;
    os::RemoveEmptyDirectory(NativePath(workDir));
}

} // namespace kx
