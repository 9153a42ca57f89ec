// The signed manifest against the real support server: fresh ones are taken and remembered,
// expired, replayed or mismatching ones refused, and nothing refused ever takes a file's name.
#include "launcher_fixture.h"
#include "message_answers.h"

#include "launcher/app_title.h"
#include "launcher/file_download_dialog.h"
#include "launcher/launcher_settings.h"
#include "launcher/update_manifest.h"
#include "platform/widgets/status_bar.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSettings>
#include <QTest>

using namespace kx;
using kx::test::LauncherFixture;

namespace {

// The launcher tests run a real server from a fixture and drive the launcher window against it,
// then look at three traces: the installed folder, the remembered issue time and the server log.
// CannedManifest replaces the served manifest with one whose dates and hashes the test picks, so a
// single property can be made wrong. Refusals appear in modal windows that block the call under
// test. The code that answers them is therefore armed before the call, and the text it caught is
// read after the call returns.
const QString kTool = QStringLiteral("TeamViewer15");

QString Iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

// The text of the next plain message box, which is then closed.
std::shared_ptr<QString> CatchMessageBox()
{
    // Shared between the caller and the callback, so it outlives whichever finishes first. If no
    // message box appears it stays empty, which the optional row of serverWithoutManifest relies
    // on.
    auto text = std::make_shared<QString>();
    kx::test::WhenModalShown([text](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            *text = box->text();
            // The click ends the box's modal loop, so the launcher call that opened it can go on
            // and return.
            box->buttons().value(0)->click();
        }
    });
    return text;
}

} // namespace

class TestUpdateManifest : public QObject {
    Q_OBJECT
    std::unique_ptr<LauncherFixture> fx;
    TRemoteMain_df data;
    // Declared after data, which it is built on, so it is destroyed first.
    std::unique_ptr<TRemoteMain_f> window;

    QString ToolFile(const QString& name) const { return fx->Catalogue() + "/tools/" + kTool + '/' + name; }
    QString Installed() const { return fx->root.filePath(QStringLiteral("installed")); }

    // One file's line in the manifest. The size goes in as a double because JSON has a single
    // number type, and the hash as lower-case hex: the ten bytes of "#!/bin/sh\n" give Size 10 and
    // 64 hex digits.
    QJsonObject Entry(const QString& name, const QByteArray& bytes) const
    {
        return {{"Name", name},
                {"Size", double(bytes.size())},
                {"SHA256",
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}};
    }

    // A manifest the server signs and serves in place of its own.
    void CannedManifest(const QDateTime& issued, const QDateTime& expires, const QByteArray& exeAsListed)
    {
        // The version equals the default of Start, which both callers use.
        const QJsonObject program{{"Version", "1.4"},
                                  {"Files", QJsonArray{Entry("KXRemote", "#!/bin/sh\n")}}};
        // Only the executable's bytes come from the caller, so a test can list a hash that differs
        // from the served file. The readme is read from the catalogue and always matches.
        const QJsonArray tool{Entry(kTool + ".exe", exeAsListed),
                              Entry("readme.txt", LauncherFixture::Read(ToolFile("readme.txt")))};
        const QJsonObject manifest{{"Issued", Iso(issued)},
                                   {"Expires", Iso(expires)},
                                   {"Program", program},
                                   {"Tools", QJsonObject{{kTool, tool}}}};
        fx->SetReply(QStringLiteral("manifest.json"), QJsonDocument(manifest).toJson());
    }

    void Start(const QString& version = QStringLiteral("1.4"))
    {
        QVERIFY(fx->Start(version));
        window = kx::test::MakeLauncherWindow(data);
        window->UpdateDelayMs = 0;
        // Made here and left empty, so whatever a test later finds in it was put there by the
        // launcher.
        QDir().mkpath(Installed());
    }

private slots:
    void initTestCase() { SetApplicationTitle(); }
    void init()
    {
        fx = std::make_unique<LauncherFixture>();
        fx->AddTool(kTool, {QStringLiteral("readme.txt")});
    }
    void cleanup()
    {
        // A pending answer left over from this test would otherwise act on a window of the next
        // one. The window goes before the fixture, whose server it talks to, and the variable is
        // cleared so that only serverWithoutManifest runs with it.
        kx::test::CancelModalActions();
        window.reset();
        fx.reset();
        qunsetenv("KXREMOTE_MANIFEST_REQUIRED");
    }

