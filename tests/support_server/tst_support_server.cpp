// The reference support server, started as its own process and spoken to over HTTP.
#include "server_process.h"
#include "support_server/file_signing.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <openssl/evp.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

using kx::test::kDefaultKey;
using kx::test::ServerProcess;

namespace {

// The generator is seeded with the size, so the words it fills in repeat from run to run, and a
// failed comparison can be reproduced. Tests compare against the stored copy of the result and
// never against bytes worked out a second time.
QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator gen(static_cast<quint32>(size));
    gen.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// Opening with WriteOnly truncates, so writing a shorter text over a longer one leaves no old
// tail. The file is closed when the helper returns, so the bytes have left Qt's buffer before the
// next request asks for them. A failed check marks the running test as failed but returns only
// from this helper, and the caller carries on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The length is passed along with the pointer, so bodies holding zero bytes, such as executables
// and raw signatures, are copied whole and not cut at the first zero.
QByteArray ToBytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

// Checks a detached signature the way the launcher does: Ed25519 over SHA-512 of the file.
bool VerifySignature(const QByteArray& file, const QByteArray& sig, const QByteArray& publicKey)
{
    // The 64 bytes of the SHA-512 digest are themselves the message that Ed25519 signs. Passing
    // the file's bytes to the verify call instead would reject every signature made over the
    // digest.
    unsigned char digest[64];
    unsigned int len = 0;
    EVP_Digest(file.constData(), size_t(file.size()), digest, &len, EVP_sha512(), nullptr);
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                                size_t(publicKey.size()));
    // OpenSSL returns null when the raw key has the wrong length; Ed25519 needs exactly 32 bytes.
    // Nothing else has been allocated yet, so returning here leaks nothing.
    if (!key)
        return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // The digest argument stays null because Ed25519 does its own hashing and OpenSSL rejects an
    // explicit digest for it. It also has to be verified in one call, without update steps. Both
    // calls can return zero or a negative number on failure, so the results are compared with 1
    // and not merely tested for non-zero.
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1
        && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.constData()), size_t(sig.size()),
                            digest, sizeof digest)
            == 1;
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

} // namespace

// Qt Test runs the slots in the order they are declared, with initTestCase first and
// cleanupTestCase last, and they share one server and one catalogue. That order matters: testHooks
// leaves a canned version reply behind, so remoteVersion has to come before it, and
// logHasNoSecrets looks for log lines that streamsFile, refusedCalls and testHooks produce. A slot
// ending in _data supplies the rows for the slot of the same name.
class SupportServerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void remoteVersion();
    void appFiles_data();
    void appFiles();
    void refusedCalls_data();
    void refusedCalls();
    void streamsFile();
    void signatures();
    void pathEscapeRefused_data();
    void pathEscapeRefused();
    void parallelDownloads();
    void webPages();
    void testHooks();
    void rangesAndValidators();
    void logHasNoSecrets();
    void startOptions();

private:
    // Works only after initTestCase has set catalogue_; a default QDir means the current
    // directory.
    QString Cat(const QString& rel) const { return catalogue_.filePath(rel); }
    // Sends a form post to one of the API routes. An empty key leaves the header out altogether,
    // so a "no key" case tests a missing header and not a blank one. The result is false when no
    // reply arrived, so callers check it before reading the status.
    httplib::Result Post(const std::string& route, const std::string& body,
                         const std::string& key = kDefaultKey)
    {
        auto cli = server_.Client();
        httplib::Headers headers;
        if (!key.empty())
            headers.emplace("WebAPIKey", key);
        return cli.Post(("/CS/api/Remote/" + route).c_str(), headers, body,
                        "application/x-www-form-urlencoded");
    }

    // Members are destroyed in reverse order, so server_ goes before the temporary directory it
    // serves from is removed.
    QTemporaryDir dir_;
    QDir catalogue_;
    QString keyFile_;
    QString logFile_;
    // The expected content of the large download, kept in memory. The threads of parallelDownloads
    // read it at the same time, which works because nothing changes it after initTestCase.
    QByteArray bigFile_;
    ServerProcess server_;
};

