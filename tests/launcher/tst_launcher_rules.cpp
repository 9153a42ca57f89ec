// The launcher's rules that need no server: folders, names, sizes, run modes, request bodies
// and reply decoding.
#include "launcher/file_download_dialog.h"
#include "launcher/launcher_settings.h"
#include "launcher/self_update.h"
#include "launcher/tool_catalogue.h"
#include "launcher/tool_folder.h"
#include "launcher/web_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

using namespace kx;

// Each _data function fills the table for the test named without that ending, which then runs once
// per row. Plain literals streamed into a row are stored as QString, which is why the text columns
// declare that type.
class TestLauncherRules : public QObject {
    Q_OBJECT
private slots:
    void windowsToolFolder_data()
    {
        QTest::addColumn<QString>("programFiles");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("expected");
        QTest::newRow("program files x86") << "D:\\Program Files (x86)"
                                           << "C:\\Temp"
                                           << "D:\\\\KX\\KXRemote";
        QTest::newRow("no registry value") << ""
                                           << "E:\\Users\\me\\AppData\\Local\\Temp"
                                           << "E:\\\\KX\\KXRemote";
        // 程 fills two of the three columns and 式 would need a fourth, so only 程 is kept and no
        // half character appears.
        QTest::newRow("wide characters count twice")
            << QStringLiteral(u"程式") << "C:\\Temp" << QStringLiteral(u"程\\KX\\KXRemote");
    }
    void windowsToolFolder()
    {
        QFETCH(QString, programFiles);
        QFETCH(QString, temp);
        QTEST(WindowsToolFolderCandidate(programFiles, temp), "expected");
    }

