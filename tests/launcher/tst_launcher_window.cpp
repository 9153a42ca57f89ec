// The main window, the web API calls and the download dialog against the real support server.
#include "launcher_fixture.h"
#include "message_answers.h"

#include "framework/core/error_report.h"
#include "framework/core/msg_dialog.h"
#include "launcher/file_download_dialog.h"
#include "launcher/remote_main_window.h"
#include "launcher/self_update.h"
#include "modal_driver.h"
#include "platform/widgets/application.h"
#include "platform/widgets/status_bar.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace kx;
using kx::test::LauncherFixture;

namespace {

// The first line of the next message dialog, answered with key.
std::shared_ptr<QString> AnswerNextMessage(int key = Qt::Key_Escape)
{
    auto seen = kx::test::AnswerNextMessage(key);
    // The returned pointer aims at line1 but shares ownership of the whole record behind it, so
    // the text stays valid after the dialog has closed. It is filled in only when a dialog is
    // answered; until then callers read an empty string.
    auto text = std::shared_ptr<QString>(seen, &seen->line1);
    return text;
}

} // namespace

// Qt Test calls init before each test, and before each row of a data-driven one, and cleanup after
// it, so fixture and window are new each time. The data member is not rebuilt: the same object is
// handed to every MakeWindow call. Tests that need other settings therefore change a copy of
// data.Settings.
class TestLauncherWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<LauncherFixture> fx;
    // Declared before window, so that on destruction the window goes first and the data it was
    // made with outlives it.
    TRemoteMain_df data;
    std::unique_ptr<TRemoteMain_f> window;

    // The empty run mode is a normal run, in which the window checks the version by itself once
    // shown. The tests that leave the default in place call CheckRemoteVer themselves, so they
    // decide when the panels change.
    void MakeWindow(const QString& runMode = QStringLiteral("X"))
    {
        // The new window is built before the assignment deletes the old one, so for a moment both
        // exist on the same data.
        window = kx::test::MakeLauncherWindow(data, runMode);
    }

