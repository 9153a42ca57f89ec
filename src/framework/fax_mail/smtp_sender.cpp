/*
 * Hands one MIME message to an SMTP server through libcurl and turns the outcome into a mail error
 * code with a readable detail. SendSmtpMessage runs Transfer on a worker thread and spins a local
 * event loop until it ends; ReadChunk feeds the message to curl piece by piece. The worker uses
 * references to the caller's arguments, so SendSmtpMessage must not return before the thread is
 * done.
 */
#include "framework/fax_mail/smtp_sender.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>

#include <curl/curl.h>

#include <cstring>
#include <memory>

namespace kx {

namespace {

struct Upload {
    const QByteArray* data;
    qsizetype offset = 0;
};

// Curl calls this until it returns 0, which ends the upload; offset carries the position between
// calls. A 20000-byte message read through a 16384-byte buffer gives 16384, then 3616, then 0.
size_t ReadChunk(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const qsizetype left = upload->data->size() - upload->offset;
    const size_t n = std::min<size_t>(size * count, size_t(left));
    std::memcpy(buffer, upload->data->constData() + upload->offset, n);
    upload->offset += qsizetype(n);
    return n;
}

SmtpResult Transfer(const SmtpSettings& s, const QString& from, const QStringList& recipients,
                    const QByteArray& message)
{
    // The static runs the global set-up once per process, even when two transfers start together;
    // a failure is remembered, and later calls end with code 2 as well.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    SmtpResult result;
    CURL* curl = initialised ? curl_easy_init() : nullptr;
    if (!curl) {
        result.errorCode = 2;
        result.detail = QStringLiteral("libcurl cannot be initialised");
        return result;
    }
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl, curl_easy_cleanup);
    const QByteArray scheme = s.tls == SmtpTls::Implicit ? "smtps://" : "smtp://";
    // The host goes in as a bare name: anything that would change the address is refused.
    if (s.host.contains(QRegularExpression(QStringLiteral("[/@?#\\s]")))) {
        result.errorCode = 2;
        result.detail = QStringLiteral("SMTP host setting is not a host name: %1").arg(s.host);
        return result;
    }
    const QByteArray url = scheme + s.host.toUtf8() + ':' + QByteArray::number(s.EffectivePort());
    const QByteArray sender = '<' + from.toLatin1() + '>';
    const QByteArray user = s.user.toUtf8();
    const QByteArray password = s.password.toUtf8();
    curl_slist* rcpt = nullptr;
    QByteArrayList keep;
    for (const QString& r : recipients) {
        keep << '<' + r.toLatin1() + '>';
        rcpt = curl_slist_append(rcpt, keep.back().constData());
    }
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> rcptList(rcpt, curl_slist_free_all);
    Upload upload{&message};
    char errors[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // The connection starts unencrypted here; CURLUSESSL_ALL makes curl give up if the server
    // cannot switch to TLS.
    if (s.tls == SmtpTls::StartTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, sender.constData());
    // Curl keeps only the pointer to this list, so rcptList has to hold it until curl_easy_perform
    // is over.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadChunk);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(s.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(s.timeoutSeconds));
    // Also bounds the wait for the server's answer to QUIT after a failure.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(s.timeoutSeconds));
    // Keeps curl from using signals for its time-outs, since this runs outside the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
    const CURLcode code = curl_easy_perform(curl);
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    if (code == CURLE_OK) {
        result.sent = true;
        return result;
    }
    switch (code) {
    case CURLE_LOGIN_DENIED:
        result.errorCode = 3;
        break;
    // The last reply tells the two cases apart: after a 550 the code is 14, while a connection
    // lost without a reply leaves response at 0 and gives 2.
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
        // A refused RCPT ends the transfer with the server's 5xx/4xx reply.
        result.errorCode = response >= 400 && response < 600 ? 14 : 2;
        break;
    default:
        result.errorCode = 2;
        break;
    }
    result.detail = QStringLiteral("SMTP %1:%2: %3")
                        .arg(s.host)
                        .arg(s.EffectivePort())
                        .arg(QString::fromUtf8(*errors ? errors : curl_easy_strerror(code)));
    if (response > 0)
        result.detail += QStringLiteral(" (server reply %1)").arg(response);
    return result;
}

} // namespace

SmtpResult SendSmtpMessage(const SmtpSettings& settings, const QString& from, const QStringList& recipients,
                           const QByteArray& message)
{
    SmtpResult result;
    QEventLoop loop;
    std::unique_ptr<QThread> worker(
        QThread::create([&] { result = Transfer(settings, from, recipients, message); }));
    // The signal comes from the worker thread, so quit is queued here: a transfer that is over
    // before exec() starts still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Input is kept out while the mail goes: only painting and timers run meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The worker writes result without a lock; it may be read, and the QThread deleted, only once
    // the thread has ended.
    worker->wait();
    return result;
}

} // namespace kx
