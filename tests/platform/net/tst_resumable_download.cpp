// Broken transfers taken up again: range requests only for the same file, restarts otherwise,
// against a server on 127.0.0.1 that cuts, swaps and ignores what it is asked.
#include "platform/net/file_download.h"
#include "platform/net/resumable_transfer.h"

#include "hostile_file_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kx;
using kx::test::HostileFileServer;
using kx::test::PatternBytes;

namespace {

constexpr qint64 kSize = 1000 * 1000;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The Range of each request, a repeat of the one before left out: Qt itself may send a request
// again when its connection drops early, before the reply reaches this code.
QList<QByteArray> Ranges(const HostileFileServer& server)
{
    QList<QByteArray> ranges;
    for (const auto& seen : server.Requests())
        if (ranges.isEmpty() || ranges.last() != seen.range)
            ranges.append(seen.range);
    return ranges;
}

QByteArray OtherBytes(qsizetype size)
{
    QByteArray bytes = PatternBytes(size);
    for (char& c : bytes)
        c = char(~c);
    return bytes;
}

struct Run {
    QTemporaryDir folder;
    QString target = folder.filePath(QStringLiteral("tool.exe"));
    QList<RetryNotice> notices;
    QList<qint64> progress;
    RetryPolicy policy;
    // Larger than any reply here: when a connection breaks, the network thread drops what it
    // holds beyond what it has handed over, so only with a larger buffer are resume points exact.
    qint64 readBuffer = 2 * kSize;

    explicit Run(int retries = 3)
    {
        policy.retries = retries;
        policy.firstWait = std::chrono::milliseconds(1);
        policy.onRetry = [this](const RetryNotice& n) { notices.append(n); };
    }
    DownloadResult Fetch(const QUrl& url, const FileVerifier& verify = {})
    {
        HttpClient client;
        client.SetReadBufferSize(readBuffer);
        TransferCallbacks callbacks;
        callbacks.onProgress = [this](qint64 r) { progress.append(r); };
        return DownloadToFile(client, url, target, callbacks, verify, policy);
    }
    QStringList Entries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

class ResumableDownloadTest : public QObject {
    Q_OBJECT

private slots:
    void cutThreeTimesCompletesWithIdenticalBytes()
    {
        HostileFileServer server;
        const QByteArray file = PatternBytes(kSize);
        server.SetFile(file);
        server.cutEvery = 300000;
        Run run;
        const DownloadResult result = run.Fetch(server.Url());

        QVERIFY(ReadAll(run.target) == file);
        QCOMPARE(result.tries, 4);
        QVERIFY(result.resumed);
        QCOMPARE(result.bytesReceived, kSize); // nothing fetched twice
        QCOMPARE(Ranges(server), (QList<QByteArray>{"", "bytes=300000-", "bytes=600000-", "bytes=900000-"}));
        QCOMPARE(server.Requests().last().ifRange, QByteArray("\"v1\""));
        QCOMPARE(run.notices.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(run.notices[i].attempt, i + 1);
            QVERIFY(run.notices[i].resuming);
            QCOMPARE(run.notices[i].kept, 300000 * (i + 1));
        }
        // Progress counts the whole file across the tries, never going back.
        QVERIFY(std::is_sorted(run.progress.begin(), run.progress.end()));
        QCOMPARE(run.progress.last(), kSize);
        QCOMPARE(run.Entries(), QStringList{QStringLiteral("tool.exe")});
    }

    // With a buffer smaller than a reply some bytes of each cut reply are lost on the way; a
    // resume still moves on, fetches again at most one buffer's worth, and the file comes whole.
    void smallReadBufferBoundsWhatIsFetchedAgain()
    {
        HostileFileServer server;
        const QByteArray file = PatternBytes(kSize);
        server.SetFile(file);
        server.cutEvery = 300000;
        Run run(6);
        run.readBuffer = 64 * 1024;
        const DownloadResult result = run.Fetch(server.Url());

        QVERIFY(ReadAll(run.target) == file);
        QVERIFY(result.resumed);
        const QList<QByteArray> ranges = Ranges(server);
        QVERIFY2(ranges.size() >= 4, ranges.join(' ').constData());
        qint64 start = 0;
        for (qsizetype i = 1; i < ranges.size(); ++i) {
            const QByteArray& range = ranges[i];
            QVERIFY2(range.startsWith("bytes=") && range.endsWith('-'), range.constData());
            const qint64 next = range.mid(6, range.size() - 7).toLongLong();
            QVERIFY2(next > start && next <= start + 300000, range.constData());
            QVERIFY2(start + 300000 - next <= run.readBuffer, range.constData());
            start = next;
        }
    }

