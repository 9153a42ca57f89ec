/*
 * Runs HttpClient against a local HTTP server and checks what reaches the server, the caller's
 * sink and the callbacks. initTestCase registers routes that each imitate one server behaviour,
 * such as a redirect, a stall, a broken transfer or a slow answer; the tests pick one by path.
 * Handlers run on server threads while Get and Post block the test thread, so the shared reply and
 * request fields are guarded by mutexes. A test must set up the shared reply before its request
 * and release the lock before sending. Two tests do without the routes and use a closed port and
 * an overfull listener instead.
 */
#include "platform/net/http_client.h"

#include "local_http_server.h"

#include <QBuffer>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;
using kx::HttpClient;
using kx::HttpError;
using kx::TransferCallbacks;

namespace {

// 3145851 bytes: 48 server chunks of 65536 and a rest of 123, large enough to arrive in many
// pieces and ending on a partial one.
constexpr qsizetype kFileSize = 3 * 1024 * 1024 + 123;
constexpr size_t kServerChunk = 64 * 1024;
constexpr char kFilesReply[] = "{\"FilesStr\":\"a.exe\",\"UrlsStr\":\"http://x/a.exe\"}";

// Holds copies, because the server's request object is gone once the handler has returned and the
// test compares afterwards.
struct ReceivedRequest {
    std::string method, path, body, contentType, apiKey, accept, userAgent;
};

// Records the callbacks in order of arrival. The lambdas keep a pointer to this object, so it must
// stay in place until the transfer is over.
struct ProgressLog {
    QList<qint64> begins;
    QList<qint64> progress;
    TransferCallbacks Callbacks()
    {
        return {[this](qint64 total) { begins.append(total); },
                [this](qint64 received) { progress.append(received); }};
    }
};

} // namespace

class HttpClientTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // The handlers hold this, and server_ is destroyed after the members declared below it, so the
    // server has to be stopped before destruction begins.
    void cleanupTestCase() { server_.Stop(); }

    void postSendsBodyAndHeadersUnchanged();
    void postDecodesDeclaredCharset_data();
    void postDecodesDeclaredCharset();
    void postRefusesUnknownCharset();
    void errorStatusRaisesStatusLine_data();
    void errorStatusRaisesStatusLine();
    void connectionRefusedRaises();
    void refusesNonWebAddresses_data();
    void refusesNonWebAddresses();
    void getStreamsWithProgress_data();
    void getStreamsWithProgress();
    void getWritesChunksBeforeTheBodyEnds();
    void progressIsThrottledButEndsAtTheTotal();
    void cutTransferRaises();
    void redirectDeliversTheTargetOnly();
    void nestedLoopKeepsTimersRunning();
    void timeoutRaisesWhenSet();
    void connectTimeoutEndsAHangingConnect();
    void callbackErrorStopsTheTransfer();
    void sinkWriteFailureRaises();

private:
    kx::test::LocalHttpServer server_;
    // Read by handlers without a lock; that works because nothing changes it after construction.
    QByteArray file_ = kx::test::PatternBytes(kFileSize);

    std::mutex mutex_;
    // Written by a handler and read by the test, under mutex_ on both sides. The reply fields
    // below travel the other way under the same mutex.
    ReceivedRequest received_;
    std::string replyType_, replyBody_;

    // The /halting route waits for the client to show it already holds the first half.
    std::mutex haltMutex_;
    // Signals changes of clientHasHalf_, which is read and written only under haltMutex_, so a
    // wake-up between the test of the flag and the wait cannot be lost.
    std::condition_variable haltWake_;
    bool clientHasHalf_ = false;
    // Set on a server thread and read by the test without haltMutex_, hence atomic.
    std::atomic<bool> serverWaitedInVain_{false};
};

