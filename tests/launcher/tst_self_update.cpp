// Self-update through its three generations, with real processes of the real program.
#include "launcher_fixture.h"

#include "framework/core/msg_dialog.h"
#include "launcher/remote_main_window.h"
#include "launcher/self_update.h"
#include "message_answers.h"
#include "modal_driver.h"
#include "platform/widgets/status_bar.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using namespace kx;
using kx::test::LauncherFixture;

namespace {

struct Answer {
    QString line1, line2;
};

// Presses the first shown button of the next message dialog (OK for "001" and "012").
std::shared_ptr<Answer> ConfirmNextMessage()
{
    auto answer = std::make_shared<Answer>();
    kx::test::WhenModalShown(
        [answer](QWidget* w) {
            auto* msg = qobject_cast<TMsg_f*>(w);
            if (!msg)
                return;
            answer->line1 = msg->lbMsg1->text();
            answer->line2 = msg->lbMsg2->text();
            for (QPushButton* b : {msg->bt1, msg->bt2, msg->bt3})
                if (!b->isHidden()) {
                    b->click();
                    break;
                }
        },
        20000);
    return answer;
}

bool ProcessRunning(const QString& pattern)
{
    return QProcess::execute(QStringLiteral("pgrep"), {QStringLiteral("-f"), pattern}) == 0;
}

// The generations this test set off run programs from its own folder; they are ended by their
// process ids, found through the program file each one runs.
void EndProgramsRunningFrom(const QString& folder)
{
    const QString prefix = QFileInfo(folder).canonicalFilePath() + u'/';
    if (prefix.size() <= 1)
        return;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = pid.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().startsWith(prefix))
            ::kill(static_cast<pid_t>(id), SIGKILL);
    }
}

// Makes a folder unwritable for this process while it lives: its write bits go, and for a user
// whom those do not stop (root) the folder is made immutable. ok is false when neither holds.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder)
    {
        QFile::setPermissions(folder_,
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (Writable())
            immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder_}) == 0;
        ok = !Writable();
    }
    ~ReadOnlyFolder()
    {
        if (immutable_)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder_});
        QFile::setPermissions(folder_, QFile::permissions(folder_) | QFileDevice::WriteOwner);
    }
    bool ok = false;

private:
    bool Writable() const
    {
        QFile probe(folder_ + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.close();
        probe.remove();
        return true;
    }
    QString folder_;
    bool immutable_ = false;
};

} // namespace

class TestSelfUpdate : public QObject {
    Q_OBJECT
    std::unique_ptr<LauncherFixture> fx;
    QString app; // folder of the installed program

    std::unique_ptr<TRemoteMain_f> MakeWindow(TRemoteMain_df& data, const QString& runMode)
    {
        data.DataModuleCreate({runMode});
        data.ExePath = app;
        data.ExeFile = app + QStringLiteral("/KXRemote");
        auto window = std::make_unique<TRemoteMain_f>(data);
        window->UpdateDelayMs = 50;
        return window;
    }

private slots:
    void init()
    {
        fx = std::make_unique<LauncherFixture>();
        app = fx->root.filePath(QStringLiteral("my app")); // a blank in the path on purpose
        QDir().mkpath(app);
        LauncherFixture::Write(app + QStringLiteral("/KXRemote"), "the old program");
        QDir().mkpath(fx->Catalogue() + QStringLiteral("/program"));
        QVERIFY(
            QFile::copy(QStringLiteral(KXREMOTE_EXE), fx->Catalogue() + QStringLiteral("/program/KXRemote")));
    }
    void cleanup()
    {
        kx::test::CancelModalActions();
        EndProgramsRunningFrom(app);
        fx.reset();
    }