    void triesUsedUpFailsAndLeavesNothing()
    {
        HostileFileServer server;
        server.SetFile(PatternBytes(kSize));
        server.cutEvery = 200000;
        Run run(2);
        try {
            run.Fetch(server.Url());
            QFAIL("a transfer cut more often than allowed was reported as success");
        } catch (const HttpError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral(u"已重試 2 次")), e.what());
            QVERIFY(e.Message().contains(QStringLiteral("transfer cut off")));
        }
        QCOMPARE(Ranges(server), (QList<QByteArray>{"", "bytes=200000-", "bytes=400000-"}));
        QCOMPARE(run.Entries(), QStringList{});
    }

    // The file changes after the first, cut reply. However the server answers the range
    // request, the result is the new file whole.
    void changedFileRestarts_data()
    {
        QTest::addColumn<bool>("ignoreIfRange");
        QTest::addColumn<qint64>("newSize");
        QTest::addColumn<QList<QByteArray>>("ranges");
        QTest::addColumn<qint64>("received");
        // An honest server answers 200 with the new file: its body is taken from the start.
        QTest::addRow("200 to the range request")
            << false << kSize + 5000 << QList<QByteArray>{"", "bytes=300000-"} << 300000 + kSize + 5000;
        // A server that ignores If-Range gives a range of another total size: start over.
        QTest::addRow("206 of another size")
            << true << kSize + 5000 << QList<QByteArray>{"", "bytes=300000-", ""} << 300000 + kSize + 5000;
        // Same size, mixed bytes: only the check can tell; the resumed file is fetched again whole.
        QTest::addRow("206 of the same size")
            << true << kSize << QList<QByteArray>{"", "bytes=300000-", ""} << 2 * kSize;
    }
    void changedFileRestarts()
    {
        QFETCH(bool, ignoreIfRange);
        QFETCH(qint64, newSize);
        QFETCH(QList<QByteArray>, ranges);
        QFETCH(qint64, received);
        HostileFileServer server;
        server.SetFile(PatternBytes(kSize));
        const QByteArray changed = OtherBytes(newSize);
        server.cutEvery = 300000;
        server.ignoreIfRange = ignoreIfRange;
        server.beforeRequest = [&](int n) {
            if (n == 2) {
                server.SetFile(changed);
                server.cutEvery = 0;
            }
        };
        const QByteArray expectedHash = QCryptographicHash::hash(changed, QCryptographicHash::Sha256);
        int checks = 0;
        Run run;
        const DownloadResult result = run.Fetch(server.Url(), [&](const QString& path) {
            ++checks;
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) == expectedHash
                ? VerifyResult::Accepted()
                : VerifyResult::Refused(QStringLiteral("hash differs"));
        });
        QVERIFY(ReadAll(run.target) == changed);
        QCOMPARE(Ranges(server), ranges);
        QCOMPARE(result.bytesReceived, received);
        QCOMPARE(checks, ignoreIfRange && newSize == kSize ? 2 : 1);
    }

    void withoutValidatorsATryStartsOver()
    {
        HostileFileServer server;
        const QByteArray file = PatternBytes(kSize);
        server.SetFile(file);
        server.validators = false;
        server.beforeRequest = [&](int n) { server.cutEvery = n == 1 ? 400000 : 0; };
        Run run;
        run.Fetch(server.Url());
        QVERIFY(ReadAll(run.target) == file);
        QCOMPARE(Ranges(server), QList<QByteArray>{""}); // no range without a validator
        QCOMPARE(run.notices.size(), 1);
        QVERIFY(!run.notices[0].resuming);
    }

    void contentRangeParsing_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("total");
        QTest::addRow("plain") << QByteArray("bytes 100-199/1000") << true << qint64(100) << qint64(1000);
        QTest::addRow("blanks") << QByteArray(" bytes  0-0/1 ") << true << qint64(0) << qint64(1);
        QTest::addRow("unknown total") << QByteArray("bytes 1-2/*") << false << qint64(0) << qint64(0);
        QTest::addRow("unsatisfied") << QByteArray("bytes */1000") << false << qint64(0) << qint64(0);
        QTest::addRow("last before first") << QByteArray("bytes 5-4/10") << false << qint64(0) << qint64(0);
        QTest::addRow("past the total") << QByteArray("bytes 0-10/10") << false << qint64(0) << qint64(0);
        QTest::addRow("other unit") << QByteArray("items 0-1/10") << false << qint64(0) << qint64(0);
    }
    void contentRangeParsing()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, valid);
        const auto range = ParseContentRange(value);
        QCOMPARE(range.has_value(), valid);
        if (valid) {
            QTEST(range->first, "first");
            QTEST(range->total, "total");
        }
    }
};

QTEST_GUILESS_MAIN(ResumableDownloadTest)
#include "tst_resumable_download.moc"
