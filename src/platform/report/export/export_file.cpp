#include "platform/report/export/export_file.h"

#include "platform/report/export/export_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace kx::report {

namespace {

void RequireFolder(const QString& target)
{
    if (target.isEmpty())
        throw ExportError(QStringLiteral(u"未指定轉出檔案名稱"));
    const QFileInfo info(target);
    if (!info.absoluteDir().exists())
        throw ExportError(
            QStringLiteral(u"轉出檔案的資料夾不存在: %1").arg(QDir::toNativeSeparators(info.absolutePath())));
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
        throw ExportError(
            QStringLiteral(u"無法寫入檔案 %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

StagedFile::StagedFile(const QString& target) : target_(target)
{
    RequireFolder(target);
    // Created with the mode any new file gets (0666 less the umask), not a temporary file's 0600,
    // since this file becomes the export itself.
    QString error;
    for (int attempt = 0; attempt < 16 && path_.isEmpty(); ++attempt) {
        const QString candidate = target
            + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        QFile file(candidate);
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, mode))
            path_ = candidate;
        else
            error = file.errorString();
    }
    if (path_.isEmpty())
        throw ExportError(
            QStringLiteral(u"無法寫入檔案 %1: %2").arg(QDir::toNativeSeparators(target), error));
}

StagedFile::~StagedFile()
{
    if (!committed_)
        QFile::remove(path_);
}

void StagedFile::Commit()
{
    // An existing file keeps its mode, as a program that saves over it would keep it.
    if (QFile::exists(target_))
        QFile::setPermissions(path_, QFile::permissions(target_));
    // One rename replaces the old file in a single step (MoveFileEx with replace on Windows), so a
    // failure leaves the old file as it was.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(path_.toStdU16String()),
                            std::filesystem::path(target_.toStdU16String()), error);
    if (error)
        throw ExportError(
            QStringLiteral(u"無法取代檔案 %1,檔案可能正在使用中: %2")
                .arg(QDir::toNativeSeparators(target_), QString::fromLocal8Bit(error.message())));
    committed_ = true;
}

ExportStream::ExportStream(const QString& target) : staged_(target), file_(staged_.Path())
{
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail();
}

void ExportStream::Write(const QByteArray& data)
{
    if (file_.write(data) != data.size())
        Fail();
}

void ExportStream::Commit()
{
    if (!file_.flush())
        Fail();
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        Fail();
    staged_.Commit();
}

void ExportStream::Fail()
{
    throw ExportError(QStringLiteral(u"無法寫入檔案 %1: %2")
                          .arg(QDir::toNativeSeparators(staged_.Target()), file_.errorString()));
}

} // namespace kx::report
