#pragma once
// Downloading one file so that the target is either the complete, checked new file or left as
// it was: the body goes to a temporary file beside the target, which replaces it at the end.
// A transfer that breaks is taken up again where it stopped when the server allows it.
#include "platform/base/error.h"
#include "platform/net/http_client.h"
#include "platform/net/verify_result.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace kx {

// The download arrived but could not be stored or was refused by the check.
class DownloadError : public Error {
public:
    using Error::Error;
};

// Looks at the complete temporary file (its path given) before it replaces the target.
using FileVerifier = std::function<VerifyResult(const QString& path)>;

// Told before a further try of a broken transfer.
struct RetryNotice {
    int attempt = 0; // 1 for the first further try
    bool resuming = false; // false: the transfer starts again from the first byte
    qint64 kept = 0; // bytes already stored that the try builds on
    QString reason; // why the previous try failed
};

// Further tries after a broken transfer (cut, stalled, refused connection; never an HTTP error
// status). A try resumes with a range request when the server announced "Accept-Ranges: bytes"
// and a validator (a strong ETag or Last-Modified), and takes the resumed part only when it
// answers 206 with the expected Content-Range and the same total size; otherwise it starts over.
struct RetryPolicy {
    int retries = 0;
    std::chrono::milliseconds firstWait{1000}; // doubled before each further try
    std::function<void(const RetryNotice&)> onRetry;
};

struct DownloadResult {
    int tries = 1;
    bool resumed = false; // some part came from a range request
    qint64 bytesReceived = 0; // body bytes over every try, refetched ones included
};

// Fetches url into targetPath. Raises HttpError for transfer failures and DownloadError for
// storing failures or a refusal of verify (which may be empty). On any failure no temporary file
// remains and an existing target is untouched. Progress counts bytes of the whole file, also
// across resumed tries. A resumed file that verify refuses is fetched once more from the start,
// in case the server mixed two versions of it.
DownloadResult DownloadToFile(HttpClient& client, const QUrl& url, const QString& targetPath,
                              const TransferCallbacks& callbacks = {}, const FileVerifier& verify = {},
                              const RetryPolicy& retry = {});

} // namespace kx