// Runs once before the first test. The routes are complete before Start, so no request can meet a
// half-filled table.
void HttpClientTest::initTestCase()
{
    auto& routes = server_.Routes();
    routes.Post("/CS/api/Remote/GetAppFiles", [this](const httplib::Request& req, httplib::Response& res) {
        // Held while the request is copied; the test takes the same mutex before it compares the
        // fields.
        std::lock_guard lock(mutex_);
        received_ = {req.method,
                     req.path,
                     req.body,
                     req.get_header_value("Content-Type"),
                     req.get_header_value("WebAPIKey"),
                     req.get_header_value("Accept"),
                     req.get_header_value("User-Agent")};
        res.set_content(kFilesReply, "application/json; charset=utf-8");
    });
    routes.Post("/moved-reply", [](const httplib::Request&, httplib::Response& res) {
        // 303 tells the client to fetch the new address with GET whatever the first method was, so
        // /reply needs a GET route as well as a POST one.
        res.set_redirect("/reply", 303);
        res.set_content("{\"moved\":\"\xE4\xB8\xAD\"}", "application/json; charset=utf-8");
    });
    // Serves whatever the current test stored. The lambda captures only this, so both routes that
    // copy it see the same fields.
    const auto reply = [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        res.set_content(replyBody_, replyType_.c_str());
    };
    routes.Post("/reply", reply);
    routes.Get("/reply", reply); // where a redirected POST ends
    // The path chooses the status: /status/404 answers 404. The page body is there to show that it
    // does not end up in the caller's sink.
    routes.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("<html>error page</html>", "text/html");
    });
    routes.Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("{}", "application/json");
    });
    routes.Get("/file", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(file_.size(), "application/octet-stream",
                                 [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // The remaining length caps the write: at offset 3145728 it
                                     // is 123, less than a chunk.
                                     return sink.write(file_.constData() + offset,
                                                       std::min(length, kServerChunk));
                                 });
    });
    routes.Get("/chunked", [this](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
                // A chunked reply has no announced length, so the provider itself must say when it
                // is finished. Without done() the client would go on waiting for the closing
                // chunk.
                if (offset >= size_t(file_.size())) {
                    sink.done();
                    return true;
                }
                // No length is passed in here, so the rest is worked out from the offset; the last
                // write is 3145851 - 3145728 = 123 bytes.
                return sink.write(file_.constData() + offset,
                                  std::min(size_t(file_.size()) - offset, kServerChunk));
            });
    });
    routes.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("", "application/octet-stream");
    });
    routes.Get("/halting", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(
            file_.size(), "application/octet-stream",
            [this](size_t offset, size_t length, httplib::DataSink& sink) {
                // Half is 1572925. The first call writes up to exactly that offset, so the next
                // call meets the equality below and waits.
                const size_t half = file_.size() / 2;
                if (offset == half) {
                    std::unique_lock lock(haltMutex_);
                    // The predicate covers a client that reported before the wait began. After ten
                    // seconds the server notes the failure and sends the rest anyway, so the test
                    // ends with a message instead of hanging.
                    if (!haltWake_.wait_for(lock, 10s, [this] { return clientHasHalf_; }))
                        serverWaitedInVain_ = true;
                }
                const size_t end = offset < half ? half : file_.size();
                return sink.write(file_.constData() + offset, std::min(end - offset, length));
            });
    });
    routes.Get("/cut", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(file_.size(), "application/octet-stream",
                                 [this](size_t offset, size_t, httplib::DataSink& sink) {
                                     // Offset 1572864 is still below half, 1572925, so a
                                     // twenty-fifth chunk goes out; the connection then breaks at
                                     // 1638400 of 3145851 bytes.
                                     if (offset >= size_t(file_.size()) / 2)
                                         return false; // drops the connection
                                     return sink.write(file_.constData() + offset, kServerChunk);
                                 });
    });
    routes.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
        // The redirect has a body of its own, so a client that passed it on would be noticed.
        res.set_redirect("/small");
        res.set_content("moved elsewhere", "text/plain");
    });
    routes.Get("/small", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("the small body", "text/plain");
    });
    routes.Get(R"(/slow/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // Sleeps on a server thread; the test thread and its event loop stay free, which the timer
        // test depends on.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
        res.set_content("late", "text/plain");
    });
    routes.Post(R"(/slow/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.matches[1])));
        res.set_content("{}", "application/json");
    });
    server_.Start();
    QVERIFY(server_.Port() > 0);
}