private slots:
    void init()
    {
        fx = std::make_unique<LauncherFixture>();
        // The additional readme.txt gives this tool two files, a program and a plain one.
        // clickDownloadsVerifiesAndStartsTool counts them and compares their executable bits.
        fx->AddTool(QStringLiteral("TeamViewer15"), {QStringLiteral("readme.txt")});
        fx->AddTool(QStringLiteral("AwerayRemote2"));
        QVERIFY(fx->Start());
        MakeWindow();
    }
    void cleanup()
    {
        // An answer that was armed but met no dialog, as in the versionCheck rows that ask
        // nothing, must be dropped here, or it would answer a dialog of a later test. The window
        // then goes before the fixture whose server and folders it works with.
        kx::test::CancelModalActions();
        window.reset();
        fx.reset();
    }

    void layoutAsDesigned()
    {
        QCOMPARE(data.RAppPath, fx->ToolFolder());
        QCOMPARE(window->windowTitle(), QStringLiteral(u"Korvex連線"));
        QCOMPARE(window->centralWidget()->size(), QSize(515, 469));
        struct Row {
            QPushButton* b;
            int tag;
            QRect geometry;
            QString caption;
        };
        // Captions are compared with their trailing blanks, so trimming one fails the test. btAD6
        // lies partly outside the form: it would reach x = 419 + 273 = 692 while the central
        // widget is 515 wide.
        const Row rows[] = {
            {window->Button1, 6, {110, 52, 273, 57}, QStringLiteral(u"Teamviewer 11  (建議)")},
            {window->btTV15, 5, {110, 115, 273, 57}, QStringLiteral("Teamviewer 15           ")},
            {window->btAD7, 4, {110, 207, 273, 48}, QStringLiteral("AnyDesk 7                ")},
            {window->btAD3, 3, {110, 258, 273, 57}, QStringLiteral(u"AnyDesk 3 (WinXP用) ")},
            {window->btAR, 2, {110, 321, 273, 57}, QStringLiteral("Aweray Remote 2      ")},
            {window->btAD6, 1, {419, 276, 273, 57}, QStringLiteral("AnyDesk 6            ")},
        };
        window->show();
        for (const Row& r : rows) {
            // A missing property reads as 0, which no row uses, so a button without its Tag fails
            // too.
            QCOMPARE(r.b->property("Tag").toInt(), r.tag);
            QCOMPARE(r.b->geometry(), r.geometry);
            QCOMPARE(r.b->text(), r.caption);
            QCOMPARE(r.b->iconSize(), QSize(50, 50));
        }
        // isVisible is false for every child of a window that is not shown, so this check means
        // something only after show(). The next line, which expects Button1 to be visible, proves
        // that the window really is up.
        QVERIFY(!window->btAD6->isVisible());
        QVERIFY(window->Button1->isVisible());
        QCOMPARE(window->sbMsg->Text(0), QStringLiteral(u"版本:1.4"));
        QCOMPARE(window->Label1->pos(), QPoint(120, 15));
        QCOMPARE(window->ckRunAdmin->pos(), QPoint(24, 404));
        QCOMPARE(window->Button1->nextInFocusChain(), window->btTV15);
        // The link label is drawn whole, underline included, above the bottom panel.
        const QLabel* link = window->lbRemoteFiles;
        QVERIFY(link->font().underline());
        // Adds up the lowest row the underline reaches in the parent: the top of the text, down to
        // the baseline by the ascent, then the underline's distance and its thickness. With y 10,
        // no contents margin, ascent 12, distance 2 and thickness 1 this gives 25, so the parent
        // must be higher than 25.
        const int inkBottom = link->y() + link->contentsRect().top() + link->fontMetrics().ascent()
            + link->fontMetrics().underlinePos() + link->fontMetrics().lineWidth();
        // A child widget is clipped to its parent, so both the label and its underline must end
        // inside it. bottom() is the last row within the label, hence the strict comparison with
        // the height.
        QVERIFY2(link->geometry().bottom() < link->parentWidget()->height()
                     && inkBottom < link->parentWidget()->height(),
                 qPrintable(QStringLiteral("label %1..%2, underline at %3, room %4")
                                .arg(link->y())
                                .arg(link->geometry().bottom())
                                .arg(inkBottom)
                                .arg(link->parentWidget()->height())));
        QVERIFY(window->sbMsg->geometry().top() >= window->pnBottom->geometry().bottom());
        // The underline is really drawn: one row of ink under the whole text.
        const QImage drawn = window->centralWidget()->grab(link->geometry()).toImage();
        // The corner pixel stands for the background, which relies on no letter touching it.
        const QColor background = drawn.pixelColor(0, 0);
        int widest = 0;
        // Counts in each row the pixels whose lightness differs from the background by more than
        // 40 and keeps the fullest row. Letters leave gaps in a row and an underline does not, so
        // only a drawn line gets near the text width: a text 200 pixels wide needs a row with at
        // least 180.
        for (int y = 0; y < drawn.height(); ++y) {
            int ink = 0;
            for (int x = 0; x < drawn.width(); ++x)
                ink += qAbs(drawn.pixelColor(x, y).lightness() - background.lightness()) > 40;
            widest = qMax(widest, ink);
        }
        QVERIFY2(widest >= link->fontMetrics().horizontalAdvance(link->text()) * 9 / 10,
                 qPrintable(QString::number(widest)));
        kx::test::SaveScreenshot(window.get(), QStringLiteral("launcher_main"));
    }

    void versionCheck_data()
    {
        // The running program is version 1.4 and the versions are compared as text, so any other
        // string asks to update, even a lower one. In the rows with a faulty reply panel 1 stays
        // empty and panel 2 holds the error. The panel2 column is only the beginning of the
        // expected text.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<QString>("panel2");
        QTest::addColumn<bool>("asksToUpdate");
        QTest::newRow("same version") << QByteArray("{\"Ver\":\"1.4\",\"ExeName\":\"x\",\"ExeUrl\":\"y\"}")
                                      << QStringLiteral(u"最新版本") << "" << false;
        QTest::newRow("1.40 is another text")
            << QByteArray("{\"Ver\":\"1.40\",\"ExeName\":\"x\",\"ExeUrl\":\"y\"}") << ""
            << QStringLiteral(u"有新程式..") << true;
        QTest::newRow("leading blank") << QByteArray("{\"Ver\":\" 1.4\",\"ExeName\":\"x\",\"ExeUrl\":\"y\"}")
                                       << "" << QStringLiteral(u"有新程式..") << true;
        QTest::newRow("lower version is new too")
            << QByteArray("{\"Ver\":\"1.3\",\"ExeName\":\"x\",\"ExeUrl\":\"y\"}") << ""
            << QStringLiteral(u"有新程式..") << true;
        // Ver equals the running version here, yet the reply must not count as up to date: a
        // missing field makes the whole reply invalid.
        QTest::newRow("missing ExeName")
            << QByteArray("{\"Ver\":\"1.4\",\"ExeUrl\":\"y\"}") << ""
            << QStringLiteral(u"CheckRemoteVer:伺服器回覆缺少欄位 \"ExeName\"") << false;
        QTest::newRow("null ExeName counts as missing")
            << QByteArray("{\"Ver\":\"1.4\",\"ExeName\":null,\"ExeUrl\":\"y\"}") << ""
            << QStringLiteral(u"CheckRemoteVer:伺服器回覆缺少欄位 \"ExeName\"") << false;
        // As text this number would match the running version; the row fixes that the JSON type
        // counts and a number is not accepted for Ver.
        QTest::newRow("numeric Ver counts as missing")
            << QByteArray("{\"Ver\":1.4,\"ExeName\":\"x\",\"ExeUrl\":\"y\"}") << ""
            << QStringLiteral(u"CheckRemoteVer:伺服器回覆缺少欄位 \"Ver\"") << false;
        QTest::newRow("not JSON") << QByteArray("<html>") << ""
                                  << QStringLiteral(u"CheckRemoteVer:伺服器回覆不是有效的 JSON") << false;
    }
    void versionCheck()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, asksToUpdate);
        // A server of before the manifest: its version answer alone decides, as the protocol has it.
        fx->signFiles = false;
        // init has already started the server with signing as it was, so server and window are
        // both set up again after the switch.
        QVERIFY(fx->Start());
        MakeWindow();
        fx->SetReply(QStringLiteral("GetRemoteVer"), reply);
        // Must be armed before the check, because a modal dialog holds up CheckRemoteVer until it
        // is answered. In rows without a question the text stays empty, so the startsWith below
        // gives the expected false.
        auto asked = AnswerNextMessage(); // cancel the update
        window->CheckRemoteVer();
        QTEST(window->sbMsg->Text(1), "panel1");
        QFETCH(QString, panel2);
        const QString shown = window->sbMsg->Text(2);
        // An empty expectation needs its own test, since every string starts with the empty one
        // and an unexpected error would pass.
        QVERIFY2(panel2.isEmpty() ? shown.isEmpty() : shown.startsWith(panel2), qPrintable(shown));
        QCOMPARE(asked->startsWith(QStringLiteral(u"將立即更新[Korvex連線]程式!")), asksToUpdate);
        // Cancelled: nothing was fetched next to the program.
        QVERIFY(!QFileInfo::exists(data.ExePath + "/" + ProgramFileNamesOf(data.ExeFile).NewName()));
    }

    void wrongKeyOrNoServer()
    {
        // Set before the window is made, so that the window works with this key. The server then
        // answers with HTTP status 401, which must show up in panel 2.
        qputenv("KXREMOTE_WEBAPI_KEY", "wrong");
        MakeWindow();
        window->CheckRemoteVer();
        QVERIFY2(window->sbMsg->Text(2).startsWith("CheckRemoteVer:")
                     && window->sbMsg->Text(2).contains("401"),
                 qPrintable(window->sbMsg->Text(2)));
        QVERIFY(!window->sbMsg->Text(2).contains("wrong")); // the key is never shown
        // The variable belongs to the whole process and would outlive this test.
        qunsetenv("KXREMOTE_WEBAPI_KEY");

        // With the server stopped there is no HTTP status to report, but the message must still
        // name the call that failed, and panel 1 must not claim the latest version.
        QVERIFY(fx->server.Stop());
        MakeWindow();
        window->CheckRemoteVer();
        QVERIFY2(window->sbMsg->Text(2).startsWith("CheckRemoteVer:"), qPrintable(window->sbMsg->Text(2)));
        QCOMPARE(window->sbMsg->Text(1), "");
    }

    void clickDownloadsVerifiesAndStartsTool()
    {
        // Shared and captured by value, so the flag stays valid for as long as the armed action
        // exists, even if no dialog appears and the test function has already returned.
        auto dialogSeen = std::make_shared<bool>(false);
        // A failing QCOMPARE in here marks the test as failed but returns only from the lambda, so
        // the download goes on.
        kx::test::WhenModalShown([dialogSeen](QWidget* w) {
            *dialogSeen = qobject_cast<TFileDL_f*>(w) != nullptr;
            QCOMPARE(w->windowTitle(), QStringLiteral(u"檔案下載"));
            kx::test::SaveScreenshot(w, QStringLiteral("launcher_download_dialog"));
        });
        // click() returns only after its handler has finished, download dialog included, so the
        // files can be checked at once. The started tool is a process of its own, which is why its
        // marker is polled.
        window->btTV15->click();
        QVERIFY(*dialogSeen);
        const QString folder = fx->ToolFolder() + "/TeamViewer15";
        QVERIFY(QFileInfo(folder + "/TeamViewer15.exe").isExecutable());
        QVERIFY(!QFileInfo(folder + "/readme.txt").isExecutable());
        QCOMPARE(LauncherFixture::Read(folder + "/readme.txt"),
                 LauncherFixture::Read(fx->Catalogue() + "/tools/TeamViewer15/readme.txt"));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2); // no temporary file left
        QTRY_COMPARE_WITH_TIMEOUT(LauncherFixture::Read(fx->Marker()).trimmed(), QByteArray("TeamViewer15"),
                                  5000);
        QCOMPARE(window->sbMsg->Text(2), "");

        // Present now: the next click starts it without asking the server.
        QVERIFY(fx->server.Stop());
        window->btTV15->click();
        // Each start adds one line to the marker, so the second line proves a second start. The
        // text is compared untrimmed to count exactly two.
        QTRY_COMPARE_WITH_TIMEOUT(LauncherFixture::Read(fx->Marker()),
                                  QByteArray("TeamViewer15\nTeamViewer15\n"), 5000);
        QCOMPARE(window->sbMsg->Text(2), "");
    }

    void emptyFileListDownloadsNothing()
    {
        // Both fields are present but empty, which is a valid reply with nothing to fetch and not
        // an error, so panel 2 stays empty.
        fx->SetReply(QStringLiteral("GetAppFiles"), "{\"FilesStr\":\"\",\"UrlsStr\":\"\"}");
        window->btAR->click();
        QCOMPARE(window->sbMsg->Text(2), "");
        // isEmpty also holds for a folder that does not exist, so the test leaves open whether the
        // folder is created.
        QVERIFY(QDir(fx->ToolFolder() + "/AwerayRemote2").isEmpty());
    }

    void failureOnSecondOfThreeKeepsFirstAndStops()
    {
        const QString base = QString::fromStdString(fx->server.origin()) + "/CS/files/tools/TeamViewer15/";
        const QString target = fx->root.filePath("target");
        QDir().mkpath(target);
        auto message = AnswerNextMessage(Qt::Key_Return);
        // Addresses and names are two lists separated by CR LF and paired by position. The second
        // address makes the server answer 404, so one.txt is kept, two.txt is reported by its
        // target name, and three.exe must not appear although its address is good.
        const bool ok = DownloadFiles(base + "readme.txt\r\n" + base + "readme.txt?status=404\r\n" + base
                                          + "TeamViewer15.exe",
                                      "one.txt\r\ntwo.txt\r\nthree.exe", target, data.Settings);
        QVERIFY(!ok);
        QCOMPARE(*message, QStringLiteral(u"檔案下載錯誤:two.txt"));
        QCOMPARE(QDir(target).entryList(QDir::Files), QStringList{"one.txt"});
    }

    void refusedTransfersLeaveNothing_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("publicKey");
        // The public half of a fresh key pair, which cannot match the signatures the fixture's
        // server provides. An empty value in this column means the key in the settings is kept.
        const QByteArray otherKey = QByteArray::fromStdString(PublicKeyBase64(GeneratePrivateKeyPem()));
        QTest::newRow("cut transfer") << "?cut=1000"
                                      << "readme.txt" << QByteArray();
        QTest::newRow("name with a parent folder") << ""
                                                   << "../evil.exe" << QByteArray();
        // Qt Test calls a _data function before init, so the fixture may not exist yet and the
        // path cannot depend on it.
        QTest::newRow("absolute name")
            << "" << (fx ? fx->root.filePath("evil.exe") : QString("/tmp/evil.exe")) << QByteArray();
        QTest::newRow("signed by someone else") << ""
                                                << "readme.txt" << otherKey;
    }
    void refusedTransfersLeaveNothing()
    {
        QFETCH(QString, query);
        QFETCH(QString, name);
        QFETCH(QByteArray, publicKey);
        // A copy, since data lives on through the later tests and must keep its own key.
        LauncherSettings settings = data.Settings;
        if (!publicKey.isEmpty())
            settings.vendorPublicKey = QString::fromLatin1(publicKey);
        // The target is one level deeper than needed so that "../evil.exe" would land in target/,
        // still inside the fixture's folder, where the check below looks for it.
        const QString target = fx->root.filePath("target/sub");
        QDir().mkpath(target);
        // An older file under the same name shows that a refused download leaves the existing
        // content untouched instead of overwriting it before the checks are done.
        LauncherFixture::Write(target + "/readme.txt", "old");
        auto message = AnswerNextMessage(Qt::Key_Return);
        const QString url = QString::fromStdString(fx->server.origin())
            + "/CS/files/tools/TeamViewer15/readme.txt" + query;
        QVERIFY(!DownloadFiles(url, name, target, settings));
        QCOMPARE(*message, QStringLiteral(u"檔案下載錯誤:") + name);
        // Hidden files are listed too, so a leftover temporary file with a leading dot would be
        // noticed.
        QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList{"readme.txt"});
        QCOMPARE(LauncherFixture::Read(target + "/readme.txt"), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(fx->root.filePath("target/evil.exe")));
        QVERIFY(!QFileInfo::exists(fx->root.filePath("evil.exe")));
    }

    void existingFileReplacedAndUncheckedWhenSwitchedOff()
    {
        const QString target = fx->root.filePath("target");
        QDir().mkpath(target);
        LauncherFixture::Write(target + "/readme.txt", "old");
        LauncherSettings settings = data.Settings;
        // The same kind of foreign key that refusedTransfersLeaveNothing expects to be refused.
        // The download can succeed here only because verifySignatures is off.
        settings.vendorPublicKey = QString::fromStdString(PublicKeyBase64(GeneratePrivateKeyPem()));
        settings.verifySignatures = false;
        const QString url = QString::fromStdString(fx->server.origin())
            + "/CS/files/tools/TeamViewer15/readme.txt";
        QVERIFY(DownloadFiles(url, "readme.txt", target, settings));
        QCOMPARE(LauncherFixture::Read(target + "/readme.txt"),
                 LauncherFixture::Read(fx->Catalogue() + "/tools/TeamViewer15/readme.txt"));
        QVERIFY(DownloadFiles(QString(), QString(), target, settings)); // an empty list is done at once
    }

    void clearRemovesToolFolders()
    {
        // The nested folders make sure that clearing works recursively, while Unrelated, which is
        // not a tool's folder, must survive it.
        for (const QString& name : {"AnyDesk6", "TeamViewer11"})
            QVERIFY(QDir().mkpath(fx->ToolFolder() + "/" + name + "/deep/er"));
        QDir().mkpath(fx->ToolFolder() + "/Unrelated");
        for (int round = 0; round < 2; ++round) { // with folders, then with none
            // Armed anew in each round, because one call answers one dialog. The second round
            // finds nothing to remove and must still report completion.
            auto message = AnswerNextMessage(Qt::Key_Return);
            window->mmClear->trigger();
            QCOMPARE(*message, QStringLiteral(u"清除完成!"));
            QCOMPARE(QDir(fx->ToolFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                     QStringList{"Unrelated"});
        }
    }

    void menuAndLinkOpenTheRightPlaces()
    {
        QStringList opened;
        // Takes the place of the real opener, so targets are recorded and no browser or file
        // manager starts.
        window->ShellOpener = [&](const QString& t) {
            opened << t;
            return true;
        };
        window->mmPath->trigger();
        window->mmAppPath->trigger();
        window->mmHelp->trigger();
        // A right click, and a press dragged off the label, open nothing.
        QTest::mouseClick(window->lbRemoteFiles, Qt::RightButton);
        QTest::mousePress(window->lbRemoteFiles, Qt::LeftButton);
        QTest::mouseRelease(window->lbRemoteFiles, Qt::LeftButton, {}, QPoint(-30, -30));
        // Counted before the real click, so that an opening caused by the right click or the drag
        // cannot pass for the one expected next.
        QCOMPARE(opened.size(), 3);
        QTest::mouseClick(window->lbRemoteFiles, Qt::LeftButton);
        const QString root = QString::fromStdString(fx->server.origin());
        // The extra parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas into separate macro arguments.
        QCOMPARE(opened,
                 (QStringList{data.ExePath, data.RAppPath, root + "/cs/web/RemoteHelp.aspx",
                              root + "/remoteFiles.html"}));
    }

    void refusedElevationReachesTheErrorReport()
    {
        // Here no elevation agent runs, as when a user refuses: the error report must show it.
        InstallAppException();
        // The tool is not in the tool folder yet, so the click downloads it first, and the
        // download dialog can come up before the error report.
        fx->AddTool(QStringLiteral("AnyDesk7"));
        window->ckRunAdmin->setChecked(true);
        auto report = std::make_shared<QString>();
        std::function<void(QWidget*)> answer;
        // The action handles one modal window, so it arms itself again when that window is not a
        // message dialog. It captures answer by reference to do so, which is why answer is
        // declared first and must live until the report has come.
        answer = [report, &answer](QWidget* w) {
            auto* msg = qobject_cast<TMsg_f*>(w);
            if (!msg) {
                kx::test::WhenModalShown(answer, 20000);
                return;
            }
            *report = msg->mmErr->isVisible() ? msg->mmErr->toPlainText() : QStringLiteral("<no error text>");
            msg->bt1->click(); // continue
        };
        kx::test::WhenModalShown(answer, 20000);
        window->btAD7->click();
        // A dialog without error text leaves a placeholder beginning with "<". That ends the wait
        // at once, and the next check then fails showing the placeholder instead of running into
        // the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!report->isEmpty(), 15000);
        QVERIFY2(!report->startsWith("<"), qPrintable(*report));
        QVERIFY(!Application::Terminating()); // continue keeps the program running
    }

    void startUpChecksVersionOnceShown()
    {
        MakeWindow(QString()); // a normal run
        window->show();
        // Nothing here calls CheckRemoteVer: the window does it on its own some time after show(),
        // so the panel is polled.
        QTRY_COMPARE_WITH_TIMEOUT(window->sbMsg->Text(1), QStringLiteral(u"最新版本"), 5000);
    }
};

// Supplies main(), which creates the application object and runs the private slots as tests. The
// moc file is included after it because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(TestLauncherWindow)
#include "tst_launcher_window.moc"
