#include "platform/net/file_download.h"

#include "platform/net/resumable_transfer.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace kx {

namespace {

constexpr QFileDevice::Permissions kNewFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner
    | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Replaces target with source in one step: readers see the old file or the new one, never a mix.
void ReplaceFile(const QString& source, const QString& target)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error)
        throw DownloadError(
            QStringLiteral(u"無法取代檔案 (cannot replace %1: %2)")
                .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(error.message())));
}

} // namespace

DownloadResult DownloadToFile(HttpClient& client, const QUrl& url, const QString& targetPath,
                              const TransferCallbacks& callbacks, const FileVerifier& verify,
                              const RetryPolicy& retry)
{
    const QFileInfo target(targetPath);
    // Same folder as the target, so the final rename never crosses file systems. The object
    // deletes the file on every path until it has become the target.
    QTemporaryFile part(target.absolutePath() + u'/' + target.fileName() + QStringLiteral(".XXXXXX.part"));
    if (!part.open())
        throw DownloadError(QStringLiteral(u"無法在資料夾中建立檔案 (cannot create a file in %1: %2)")
                                .arg(QDir::toNativeSeparators(target.absolutePath()), part.errorString()));

    qint64 announced = -1;
    TransferCallbacks forward = callbacks;
    forward.onBegin = [&](qint64 total) {
        announced = total;
        if (callbacks.onBegin)
            callbacks.onBegin(total);
    };
    // Fetches into the temporary file and checks it whole; the verdict, or the failure raised.
    auto fetch = [&](DownloadResult& result) {
        const DownloadResult got = FetchResumable(client, url, part, forward, retry);
        result.tries += got.tries;
        result.resumed = result.resumed || got.resumed;
        result.bytesReceived += got.bytesReceived;
        if (!part.flush())
            throw DownloadError(QStringLiteral(u"無法寫入檔案 (cannot write %1: %2)")
                                    .arg(QDir::toNativeSeparators(target.filePath()), part.errorString()));
        const qint64 stored = part.size();
        if (announced >= 0 && stored != announced)
            throw DownloadError(QStringLiteral(u"檔案不完整 (%1 is incomplete: %2 of %3 bytes stored)")
                                    .arg(target.fileName())
                                    .arg(stored)
                                    .arg(announced));
        return verify ? verify(part.fileName()) : VerifyResult::Accepted();
    };
    DownloadResult result;
    result.tries = 0;
    VerifyResult verdict = fetch(result);
    if (!verdict.ok && result.resumed)
        verdict = fetch(result);
    part.close();
    if (!verdict.ok)
        throw DownloadError(
            QStringLiteral(u"檔案未通過檢查: %2 (%1 was refused)").arg(target.fileName(), verdict.reason));

    // A temporary file is private to its owner; the result gets the rights of the file it
    // replaces, or those of an ordinary new file.
    part.setPermissions(target.exists() ? QFile::permissions(target.absoluteFilePath())
                                        : kNewFilePermissions);
    ReplaceFile(part.fileName(), target.absoluteFilePath());
    part.setAutoRemove(false);
    return result;
}

} // namespace kx