// The body and header values hold characters such as &, # and ! that an escaping or normalising
// client would alter, and the comparisons are exact.
void HttpClientTest::postSendsBodyAndHeadersUnchanged()
{
    HttpClient client;
    client.SetHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    client.SetHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    client.SetHeader("WebAPIKey", "MOA-KVTB-3817#-R52Q9046!!");
    const QByteArray reply = client.Post(server_.Url(QStringLiteral("/CS/api/Remote/GetAppFiles")),
                                         "field1=test&TYPE=AwerayRemote2",
                                         "application/x-www-form-urlencoded");

    QCOMPARE(reply, QByteArray(kFilesReply));
    // The handler wrote these fields on another thread; taking its mutex makes the writes visible
    // here.
    std::lock_guard lock(mutex_);
    QCOMPARE(received_.method, std::string("POST"));
    QCOMPARE(received_.path, std::string("/CS/api/Remote/GetAppFiles"));
    QCOMPARE(received_.body, std::string("field1=test&TYPE=AwerayRemote2"));
    QCOMPARE(received_.contentType, std::string("application/x-www-form-urlencoded"));
    QCOMPARE(received_.apiKey, std::string("MOA-KVTB-3817#-R52Q9046!!"));
    QCOMPARE(received_.accept,
             std::string("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    QCOMPARE(received_.userAgent, std::string("Mozilla/3.0 (compatible; Indy Library)"));
}

void HttpClientTest::postDecodesDeclaredCharset_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    const QString reply = QStringLiteral("/reply");
    const QString chinese = QStringLiteral(u"{\"Ver\":\"中文 1.4\"}");
    // The string's 16 code units viewed as 32 raw bytes, two per unit. They are in host order,
    // which the utf-16le row takes to be little-endian.
    const QByteArray utf16(reinterpret_cast<const char*>(chinese.utf16()), chinese.size() * 2);
    QTest::newRow("utf-8 declared") << reply << QByteArray("application/json; charset=utf-8")
                                    << chinese.toUtf8() << chinese;
    QTest::newRow("none declared is utf-8")
        << reply << QByteArray("application/json") << chinese.toUtf8() << chinese;
    // The three mark bytes are part of the reply but not of the expected text, so they must be
    // removed and not decoded into an extra character.
    QTest::newRow("utf-8 byte order mark dropped")
        << reply << QByteArray("application/json; charset=UTF-8")
        << QByteArray("\xEF\xBB\xBF") + chinese.toUtf8() << chinese;
    // E9 alone is not valid UTF-8. It must be read as é and handed back as C3 A9, so four received
    // bytes become five.
    QTest::newRow("latin-1") << reply << QByteArray("text/plain; charset=ISO-8859-1") << QByteArray("caf\xE9")
                             << QStringLiteral(u"café");
    // The charset name stands in quotes with another parameter after it; both have to be parsed
    // away before the decoder is looked up.
    QTest::newRow("quoted big5, extra parameter")
        << reply << QByteArray("application/json; charset=\"big5\"; q=1")
        << QByteArray("{\"Ver\":\"\xA4\xA4\xA4\xE5 1.4\"}") << chinese;
    QTest::newRow("utf-16le") << reply << QByteArray("application/json;charset=utf-16le") << utf16 << chinese;
    // The redirect's own reply declares UTF-8; only the final one counts.
    QTest::newRow("after a redirect")
        << QStringLiteral("/moved-reply") << QByteArray("text/plain; charset=ISO-8859-1")
        << QByteArray("caf\xE9") << QStringLiteral(u"café");
}

void HttpClientTest::postDecodesDeclaredCharset()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);
    {
        // The block ends before Post on purpose: the /reply handler takes the same mutex, and
        // holding it here would leave Post waiting for an answer that cannot be made.
        std::lock_guard lock(mutex_);
        replyType_ = contentType.toStdString();
        replyBody_ = body.toStdString();
    }
    HttpClient client;
    // Whatever charset the server declares, Post returns UTF-8, so the expected text is encoded
    // that way for the comparison.
    QCOMPARE(client.Post(server_.Url(path), "a=1", "application/x-www-form-urlencoded"), expected.toUtf8());
}

