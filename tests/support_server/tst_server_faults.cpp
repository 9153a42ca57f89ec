// The reference support server under faulty clients: each fault runs against the real server
// process while a normal request in parallel must still be answered in time, and the log must
// say what happened.
#include "server_process.h"
#include "support_server/file_signing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

using kx::test::ServerProcess;

namespace {

constexpr int kServerThreads = 8; // the smallest pool the server accepts: faults show soonest

// A raw connection, for clients no HTTP library would make.
class RawClient {
public:
    // Connects to the server on the loopback address. A failure is kept in connected_ and not
    // thrown, so callers check connected() before they send.
    explicit RawClient(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Ten seconds for a blocked send or receive: with a silent server, Send returns false and
        // Receive returns short, and the test does not hang.
        timeval tv{10, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }
    bool Send(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            // One send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
            // to a closed connection into an error; without it SIGPIPE would end the test process.
            const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    // Reads until count bytes arrived or the peer closed; what arrived.
    std::string Receive(size_t count)
    {
        std::string out;
        char buf[65536];
        while (out.size() < count) {
            // Asks for no more than is still missing, so the result is never longer than count. A
            // timeout ends the loop like a close does, so callers check the size or the content.
            const ssize_t n = ::recv(fd_, buf, std::min(sizeof buf, count - out.size()), 0);
            if (n <= 0)
                break;
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }
    // Closes at once with a reset, the way a killed client goes.
    void Abort()
    {
        // Linger on with zero seconds makes close drop unsent data and send a reset instead of the
        // normal goodbye.
        linger l{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        Close();
    }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // Marks the socket as closed, so the destructor after Abort does not close the same number
        // again, which might by then belong to another file.
        fd_ = -1;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// A failed check in here marks the running test as failed but returns from this helper alone.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

// The tests share one server process and one log file, started in initTestCase. Requests that are
// looked up in the log carry a mark of their own in the path or query, such as leaver=3 or
// huge=body, so a test does not take another's line for its own.
class ServerFaultsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void clientsLeavingMidDownload();
    void slowHeaderTrickle();
    void hugeBody();
    void hugeHeader_data();
    void hugeHeader();
    void signatureMissing();
    void headerLimitIsASetting();

private:
    // A normal download of a small file, answered in full within a few seconds.
    bool NormalRequestServed(int timeoutSec = 5) const;
    // The log's text once it holds a line matching pattern (waits up to 10 s; empty when never).
    QString WaitForLog(const QString& pattern) const;

    // Declared before server_, so it is destroyed after it: the server is ended before its
    // catalogue, key and log are deleted.
    QTemporaryDir dir_;
    QString logFile_;
    QByteArray bigFile_;
    ServerProcess server_;
};

void ServerFaultsTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    QDir root(dir_.path());
    QVERIFY(root.mkpath(QStringLiteral("cat/program")));
    QVERIFY(root.mkpath(QStringLiteral("cat/tools/AnyDesk6")));
    WriteFile(root.filePath("cat/version.txt"), "1.4\n");
    WriteFile(root.filePath("cat/program/KXRemote"), "program");
    WriteFile(root.filePath("cat/tools/AnyDesk6/readme.txt"), "read me");
    // Far more than the 200000 bytes a leaver reads, and more than socket buffers usually hold, so
    // the server is still sending when the clients go.
    bigFile_ = QByteArray(24 * 1024 * 1024, 'k');
    WriteFile(root.filePath("cat/tools/AnyDesk6/AnyDesk6.exe"), bigFile_);
    const QString key = root.filePath("signing.pem");
    const std::string pem = kx::GeneratePrivateKeyPem();
    WriteFile(key, QByteArray(pem.data(), qsizetype(pem.size())));
    logFile_ = root.filePath("requests.log");
    // The short 2 seconds for slow headers let slowHeaderTrickle see the server act within its own
    // waiting times.
    QVERIFY(server_.Start({"--catalogue", root.filePath("cat"), "--threads", QString::number(kServerThreads),
                           "--slow-header-seconds", "2", "--signing-key", key, "--log", logFile_}));
}

// Stop returns false when the process is already gone, so a server that crashed in one of the
// tests is noticed here at the latest.
void ServerFaultsTest::cleanupTestCase() { QVERIFY2(server_.Stop(), "server did not end cleanly"); }

bool ServerFaultsTest::NormalRequestServed(int timeoutSec) const
{
    httplib::Client cli("127.0.0.1", server_.port());
    cli.set_connection_timeout(timeoutSec);
    cli.set_read_timeout(timeoutSec);
    QElapsedTimer timer;
    timer.start();
    const auto res = cli.Get("/CS/files/tools/AnyDesk6/readme.txt");
    // The total time is checked as well because the client's timeouts cover a single connect or
    // read; a reply in small pieces could stay within them and still take too long.
    return res && res->status == 200 && res->body == "read me" && timer.elapsed() < timeoutSec * 1000;
}

QString ServerFaultsTest::WaitForLog(const QString& pattern) const
{
    const QRegularExpression re(pattern, QRegularExpression::MultilineOption);
    // The server is another process and may write its line after the client has its reply, so the
    // file is opened and read afresh, up to 100 times with 100 ms between.
    for (int i = 0; i < 100; ++i) {
        QFile log(logFile_);
        if (log.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(log.readAll());
            if (re.match(text).hasMatch())
                return text;
        }
        QThread::msleep(100);
    }
    return {};
}

void ServerFaultsTest::clientsLeavingMidDownload()
{
    // More leavers than workers: a worker stuck on a gone client would starve the rest.
    std::vector<std::unique_ptr<RawClient>> leavers;
    for (int i = 0; i < kServerThreads * 2; ++i) {
        auto c = std::make_unique<RawClient>(server_.port());
        QVERIFY(c->connected());
        QVERIFY(c->Send("GET /CS/files/tools/AnyDesk6/AnyDesk6.exe?leaver=" + std::to_string(i)
                        + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        // This much received, reply header included, proves the download is under way before the
        // next client connects.
        QVERIFY(c->Receive(200000).size() == 200000);
        leavers.push_back(std::move(c));
    }
    // They leave together, after all 16 have been connected at the same time, twice the 8 workers.
    for (auto& c : leavers)
        c->Abort();
    QVERIFY(NormalRequestServed());
    // Each cut download is logged with the bytes that went out, fewer than the file, and why.
    const QString log = WaitForLog(QStringLiteral("leaver=%1 200 ").arg(kServerThreads * 2 - 1));
    QVERIFY2(!log.isEmpty(), "the last leaver is not in the log");
    // The reason is an optional group on purpose: a line without it still matches and fails the
    // check below with its own text, where a strict pattern would just give a lower count.
    auto lines = QRegularExpression(
                     QStringLiteral("AnyDesk6.exe\\?leaver=\\d+ 200 (\\d+)( client went away)?\\n"))
                     .globalMatch(log);
    int count = 0;
    for (; lines.hasNext(); ++count) {
        const auto line = lines.next();
        QVERIFY2(line.captured(1).toLongLong() < bigFile_.size(), qPrintable(line.captured(0)));
        QVERIFY2(!line.captured(2).isEmpty(), qPrintable(line.captured(0)));
    }
    QCOMPARE(count, kServerThreads * 2);
}

void ServerFaultsTest::slowHeaderTrickle()
{
    // Clients that send their headers a line at a time, never finishing: more of them than workers.
    std::atomic<bool> stop{false};
    std::vector<std::thread> tricklers;
    std::atomic<int> connected{0};
    for (int i = 0; i < kServerThreads * 2; ++i) {
        // i is copied because the loop goes on changing it; the rest is taken by reference, so the
        // threads must be joined before these locals end.
        tricklers.emplace_back([&, i] {
            RawClient c(server_.port());
            if (!c.connected() || !c.Send("GET /slow" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\n"))
                return;
            ++connected;
            for (int line = 0; !stop; ++line) {
                if (!c.Send("X-Trickle-" + std::to_string(line) + ": 1\r\n"))
                    return; // the server gave up on us
                // One second between header lines, slept in tenths so that stop is noticed
                // quickly.
                for (int t = 0; t < 10 && !stop; ++t)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    }
    // Long enough for the 16 clients to connect, yet below the 2 seconds set for slow headers.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    QCOMPARE(connected.load(), kServerThreads * 2);
    // Both results are kept and checked after the joins: a failing QVERIFY returns at once, and
    // destroying a thread that is still joinable would end the process.
    const bool served = NormalRequestServed();
    const bool logged = !WaitForLog(QStringLiteral("slow request header: \\d+ connection")).isEmpty();
    stop = true;
    for (auto& t : tricklers)
        t.join();
    QVERIFY2(served, "a normal request waited behind clients trickling their headers");
    QVERIFY(logged);
}

void ServerFaultsTest::hugeBody()
{
    // Announced and sent: far beyond what the web API ever takes.
    RawClient c(server_.port());
    QVERIFY(c.connected());
    const size_t size = 64 * 1024 * 1024;
    QVERIFY(c.Send("POST /CS/api/Remote/GetAppFiles?huge=body HTTP/1.1\r\nHost: x\r\nContent-Length: "
                   + std::to_string(size) + "\r\n\r\n"));
    // Sent from a second thread, since 64 MiB blocks as soon as the server stops reading, and this
    // thread has to make the normal request and read the refusal meanwhile.
    std::thread sender([&] { c.Send(std::string(size, 'a')); }); // may fail once refused
    QVERIFY(NormalRequestServed());
    const std::string reply = c.Receive(4096);
    c.Abort();
    sender.join();
    QVERIFY2(QByteArray::fromStdString(reply).startsWith("HTTP/1.1 413"), reply.substr(0, 80).c_str());
    QVERIFY(!WaitForLog(QStringLiteral("POST /CS/api/Remote/GetAppFiles\\?huge=body 413 ")).isEmpty());
}

void ServerFaultsTest::hugeHeader_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<int>("lines");
    // One line of 1 MiB tests the length of a single line; the next row has short lines of 100
    // bytes that add up to over 20 MB.
    QTest::newRow("one long line") << QByteArray("long") << 1024 * 1024 << 1;
    QTest::newRow("many lines") << QByteArray("many") << 100 << 200000;
}

void ServerFaultsTest::hugeHeader()
{
    QFETCH(QByteArray, name);
    QFETCH(int, lineLength);
    QFETCH(int, lines);
    RawClient c(server_.port());
    QVERIFY(c.connected());
    std::thread sender([&] {
        // The row's name goes into the query, so the log search below finds this row's request and
        // not the other's.
        std::string request = "GET /CS/files/tools/AnyDesk6/readme.txt?huge=" + name.toStdString()
            + " HTTP/1.1\r\nHost: x\r\n";
        for (int i = 0; i < lines; ++i)
            request += "X-" + std::to_string(i) + ": " + std::string(size_t(lineLength), 'h') + "\r\n";
        c.Send(request + "\r\n"); // may fail once refused
    });
    QVERIFY(NormalRequestServed());
    const std::string reply = c.Receive(4096);
    c.Abort();
    sender.join();
    QVERIFY2(!QByteArray::fromStdString(reply).startsWith("HTTP/1.1 200"), "the huge header was taken");
    // Refused and logged: a line longer than a header line may be (400), or too much in all (431).
    QVERIFY(!WaitForLog(QStringLiteral("GET /CS/files/tools/AnyDesk6/readme.txt\\?huge=%1 (400|431) ")
                            .arg(QString::fromLatin1(name)))
                 .isEmpty());
    QVERIFY(QByteArray::fromStdString(reply).startsWith("HTTP/1.1 400")
            || QByteArray::fromStdString(reply).startsWith("HTTP/1.1 431"));
}

void ServerFaultsTest::signatureMissing()
{
    // A signature asked for a file the catalogue lost: 404 and a log line, nothing else changes.
    httplib::Client cli("127.0.0.1", server_.port());
    cli.set_read_timeout(5);
    const auto missing = cli.Get("/CS/files/tools/AnyDesk6/gone.exe.sig");
    QVERIFY(missing);
    QCOMPARE(missing->status, 404);
    const auto sig = cli.Get("/CS/files/tools/AnyDesk6/readme.txt.sig");
    // A file that exists gets its signature, 64 raw bytes for Ed25519, which shows that the 404
    // above comes from the missing file and not from signing being off.
    QVERIFY(sig && sig->status == 200 && sig->body.size() == 64);
    QVERIFY(NormalRequestServed());
    QVERIFY(!WaitForLog(QStringLiteral("GET /CS/files/tools/AnyDesk6/gone.exe.sig 404 ")).isEmpty());
}

void ServerFaultsTest::headerLimitIsASetting()
{
    // A second server with its own limit, so the shared one keeps its settings for the other
    // tests.
    ServerProcess strict;
    QVERIFY(strict.Start(
        {"--catalogue", QDir(dir_.path()).filePath("cat"), "--max-header-bytes", "2048", "--log", logFile_}));
    auto cli = strict.Client();
    // With a limit of 2048, 1500 bytes of padding leave room for the client's other headers, while
    // 3000 are too many by themselves.
    for (const auto& [bytes, status] : {std::pair{1500, 200}, std::pair{3000, 431}}) {
        const auto res = cli.Get("/CS/files/tools/AnyDesk6/readme.txt",
                                 {{"X-Pad", std::string(size_t(bytes), 'p')}});
        QVERIFY(res);
        QCOMPARE(res->status, status);
    }
    QVERIFY(strict.Stop());

    // Run directly and not through ServerProcess, whose Start would just return false: here the
    // exit code and the message naming the option matter.
    QProcess bad;
    bad.start(QStringLiteral(KX_SUPPORT_SERVER),
              {"--catalogue", QDir(dir_.path()).filePath("cat"), "--max-header-bytes", "10"});
    QVERIFY(bad.waitForFinished(10000));
    QCOMPARE(bad.exitCode(), 2);
    QVERIFY(bad.readAllStandardError().contains("--max-header-bytes"));
}

// No widgets are used, so the test runs without a display.
QTEST_GUILESS_MAIN(ServerFaultsTest)
#include "tst_server_faults.moc"