void SupportServerTest::initTestCase()
{
    // A failure in this function makes Qt Test skip the test slots, so none of them runs against a
    // half-built catalogue.
    QVERIFY(dir_.isValid());
    QDir root(dir_.path());
    QVERIFY(root.mkpath(QStringLiteral("cat/program")));
    QVERIFY(root.mkpath(QStringLiteral("cat/tools/TeamViewer15")));
    QVERIFY(root.mkpath(QStringLiteral("cat/tools/AnyDesk6")));
    catalogue_ = QDir(root.filePath(QStringLiteral("cat")));

    // The blank in front and the line end behind are deliberate: remoteVersion expects exactly
    // "1.4", so the server has to trim what it reads.
    WriteFile(Cat("version.txt"), " 1.4\r\n");
    WriteFile(Cat("program/KXRemote"), "new program");
    // 3 * 1,048,576 + 17 = 3,145,745 bytes, so the last piece of a transfer is a partial one for
    // any power-of-two buffer size above one byte.
    bigFile_ = RandomBytes(3 * 1024 * 1024 + 17);
    WriteFile(Cat("tools/TeamViewer15/TeamViewer15.exe"), bigFile_);
    WriteFile(Cat("tools/TeamViewer15/readme.txt"), "read me");
    WriteFile(Cat("tools/TeamViewer15/說明 檔.txt"), "blank and Chinese in the name");
    WriteFile(Cat("tools/AnyDesk6/AnyDesk6.exe"), "anydesk");
    // Outside the catalogue, with a link pointing at it from inside.
    WriteFile(root.filePath(QStringLiteral("secret.txt")), "SECRET-OUTSIDE");
    // The link sits in a tool's directory under an ordinary name, so only resolving its target
    // shows that it leaves the catalogue. The listing, the web page and direct download are each
    // tested against it.
    std::filesystem::create_symlink(root.filePath(QStringLiteral("secret.txt")).toStdString(),
                                    Cat("tools/TeamViewer15/escape.txt").toStdString());

    keyFile_ = root.filePath(QStringLiteral("signing.pem"));
    // A fresh key is made for each run, so the signature tests ask the server program for the
    // matching public key.
    WriteFile(keyFile_, ToBytes(kx::GeneratePrivateKeyPem()));
    logFile_ = root.filePath(QStringLiteral("requests.log"));

    // Port 0 lets the system choose a free port, so a run does not clash with another program.
    // Tests therefore take the address from server_ and never write a fixed port.
    QVERIFY(server_.Start({"--catalogue", catalogue_.path(), "--port", "0", "--test-hooks", "--signing-key",
                           keyFile_, "--log", logFile_}));
}

void SupportServerTest::cleanupTestCase() { QVERIFY2(server_.Stop(), "server did not end cleanly"); }

void SupportServerTest::remoteVersion()
{
    const auto res = Post("GetRemoteVer", "field1=test&field2=test");
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QVERIFY(QByteArray::fromStdString(res->get_header_value("Content-Type")).contains("utf-8"));
    const QJsonObject reply = QJsonDocument::fromJson(ToBytes(res->body)).object();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever order the
    // reply used. Comparing the whole list also catches an extra key.
    QCOMPARE(reply.keys(), (QStringList{"ExeName", "ExeUrl", "Ver"}));
    QCOMPARE(reply["Ver"].toString(), QStringLiteral("1.4"));
    QCOMPARE(reply["ExeName"].toString(), QStringLiteral("KXRemote"));
    const QString url = reply["ExeUrl"].toString();
    QCOMPARE(url, QString::fromStdString(server_.origin()) + "/CS/files/program/KXRemote");

    auto cli = server_.Client();
    // The client already knows host and port, so the origin is cut off and
    // "/CS/files/program/KXRemote" remains.
    const auto file = cli.Get(url.mid(int(server_.origin().size())).toStdString().c_str());
    QVERIFY(file);
    QCOMPARE(ToBytes(file->body), QByteArray("new program"));
}

