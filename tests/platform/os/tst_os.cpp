/*
 * Runs the OS layer's registry, path, file and process calls against the real system and compares
 * what comes back. Registry cases read text in memory or an ini file named by an environment
 * variable, while file and process cases work in a temporary folder that goes away with its
 * QTemporaryDir. The slots share one process and its environment, so those that set a variable
 * unset it as their last step. Each slot makes its own data and needs no other to run first.
 */
#include "platform/os/executable.h"
#include "platform/os/file_system.h"
#include "platform/os/os_version.h"
#include "platform/os/process_alive.h"
#include "platform/os/process_start.h"
#include "platform/os/registry.h"
#include "platform/os/registry_file.h"
#include "platform/os/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace kx::os;

class TestOs : public QObject {
    Q_OBJECT
private slots:
    void registryFile_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // "<none>" when missing
        const QString cv = QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion");
        QTest::newRow("exact") << cv << "ProgramFilesDir"
                               << "D:\\Program Files (x86)";
        QTest::newRow("case-insensitive names") << cv.toUpper() << "programfilesdir"
                                                << "D:\\Program Files (x86)";
        QTest::newRow("missing value") << cv << "CommonFilesDir"
                                       << "<none>";
        // The name exists, but only under the HKEY_LOCAL_MACHINE section, so a lookup that ignores
        // the section headers would find it.
        QTest::newRow("value of another section") << "HKEY_CURRENT_USER\\Software"
                                                  << "ProgramFilesDir"
                                                  << "<none>";
        QTest::newRow("unicode value") << "HKEY_CURRENT_USER\\Software\\KX"
                                       << "Name" << QStringLiteral(u"連線");
        QTest::newRow("commented out") << "HKEY_CURRENT_USER\\Software\\KX"
                                       << "Old"
                                       << "<none>";
    }
    void registryFile()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // One section has Windows line ends and blanks around the name and the equals sign. The
        // lookup must drop those and the carriage return but keep the blanks inside "Program Files
        // (x86)". The escaped bytes in Name are the UTF-8 form of the text expected by the unicode
        // row.
        std::istringstream in("; stand-in registry\n"
                              "[HKEY_CURRENT_USER\\Software]\n"
                              "Other=1\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\r\n"
                              "  ProgramFilesDir = D:\\Program Files (x86)\r\n"
                              "[HKEY_CURRENT_USER\\Software\\KX]\n"
                              "Name=\xE9\x80\xA3\xE7\xB7\x9A\n"
                              "#Old=2\n");
        const auto got = LookupRegistryFile(in, key.toStdWString(), value.toStdWString());
        QCOMPARE(got ? QString::fromStdWString(*got) : QStringLiteral("<none>"), expected);
    }

    void registryReadsConfiguredFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("registry.ini");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is read.
        std::ofstream(file.toStdString())
            << "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion]\n"
               "ProgramFilesDir=/opt/programs\n";
        qputenv("KX_REGISTRY_FILE", file.toLocal8Bit());
        auto got = ReadRegistryString(RegistryRoot::LocalMachine,
                                      L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir");
        QVERIFY(got);
        QCOMPARE(*got, std::wstring(L"/opt/programs"));
        // The file holds the same key and name under the other root only, so the root must take
        // part in the lookup.
        QVERIFY(!ReadRegistryString(RegistryRoot::CurrentUser,
                                    L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir"));
        // A file that is not there gives no value instead of an error. It also shows that the
        // variable is read again on a later call, since the value found above must now be gone.
        qputenv("KX_REGISTRY_FILE", dir.filePath("missing.ini").toLocal8Bit());
        QVERIFY(!ReadRegistryString(RegistryRoot::LocalMachine,
                                    L"Software\\Microsoft\\Windows\\CurrentVersion", L"ProgramFilesDir"));
        qunsetenv("KX_REGISTRY_FILE");
    }

    void tempPathEndsWithSeparator()
    {
        QTemporaryDir dir;
        qputenv("TMPDIR", dir.path().toLocal8Bit());
        QCOMPARE(QString::fromStdWString(SystemTempPath()), dir.path() + '/');
        // An empty TMPDIR counts as not set; adding the separator to it would otherwise give the
        // root folder.
        qputenv("TMPDIR", "");
        QCOMPARE(QString::fromStdWString(SystemTempPath()), QStringLiteral("/tmp/"));
        qunsetenv("TMPDIR");
    }

    void executablePathIsThisTest()
    {
        const fs::path exe = ExecutablePath();
        QVERIFY(fs::is_regular_file(exe));
        // The application name is not set here, so Qt takes it from the program's file name.
        QCOMPARE(QString::fromStdString(exe.filename().string()), QCoreApplication::applicationName());
    }

    void osVersionHasKernelRelease()
    {
        const OsInfo info = GetOsInfo();
        QVERIFY(info.major > 0);
        QVERIFY(!info.servicePack.empty());
    }

    // The steps build on each other: the file in the deepest folder first keeps that folder from
    // being removed, then is the source of the copies.
    void directoriesAndFiles()
    {
        QTemporaryDir tmp;
        const fs::path root = tmp.path().toStdString();
        const fs::path deep = root / "a" / "b" / "c";
        QVERIFY(CreateDirectories(deep));
        QVERIFY(CreateDirectories(deep)); // already there is fine
        std::ofstream(deep / "f.txt") << "data";

        QVERIFY(!RemoveEmptyDirectory(deep)); // not empty
        QVERIFY(CopyFile(deep / "f.txt", root / "g.txt", false));
        QVERIFY(!CopyFile(deep / "f.txt", root / "g.txt", false)); // exists, no overwrite
        // The source now differs from the first copy, so reading "newer" below proves that the
        // copy with overwrite really replaced "data".
        std::ofstream(deep / "f.txt") << "newer";
        QVERIFY(CopyFile(deep / "f.txt", root / "g.txt", true));
        std::ifstream in(root / "g.txt");
        std::string text;
        in >> text;
        QCOMPARE(QString::fromStdString(text), QStringLiteral("newer"));

        QVERIFY(RemoveDirectoryTree(root / "a"));
        QVERIFY(!fs::exists(root / "a"));
        // Removing a tree that does not exist counts as success, as the wanted state is already
        // there.
        QVERIFY(RemoveDirectoryTree(root / "never-there"));
        QVERIFY(CreateDirectories(root / "empty"));
        QVERIFY(RemoveEmptyDirectory(root / "empty"));
        // Allowing overwrite does not help when the source is missing.
        QVERIFY(!CopyFile(root / "missing", root / "x", true));
    }

    void processAlive()
    {
        QVERIFY(ProcessAlive(QCoreApplication::applicationPid()));
        QProcess child;
        child.start("sleep", {"30"});
        QVERIFY(child.waitForStarted(5000));
        // Kept in a variable because QProcess reports 0 once the child has finished.
        const qint64 pid = child.processId();
        QVERIFY(ProcessAlive(pid));
        child.kill();
        QVERIFY(child.waitForFinished(5000)); // reaped: the id is gone
        QVERIFY(!ProcessAlive(pid));
        // On POSIX, kill takes 0 and negative numbers as process groups, not as one process, so
        // they must not be reported as alive.
        QVERIFY(!ProcessAlive(0));
        QVERIFY(!ProcessAlive(-5));
    }

    void plainStartTakesThePathAsOneArgument()
    {
        // A folder with blanks, and a decoy named after the first word: the wrong program must
        // not run.
        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath("My Tools");
        const QString marker = tmp.filePath("ran.txt");
        const QString script = tmp.filePath("My Tools/tool.sh");
        // If the path were cut at its blank, this file would run and write "decoy" to the marker.
        const QString decoy = tmp.filePath("My");
        for (const auto& [file, text] :
             {std::pair{script, QString("ok")}, std::pair{decoy, QString("decoy")}}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Both placeholders are filled in one pass, so a percent sign in the marker's path is
            // left alone. The script prints only its first argument: had "a b" been split in two,
            // the marker would hold "ok a".
            f.write(QString("#!/bin/sh\necho %1 \"$1\" > \"%2\"\n").arg(text, marker).toUtf8());
            // Closed before the start, so that the text is on disk and the system does not refuse
            // a program still open for writing.
            f.close();
            QVERIFY(MakeExecutable(file.toStdString()));
        }
        QVERIFY(StartProcess(script.toStdWString(), {L"a b"}));
        // The shell creates the marker before echo writes to it, so the wait is for content and
        // not just for the file.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(marker).size() > 0, 5000);
        QFile f(marker);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().trimmed(), QByteArray("ok a b"));
        QVERIFY(!StartProcess(tmp.filePath("missing").toStdWString()));
    }
};

// A guiless main makes a QCoreApplication, which is enough for QProcess and needs no screen.
QTEST_GUILESS_MAIN(TestOs)
#include "tst_os.moc"
