#pragma once
// One GET into a file that survives broken connections: each further try asks for the rest
// with a range request when the server can serve it for the same file, else starts over.
#include "platform/net/file_download.h"

#include <optional>

class QFileDevice;

namespace kx {

struct ContentRange {
    qint64 first = 0;
    qint64 last = 0;
    qint64 total = 0;
};

// "bytes 100-199/1000"; nullopt for anything else (an unknown total "*" included).
std::optional<ContentRange> ParseContentRange(const QByteArray& value);

// Fetches url into file (open for reading and writing; emptied first). Progress and onBegin
// count the whole file. Raises HttpError once the tries are used up or the failure is final.
DownloadResult FetchResumable(HttpClient& client, const QUrl& url, QFileDevice& file,
                              const TransferCallbacks& callbacks, const RetryPolicy& retry);

} // namespace kx
