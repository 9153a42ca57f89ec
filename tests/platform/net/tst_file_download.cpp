/*
 * Downloads from a local HTTP server into a fresh temporary folder and checks what is on disk
 * after success, refusal and a failed transfer. initTestCase registers a good route, one that
 * breaks off halfway and a 404; the tests then call DownloadToFile and look at the target's bytes,
 * the folder's file list or both. The rule under test is all or nothing: the target holds either
 * the complete new file or what it held before, and no helper file stays beside it. Routes are
 * registered before the server starts, and the server is stopped once, after the last test.
 */
#include "platform/net/file_download.h"

#include "local_http_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using kx::DownloadError;
using kx::DownloadToFile;
using kx::HttpClient;
using kx::HttpError;
using kx::VerifyResult;

namespace {

// 2097229 bytes: 32 full server chunks of 65536 and a last one of 77, so the transfer ends on a
// partial piece.
constexpr qsizetype kFileSize = 2 * 1024 * 1024 + 77;
constexpr size_t kServerChunk = 64 * 1024;

// A file that cannot be opened yields a marker rather than an empty array, so a missing target
// cannot pass for an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Returns void because QVERIFY and QCOMPARE leave the function with a plain return. The file is
// closed, and so flushed, on return.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden files are listed too, so a leftover with a leading dot would show up; subfolders are not.
// Sorting by name gives a list that can be compared with a fixed one.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class FileDownloadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { server_.Stop(); }

    void downloadsIntoANewFile();
    void replacesAnExistingTarget();
    void verifySeesTheCompleteFileBesideTheTarget();
    void failureLeavesNothingBehind_data();
    void failureLeavesNothingBehind();
    void missingFolderRaises();

private:
    kx::test::LocalHttpServer server_;
    // The server's handlers read this through their captured this, without a lock, so it must stay
    // unchanged while the server runs.
    QByteArray file_ = kx::test::PatternBytes(kFileSize);
};

void FileDownloadTest::initTestCase()
{
    auto& routes = server_.Routes();
    routes.Get("/tool.exe", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(file_.size(), "application/octet-stream",
                                 [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // One chunk at most per call; the library calls again with
                                     // the advanced offset until the announced size is reached. At
                                     // offset 2097152 the remaining length is 77, which keeps the
                                     // write inside the array.
                                     return sink.write(file_.constData() + offset,
                                                       std::min(length, kServerChunk));
                                 });
    });
    routes.Get("/cut.exe", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(file_.size(), "application/octet-stream",
                                 [this](size_t offset, size_t, httplib::DataSink& sink) {
                                     // Half of the size is 1048614, so offset 1048576 still gets a
                                     // seventeenth chunk. At 1114112 the provider gives up, and
                                     // the connection ends short of the announced length.
                                     if (offset >= size_t(file_.size()) / 2)
                                         return false;
                                     return sink.write(file_.constData() + offset, kServerChunk);
                                 });
    });
    routes.Get("/missing.exe", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("not here", "text/plain");
    });
    server_.Start();
}

void FileDownloadTest::downloadsIntoANewFile()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral(u"TeamViewer 檔案.exe"));
    HttpClient client;
    QList<qint64> progress;
    // A start value that is neither a size nor the -1 of an unknown length, so the comparison
    // below fails if the begin callback did not run.
    qint64 total = -2;
    DownloadToFile(client, server_.Url(QStringLiteral("/tool.exe")), target,
                   {[&](qint64 t) { total = t; }, [&](qint64 r) { progress.append(r); }});
    QVERIFY(ReadAll(target) == file_);
    QCOMPARE(total, kFileSize);
    QCOMPARE(progress.last(), kFileSize);
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral(u"TeamViewer 檔案.exe")});
    // A download kept in an owner-only temporary file and then renamed would fail here: the
    // finished file must be readable by other accounts.
    QVERIFY(QFile::permissions(target) & QFileDevice::ReadOther);
}

void FileDownloadTest::replacesAnExistingTarget()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("tool.exe"));
    WriteFile(target, "old version");
    HttpClient client;
    DownloadToFile(client, server_.Url(QStringLiteral("/tool.exe")), target);
    QVERIFY(ReadAll(target) == file_);
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("tool.exe")});
}