void HttpClientTest::postRefusesUnknownCharset()
{
    {
        std::lock_guard lock(mutex_);
        replyType_ = "application/json; charset=x-made-up";
        // Plain ASCII that would decode under almost any guess, so the refusal can only come from
        // the charset name, which the message has to repeat.
        replyBody_ = "{}";
    }
    HttpClient client;
    try {
        client.Post(server_.Url(QStringLiteral("/reply")), "a=1", "application/x-www-form-urlencoded");
        QFAIL("an undecodable reply was accepted");
    } catch (const HttpError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("x-made-up")), e.what());
    }
}

void HttpClientTest::errorStatusRaisesStatusLine_data()
{
    QTest::addColumn<bool>("post");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // The message must be the full status line, with the reason phrase that goes with the code.
    QTest::newRow("GET 404") << false << 404 << QStringLiteral("HTTP/1.1 404 Not Found");
    QTest::newRow("GET 500") << false << 500 << QStringLiteral("HTTP/1.1 500 Internal Server Error");
    QTest::newRow("POST 404") << true << 404 << QStringLiteral("HTTP/1.1 404 Not Found");
    QTest::newRow("POST 503") << true << 503 << QStringLiteral("HTTP/1.1 503 Service Unavailable");
}

void HttpClientTest::errorStatusRaisesStatusLine()
{
    QFETCH(bool, post);
    QFETCH(int, status);
    QFETCH(QString, message);
    HttpClient client;
    const QUrl url = server_.Url(QStringLiteral("/status/%1").arg(status));
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    ProgressLog log;
    try {
        if (post)
            client.Post(url, "a=1", "application/x-www-form-urlencoded");
        else
            client.Get(url, sink, log.Callbacks());
        QFAIL("an error status was taken for success");
    } catch (const HttpError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
        // The number is also available on its own, so callers need not parse the text.
        QCOMPARE(e.Status(), status);
    }
    // The server does send a page with these statuses. For GET rows neither its bytes nor its size
    // may be reported, so the status has to be looked at before the body is passed on.
    QVERIFY2(stored.isEmpty(), "the error page went into the sink");
    QVERIFY(log.begins.isEmpty());
}

void HttpClientTest::connectionRefusedRaises()
{
    quint16 freePort = 0;
    {
        // Listening makes the system pick an unused port; leaving the block closes it again, so a
        // connection to that number finds no listener and is refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        freePort = probe.serverPort();
    }
    HttpClient client;
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/file").arg(freePort));
    // Both methods are tried against the same closed port and must fail alike.
    for (const bool post : {true, false}) {
        try {
            if (post)
                client.Post(url, "a=1", "application/x-www-form-urlencoded");
            else
                client.Get(url, sink);
            QFAIL("a refused connection was taken for success");
        } catch (const HttpError& e) {
            // The wording comes from below the client, so only the telling word is looked for, in
            // either case.
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("refused"), Qt::CaseInsensitive),
                     e.what());
            // No reply was received, and status 0 stands for that.
            QCOMPARE(e.Status(), 0);
        }
    }
}

void HttpClientTest::refusesNonWebAddresses_data()
{
    QTest::addColumn<QString>("address");
    // Qt's network classes can open file addresses themselves, so without a check of its own the
    // client would read a local file here.
    QTest::newRow("local file") << QStringLiteral("file:///etc/hostname");
    QTest::newRow("other scheme") << QStringLiteral("ftp://127.0.0.1/a.exe");
    // The scheme is right but the host is empty, so looking at the scheme alone would let it
    // through.
    QTest::newRow("no host") << QStringLiteral("http:///a.exe");
    QTest::newRow("relative") << QStringLiteral("a.exe");
    QTest::newRow("empty") << QString();
}

