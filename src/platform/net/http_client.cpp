#include "platform/net/http_client.h"

#include "platform/net/busy_loop.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringDecoder>
#include <QTimer>

#include <exception>

namespace kx {

HttpError::HttpError(const QString& message, int status, bool transient)
    : Error(message), status_(status), transient_(transient)
{
}

QByteArray ReplyHead::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

namespace {

int StatusOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The status line as the server sent it, e.g. "HTTP/1.1 404 Not Found".
QString StatusLine(const QNetworkReply& reply)
{
    const bool http2 = reply.attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
    QString line = http2 ? QStringLiteral("HTTP/2 ") : QStringLiteral("HTTP/1.1 ");
    line += QString::number(StatusOf(reply));
    const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (!reason.isEmpty())
        line += u' ' + reason;
    return line;
}

// A header of the final response. After a redirect Qt keeps the earlier responses' values in
// front of it, joined by commas ("Content-Length: 15, 14").
QByteArray FinalHeader(const QNetworkReply& reply, const QByteArray& name)
{
    const QByteArray value = reply.rawHeader(name);
    return value.mid(value.lastIndexOf(',') + 1).trimmed();
}

// The announced body size, -1 when the server sent none (chunked or close-delimited body).
qint64 AnnouncedLength(const QNetworkReply& reply)
{
    if (!reply.hasRawHeader("Content-Length"))
        return -1;
    bool ok = false;
    const qint64 length = FinalHeader(reply, "Content-Length").toLongLong(&ok);
    return ok && length >= 0 ? length : -1;
}

QString CutMessage(qint64 received, qint64 total)
{
    return QStringLiteral("transfer cut off: received %1 of %2 bytes").arg(received).arg(total);
}

struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        if (!reply->isFinished())
            reply->abort();
        delete reply;
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Failures of the connection itself, which a later try may not meet again.
bool IsTransient(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

QNetworkRequest MakeRequest(const QUrl& url, const HeaderList& headers, const HeaderList& extraHeaders,
                            const QList<QSslCertificate>& caCertificates)
{
    // Addresses come from server replies: only web addresses, never a local file.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        throw HttpError(
            QStringLiteral("not a web address: %1").arg(url.toDisplayString(QUrl::RemoveUserInfo)));
    QNetworkRequest request(url);
    // Bodies come as they are stored: byte counts then match the file and Content-Length.
    request.setRawHeader("Accept-Encoding", "identity");
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    for (const auto& [name, value] : extraHeaders)
        request.setRawHeader(name, value);
    if (!caCertificates.isEmpty() && scheme == u"https") {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(caCertificates);
        request.setSslConfiguration(tls);
    }
    return request;
}

} // namespace

// One running request: moves the body into the sink as it arrives and remembers the first
// failure, which is raised once the nested loop has returned (never thrown through Qt).
class HttpClient::Transfer {
public:
    Transfer(QNetworkReply& reply, QIODevice& sink, const TransferCallbacks& callbacks,
             std::chrono::milliseconds idleTimeout, std::chrono::milliseconds connectTimeout,
             std::chrono::milliseconds progressInterval)
        : reply_(reply), sink_(sink), callbacks_(callbacks), idleTimeout_(idleTimeout),
          connectTimeout_(connectTimeout), progressInterval_(progressInterval)
    {
    }

