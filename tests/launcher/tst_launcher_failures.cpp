// How the launcher fails: servers that never answer, updates that cannot happen, downloads
// that cannot be checked, the API key shared with the server, the plain error box, and a
// tool program that is missing at an elevated start.
#include "launcher_fixture.h"
#include "local_http_server.h"
#include "message_answers.h"

#include "framework/core/error_report.h"
#include "launcher/app_title.h"
#include "launcher/file_download_dialog.h"
#include "launcher/remote_main_window.h"
#include "platform/widgets/status_bar.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace kx;
using kx::test::LauncherFixture;

class TestLauncherFailures : public QObject {
    Q_OBJECT
    std::unique_ptr<LauncherFixture> fx;
    TRemoteMain_df data;
    std::unique_ptr<TRemoteMain_f> window;

    // Builds the data module and the window anew, because the settings are read at that point: a
    // test that changes a KXREMOTE_ variable must call this afterwards, or the launcher goes on
    // with the old value.
    void MakeWindow(const QString& runMode = QStringLiteral("X"))
    {
        window = kx::test::MakeLauncherWindow(data, runMode);
        window->UpdateDelayMs = 0;
    }

    // The same folder on each call within a test. It lies inside the fixture's temporary folder,
    // so it starts empty for every test and an emptiness check shows that a failed download left
    // nothing.
    QString Target()
    {
        const QString target = fx->root.filePath(QStringLiteral("target"));
        QDir().mkpath(target);
        return target;
    }

private slots:
    void initTestCase() { SetApplicationTitle(); }
    void init()
    {
        fx = std::make_unique<LauncherFixture>();
        fx->AddTool(QStringLiteral("TeamViewer15"), {QStringLiteral("readme.txt")});
        QVERIFY(fx->Start());
        MakeWindow();
    }
    void cleanup()
    {
        // An answer still waiting for a dialog, as after a download that succeeds, must not act on
        // a dialog of the next test.
        kx::test::CancelModalActions();
        window.reset();
        fx.reset();
        // Environment variables outlive the fixture, and Start() leaves the two timeouts alone, so
        // a value such as 400 ms would reach the next test.
        qunsetenv("KXREMOTE_IDLE_TIMEOUT_MS");
        qunsetenv("KXREMOTE_CONNECT_TIMEOUT_MS");
        qunsetenv("KXREMOTE_WEBAPI_KEY");
    }