void HttpClientTest::refusesNonWebAddresses()
{
    QFETCH(QString, address);
    HttpClient client;
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    // The refusal must be an HttpError like other request failures, so callers need just one
    // handler, and nothing may reach the sink.
    QVERIFY_THROWS_EXCEPTION(HttpError, client.Get(QUrl(address), sink));
    QVERIFY_THROWS_EXCEPTION(HttpError,
                             client.Post(QUrl(address), "a=1", "application/x-www-form-urlencoded"));
    QVERIFY(stored.isEmpty());
}

void HttpClientTest::getStreamsWithProgress_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("announced");
    QTest::addColumn<qint64>("readBuffer");
    QTest::newRow("content-length") << QStringLiteral("/file") << qint64(kFileSize)
                                    << HttpClient::kDefaultReadBufferSize;
    // Without a Content-Length the total is unknown and is announced as -1, while the bytes
    // delivered must be the same.
    QTest::newRow("chunked, no length")
        << QStringLiteral("/chunked") << qint64(-1) << HttpClient::kDefaultReadBufferSize;
    // A body of 3145851 bytes through a 4096-byte buffer: the client has to keep emptying it, or
    // the transfer would stall.
    QTest::newRow("tiny read buffer") << QStringLiteral("/file") << qint64(kFileSize) << qint64(4096);
    QTest::newRow("empty body") << QStringLiteral("/empty") << qint64(0)
                                << HttpClient::kDefaultReadBufferSize;
}

void HttpClientTest::getStreamsWithProgress()
{
    QFETCH(QString, path);
    QFETCH(qint64, announced);
    QFETCH(qint64, readBuffer);
    // An announced 0 marks the empty route; -1 and the real size both stand for the full pattern.
    const QByteArray expected = announced == 0 ? QByteArray() : file_;

    HttpClient client;
    client.SetReadBufferSize(readBuffer);
    // A zero interval takes throttling out of the picture, so the order of the reports can be
    // judged piece by piece.
    client.SetProgressInterval(0ms);
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    ProgressLog log;
    client.Get(server_.Url(path), sink, log.Callbacks());

    // Sizes first, because this failure prints both numbers; the byte comparison below reports
    // just yes or no and does not dump megabytes.
    QCOMPARE(stored.size(), expected.size());
    QVERIFY(stored == expected);
    // Exactly one announcement per transfer, made even for an empty body, where it is 0.
    QCOMPARE(log.begins, QList<qint64>{announced});
    QVERIFY(!log.progress.isEmpty());
    // The last report equals the full size. An empty body still gets one report, of 0.
    QCOMPARE(log.progress.last(), qint64(expected.size()));
    // Strictly rising counts mean that the closing report must not repeat a total already given
    // with the last piece.
    for (qsizetype i = 1; i < log.progress.size(); ++i)
        QVERIFY2(log.progress[i] > log.progress[i - 1], "progress went backwards or repeated");
    // Applies to the 3 MiB bodies and skips the empty one, for which a single report is right.
    if (expected.size() > 1024 * 1024)
        QVERIFY2(log.progress.size() > 1, "the body arrived in one piece");
}

void HttpClientTest::getWritesChunksBeforeTheBodyEnds()
{
    // The server holds back the second half until the client reports the first: a client that
    // kept the whole body before writing, or sat on a throttled progress report while the data
    // stalls, would stall here.
    {
        // Both flags are cleared before the request, so an earlier run cannot release the server
        // too soon or fail this one.
        std::lock_guard lock(haltMutex_);
        clientHasHalf_ = false;
    }
    serverWaitedInVain_ = false;
    HttpClient client;
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    TransferCallbacks callbacks;
    callbacks.onProgress = [&](qint64 received) {
        // The sink already holds the reported bytes when the callback runs: data is written first
        // and counted afterwards.
        QCOMPARE(stored.size(), received);
        // 1572925 is all the server sends before it waits, so this becomes true only if that last
        // byte was both stored and reported. The flag is set under the mutex, then the waiting
        // handler is woken.
        if (received >= file_.size() / 2) {
            std::lock_guard lock(haltMutex_);
            clientHasHalf_ = true;
            haltWake_.notify_all();
        }
    };
    client.Get(server_.Url(QStringLiteral("/halting")), sink, callbacks);
    // The transfer completes either way, as the server goes on after its wait; the flag is what
    // tells streaming from collecting.
    QVERIFY2(!serverWaitedInVain_, "the first half never reached the sink before the rest was sent");
    QVERIFY(stored == file_);
}