void SupportServerTest::appFiles_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("names");
    // The order is by character code and not by dictionary: capital T comes before small r, and
    // the Chinese name comes last. If escape.txt were listed, it would stand between the first two
    // names.
    QTest::newRow("tool, sorted, link leaving the catalogue left out")
        << "field1=test&TYPE=TeamViewer15" << QStringList{"TeamViewer15.exe", "readme.txt", "說明 檔.txt"};
    QTest::newRow("other tool") << "field1=test&TYPE=AnyDesk6" << QStringList{"AnyDesk6.exe"};
    // An unknown or empty TYPE is a valid question with an empty answer and status 200. A missing
    // TYPE is an error, which refusedCalls covers.
    QTest::newRow("unknown key") << "field1=test&TYPE=AnyDesk3" << QStringList{};
    QTest::newRow("empty key") << "field1=test&TYPE=" << QStringList{};
}

void SupportServerTest::appFiles()
{
    QFETCH(QString, body);
    QFETCH(QStringList, names);
    const auto res = Post("GetAppFiles", body.toStdString());
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    const QJsonObject reply = QJsonDocument::fromJson(ToBytes(res->body)).object();
    QCOMPARE(reply.keys(), (QStringList{"FilesStr", "UrlsStr"}));
    const QString files = reply["FilesStr"].toString();
    const QString urls = reply["UrlsStr"].toString();
    QCOMPARE(files, names.join("\r\n"));
    // Splitting an empty string gives one empty entry, not zero entries, so the size comparison
    // below would fail for an empty list.
    if (names.isEmpty()) {
        QCOMPARE(urls, QString());
        return;
    }
    // Each address, followed as given, brings the file of the same line.
    const QStringList urlList = urls.split("\r\n");
    QCOMPARE(urlList.size(), names.size());
    // Takes the text after the last equals sign: "field1=test&TYPE=AnyDesk6" gives "AnyDesk6",
    // which is also the directory name under tools.
    const QString key = body.section('=', -1);
    auto cli = server_.Client();
    for (int i = 0; i < names.size(); ++i) {
        // The prefix has to be checked before the next line cuts it off by length alone; otherwise
        // an address on another host could be turned into a path that happens to work.
        QVERIFY(urlList[i].startsWith(QString::fromStdString(server_.origin()) + "/"));
        const auto file = cli.Get(urlList[i].mid(int(server_.origin().size())).toStdString());
        QVERIFY2(file && file->status == 200, qPrintable(urlList[i]));
        QFile disk(Cat("tools/" + key + "/" + names[i]));
        QVERIFY(disk.open(QIODevice::ReadOnly));
        QCOMPARE(ToBytes(file->body), disk.readAll());
    }
}

// The 401 rows carry a valid body, so only the key can be the reason for refusal, and the 400 rows
// carry the right key, so only TYPE can be. The escaped values have to be judged after decoding:
// "..%2Ftools" becomes "../tools", "a%5Cb" becomes "a\b" and "C%3A" becomes "C:".
void SupportServerTest::refusedCalls_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("status");
    const QString key = QString::fromStdString(kDefaultKey);
    QTest::newRow("version, no key") << "GetRemoteVer"
                                     << ""
                                     << "field1=test&field2=test" << 401;
    QTest::newRow("version, wrong key") << "GetRemoteVer" << key + "x"
                                        << "field1=test&field2=test" << 401;
    QTest::newRow("files, no key") << "GetAppFiles"
                                   << ""
                                   << "field1=test&TYPE=AnyDesk6" << 401;
    QTest::newRow("files, key in other case")
        << "GetAppFiles" << key.toLower() << "field1=test&TYPE=AnyDesk6" << 401;
    QTest::newRow("TYPE missing") << "GetAppFiles" << key << "field1=test" << 400;
    QTest::newRow("TYPE ..") << "GetAppFiles" << key << "field1=test&TYPE=.." << 400;
    QTest::newRow("TYPE with /") << "GetAppFiles" << key << "field1=test&TYPE=..%2Ftools" << 400;
    QTest::newRow("TYPE with \\") << "GetAppFiles" << key << "field1=test&TYPE=a%5Cb" << 400;
    QTest::newRow("TYPE with drive") << "GetAppFiles" << key << "field1=test&TYPE=C%3A" << 400;
    QTest::newRow("TYPE .") << "GetAppFiles" << key << "field1=test&TYPE=." << 400;
}