    void serverThatNeverAnswersTimesOut()
    {
        // Accepts every connection and never says a word.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        // Kept so that the accepted connections stay open; a closed one would end the call with
        // another error than the timeout.
        QList<QTcpSocket*> held;
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket* s = silent.nextPendingConnection())
                held << s;
        });
        const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
        qputenv("KXREMOTE_BASE_URL", (origin + "/CS").toUtf8());
        qputenv("KXREMOTE_IDLE_TIMEOUT_MS", "400");
        MakeWindow();
        QCOMPARE(data.Settings.idleTimeoutMs, 400);

        QElapsedTimer clock;
        clock.start();
        window->CheckRemoteVer();
        // The built-in idle limit is 30000 ms, so an end within 5 s shows that the 400 ms one was
        // in force.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(window->sbMsg->Text(2).startsWith(QStringLiteral(u"CheckRemoteVer:伺服器沒有回應")),
                 qPrintable(window->sbMsg->Text(2)));

        LauncherSettings settings = data.Settings;
        settings.verifySignatures = false;
        settings.retryWaitMs = 50; // the stalled transfer is tried again, each try timing out
        // Must be set up before DownloadFiles, which does not return until its error dialog is
        // answered.
        auto seen = kx::test::AnswerNextMessage(Qt::Key_Return);
        clock.restart();
        QVERIFY(!DownloadFiles(origin + "/tool.exe", "tool.exe", Target(), settings));
        QVERIFY(clock.elapsed() < 8000);
        QCOMPARE(seen->line1, QStringLiteral(u"檔案下載錯誤:tool.exe"));
        QVERIFY2(seen->solution.contains(QStringLiteral(u"伺服器沒有回應")), qPrintable(seen->solution));
        QVERIFY(seen->solutionReadable);
        QVERIFY(QDir(Target()).isEmpty());
        // held was never emptied, so it counts the connections of both calls: the server did
        // accept them, and silence was the cause, not a refusal.
        QVERIFY(held.size() >= 2);
        qDeleteAll(held);
    }

    void agreedUpdateWithoutAnAddressIsReported_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failure");
        // Both replies offer 1.5 where the fixture serves 1.4, so the update question comes up. An
        // address of only a blank, CR and LF counts as none.
        QTest::newRow("empty ExeUrl")
            << QByteArray("{\"Ver\":\"1.5\",\"ExeName\":\"KXRemote.exe\",\"ExeUrl\":\"\"}")
            << QStringLiteral(u"程式更新失敗:伺服器未提供新程式的下載位址");
        QTest::newRow("blank ExeUrl")
            << QByteArray("{\"Ver\":\"1.5\",\"ExeName\":\"KXRemote.exe\",\"ExeUrl\":\" \\r\\n\"}")
            << QStringLiteral(u"程式更新失敗:伺服器未提供新程式的下載位址");
    }
    void agreedUpdateWithoutAnAddressIsReported()
    {
        QFETCH(QByteArray, reply);
        // A server of before the manifest: its version answer alone decides.
        fx->signFiles = false;
        // signFiles is read only in Start(), so the server has to be started again to run without
        // --signing-key.
        QVERIFY(fx->Start());
        MakeWindow();
        fx->SetReply(QStringLiteral("GetRemoteVer"), reply);
        bool ended = false;
        // Records an attempt to end the program, which must not come when there is nothing to
        // replace it with.
        window->Terminator = [&] { ended = true; };
        // Both dialogs open inside CheckRemoteVer(), so both answers are set up beforehand: the
        // first agrees to the update, the second closes the failure.
        const auto [confirm, failure] = kx::test::AnswerNextTwoMessages(Qt::Key_Return);
        window->CheckRemoteVer();
        QCOMPARE(confirm->line1, QStringLiteral(u"將立即更新[Korvex連線]程式!"));
        QTEST(failure->line1, "failure");
        QVERIFY(!ended); // the old program runs on
    }

    void missingVendorKeyRefusesBeforeDownloading()
    {
        LauncherSettings settings = data.Settings;
        settings.vendorPublicKey.clear();
        auto seen = kx::test::AnswerNextMessage(Qt::Key_Return);
        // init() put this file in the catalogue, so the address is good and only the cleared key
        // can stop the download.
        const QString url = QString::fromStdString(fx->server.origin())
            + "/CS/files/tools/TeamViewer15/readme.txt";
        QVERIFY(!DownloadFiles(url, "readme.txt", Target(), settings));
        QCOMPARE(seen->line1, QStringLiteral(u"檔案下載錯誤:readme.txt"));
        QVERIFY2(seen->solution.startsWith(QStringLiteral(u"未設定廠商公鑰")), qPrintable(seen->solution));
        QVERIFY(seen->solutionReadable);
        // Nothing was fetched: the server never saw the file requested.
        QVERIFY(fx->server.Stop());
        QVERIFY(!LauncherFixture::Read(fx->root.filePath("server.log")).contains("readme.txt"));
        QVERIFY(QDir(Target()).isEmpty());
    }

    void oneClientServesTheWholeRun()
    {
        // The second file is only given to the session the first one opened.
        kx::test::LocalHttpServer site;
        site.Routes().Get("/first", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "session=abc; Path=/");
            res.set_content("one", "application/octet-stream");
        });
        // A client made anew for each file would come without the cookie, get 403 here and fail
        // the download.
        site.Routes().Get("/second", [](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Cookie").find("session=abc") == std::string::npos) {
                res.status = 403;
                return;
            }
            res.set_content("two", "application/octet-stream");
        });
        site.Start();
        LauncherSettings settings = data.Settings;
        settings.verifySignatures = false;
        // Only for the failing case: it closes the error dialog, which would otherwise block the
        // test, and supplies the text for the message below.
        auto seen = kx::test::AnswerNextMessage(Qt::Key_Return, 3000);
        // Addresses and names are two CR LF lists matched by position: /first becomes a.txt,
        // /second becomes b.txt.
        const bool ok = DownloadFiles(site.Url("/first").toString() + "\r\n" + site.Url("/second").toString(),
                                      "a.txt\r\nb.txt", Target(), settings);
        QVERIFY2(ok, qPrintable(seen->solution));
        QCOMPARE(LauncherFixture::Read(Target() + "/b.txt"), QByteArray("two"));
    }

    void serverAndLauncherShareTheKeyVariable()
    {
        // Goes to the server's process only; Start() also clears the variable for the launcher, so
        // the two keys differ at first.
        fx->serverEnvironment.insert(QStringLiteral("KXREMOTE_WEBAPI_KEY"), QStringLiteral("shared-key"));
        QVERIFY(fx->Start());
        MakeWindow(); // the built-in key: refused by a server that was given another one
        window->CheckRemoteVer();
        QVERIFY2(window->sbMsg->Text(2).contains("401"), qPrintable(window->sbMsg->Text(2)));
        // Set after Start(), which would clear it again.
        qputenv("KXREMOTE_WEBAPI_KEY", "shared-key");
        MakeWindow();
        window->CheckRemoteVer();
        QCOMPARE(window->sbMsg->Text(1), QStringLiteral(u"最新版本"));
    }

    void filesCallErrorBox()
    {
        QVERIFY(fx->server.Stop());
        auto box = std::make_shared<QString>();
        kx::test::WhenModalShown([box](QWidget* w) {
            auto* message = qobject_cast<QMessageBox*>(w);
            if (!message)
                return;
            QStringList buttons;
            for (QAbstractButton* b : message->buttons())
                buttons << b->text();
            *box = QStringLiteral("%1|%2|%3|%4")
                       .arg(message->windowTitle())
                       .arg(int(message->icon()))
                       .arg(buttons.join(u','), message->text().left(12));
            // The texts are taken first, as this click closes the box and lets the click on btAR
            // return.
            message->buttons().value(0)->click();
        });
        window->btAR->click();
        // "Error POST: " is exactly the 12 characters kept by left(12); what follows it is left
        // out of the comparison.
        QCOMPARE(*box, QStringLiteral(u"Korvex連線|%1|確定|Error POST: ").arg(int(QMessageBox::Warning)));
        // The status panel cuts long texts; its tip keeps all of it.
        QVERIFY(window->sbMsg->Text(2).startsWith("CheckRemoteVer:"));
        QCOMPARE(window->sbMsg->Panel(2)->toolTip(), window->sbMsg->Text(2));
    }

    void elevatedStartOfAMissingProgramSaysSo()
    {
        InstallAppException();
        window->ckRunAdmin->setChecked(true);
        auto report = std::make_shared<QString>();
        kx::test::WhenModalShown(
            [report](QWidget* w) {
                auto* msg = qobject_cast<TMsg_f*>(w);
                if (!msg)
                    return;
                *report = msg->mmErr->toPlainText();
                msg->bt1->click(); // continue
            },
            20000);
        window->RunRApp(fx->root.filePath("no such tool.exe"));
        // The report may come up after RunRApp() has returned, so this waits with the event loop
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(!report->isEmpty(), 15000);
        QVERIFY2(report->contains(QStringLiteral(u"找不到要執行的程式")), qPrintable(*report));
    }
};

QTEST_MAIN(TestLauncherFailures)
#include "tst_launcher_failures.moc"