void HttpClientTest::progressIsThrottledButEndsAtTheTotal()
{
    HttpClient client;
    client.SetReadBufferSize(4096); // many small pieces
    // Far longer than the test runs, so no report in between can come from the interval elapsing.
    // At 4096 bytes a piece the body would take 769 pieces, yet two reports are expected.
    client.SetProgressInterval(std::chrono::hours(1));
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    ProgressLog log;
    client.Get(server_.Url(QStringLiteral("/file")), sink, log.Callbacks());
    // The first piece is reported at once, then nothing until the final count.
    QCOMPARE(log.progress.size(), 2);
    // The first report has to be a partial count; a total given twice would also make two entries.
    QVERIFY(log.progress.first() < kFileSize);
    QCOMPARE(log.progress.last(), kFileSize);
    QVERIFY(stored == file_);
}

void HttpClientTest::cutTransferRaises()
{
    HttpClient client;
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    ProgressLog log;
    try {
        client.Get(server_.Url(QStringLiteral("/cut")), sink, log.Callbacks());
        QFAIL("a cut transfer was taken for success");
    } catch (const HttpError& e) {
        // A connection closed early must not look like the end of the body. The message names the
        // announced size, "of 3145851 bytes", so the shortfall can be seen.
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("of %1 bytes").arg(kFileSize)),
                 e.what());
    }
    // What was received stays in the sink, so discarding it is up to the caller. The exact amount
    // is left open, as data still under way may be lost.
    QVERIFY(stored.size() < kFileSize);
    QCOMPARE(log.begins, QList<qint64>{kFileSize});
}

void HttpClientTest::redirectDeliversTheTargetOnly()
{
    HttpClient client;
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    ProgressLog log;
    client.Get(server_.Url(QStringLiteral("/redirect")), sink, log.Callbacks());
    QCOMPARE(stored, QByteArray("the small body"));
    // "the small body" has 14 bytes. One entry shows that the redirect's own reply was not
    // announced as a transfer.
    QCOMPARE(log.begins, QList<qint64>{14});
}

void HttpClientTest::nestedLoopKeepsTimersRunning()
{
    int ticks = 0;
    // The timer lives in the test thread, so it can tick only if Post runs an event loop while it
    // waits.
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] { ++ticks; });
    timer.start();
    HttpClient client;
    client.Post(server_.Url(QStringLiteral("/slow/400")), "a=1", "application/x-www-form-urlencoded");
    // 400 ms at 10 ms a tick allows about 40; asking for 5 leaves room for a busy machine, while a
    // blocking wait would give none.
    QVERIFY2(ticks >= 5, qPrintable(QStringLiteral("only %1 timer ticks while blocked").arg(ticks)));
}

void HttpClientTest::timeoutRaisesWhenSet()
{
    HttpClient client;
    // 150 ms against an answer that takes 1500 ms: the request has to end by itself, well before
    // the server speaks.
    client.SetTimeout(150ms);
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    QElapsedTimer clock;
    clock.start();
    QVERIFY_THROWS_EXCEPTION(HttpError, client.Get(server_.Url(QStringLiteral("/slow/1500")), sink));
    // Below the server's delay, so the error cannot have been caused by the late answer.
    QVERIFY(clock.elapsed() < 1400);
    // Without a time-out the same slow answer arrives.
    HttpClient patient;
    // The same sink is used again. Finding just "late" in it also shows that the request which
    // timed out wrote nothing.
    patient.Get(server_.Url(QStringLiteral("/slow/300")), sink);
    QCOMPARE(stored, QByteArray("late"));
}