void SupportServerTest::refusedCalls()
{
    QFETCH(QString, route);
    QFETCH(QString, key);
    QFETCH(QString, body);
    QFETCH(int, status);
    const auto res = Post(route.toStdString(), body.toStdString(), key.toStdString());
    QVERIFY(res);
    QCOMPARE(res->status, status);
    // The status alone is not enough: a refusal must not carry the file list in its body either.
    QVERIFY(!ToBytes(res->body).contains("FilesStr"));
}

void SupportServerTest::streamsFile()
{
    auto cli = server_.Client();
    const auto res = cli.Get("/CS/files/tools/TeamViewer15/TeamViewer15.exe");
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    QCOMPARE(res->get_header_value("Content-Length"), std::to_string(bigFile_.size()));
    QVERIFY(ToBytes(res->body) == bigFile_);

    // Blank and Chinese characters travel percent-encoded.
    const auto named = cli.Get("/CS/files/tools/TeamViewer15/%E8%AA%AA%E6%98%8E%20%E6%AA%94.txt");
    QVERIFY(named);
    QCOMPARE(ToBytes(named->body), QByteArray("blank and Chinese in the name"));
}

void SupportServerTest::signatures()
{
    QProcess print;
    // Runs the same program with the same key file in a mode that prints the public key as Base64
    // and exits. The line end is trimmed before decoding, and the result must be the 32 raw bytes
    // that VerifySignature needs.
    print.start(QStringLiteral(KX_SUPPORT_SERVER), {"--print-public-key", "--signing-key", keyFile_});
    QVERIFY(print.waitForFinished(10000));
    QCOMPARE(print.exitCode(), 0);
    const QByteArray publicKey = QByteArray::fromBase64(print.readAllStandardOutput().trimmed());
    QCOMPARE(publicKey.size(), 32);

    auto cli = server_.Client();
    const auto sig = cli.Get("/CS/files/tools/TeamViewer15/TeamViewer15.exe.sig");
    QVERIFY(sig);
    QCOMPARE(sig->status, 200);
    QCOMPARE(sig->body.size(), size_t(64));
    QVERIFY(VerifySignature(bigFile_, ToBytes(sig->body), publicKey));
    // The counter-check shows that the signature depends on the content and that VerifySignature
    // can say no.
    QVERIFY(!VerifySignature(bigFile_ + "x", ToBytes(sig->body), publicKey));

    // A changed file is signed anew, not answered from the cache.
    const QString path = Cat("tools/AnyDesk6/AnyDesk6.exe");
    // This first request gives the server the chance to cache a signature for the old content.
    // Without it, the request after the rewrite would prove nothing about the cache.
    const auto before = cli.Get("/CS/files/tools/AnyDesk6/AnyDesk6.exe.sig");
    QVERIFY(before && before->status == 200);
    // The text grows from 7 to 25 bytes, so the change shows in the size even if both writes fall
    // within the same timestamp step.
    WriteFile(path, "anydesk, newer and longer");
    const auto after = cli.Get("/CS/files/tools/AnyDesk6/AnyDesk6.exe.sig");
    QVERIFY(after && after->status == 200);
    QVERIFY(VerifySignature("anydesk, newer and longer", ToBytes(after->body), publicKey));
    // Ed25519 gives the same signature for the same key and message, so a different one means that
    // different content was signed.
    QVERIFY(before->body != after->body);

    const auto program = cli.Get("/CS/files/program/KXRemote.sig");
    QVERIFY(program && VerifySignature("new program", ToBytes(program->body), publicKey));
    const auto missing = cli.Get("/CS/files/tools/AnyDesk6/nothing.exe.sig");
    QVERIFY(missing);
    QCOMPARE(missing->status, 404);
}

