// A download list as the web API hands it over (JSON with "UrlsStr" and "FilesStr"): each line
// pair must give a plain file name and an absolute address, or be refused.
#include "fuzz_input.h"
#include "launcher/file_download_dialog.h"
#include "launcher/web_api.h"
#include "platform/net/file_download.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    kx::AppFilesReply reply;
    try {
        reply = kx::DecodeAppFilesReply(bytes);
    } catch (const std::runtime_error&) {
        // Not a reply: take the input as the two lists themselves, split at the first NUL.
        const QString text = kx::fuzz::Text(data, size);
        const qsizetype cut = text.indexOf(QChar(0));
        reply.UrlsStr = text.left(cut);
        reply.FilesStr = cut < 0 ? QString() : text.mid(cut + 1);
    }
    const QStringList urls = kx::DownloadListLines(reply.UrlsStr);
    const QStringList names = kx::DownloadListLines(reply.FilesStr);
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const QString name = names.value(i);
        try {
            const QUrl url = kx::DownloadAddress(urls.at(i), name);
            if (!url.isValid() || url.scheme().isEmpty())
                kx::fuzz::Fail("an accepted download address is no absolute URL");
            if (!kx::IsPlainFileName(name) || name.contains(u'/') || name.contains(u'\\'))
                kx::fuzz::Fail("an accepted download name has a folder part");
        } catch (const kx::DownloadError&) {
        }
    }
    return 0;
}