    void threeGenerations()
    {
        QVERIFY(fx->Start(QStringLiteral("1.5")));
        TRemoteMain_df data;
        auto window = MakeWindow(data, QString());
        bool ended = false;
        window->Terminator = [&] { ended = true; };

        auto asked = ConfirmNextMessage();
        window->CheckRemoteVer();
        QCOMPARE(asked->line1, QStringLiteral(u"將立即更新[Korvex連線]程式!"));
        QCOMPARE(asked->line2, QStringLiteral(u"版本:1.5"));
        QCOMPARE(window->sbMsg->Text(2), QStringLiteral(u"有新程式.."));
        QVERIFY(ended); // generation one hands over and ends

        // Generation two replaces the program and starts it with "NEW"; generation three
        // removes the _NEW file and stays up showing its completion message.
        const QByteArray released = LauncherFixture::Read(fx->Catalogue() + "/program/KXRemote");
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(app + "/KXRemote_NEW"), 30000);
        QCOMPARE(LauncherFixture::Read(app + "/KXRemote"), released);
        QVERIFY(QFileInfo(app + "/KXRemote").isExecutable());
        QVERIFY(!QFileInfo::exists(app + "/KXRemote.kxupdate"));
        QTRY_VERIFY_WITH_TIMEOUT(ProcessRunning(app + "/KXRemote NEW"), 10000);
    }

    void cancelledUpdateDownloadsNothing()
    {
        QVERIFY(fx->Start(QStringLiteral("1.5")));
        TRemoteMain_df data;
        auto window = MakeWindow(data, QString());
        bool ended = false;
        window->Terminator = [&] { ended = true; };
        kx::test::WhenModalShown([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        window->CheckRemoteVer();
        QVERIFY(!ended);
        QVERIFY(!QFileInfo::exists(app + "/KXRemote_NEW"));
        QCOMPARE(LauncherFixture::Read(app + "/KXRemote"), QByteArray("the old program"));
    }

    // Installed where this user cannot write (a system package): a newer version is announced
    // with where the update must come from, and nothing is downloaded or replaced.
    void readOnlyProgramFolderLeavesTheUpdateToThePackageManager()
    {
        QVERIFY(fx->Start(QStringLiteral("1.5")));
        ReadOnlyFolder readOnly(app);
        if (!readOnly.ok)
            QSKIP("this process can write every folder (no chattr for root)");
        TRemoteMain_df data;
        auto window = MakeWindow(data, QString());
        bool ended = false;
        window->Terminator = [&] { ended = true; };
        auto seen = std::make_shared<kx::test::SeenMessage>();
        kx::test::AnswerMessage(seen, Qt::Key_Return, 20000);
        window->CheckRemoteVer();
        QVERIFY(seen->seen);
        QCOMPARE(seen->line1, QStringLiteral(u"有新版本的[Korvex連線]程式"));
        QCOMPARE(seen->line2, QStringLiteral(u"版本:1.5,須經由系統的套件管理程式更新"));
        QVERIFY2(seen->solution.contains(app), qPrintable(seen->solution));
        QVERIFY(seen->solutionReadable);
        QVERIFY(!ended);
        QCOMPARE(QDir(app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("KXRemote")});
        QCOMPARE(LauncherFixture::Read(app + "/KXRemote"), QByteArray("the old program"));
        const QByteArray log = LauncherFixture::Read(fx->root.filePath("server.log"));
        QVERIFY(log.contains("GetRemoteVer"));
        QVERIFY(!log.contains("/files/program/"));
    }

    // A package's program is never replaced by itself, even for a user who could write it.
    void refusalForPackagesAndUnwritableFoldersOnly()
    {
        QVERIFY(SelfUpdateRefusal(app, false).isEmpty());
        QVERIFY(SelfUpdateRefusal(app, true).contains(QStringLiteral(u"套件管理程式")));
        QVERIFY(!SelfUpdateRefusal(app + QStringLiteral("/missing"), false).isEmpty());
        QVERIFY(QDir(app).entryList(QDir::Files).contains(QStringLiteral("KXRemote")));
        QVERIFY(!QFileInfo::exists(app + QStringLiteral("/test.txt")));
    }

    void updateModeOnTheRealProgramDoesNothing()
    {
        QVERIFY(fx->Start());
        TRemoteMain_df data;
        auto window = MakeWindow(data, QStringLiteral("update"));
        window->Timer1Timer();
        QCOMPARE(LauncherFixture::Read(app + "/KXRemote"), QByteArray("the old program"));
        QCOMPARE(window->sbMsg->Text(1), QString());
        QCOMPARE(window->sbMsg->Text(2), QString()); // no version check either
        QVERIFY(!LauncherFixture::Read(fx->root.filePath("server.log")).contains("GetRemoteVer"));
    }

    void newModeWithBlanksCleansUpAndTellsTheVersion()
    {
        QVERIFY(fx->Start());
        LauncherFixture::Write(app + "/KXRemote_NEW", "left over");
        TRemoteMain_df data;
        auto window = MakeWindow(data, QStringLiteral(" New "));
        auto told = ConfirmNextMessage();
        window->Timer1Timer();
        QVERIFY(!QFileInfo::exists(app + "/KXRemote_NEW"));
        QCOMPARE(told->line1, QStringLiteral(u"程式更新完成"));
        QCOMPARE(told->line2, QStringLiteral(u"版本:1.4"));
    }
};

QTEST_MAIN(TestSelfUpdate)
#include "tst_self_update.moc"