    void exeFolder_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("expected");
        QTest::newRow("drive root") << "D:\\KXRemote.exe"
                                    << "D:";
        QTest::newRow("folder") << "C:\\Program Files\\KX\\KXRemote.exe"
                                << "C:\\Program Files\\KX";
        QTest::newRow("posix") << "/opt/kx/KXRemote"
                               << "/opt/kx";
    }
    void exeFolder()
    {
        QFETCH(QString, exe);
        QTEST(ExeFolderOf(exe), "expected");
    }

    void toolFolderWriteTest()
    {
        QTemporaryDir tmp;
        const QString candidate = tmp.filePath("KX/KXRemote");
        const QString fallback = tmp.filePath("fallback/KXRemote");
        // Neither folder exists yet. This call creates the candidate, which the opening of
        // test.txt in it below depends on, as QFile makes no folders.
        QCOMPARE(ChooseToolFolder(candidate, fallback), candidate);
        QVERIFY(!QFile::exists(candidate + "/test.txt"));

        // A test file left from before goes too.
        QFile old(candidate + "/test.txt");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QCOMPARE(ChooseToolFolder(candidate, fallback), candidate);
        QVERIFY(!QFile::exists(candidate + "/test.txt"));

        // A candidate that cannot be a folder (a file is in the way) falls back.
        QFile blocker(tmp.filePath("blocked"));
        // A file in the path stops the folder from being made even for an administrator; taking
        // away permissions would not.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(ChooseToolFolder(tmp.filePath("blocked/KX"), fallback), fallback);
        QVERIFY(QFileInfo(fallback).isDir());
    }

    void catalogueByTag()
    {
        // The index is the tag: the positions are part of the rule, and inserting a tool before
        // another one shifts the tags after it.
        const TRAppTable apps = MakeRApps();
        QCOMPARE(apps[6].Name, "TeamViewer11");
        QCOMPARE(apps[5].ExeName, "TeamViewer15.exe");
        QCOMPARE(apps[1].Name, "AnyDesk6");
        QCOMPARE(apps[2].Name, "AwerayRemote2");
    }

    void formatSize_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        const QString dp = QStringLiteral(".");
        // 3407872 / 1048576 is 3.25. The unit changes only above 1000 KB: 1024000 / 1024 is 1000
        // and stays KB, while 1025024 is 1001 KB and becomes 0.98 MB.
        QTest::newRow("3,407,872") << qint64(3407872) << "3" + dp + "25 MB";
        QTest::newRow("524,288") << qint64(524288) << "512 KB";
        QTest::newRow("1,024,000 is still KB") << qint64(1024000) << "1000 KB";
        QTest::newRow("1,025,024") << qint64(1025024) << "0" + dp + "98 MB";
        // Ties go to the even number: 0.5 becomes 0 and 1.5 becomes 2, where rounding halves up
        // would give 1 and 2.
        QTest::newRow("half KB rounds to even (down)") << qint64(512) << "0 KB";
        QTest::newRow("one and a half KB rounds to even (up)") << qint64(1536) << "2 KB";
        QTest::newRow("zero") << qint64(0) << "0 KB";
        // Thousands of MB: "%.2f" has no thousands separator.
        QTest::newRow("1,536,000,000") << qint64(1536000000) << "1464" + dp + "84 MB";
    }
    void formatSize()
    {
        QFETCH(qint64, count);
        // A locale that groups thousands, as most users' do.
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString text = FormatSize(count);
        // Put back before comparing, since a failing QTEST returns at once and would leave this
        // locale to later tests.
        QLocale::setDefault(saved);
        QTEST(text, "text");
    }

    void plainFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("exe") << "TeamViewer15.exe" << true;
        QTest::newRow("blank inside") << "read me.txt" << true;
        QTest::newRow("parent") << "../evil.exe" << false;
        QTest::newRow("dot dot") << ".." << false;
        // Refused on every platform, although a backslash is an ordinary character in a Linux file
        // name.
        QTest::newRow("backslash folder") << "sub\\x.exe" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        // On Windows this means a file in the current folder of drive C, so the colon alone must
        // rule it out.
        QTest::newRow("drive") << "C:evil.exe" << false;
        QTest::newRow("empty") << "" << false;
    }
    void plainFileNames()
    {
        QFETCH(QString, name);
        QTEST(IsPlainFileName(name), "plain");
    }

    void runModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("kind");
        QTest::newRow("empty") << "" << int(RunModeKind::Normal);
        QTest::newRow("Update") << "Update" << int(RunModeKind::Update);
        QTest::newRow("lower update") << "update" << int(RunModeKind::Update);
        QTest::newRow("New with blanks") << " New " << int(RunModeKind::New);
        // Emptiness is judged before blanks are trimmed: "" is Normal but " " is not, although "
        // New " is trimmed and matches.
        QTest::newRow("blank only") << " " << int(RunModeKind::Other);
        QTest::newRow("other") << "X" << int(RunModeKind::Other);
    }
    void runModes()
    {
        QFETCH(QString, mode);
        QTEST(int(ClassifyRunMode(mode)), "kind");
    }

    void programNames_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("target");
        // NewName() puts _NEW before the extension. UpdateTargetName() takes that ending off and
        // is empty for a program without it, so an empty result tells that the program is not an
        // update copy.
        QTest::newRow("windows") << "C:\\KX\\KXRemote.exe"
                                 << "KXRemote_NEW.exe"
                                 << "";
        // The ending is found in either case, but the rest of the name is kept as written.
        // NewName() adds a second _NEW without regard to the first.
        QTest::newRow("new file keeps case") << "C:\\KX\\kxremote_new.exe"
                                             << "kxremote_new_NEW.exe"
                                             << "kxremote.exe";
        QTest::newRow("posix") << "/opt/kx/KXRemote_NEW"
                               << "KXRemote_NEW_NEW"
                               << "KXRemote";
    }
    void programNames()
    {
        QFETCH(QString, exe);
        const ProgramFileNames names = ProgramFileNamesOf(exe);
        QTEST(names.NewName(), "newName");
        QTEST(names.UpdateTargetName(), "target");
    }

    void replaceProgramFile()
    {
        QTemporaryDir tmp;
        const QString source = tmp.filePath("KXRemote_NEW");
        const QString target = tmp.filePath("KXRemote");
        for (const auto& [file, text] :
             {std::pair{source, QByteArray("new")}, std::pair{target, QByteArray("old")}}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        QString why;
        // The third argument limits the wait in milliseconds; 0 is enough as nothing holds the
        // target.
        QVERIFY(ReplaceProgramFile(source, target, 0, &why));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new"));
        // Neither file was created executable, so the bit can only come from the replacement,
        // without which the updated program would not start.
        QVERIFY(QFileInfo(target).isExecutable());

        // A target that cannot be replaced (a folder with content stands there) is reported
        // after the bounded wait and nothing is left behind.
        const QString stuck = tmp.filePath("Stuck");
        // A folder with content cannot be overwritten by renaming a file onto it, so the
        // replacement still fails when the 300 ms are over.
        QVERIFY(QDir(tmp.path()).mkpath("Stuck/inside"));
        QVERIFY(!ReplaceProgramFile(source, stuck, 300, &why));
        QVERIFY(!why.isEmpty());
        QVERIFY(QFileInfo(stuck).isDir());
        QVERIFY(!QFile::exists(stuck + ".kxupdate"));
    }

    void timeoutSettings()
    {
        QTemporaryDir dir;
        // The environment outranks the file, so values set outside would hide those tested here.
        qunsetenv("KXREMOTE_CONNECT_TIMEOUT_MS");
        qunsetenv("KXREMOTE_IDLE_TIMEOUT_MS");
        QFile ini(dir.filePath("KXRemote.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // One good and one unreadable value: the bad one falls back alone and does not spoil the
        // other.
        ini.write("[Server]\nConnectTimeoutMs=1234\nIdleTimeoutMs=nonsense\n");
        ini.close();
        LauncherSettings s = LoadLauncherSettings(dir.path());
        QCOMPARE(s.connectTimeoutMs, 1234);
        QCOMPARE(s.idleTimeoutMs, 30000); // unreadable: the default
        qputenv("KXREMOTE_IDLE_TIMEOUT_MS", "250");
        s = LoadLauncherSettings(dir.path());
        qunsetenv("KXREMOTE_IDLE_TIMEOUT_MS");
        QCOMPARE(s.idleTimeoutMs, 250);
        QCOMPARE(LoadLauncherSettings(dir.filePath("none")).connectTimeoutMs, 15000);
    }

    // Next to the program, else the user's file, else the system's; the first found is the
    // only one read.
    void settingsFileOrder()
    {
        QTemporaryDir tmp;
        const QByteArray oldHome = qgetenv("XDG_CONFIG_HOME"), oldDirs = qgetenv("XDG_CONFIG_DIRS");
        qputenv("XDG_CONFIG_HOME", tmp.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_DIRS", tmp.filePath("etc").toUtf8());
        qunsetenv("KXREMOTE_BASE_URL");
        const auto write = [&](const QString& file, const QByteArray& url) {
            QDir().mkpath(QFileInfo(file).path());
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Server]\nBaseURL=" + url + "\n");
        };
        const QString program = tmp.filePath("program");
        QDir().mkpath(program);
        // With no file in any of the three places, the file member still names the user's one,
        // though it does not exist.
        QCOMPARE(LoadLauncherSettings(program).file, tmp.filePath("home/kx/KXRemote.ini"));
        // The files are added from the lowest rank up and none is removed, so each comparison
        // shows the new one winning over those already there.
        write(tmp.filePath("etc/kx/KXRemote.ini"), "http://system/CS");
        QCOMPARE(LoadLauncherSettings(program).baseUrl, QStringLiteral("http://system/CS"));
        write(tmp.filePath("home/kx/KXRemote.ini"), "http://user/CS");
        QCOMPARE(LoadLauncherSettings(program).baseUrl, QStringLiteral("http://user/CS"));
        write(program + "/KXRemote.ini", "http://beside/CS");
        QCOMPARE(LoadLauncherSettings(program).baseUrl, QStringLiteral("http://beside/CS"));
        qputenv("XDG_CONFIG_HOME", oldHome);
        qputenv("XDG_CONFIG_DIRS", oldDirs);
    }

    void requestBodies()
    {
        QCOMPARE(RemoteVerBody(), QByteArray("field1=test&field2=test"));
        QCOMPARE(AppFilesBody("AwerayRemote2"), QByteArray("field1=test&TYPE=AwerayRemote2"));
        // Unescaped, the & would end TYPE and begin another field. The blank becomes %20, not the
        // + of web forms.
        QCOMPARE(AppFilesBody("a b&c"), QByteArray("field1=test&TYPE=a%20b%26c"));
    }

    void replies()
    {
        const RemoteVerReply ver = DecodeRemoteVerReply(
            "{\"Ver\":\"1.4\",\"ExeName\":\"KXRemote.exe\",\"ExeUrl\":\"http://h/x\"}");
        QCOMPARE(ver.Ver, "1.4");
        QCOMPARE(ver.ExeUrl, "http://h/x");
        // The \r\n in the JSON text are escapes and decode to real line breaks, the separator that
        // DownloadFiles expects.
        const AppFilesReply files = DecodeAppFilesReply(
            "{\"FilesStr\":\"a.exe\\r\\nb.dll\",\"UrlsStr\":\"http://h/a.exe\\r\\nhttp://h/b.dll\"}");
        QCOMPARE(files.FilesStr, "a.exe\r\nb.dll");

        // ExeName is missing here; one absent member is enough to refuse the whole reply.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 DecodeRemoteVerReply("{\"Ver\":\"1.4\",\"ExeUrl\":\"x\"}"));
        // Valid JSON, but not an object; the next one, like an error page sent in place of a
        // reply, is not JSON at all.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DecodeRemoteVerReply("[1,2]"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DecodeRemoteVerReply("<html>"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DecodeAppFilesReply("{\"FilesStr\":\"\"}"));
        // Members that are not texts count as missing rather than turning into "" or "[object]".
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 DecodeAppFilesReply("{\"FilesStr\":null,\"UrlsStr\":\"\"}"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 DecodeAppFilesReply("{\"FilesStr\":{\"a\":1},\"UrlsStr\":\"\"}"));
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            DecodeRemoteVerReply("{\"Ver\":[\"1.4\"],\"ExeName\":\"x\",\"ExeUrl\":\"y\"}"));
    }
};

QTEST_MAIN(TestLauncherRules)
#include "tst_launcher_rules.moc"
