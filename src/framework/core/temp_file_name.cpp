#include "framework/core/temp_file_name.h"

#include "framework/core/session.h"

#include <QFile>
#include <QFileInfo>

namespace kx {

namespace {

bool Usable(const QString& path, bool deleteOld)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!deleteOld)
        return info.isFile();
    // A folder of that name, or a file another program holds, cannot be removed: next number.
    return info.isFile() && QFile::remove(path);
}

} // namespace

QString NumberedTempFile(const QString& base, const QString& extension, bool deleteOld, bool unnumberedFirst)
{
    const QString stem = TmpDir + u'/' + base;
    const QString suffix = u'.' + extension;
    if (unnumberedFirst && Usable(stem + suffix, deleteOld))
        return stem + suffix;
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n) + suffix;
        if (Usable(name, deleteOld))
            return name;
    }
}

} // namespace kx