// Three steps up from TeamViewer15 pass tools and the catalogue and reach the directory holding
// secret.txt. The rows try this plainly, percent-encoded and with backslashes. The last row stays
// inside the catalogue but asks for a file that is not offered for download.
void SupportServerTest::pathEscapeRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("dot-dot") << "/CS/files/tools/TeamViewer15/../../../secret.txt";
    QTest::newRow("encoded dot-dot") << "/CS/files/tools/TeamViewer15/%2e%2e%2f%2e%2e%2f..%2fsecret.txt";
    QTest::newRow("key dot-dot") << "/CS/files/tools/../secret.txt";
    QTest::newRow("program dot-dot") << "/CS/files/program/..";
    QTest::newRow("backslashes") << "/CS/files/tools/TeamViewer15/..%5C..%5C..%5Csecret.txt";
    QTest::newRow("link out of the catalogue") << "/CS/files/tools/TeamViewer15/escape.txt";
    QTest::newRow("link's signature") << "/CS/files/tools/TeamViewer15/escape.txt.sig";
    QTest::newRow("catalogue's own files") << "/CS/files/program/../version.txt";
}

void SupportServerTest::pathEscapeRefused()
{
    QFETCH(QString, path);
    auto cli = server_.Client();
    // Keeps the client from encoding the path itself, so the escapes reach the server as written
    // in the rows.
    cli.set_url_encode(false);
    const auto res = cli.Get(path.toStdString());
    QVERIFY(res);
    // Either answer will do: a path may be refused as malformed or treated as not found. The body
    // checks then look for the text of secret.txt and the number in version.txt.
    QVERIFY2(res->status == 400 || res->status == 404, qPrintable(QString::number(res->status)));
    QVERIFY(!ToBytes(res->body).contains("SECRET"));
    QVERIFY(!ToBytes(res->body).contains("1.4"));
}

void SupportServerTest::parallelDownloads()
{
    constexpr int kDownloads = 16;
    std::atomic<int> intact{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kDownloads; ++i) {
        // Each thread has its own client and so its own connection, which makes the downloads
        // overlap. The threads only count successes, because a failed QVERIFY here would merely
        // return from the lambda. The captured references stay valid since all threads are joined
        // before the function ends.
        threads.emplace_back([&] {
            httplib::Client cli("127.0.0.1", server_.port());
            cli.set_read_timeout(60);
            const auto res = cli.Get("/CS/files/tools/TeamViewer15/TeamViewer15.exe");
            if (res && res->status == 200 && ToBytes(res->body) == bigFile_)
                ++intact;
        });
    }
    for (auto& t : threads)
        t.join();
    QCOMPARE(intact.load(), kDownloads);
}

void SupportServerTest::webPages()
{
    auto cli = server_.Client();
    const auto help = cli.Get("/cs/web/RemoteHelp.aspx");
    QVERIFY(help);
    QCOMPARE(help->status, 200);
    QCOMPARE(help->get_header_value("Content-Type"), std::string("text/html; charset=utf-8"));
    QVERIFY(QString::fromStdString(help->body).contains(QStringLiteral(u"手動下載連線程式")));

    const auto page = cli.Get("/remoteFiles.html");
    QVERIFY(page);
    QCOMPARE(page->status, 200);
    const QString html = QString::fromStdString(page->body);
    // Links are expected percent-encoded and relative to the server's root, so the page does not
    // depend on the host name or port used to reach it.
    for (const char* link :
         {"/CS/files/tools/AnyDesk6/AnyDesk6.exe", "/CS/files/tools/TeamViewer15/TeamViewer15.exe",
          "/CS/files/tools/TeamViewer15/readme.txt",
          "/CS/files/tools/TeamViewer15/%E8%AA%AA%E6%98%8E%20%E6%AA%94.txt", "/CS/files/program/KXRemote"})
        QVERIFY2(html.contains(QStringLiteral("href=\"%1\"").arg(link)), link);
    QVERIFY(!html.contains("escape.txt"));
}