    void Run()
    {
        QEventLoop loop;
        QObject::connect(&reply_, &QNetworkReply::readyRead, &loop, [this] {
            Moved();
            Guarded([this] { Pump(); });
        });
        QObject::connect(&reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        for (auto signal : {&QNetworkReply::requestSent, &QNetworkReply::metaDataChanged})
            QObject::connect(&reply_, signal, &loop, [this] { Moved(); });
        QObject::connect(&reply_, &QNetworkReply::uploadProgress, &loop, [this] { Moved(); });
        // Never ignored: the reply then fails, and the reasons go into its error.
        QObject::connect(&reply_, &QNetworkReply::sslErrors, &loop, [this](const QList<QSslError>& errors) {
            for (const QSslError& e : errors)
                sslErrors_ << e.errorString();
        });
        lateProgress_.setSingleShot(true);
        QObject::connect(&lateProgress_, &QTimer::timeout, &loop,
                         [this] { Guarded([this] { Progress(); }); });
        connectTimer_.setSingleShot(true);
        QObject::connect(&connectTimer_, &QTimer::timeout, &loop, [this] {
            Guarded([this] {
                throw HttpError(QStringLiteral(u"無法連線到伺服器 (no connection to %1 within %2 ms)")
                                    .arg(reply_.url().authority())
                                    .arg(connectTimeout_.count()),
                                0, true);
            });
        });
        idleTimer_.setSingleShot(true);
        QObject::connect(&idleTimer_, &QTimer::timeout, &loop, [this] {
            const qint64 rest = sinceMove_.isValid() ? idleTimeout_.count() - sinceMove_.elapsed() : 0;
            if (rest > 0) {
                idleTimer_.start(int(rest));
                return;
            }
            Guarded([this] {
                throw HttpError(QStringLiteral(u"伺服器沒有回應 (no data from %1 for %2 ms)")
                                    .arg(reply_.url().authority())
                                    .arg(idleTimeout_.count()),
                                0, true);
            });
        });
        // Until the request is out, only the connect time-out counts; then the idle one.
        if (connectTimeout_.count() > 0)
            connectTimer_.start(connectTimeout_);
        else if (idleTimeout_.count() > 0)
            idleTimer_.start(idleTimeout_);
        if (!reply_.isFinished())
            RunBusyLoop(loop);
        connectTimer_.stop();
        idleTimer_.stop();
        if (failure_)
            std::rethrow_exception(failure_);
        Finish();
    }

private:
    // Something moved on the connection: it is up, and the idle time starts again. The idle
    // timer is not re-armed per chunk; when it fires it looks at the time of the last move.
    void Moved()
    {
        sinceMove_.start();
        if (connectTimer_.isActive())
            connectTimer_.stop();
        if (idleTimeout_.count() > 0 && !idleTimer_.isActive())
            idleTimer_.start(idleTimeout_);
    }

    template <typename F>
    void Guarded(F&& step)
    {
        if (failure_)
            return;
        try {
            step();
        } catch (...) {
            failure_ = std::current_exception();
            reply_.abort();
        }
    }

    void Pump()
    {
        // No status yet (it is being redirected): leave the data for the next call. An error page
        // or a redirect's own body is not the resource: drop it; the status is raised at the end.
        const int status = StatusOf(reply_);
        if (status == 0)
            return;
        if (status < 200 || status >= 300) {
            reply_.readAll();
            return;
        }
        Begin();
        // readAll hands over the reply's buffered chunk itself when it holds one, so the data is
        // not copied on its way to the sink; taking it frees the read buffer for the network thread.
        qint64 moved = 0;
        for (;;) {
            const QByteArray chunk = reply_.readAll();
            if (chunk.isEmpty())
                break;
            WriteAll(chunk);
            received_ += chunk.size();
            moved += chunk.size();
        }
        if (moved == 0)
            return;
        const qint64 wait = sinceProgress_.isValid() ? progressInterval_.count() - sinceProgress_.elapsed()
                                                     : 0;
        if (wait <= 0)
            Progress();
        else if (!lateProgress_.isActive())
            lateProgress_.start(int(wait)); // a stalled transfer still shows what it has got
    }

    void Finish()
    {
        if (reply_.error() != QNetworkReply::NoError) {
            const int status = StatusOf(reply_);
            if (status >= 400)
                throw HttpError(StatusLine(reply_), status);
            if (!sslErrors_.isEmpty() || reply_.error() == QNetworkReply::SslHandshakeFailedError) {
                const QString why = sslErrors_.isEmpty() ? reply_.errorString()
                                                         : sslErrors_.join(QStringLiteral("; "));
                throw HttpError(
                    QStringLiteral(u"伺服器憑證不被信任，已拒絕連線 (certificate of %1 refused: %2)")
                        .arg(reply_.url().authority(), why));
            }
            const bool transient = IsTransient(reply_.error());
            // What did arrive goes to the sink too: a resumed transfer builds on every byte of it.
            if (status >= 200 && status < 300)
                Pump();
            const qint64 total = AnnouncedLength(reply_);
            const qint64 got = received_ + reply_.bytesAvailable();
            if (total >= 0 && got < total)
                throw HttpError(CutMessage(got, total), 0, transient);
            throw HttpError(reply_.errorString(), 0, transient);
        }
        Pump();
        const int status = StatusOf(reply_);
        if (status == 0)
            throw HttpError(QStringLiteral("no HTTP answer from %1").arg(reply_.url().host()));
        if (status < 200 || status >= 300)
            throw HttpError(StatusLine(reply_), status);
        Begin();
        if (reportedProgress_ != received_)
            Progress();
        if (total_ >= 0 && received_ != total_)
            throw HttpError(CutMessage(received_, total_), 0, received_ < total_);
    }

    void Begin()
    {
        if (begun_)
            return;
        begun_ = true;
        total_ = AnnouncedLength(reply_);
        if (callbacks_.onReply) {
            ReplyHead head;
            head.status = StatusOf(reply_);
            for (const auto& [name, value] : reply_.rawHeaderPairs())
                head.headers.append({name, value});
            callbacks_.onReply(head);
        }
        if (callbacks_.onBegin)
            callbacks_.onBegin(total_);
    }

    void Progress()
    {
        lateProgress_.stop();
        reportedProgress_ = received_;
        sinceProgress_.start();
        if (callbacks_.onProgress)
            callbacks_.onProgress(received_);
    }

    void WriteAll(const QByteArray& chunk)
    {
        const qint64 n = chunk.size();
        qint64 done = 0;
        while (done < n) {
            const qint64 written = sink_.write(chunk.constData() + done, n - done);
            if (written <= 0)
                throw std::runtime_error(QStringLiteral("cannot store the received data: %1")
                                             .arg(sink_.errorString())
                                             .toStdString());
            done += written;
        }
    }

    QNetworkReply& reply_;
    QIODevice& sink_;
    const TransferCallbacks& callbacks_;
    std::chrono::milliseconds idleTimeout_;
    std::chrono::milliseconds connectTimeout_;
    std::chrono::milliseconds progressInterval_;
    QTimer connectTimer_;
    QTimer idleTimer_;
    QElapsedTimer sinceMove_;
    QElapsedTimer sinceProgress_;
    QTimer lateProgress_;
    bool begun_ = false;
    qint64 total_ = -1;
    qint64 received_ = 0;
    qint64 reportedProgress_ = -1;
    QStringList sslErrors_;
    std::exception_ptr failure_;
};

HttpClient::HttpClient() : manager_(std::make_unique<QNetworkAccessManager>())
{
    // Plain requests straight to the server, as the support server expects; no system proxy.
    manager_->setProxy(QNetworkProxy::NoProxy);
}

HttpClient::~HttpClient() = default;

void HttpClient::SetHeader(const QByteArray& name, const QByteArray& value)
{
    for (auto it = headers_.begin(); it != headers_.end(); ++it) {
        if (it->first.compare(name, Qt::CaseInsensitive) == 0) {
            headers_.erase(it);
            break;
        }
    }
    if (!value.isEmpty())
        headers_.append({name, value});
}

QByteArray HttpClient::Post(const QUrl& url, const QByteArray& body, const QByteArray& contentType)
{
    QNetworkRequest request = MakeRequest(url, headers_, {}, caCertificates_);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    ReplyPtr reply(manager_->post(request, body));
    reply->setReadBufferSize(readBufferSize_);

    QByteArray raw;
    QBuffer sink(&raw);
    sink.open(QIODevice::WriteOnly);
    const TransferCallbacks none;
    Transfer(*reply, sink, none, timeout_, connectTimeout_, progressInterval_).Run();
    return DecodeReplyBody(raw, FinalHeader(*reply, "Content-Type"));
}

void HttpClient::AddCaCertificates(const QList<QSslCertificate>& certificates)
{
    caCertificates_ += certificates;
}

void HttpClient::Get(const QUrl& url, QIODevice& sink, const TransferCallbacks& callbacks,
                     const GetOptions& options)
{
    const QNetworkRequest request = MakeRequest(url, headers_, options.headers, caCertificates_);
    ReplyPtr reply(manager_->get(request));
    reply->setReadBufferSize(readBufferSize_);
    Transfer(*reply, sink, callbacks, timeout_, connectTimeout_, progressInterval_).Run();
}

QByteArray DecodeReplyBody(const QByteArray& body, const QByteArray& contentType)
{
    QByteArray charset;
    const QList<QByteArray> params = contentType.split(';');
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray param = params[i].trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        charset = param.mid(eq + 1).trimmed();
        if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
            charset = charset.mid(1, charset.size() - 2);
    }
    // No declared charset: JSON and our own texts are UTF-8.
    if (charset.isEmpty())
        charset = "UTF-8";
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        throw HttpError(QStringLiteral("the reply's character set \"%1\" is not supported")
                            .arg(QString::fromLatin1(charset)));
    const QString text = decoder.decode(body);
    return text.toUtf8();
}

QList<QSslCertificate> LoadCaFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw HttpError(
            QStringLiteral(u"無法讀取憑證檔 (cannot read the CA file %1: %2)").arg(path, file.errorString()));
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty())
        throw HttpError(QStringLiteral(u"憑證檔中沒有憑證 (no PEM certificate in %1)").arg(path));
    return certificates;
}

} // namespace kx
