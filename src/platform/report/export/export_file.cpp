#include "platform/report/export/export_file.h"

#include "platform/report/export/export_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kx::report {

namespace {

void RequireFolder(const QString& target)
{
    if (target.isEmpty())
        throw ExportError(QStringLiteral(u"未指定轉出檔案名稱"));
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        throw ExportError(QStringLiteral(u"轉出檔案的資料夾不存在: %1")
                              .arg(QDir::toNativeSeparators(info.absolutePath())));
}

} // namespace

QString ExportTarget(const QString& fileName, const QString& suffix)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + QLatin1Char('.') + suffix;
}

void WriteExportFile(const QString& path, const QByteArray& data)
{
    RequireFolder(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw ExportError(QStringLiteral(u"無法寫入檔案 %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
}

StagedFile::StagedFile(const QString& target) : target_(target)
{
    RequireFolder(target);
    QTemporaryFile temporary(target + QStringLiteral(".XXXXXX.part"));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        throw ExportError(QStringLiteral(u"無法寫入檔案 %1: %2")
                              .arg(QDir::toNativeSeparators(target), temporary.errorString()));
    path_ = temporary.fileName();
}

StagedFile::~StagedFile()
{
    if (!committed_)
        QFile::remove(path_);
}

void StagedFile::Commit()
{
    // The old file goes first: a rename does not replace an existing file on Windows.
    if (QFile::exists(target_) && !QFile::remove(target_))
        throw ExportError(QStringLiteral(u"無法取代檔案 %1,檔案可能正在使用中")
                              .arg(QDir::toNativeSeparators(target_)));
    if (!QFile::rename(path_, target_))
        throw ExportError(QStringLiteral(u"無法寫入檔案 %1").arg(QDir::toNativeSeparators(target_)));
    committed_ = true;
}

} // namespace kx::report