void HttpClientTest::connectTimeoutEndsAHangingConnect()
{
    // A listening socket whose accept queue is full: the kernel drops further handshakes, so a
    // connect to it hangs, as to a server behind a silent firewall.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    // The zeroed port lets the system choose a free one at bind; getsockname below reads the
    // choice back into the same structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QVERIFY(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0);
    // Linux still queues a connection with a backlog of 0, so the fillers below have to take that
    // place before the client tries.
    QVERIFY(listen(listener, 0) == 0);
    socklen_t length = sizeof address;
    QVERIFY(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    std::vector<int> fillers;
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, because the fillers that do not fit would otherwise hang in connect
        // themselves. The leading :: below is needed, as QObject's own connect hides the system
        // call.
        const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        fillers.push_back(filler);
    }
    // Gives the kernel time to finish the handshakes that fit, so the queue is full when the
    // client connects.
    QTest::qWait(100);

    HttpClient client;
    client.SetConnectTimeout(300ms);
    client.SetTimeout(60s); // the idle time-out must not be what ends it
    QElapsedTimer clock;
    clock.start();
    QString message;
    // No QFAIL after Post: if it returned normally, the message would stay empty and the check on
    // its beginning would fail.
    try {
        client.Post(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(ntohs(address.sin_port))), "a=1",
                    "application/x-www-form-urlencoded");
    } catch (const HttpError& e) {
        message = QString::fromUtf8(e.what());
    }
    // Closed before the checks, since a failing check returns from the test at once and would
    // leave the sockets open.
    for (const int filler : fillers)
        close(filler);
    close(listener);
    // The text has to be the one for a failed connect, which sets it apart from an idle time-out.
    QVERIFY2(message.startsWith(QStringLiteral(u"無法連線到伺服器")), qPrintable(message));
    // Ten times the 300 ms limit, but far below the 60 s idle limit, so only the connect limit can
    // have ended it.
    QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
}

void HttpClientTest::callbackErrorStopsTheTransfer()
{
    HttpClient client;
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    TransferCallbacks callbacks;
    int calls = 0;
    callbacks.onProgress = [&](qint64) {
        ++calls;
        // Thrown while the transfer is running inside Get; it has to be carried out to the caller
        // of Get as it is.
        throw std::runtime_error("stopped by the dialog");
    };
    try {
        client.Get(server_.Url(QStringLiteral("/file")), sink, callbacks);
        QFAIL("the callback's error was lost");
    } catch (const HttpError&) {
        QFAIL("the callback's error was replaced");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("stopped by the dialog"));
    }
    // After the throw no further report may come, not even a closing one.
    QCOMPARE(calls, 1);
    // The client stays usable.
    QByteArray again;
    QBuffer second(&again);
    second.open(QIODevice::WriteOnly);
    // The same client object is used again, so nothing of the aborted transfer may linger in it or
    // reach the new sink.
    client.Get(server_.Url(QStringLiteral("/small")), second);
    QCOMPARE(again, QByteArray("the small body"));
}

void HttpClientTest::sinkWriteFailureRaises()
{
    // A full disk, as the device that is always full shows it.
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so a write meets the device at once; with QFile's buffer the failure would
    // appear only at a later flush. Systems without the device skip the test.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full here");
    HttpClient client;
    try {
        client.Get(server_.Url(QStringLiteral("/small")), full);
        QFAIL("a sink that takes nothing was taken for success");
    } catch (const std::runtime_error& e) {
        // The client's own prefix comes first and the device's error text follows, so the user
        // learns both that storing failed and why.
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("cannot store the received data: ")),
                 e.what());
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("space"), Qt::CaseInsensitive),
                 e.what());
    }
}

// A core application provides the event loop that the timers and network requests need; no display
// is involved.
QTEST_GUILESS_MAIN(HttpClientTest)
#include "tst_http_client.moc"