    void freshManifestIsTakenAndRemembered()
    {
        Start();
        window->GetAppFiles(kTool, Installed());
        QCOMPARE(LauncherFixture::Read(Installed() + "/readme.txt"),
                 LauncherFixture::Read(ToolFile("readme.txt")));
        const QDateTime kept = data.Settings.lastManifestIssued;
        QVERIFY(kept.isValid());
        // The fixture issues its manifest during the test, so the kept time has to lie within a
        // minute of now, in either direction.
        QVERIFY(qAbs(kept.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        // Kept in the settings file, so the next start knows it too.
        QCOMPARE(LoadLauncherSettings(data.ExePath).lastManifestIssued, kept);
    }

    void refusedManifestDownloadsNothing_data()
    {
        QTest::addColumn<int>("issuedDaysAgo");
        QTest::addColumn<int>("expiresInDays");
        QTest::addColumn<int>("lastAcceptedDaysAgo");
        QTest::addColumn<QString>("reason");
        // Issued ten days ago and run out three days ago. The -1 means nothing was accepted
        // before, so age against an earlier manifest cannot be the reason.
        QTest::addRow("expired") << 10 << -3 << -1 << QStringLiteral(u"已過期");
        // Signed and unexpired, but older than one already taken: a replay.
        QTest::addRow("replayed") << 5 << 2 << 1 << QStringLiteral(u"比上次的舊");
    }
    void refusedManifestDownloadsNothing()
    {
        QFETCH(int, issuedDaysAgo);
        QFETCH(int, expiresInDays);
        QFETCH(int, lastAcceptedDaysAgo);
        QFETCH(QString, reason);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Start();
        CannedManifest(now.addDays(-issuedDaysAgo), now.addDays(expiresInDays),
                       LauncherFixture::Read(ToolFile(kTool + ".exe")));
        // In the replayed row the remembered time is one day old and the manifest five, so it is
        // refused although it has two days left. A negative value leaves the setting as it was.
        if (lastAcceptedDaysAgo >= 0)
            data.Settings.lastManifestIssued = now.addDays(-lastAcceptedDaysAgo);
        const QDateTime before = data.Settings.lastManifestIssued;
        auto box = CatchMessageBox();
        window->GetAppFiles(kTool, Installed());
        QVERIFY2(box->contains(reason), qPrintable(*box));
        QVERIFY(QDir(Installed()).isEmpty());
        QCOMPARE(data.Settings.lastManifestIssued, before);
        // The log shows that the refusal came before any request for the tool's readme, not after
        // a download that was thrown away.
        QVERIFY(!LauncherFixture::Read(fx->root.filePath("server.log")).contains("readme.txt"));
    }

    void fileUnlikeTheManifestNeverTakesItsName()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Start();
        // Same size, other bytes: only the hash tells, and it is checked before the signature.
        QByteArray listed = LauncherFixture::Read(ToolFile(kTool + ".exe"));
        // Flipping the lowest bit of the first byte keeps the length, so Size still agrees and
        // SHA256 does not.
        listed[0] = char(listed[0] ^ 1);
        CannedManifest(now, now.addDays(1), listed);
        auto seen = kx::test::AnswerNextMessage(Qt::Key_Return, 20000);
        window->GetAppFiles(kTool, Installed());
        // The executable is listed first and is the file named. The empty folder checked below
        // also shows that the readme, whose hash is right, was not left there by a half-finished
        // download.
        QCOMPARE(seen->line1, QStringLiteral(u"檔案下載錯誤:") + kTool + ".exe");
        QVERIFY2(seen->solution.contains(QStringLiteral(u"檔案內容與檔案清單不符")),
                 qPrintable(seen->solution));
        QVERIFY(QDir(Installed()).isEmpty()); // neither the file nor a temporary one
    }

    void olderSignedProgramIsRefused()
    {
        QDir().mkpath(fx->Catalogue() + "/program");
        LauncherFixture::Write(fx->Catalogue() + "/program/KXRemote", "an old signed program");
        // The server is started with 1.3 instead of the usual 1.4, and the expected text speaks of
        // a refused downgrade.
        Start(QStringLiteral("1.3"));
        auto seen = kx::test::AnswerNextMessage(Qt::Key_Return, 20000);
        window->CheckRemoteVer();
        QCOMPARE(seen->line1, QStringLiteral(u"程式更新已拒絕"));
        QVERIFY2(seen->solution.contains(QStringLiteral(u"拒絕降級")), qPrintable(seen->solution));
        QVERIFY(!QFileInfo::exists(data.ExePath + "/" + ProgramFileNamesOfTest()));
        // Refused on the version alone: the program file was never requested.
        QVERIFY(!LauncherFixture::Read(fx->root.filePath("server.log")).contains("/CS/files/program/"));
    }

    void serverWithoutManifest_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addRow("optional: works as before") << false;
        QTest::addRow("required: refused") << true;
    }
    void serverWithoutManifest()
    {
        QFETCH(bool, required);
        // The fixture flag and the variable are both set before Start, so the server and the
        // window begin with them.
        fx->signFiles = false;
        qputenv("KXREMOTE_MANIFEST_REQUIRED", required ? "true" : "false");
        Start();
        data.Settings.verifySignatures = false; // nothing is signed on this server
        auto box = CatchMessageBox();
        window->GetAppFiles(kTool, Installed());
        // One body serves both rows. When a manifest is required there is no file and the message
        // is shown; when it is optional the file arrives and the message does not appear.
        QCOMPARE(QFileInfo::exists(Installed() + "/readme.txt"), !required);
        QCOMPARE(box->contains(QStringLiteral(u"伺服器沒有提供簽署的檔案清單")), required);
    }

    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        // The second parts compare as 10 against 9, so the first version is newer, although as
        // text "1.10" sorts before "1.9".
        QTest::addRow("numbers, not text") << "1.10"
                                           << "1.9" << 1;
        QTest::addRow("missing part is zero") << "1.4"
                                              << "1.4.0" << 0;
        // Decided at the second part, 3 against 4; the extra 9 does not count.
        QTest::addRow("older") << "1.3.9"
                               << "1.4" << -1;
        QTest::addRow("blanks") << " 2.0 "
                                << "2.0" << 0;
    }
    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        // QTEST takes the expected value from the row's "order" column. It compares exactly, so
        // the result has to be -1, 0 or 1 and not just any negative or positive number.
        QTEST(CompareVersions(a, b), "order");
    }

private:
    // Only the last suffix is dropped before _NEW is added, so "a.b.exe" would give "a.b_NEW".
    QString ProgramFileNamesOfTest() const { return QFileInfo(data.ExeFile).completeBaseName() + "_NEW"; }
};

QTEST_MAIN(TestUpdateManifest)
#include "tst_update_manifest.moc"