void FileDownloadTest::verifySeesTheCompleteFileBesideTheTarget()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("tool.exe"));
    WriteFile(target, "old version");
    HttpClient client;
    QString seenPath;
    QByteArray seenContent;
    QByteArray targetDuringCheck;
    // The check runs inside DownloadToFile, so both files are read at that moment: the new content
    // under its provisional name and the target still untouched.
    DownloadToFile(client, server_.Url(QStringLiteral("/tool.exe")), target, {}, [&](const QString& path) {
        seenPath = path;
        seenContent = ReadAll(path);
        targetDuringCheck = ReadAll(target);
        return VerifyResult::Accepted();
    });
    // Sharing the target's folder keeps both names on one file system, where a rename can replace
    // the target in one step.
    QCOMPARE(QFileInfo(seenPath).absolutePath(), QFileInfo(target).absolutePath());
    QVERIFY(seenPath != target);
    QVERIFY2(seenContent == file_, "the check ran on an incomplete file");
    QCOMPARE(targetDuringCheck, QByteArray("old version"));
    QVERIFY(ReadAll(target) == file_);
    // After acceptance the provisional name must be gone, not just copied from.
    QVERIFY(!QFile::exists(seenPath));
}

void FileDownloadTest::failureLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("message");
    // Three kinds of failure, each without and with an earlier target, give six rows. The "cut
    // transfer" text expects the announced size, "of 2097229 bytes", not the count received.
    for (const bool existing : {false, true}) {
        const char* suffix = existing ? ", existing target" : ", no target";
        QTest::addRow("cut transfer%s", suffix) << QStringLiteral("/cut.exe") << false << existing
                                                << QStringLiteral("of %1 bytes").arg(kFileSize);
        QTest::addRow("404%s", suffix) << QStringLiteral("/missing.exe") << false << existing
                                       << QStringLiteral("HTTP/1.1 404 Not Found");
        QTest::addRow("refused by the check%s", suffix)
            << QStringLiteral("/tool.exe") << true << existing
            << QStringLiteral("bad signature (tool.exe was refused)");
    }
}

void FileDownloadTest::failureLeavesNothingBehind()
{
    QFETCH(QString, path);
    QFETCH(bool, refuse);
    QFETCH(bool, existing);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("tool.exe"));
    if (existing)
        WriteFile(target, "old version");

    HttpClient client;
    // Stays empty unless the row asks for a refusal, so the transfer failures are tested with no
    // check installed.
    kx::FileVerifier verify;
    if (refuse)
        verify = [](const QString&) { return VerifyResult::Refused(QStringLiteral("bad signature")); };
    try {
        DownloadToFile(client, server_.Url(path), target, {}, verify);
        QFAIL("a failed download was reported as success");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(message), e.what());
        // The type tells the caller which side failed: DownloadError for a refused file, HttpError
        // for the transfer. Both arrive through the runtime_error handler above.
        QVERIFY(refuse ? dynamic_cast<const DownloadError*>(&e) != nullptr
                       : dynamic_cast<const HttpError*>(&e) != nullptr);
    }
    // An earlier target must survive byte for byte; without one the folder must be empty, with
    // neither a partial target nor a provisional file.
    if (existing) {
        QCOMPARE(ReadAll(target), QByteArray("old version"));
        QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("tool.exe")});
    } else {
        QCOMPARE(Entries(folder.path()), QStringList{});
    }
}

void FileDownloadTest::missingFolderRaises()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("no such folder/tool.exe"));
    HttpClient client;
    try {
        DownloadToFile(client, server_.Url(QStringLiteral("/tool.exe")), target);
        QFAIL("a download into a missing folder was reported as success");
    } catch (const DownloadError& e) {
        // The route itself is good, so the error comes from the local side and has to name the
        // folder that is missing.
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("no such folder")), e.what());
    }
    QCOMPARE(Entries(folder.path()), QStringList{});
}

// Guiless: a QCoreApplication is enough, so the test runs without a display. The moc include below
// is needed because the Q_OBJECT class lives in a source file.
QTEST_GUILESS_MAIN(FileDownloadTest)
#include "tst_file_download.moc"
