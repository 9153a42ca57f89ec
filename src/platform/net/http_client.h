#pragma once
// Blocking HTTP client for the GUI thread. A call runs the request in a nested event loop, so
// timers keep firing and the caller can repaint its window from the progress callbacks, while
// user input that arrives mid-request is dropped (no button can be clicked twice).
#include "platform/base/error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QUrl>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

class QIODevice;
class QNetworkAccessManager;

namespace kx {

// A failed request: network failure, an HTTP error status, or a cut transfer.
class HttpError : public Error {
public:
    explicit HttpError(const QString& message, int status = 0, bool transient = false);
    // The HTTP status when the server answered with one (>= 400), otherwise 0.
    int Status() const { return status_; }
    // The connection broke, stalled or could not be made: trying again may work. Never set for an
    // HTTP status, a refused certificate or a bad address.
    bool Transient() const { return transient_; }

private:
    int status_;
    bool transient_;
};

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// Status line and headers of a reply, as they are before its body.
struct ReplyHead {
    int status = 0;
    HeaderList headers;
    // The header's value (name compared without case), empty when there is none.
    QByteArray Header(const QByteArray& name) const;
};

// Progress of a GET: onBegin once the reply starts (total is the announced Content-Length, -1
// when none was announced), then onProgress with the bytes received so far as chunks arrive
// (at most once per progress interval). The last onProgress of a successful transfer reports
// the full size. Either may be empty; an exception thrown by one stops the transfer and is
// raised by the call.
// Per-call choices of a GET.
struct GetOptions {
    HeaderList headers; // sent with this request only ("Range", "If-Range")
};

// onReply comes before onBegin, with the reply's status and headers, before any byte reaches the
// sink.
struct TransferCallbacks {
    std::function<void(qint64 total)> onBegin;
    std::function<void(qint64 received)> onProgress;
    std::function<void(const ReplyHead& head)> onReply;
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sets (or with an empty value, removes) a request header sent with every call: "Accept",
    // "User-Agent", "WebAPIKey", ... Header values are never logged nor put in error messages.
    void SetHeader(const QByteArray& name, const QByteArray& value);

    // Gives up when no data moves for this long once the request is sent; zero (the default)
    // waits for ever.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // Gives up when the request cannot be sent (no connection) within this time; zero (the
    // default) leaves it to the idle time-out or the system.
    void SetConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }

    // How much received data the network layer may hold before it waits for us to take it.
    void SetReadBufferSize(qint64 bytes) { readBufferSize_ = bytes; }
    qint64 ReadBufferSize() const { return readBufferSize_; }

    // Least time between two onProgress calls: a dialog that repaints on each call then costs the
    // same however small the network's pieces are. A held-back count is still reported once the
    // interval has passed, even while no data comes, and the final count always is.
    void SetProgressInterval(std::chrono::milliseconds interval) { progressInterval_ = interval; }

    // Certificate authorities trusted for https besides the system's store.
    void AddCaCertificates(const QList<QSslCertificate>& certificates);

    // POSTs body with the given content type and returns the reply body as UTF-8: decoded by the
    // charset the server declares (UTF-8 when it declares none), then re-encoded.
    QByteArray Post(const QUrl& url, const QByteArray& body, const QByteArray& contentType);

    // GETs url and streams the body into sink (open for writing) chunk by chunk as it arrives.
    // An error page of a failed status is not written to sink.
    void Get(const QUrl& url, QIODevice& sink, const TransferCallbacks& callbacks = {},
             const GetOptions& options = {});

    // Small enough that each piece is still in the processor's cache when it is written out:
    // measured faster on loopback than 2 MB (which held whole pieces in memory twice over).
    // It also bounds what a broken connection loses: the network thread drops the data it holds
    // for us, and a resume fetches it again (four cuts of a download cost at most 1 MB).
    static constexpr qint64 kDefaultReadBufferSize = 256 * 1024;
    static constexpr std::chrono::milliseconds kDefaultProgressInterval{20};

private:
    class Transfer;
    std::unique_ptr<QNetworkAccessManager> manager_;
    HeaderList headers_;
    QList<QSslCertificate> caCertificates_;
    std::chrono::milliseconds timeout_{0};
    std::chrono::milliseconds connectTimeout_{0};
    std::chrono::milliseconds progressInterval_{kDefaultProgressInterval};
    qint64 readBufferSize_ = kDefaultReadBufferSize;
};

// The reply body re-encoded as UTF-8 from the charset named in contentType (a Content-Type
// header value). Raises HttpError for a charset this system cannot decode.
QByteArray DecodeReplyBody(const QByteArray& body, const QByteArray& contentType);

// The certificates of a PEM file (one or several). Raises HttpError when the file cannot be read
// or holds none.
QList<QSslCertificate> LoadCaFile(const QString& path);

} // namespace kx