void SupportServerTest::testHooks()
{
    auto cli = server_.Client();
    std::string announced;
    size_t received = 0;
    const auto cut = cli.Get(
        "/CS/files/tools/TeamViewer15/TeamViewer15.exe?cut=100000",
        [&](const httplib::Response& r) {
            // The header has to be saved while the reply is arriving: after a broken transfer the
            // result holds no response to read it from.
            announced = r.get_header_value("Content-Length");
            return true;
        },
        [&](const char*, size_t n) {
            received += n;
            return true;
        });
    QVERIFY(!cut); // the connection broke before the announced end
    QCOMPARE(announced, std::to_string(bigFile_.size()));
    // The reply announces 3,145,745 bytes but delivers 100,000. That mismatch is what lets a
    // client notice the break and not take the part for the whole.
    QCOMPARE(received, size_t(100000));

    const auto status = cli.Get("/CS/files/tools/TeamViewer15/readme.txt?status=503");
    QVERIFY(status);
    QCOMPARE(status->status, 503);

    // A canned reply goes out byte for byte, but only past the key check.
    QVERIFY(QDir().mkpath(Cat("test-replies")));
    // The file is named after the route it answers. It stays in place, so from here on server_
    // gives this reply to GetRemoteVer calls with a valid key.
    WriteFile(Cat("test-replies/GetRemoteVer"), R"({"Ver":"1.4","ExeUrl":"x"})");
    const auto canned = Post("GetRemoteVer", "field1=test&field2=test");
    QVERIFY(canned);
    QCOMPARE(canned->status, 200);
    QCOMPARE(ToBytes(canned->body), QByteArray(R"({"Ver":"1.4","ExeUrl":"x"})"));
    const auto noKey = Post("GetRemoteVer", "field1=test&field2=test", "");
    QVERIFY(noKey);
    QCOMPARE(noKey->status, 401);
}

void SupportServerTest::rangesAndValidators()
{
    auto cli = server_.Client();
    const char* path = "/CS/files/tools/TeamViewer15/TeamViewer15.exe";
    const auto whole = cli.Get(path);
    QVERIFY(whole);
    const std::string etag = whole->get_header_value("ETag");
    const std::string date = whole->get_header_value("Last-Modified");
    QCOMPARE(whole->get_header_value("Accept-Ranges"), std::string("bytes"));
    // A strong ETag starts with a quote, while a weak one starts with W/. If-Range needs a strong
    // one, so a weak tag would make resuming impossible. The size check rules out an empty pair of
    // quotes.
    QVERIFY(etag.size() > 2 && etag.front() == '"');
    QVERIFY(date.ends_with(" GMT"));
    const std::string size = std::to_string(bigFile_.size());
    // Range ends are inclusive, so the last position is one less than the size: "bytes
    // 1000-3145744/3145745".
    const std::string rest = "bytes 1000-" + std::to_string(bigFile_.size() - 1) + '/' + size;

    struct Case {
        const char* name;
        httplib::Headers headers;
        int status;
        qsizetype from; // where the body starts in the file; -1: no body check
        std::string contentRange;
    };
    // An If-Range that matches, by ETag or by date, gives the rest of the file; one that does not
    // match gives the whole file with status 200. An empty contentRange means the header must be
    // absent. The last row starts at the size itself, one past the last byte, so there is nothing
    // to send and the reply states only the total.
    const Case cases[] = {
        {"same ETag", {{"Range", "bytes=1000-"}, {"If-Range", etag}}, 206, 1000, rest},
        {"same date", {{"Range", "bytes=1000-"}, {"If-Range", date}}, 206, 1000, rest},
        {"plain range", {{"Range", "bytes=1000-"}}, 206, 1000, rest},
        {"other ETag: whole file", {{"Range", "bytes=1000-"}, {"If-Range", "\"old\""}}, 200, 0, ""},
        {"past the end", {{"Range", "bytes=" + size + "-"}}, 416, -1, "bytes */" + size},
    };
    for (const Case& c : cases) {
        const auto res = cli.Get(path, c.headers);
        QVERIFY2(res, c.name);
        QVERIFY2(res->status == c.status, c.name);
        QVERIFY2(res->get_header_value("Content-Range") == c.contentRange, c.name);
        if (c.from >= 0)
            QVERIFY2(ToBytes(res->body) == bigFile_.mid(c.from), c.name);
    }

    // A rewritten file gets another ETag, so an old copy's If-Range no longer matches.
    const QString copy = Cat("tools/TeamViewer15/readme.txt");
    const auto before = cli.Get("/CS/files/tools/TeamViewer15/readme.txt");
    QVERIFY(before);
    WriteFile(copy, "changed readme");
    // Puts the old text back even when a check below returns early, because startOptions expects
    // "read me" in this file.
    auto restore = qScopeGuard([&] { WriteFile(copy, "read me"); });
    const auto after = cli.Get("/CS/files/tools/TeamViewer15/readme.txt",
                               {{"Range", "bytes=2-"}, {"If-Range", before->get_header_value("ETag")}});
    QVERIFY(after);
    QCOMPARE(after->status, 200);
    QCOMPARE(ToBytes(after->body), QByteArray("changed readme"));

    // The cut hook counts each reply's own bytes: a resumed range is cut again.
    const auto cutRange = cli.Get(std::string(path) + "?cut=5000", {{"Range", "bytes=1000-"}});
    QVERIFY(!cutRange);
}

