// The demo catalogue script, the demo tool it fills it with, and the server serving it.
#include "screenshot.h"
#include "server_process.h"
#include "support_server/demo_tool/demo_tool_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using kx::test::ServerProcess;

class DemoCatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void toolNameFromProgramPath_data();
    void toolNameFromProgramPath();
    void windowNamesTheTool();
    void scriptFillsCatalogue();
};

void DemoCatalogueTest::toolNameFromProgramPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    // Both the folder and the .exe ending go, which lets one program show a different name for
    // each copy of its file.
    QTest::newRow("tool copy") << "/opt/KX/KXRemote/TeamViewer15/TeamViewer15.exe"
                               << "TeamViewer15";
    QTest::newRow("upper-case extension") << "AnyDesk7.EXE"
                                          << "AnyDesk7";
    // Only the ending is cut, so a dot inside the name stays: Aweray.Remote2.exe gives
    // Aweray.Remote2, not Aweray.
    QTest::newRow("dots kept") << "/t/Aweray.Remote2.exe"
                               << "Aweray.Remote2";
    // A path without .exe, as the build leaves it, keeps its whole file name.
    QTest::newRow("built name") << "/build/kx_demo_tool"
                                << "kx_demo_tool";
}

void DemoCatalogueTest::toolNameFromProgramPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(kx::ToolNameFromProgramPath(path), name);
}

void DemoCatalogueTest::windowNamesTheTool()
{
    kx::DemoToolWindow window(QStringLiteral(u"TeamViewer15"));
    window.show();
    // Waits until the window is really on screen, so the optional screenshot below shows a drawn
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.Caption(), QStringLiteral(u"示範連線程式：TeamViewer15"));
    QCOMPARE(window.windowTitle(), QStringLiteral(u"示範連線程式：TeamViewer15"));
    kx::test::SaveScreenshot(&window, QStringLiteral("demo_tool"));
}

void DemoCatalogueTest::scriptFillsCatalogue()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir out(dir.filePath(QStringLiteral("cat")));
    QVERIFY(QDir().mkpath(out.filePath(QStringLiteral("program"))));
    // A leftover planted before the script runs: the check of program/ below fails if the script
    // adds files without clearing the folder.
    QFile stale(out.filePath(QStringLiteral("program/Old.exe")));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    QProcess script;
    script.start(QStringLiteral("bash"),
                 {qEnvironmentVariable("KX_TEST_SOURCE_DIR") + "/scripts/make_demo_catalogue.sh",
                  QStringLiteral(KX_BUILD_DIR), out.path()});
    QVERIFY(script.waitForFinished(30000));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());

    QFile version(out.filePath(QStringLiteral("version.txt")));
    QVERIFY(version.open(QIODevice::ReadOnly));
    QCOMPARE(version.readAll().trimmed(), QByteArray("1.4"));

    // program/ holds the built launcher or nothing, never leftovers.
    const QStringList program = QDir(out.filePath(QStringLiteral("program"))).entryList(QDir::Files);
    // The launcher may be absent from a build, so the expected list follows what is on disk: one
    // KXRemote file, or an empty folder.
    const bool launcherBuilt = QFileInfo::exists(QStringLiteral(KX_BUILD_DIR "/src/launcher/KXRemote"));
    QCOMPARE(program, launcherBuilt ? QStringList{"KXRemote"} : QStringList{});

    QFile demo(QStringLiteral(KX_DEMO_TOOL));
    QVERIFY(demo.open(QIODevice::ReadOnly));
    const QByteArray demoBytes = demo.readAll();
    for (const QString key :
         {"AnyDesk6", "AwerayRemote2", "AnyDesk3", "AnyDesk7", "TeamViewer15", "TeamViewer11"}) {
        const QDir tool(out.filePath("tools/" + key));
        // The whole sorted list is compared, so an extra file fails as surely as a missing one.
        QCOMPARE(tool.entryList(QDir::Files, QDir::Name), (QStringList{key + ".exe", "readme.txt"}));
        const QFileInfo exe(tool.filePath(key + ".exe"));
        QVERIFY2(exe.isExecutable(), qPrintable(exe.filePath()));
        QFile copy(exe.filePath());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The six copies must equal the built tool byte for byte; they differ in file name alone.
        QVERIFY(copy.readAll() == demoBytes);
    }

    // The copy runs and draws its window without a window manager.
    const QString png = dir.filePath(QStringLiteral("tv15.png"));
    QProcess tool;
    tool.start(out.filePath(QStringLiteral("tools/TeamViewer15/TeamViewer15.exe")), {"--screenshot", png});
    // The tool has to end by itself after writing the picture; a window left open runs into the 30
    // s limit and fails here.
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    // A missing or unreadable PNG loads as a null image, so the next check covers both.
    const QImage shot(png);
    QVERIFY(!shot.isNull());
    QVERIFY(shot.width() >= 300);

    // And the server hands the tool out as two files.
    ServerProcess server;
    // Start returns after the server has printed its port, so the client can connect at once.
    QVERIFY(server.Start({"--catalogue", out.path()}));
    auto cli = server.Client();
    // ServerProcess drops KXREMOTE_WEBAPI_KEY from the server's environment, so a key set on the
    // developer's machine cannot get in the way of the default one sent here.
    const auto res = cli.Post("/CS/api/Remote/GetAppFiles", {{"WebAPIKey", kx::test::kDefaultKey}},
                              "field1=test&TYPE=AwerayRemote2", "application/x-www-form-urlencoded");
    QVERIFY(res);
    QCOMPARE(res->status, 200);
    const QJsonObject reply = QJsonDocument::fromJson(QByteArray::fromStdString(res->body)).object();
    QCOMPARE(reply["FilesStr"].toString(), QStringLiteral("AwerayRemote2.exe\r\nreadme.txt"));
    // True only when the server was still running and ended with exit code 0 after SIGTERM, so a
    // crash while serving fails here too.
    QVERIFY(server.Stop());
}

// The test shows a widget, so it needs the full QApplication and not the guiless main.
QTEST_MAIN(DemoCatalogueTest)
#include "tst_demo_catalogue.moc"
