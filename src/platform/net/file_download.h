#pragma once
// Downloading one file so that the target is either the complete, checked new file or left as
// it was: the body goes to a temporary file beside the target, which replaces it at the end.
#include "platform/base/error.h"
#include "platform/net/http_client.h"
#include "platform/net/verify_result.h"

#include <QString>
#include <QUrl>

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

// Fetches url into targetPath. Raises HttpError for transfer failures and DownloadError for
// storing failures or a refusal of verify (which may be empty). On any failure no temporary file
// remains and an existing target is untouched.
void DownloadToFile(HttpClient& client, const QUrl& url, const QString& targetPath,
                    const TransferCallbacks& callbacks = {}, const FileVerifier& verify = {});

} // namespace kx