// Depends on requests made by earlier slots, so it cannot pass when run on its own. The server is
// still running, so its lines must already have reached the file.
void SupportServerTest::logHasNoSecrets()
{
    QFile log(logFile_);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    QVERIFY(text.contains(" 127.0.0.1 GET /CS/files/tools/TeamViewer15/TeamViewer15.exe 200 "
                          + QByteArray::number(bigFile_.size()) + "\n"));
    // The last number is what was really sent: 100000 for the cut download, not the announced
    // size. The query is logged as part of the path.
    QVERIFY(text.contains(" 127.0.0.1 GET /CS/files/tools/TeamViewer15/TeamViewer15.exe?cut=100000 "
                          "200 100000\n"));
    QVERIFY(text.contains(" POST /CS/api/Remote/GetAppFiles 401 "));
    QVERIFY(!text.contains("MOA-KVTB"));
    QVERIFY(!text.contains("PRIVATE KEY"));
}

void SupportServerTest::startOptions()
{
    // The environment's key replaces the built-in one; without --test-hooks queries are just
    // queries.
    QProcessEnvironment env = ServerProcess::DefaultEnvironment();
    env.insert("KXREMOTE_WEBAPI_KEY", "env-key");
    // A second server on the same catalogue, started without a signing key and without test hooks.
    ServerProcess plain;
    QVERIFY(plain.Start({"--catalogue", catalogue_.path(), "--log", logFile_}, env));
    auto cli = plain.Client();
    const std::string body = "field1=test&field2=test";
    const auto builtIn = cli.Post("/CS/api/Remote/GetRemoteVer", {{"WebAPIKey", kDefaultKey}}, body,
                                  "application/x-www-form-urlencoded");
    QVERIFY(builtIn);
    QCOMPARE(builtIn->status, 401);
    const auto fromEnv = cli.Post("/CS/api/Remote/GetRemoteVer", {{"WebAPIKey", "env-key"}}, body,
                                  "application/x-www-form-urlencoded");
    QVERIFY(fromEnv);
    QCOMPARE(fromEnv->status, 200);
    // The canned reply from testHooks is still in the catalogue and has no ExeName, so finding
    // that key shows the file was ignored.
    QVERIFY(QJsonDocument::fromJson(ToBytes(fromEnv->body)).object().contains("ExeName"));
    const auto noHook = cli.Get("/CS/files/tools/TeamViewer15/readme.txt?status=503&cut=1");
    QVERIFY(noHook);
    QCOMPARE(noHook->status, 200);
    QCOMPARE(ToBytes(noHook->body), QByteArray("read me"));
    // The file exists, but without --signing-key there is no signature to offer, so the answer is
    // 404.
    const auto unsigned_ = cli.Get("/CS/files/tools/TeamViewer15/readme.txt.sig");
    QVERIFY(unsigned_);
    QCOMPARE(unsigned_->status, 404);
    QVERIFY(plain.Stop());

    // Anything but loopback needs --allow-remote.
    QProcess remote;
    remote.start(QStringLiteral(KX_SUPPORT_SERVER), {"--catalogue", catalogue_.path(), "--host", "0.0.0.0"});
    // A server that accepted this address would keep running, and the wait would fail after ten
    // seconds. A refusal has to end the process with code 2 and name the needed option on the
    // error stream.
    QVERIFY(remote.waitForFinished(10000));
    QCOMPARE(remote.exitCode(), 2);
    QVERIFY(remote.readAllStandardError().contains("--allow-remote"));
    QVERIFY(remote.readAllStandardOutput().isEmpty());
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(SupportServerTest)
#include "tst_support_server.moc"
