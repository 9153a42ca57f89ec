// The module starter between real processes: the test is the starting module, module_peer the
// started one (linked into ExeDir under the program's name), both on one demo database.
#include "framework/core/module_caption.h"
#include "framework/core/module_starter.h"
#include "framework/core/module_window_listener.h"
#include "framework/core/session.h"
#include "platform/base/silent_abort.h"
#include "platform/os/module_socket.h"

#include "framework_db_fixture.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// The session of the starting module.
void SetSession(const QString& rightsOn, int userNo)
{
    // The name holds a blank on purpose, so the tests that start a peer show that it arrives as
    // one argument.
    CompCode = u"001"_s;
    UserCode = u"Li Wei"_s;
    UserNo = userNo;
    // Tests that call RunModule for other programs compare CurPrgId with A81 afterwards, so the
    // starter must put it back, even when it throws.
    PrgId = CurPrgId = u"A81"_s;
    TopMin = 60;
    ShortDateFormat = DateFmt = u"yyyy/mm/dd"_s;
    LoginDate = QDate(2025, 3, 4);
    DateSys = u"2"_s;
    RightsOn = rightsOn;
    // These two values are optional in the parameter list: set, they read "10,20,500,700" and "T";
    // reset or false, they read two single quotes.
    AreaRect = AreaRectValue{10, 20, 500, 700};
    Param14 = true;
    LangId = 2;
}

} // namespace

// Each test gets a fresh database and program directory, and shares a tab-separated log with the
// peers. A "started" line holds the event, the pid, the fifteen parameters and the caption, so
// parameters begin at field 2 and the caption is field 17.
class TestModuleStarter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parameters();
    void quoteIfBlank();
    void runningModuleComesToTheFrontAndGetsItsText();
    void startedModuleInheritsTheSessionAndGetsItsText();
    void moduleOfAnotherCompany();
    void failuresAreToldAndEndSilently_data();
    void failuresAreToldAndEndSilently();
    void socketOfACrashedModuleIsCleared();

private:
    // The process stays owned by processes_ and is deleted in cleanup(), so callers must not
    // delete it.
    QProcess* StartPeer(const QString& formType, const QStringList& args, bool minimized = false);
    // The fields of the first log line of the event, waiting up to 20 s for it.
    QStringList Line(const QString& event, int timeoutMs = 20000);
    QStringList LogLines() const;
    void LinkPeer(const QString& program);

    QTemporaryDir runtime_;
    std::unique_ptr<test::DemoDb> demo_;
    // Holds the program links and the log. It is replaced only by the next init(), so cleanup()
    // can still read the log for pids.
    std::unique_ptr<QTemporaryDir> exeDir_;
    QString log_;
    QList<QProcess*> processes_;
};

void TestModuleStarter::initTestCase()
{
    // Sockets of these tests live apart from the user's real modules.
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
}

void TestModuleStarter::init()
{
    demo_ = std::make_unique<test::DemoDb>();
    exeDir_ = std::make_unique<QTemporaryDir>();
    // The directory starts empty, so the starter finds only programs that a test puts there
    // itself.
    ExeDir = exeDir_->path();
    log_ = exeDir_->path() + u"/peer.log"_s;
    qputenv("KX_PEER_DB", demo_->path().toLocal8Bit());
    qputenv("KX_PEER_LOG", log_.toLocal8Bit());
    // The variable is set in the environment of the test process, so it would reach the peers of
    // later tests if it stayed.
    qunsetenv("KX_PEER_WITH_SHORT_NAME");
    SetSession(u"Y"_s, 1);
}

// Qt Test calls this after a failed test too, so no peer outlives its test even when a check
// returned early.
void TestModuleStarter::cleanup()
{
    // Peers this test started: the ones it ran itself and the ones the starter ran (their pid
    // is in the log).
    for (const QString& line : LogLines())
        if (line.startsWith(u"started\t"_s))
            ::kill(static_cast<pid_t>(line.section(u'\t', 1, 1).toLongLong()), SIGTERM);
    for (QProcess* p : processes_) {
        p->kill();
        p->waitForFinished(5000);
        delete p;
    }
    processes_.clear();
    test::CancelModalActions();
    demo_.reset();
    // The starter leaves ModCaption at the caption of the started module, and the captions of the
    // next test must not depend on it.
    CompShortName.clear();
    ModCaption.clear();
}

QProcess* TestModuleStarter::StartPeer(const QString& formType, const QStringList& args, bool minimized)
{
    auto* p = new QProcess;
    processes_ << p;
    // A copy of the environment keeps these two settings out of the test process, while the
    // database and log paths set in init() still reach the peer.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"KX_PEER_FORM"_s, formType);
    env.insert(u"KX_PEER_MINIMIZED"_s, minimized ? u"1"_s : u"0"_s);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    // Returns before the peer is ready. Callers wait for its "started" line before they look for
    // its window.
    p->start(QStringLiteral(KX_MODULE_PEER), args);
    return p;
}

QStringList TestModuleStarter::LogLines() const
{
    QFile file(log_);
    // Until a peer has written its first line there may be no log, which counts as no lines, so
    // callers can poll.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList TestModuleStarter::Line(const QString& event, int timeoutMs)
{
    QStringList found;
    // The wait runs the event loop and reads the file again at each poll, since another process
    // writes it. After a timeout the list is empty, and value(n) on it gives an empty string that
    // fails the comparison without an index error.
    QTest::qWaitFor(
        [&] {
            for (const QString& line : LogLines())
                if (line.section(u'\t', 0, 0) == event)
                    found = line.split(u'\t');
            return !found.isEmpty();
        },
        timeoutMs);
    return found;
}

void TestModuleStarter::LinkPeer(const QString& program)
{
    QVERIFY(QFile::link(QStringLiteral(KX_MODULE_PEER), ExeDir + u'/' + program + u".exe"_s));
}

void TestModuleStarter::parameters()
{
    CurPrgId = u"A19"_s;
    // The list is positional: the first argument is entry 10 and the second entry 11. An empty
    // first argument becomes two single quotes, while an empty second one stays empty.
    QCOMPARE(ModuleParameters(QString(), QString()),
             QStringList({u"001"_s, u"Li Wei"_s, u"''"_s, u"1"_s, u"A19"_s, u"60"_s, u"2025/03/04"_s,
                          u"yyyy/mm/dd"_s, u"2"_s, u"Y"_s, u"''"_s, QString(), u"10,20,500,700"_s, u"T"_s,
                          u"2"_s}));
    AreaRect.reset();
    Param14 = false;
    const QStringList other = ModuleParameters(u"P11"_s, u"F"_s);
    // Unset values keep their place, so the count stays 15 and the later entries do not shift.
    QCOMPARE(other.size(), 15);
    QCOMPARE(other.mid(10), QStringList({u"P11"_s, u"F"_s, u"''"_s, u"''"_s, u"2"_s}));
}

void TestModuleStarter::quoteIfBlank()
{
    QCOMPARE(QuoteIfBlank(u"Li Wei"_s), u"\"Li Wei\""_s);
    QCOMPARE(QuoteIfBlank(u"ZENKA"_s), u"ZENKA"_s);
    // Empty text gets no quotes, unlike the placeholder used in the parameter list.
    QCOMPARE(QuoteIfBlank(QString()), QString());
}

void TestModuleStarter::runningModuleComesToTheFrontAndGetsItsText()
{
    // The peer is run directly and no A19.exe is linked into ExeDir, so the call below can succeed
    // only by finding this running module.
    QProcess* peer = StartPeer(u"TA19_f"_s,
                               {u"001"_s, u"ZENKA"_s, u"''"_s, u"1"_s, u"A19"_s, u"47"_s, u"2025/03/04"_s,
                                u"yyyy/mm/dd"_s, u"2"_s, u"Y"_s, u"''"_s, u"F"_s, u"''"_s, u"''"_s, u"2"_s},
                               true);
    const QStringList started = Line(u"started"_s);
    QCOMPARE(started.value(17), u"A19 客戶資料維護(001#2)"_s);

    const auto found = FindModuleWindow(u"TA19_f"_s);
    QVERIFY(found);
    QCOMPARE(found->processId, peer->processId());

    RunModule(u"A19"_s, u"TA19_f"_s, u"C002;第二 客戶"_s, false, QString(), QString(), u"F"_s);
    // Both requests wait until the module handled them, so its log has them already.
    QStringList events;
    for (const QString& line : LogLines())
        events << line.section(u'\t', 0, 0);
    // A single "started" proves that no second module was run, and the order proves that the
    // window is shown before it gets the text.
    QCOMPARE(events, QStringList({u"started"_s, u"show"_s, u"text"_s}));
    // The peer began minimized, so "normal" means that it was restored and not merely raised.
    QCOMPARE(Line(u"show"_s), QStringList({u"show"_s, u"normal"_s}));
    QCOMPARE(Line(u"text"_s), QStringList({u"text"_s, u"A19"_s, u"C002;第二 客戶"_s}));
}

void TestModuleStarter::startedModuleInheritsTheSessionAndGetsItsText()
{
    LinkPeer(u"A19"_s);
    qputenv("KX_PEER_FORM", "TA19_f");
    // A window of this process with the caption looked for must not be taken for the module.
    QWidget own;
    own.setWindowTitle(ModuleCaption(u"TA19_f"_s, QString()));
    const QString caption = own.windowTitle();
    // Catches text that the starter would send to this process by mistake; ownTexts must stay
    // empty.
    auto* ownListener = new ModuleWindowListener(&own);
    QStringList ownTexts;
    connect(ownListener, &ModuleWindowListener::TextReceived, this,
            [&](const QString& program, const QString& data) { ownTexts << program + u';' + data; });
    own.show();
    QGuiApplication::setApplicationDisplayName(u"starter"_s);
    QStringList titlesDuringTheCall;
    QTimer watch;
    // The timer can fire only if RunModule keeps the event loop running while it waits, so the
    // samples show the titles as they are during the call.
    connect(&watch, &QTimer::timeout, this, [&] {
        titlesDuringTheCall << own.windowTitle() + u'|' + QGuiApplication::applicationDisplayName();
    });
    watch.start(50);

    RunModule(u"A19"_s, u"TA19_f"_s, u"C003"_s, false, QString(), QString(), QString());
    watch.stop();

    const QStringList started = Line(u"started"_s);
    QVERIFY(!started.isEmpty());
    // Skips the event and the pid. The date is compared in the form of the log, 2025-03-04,
    // although the parameter list of parameters() has 2025/03/04.
    QCOMPARE(started.mid(2),
             QStringList({u"001"_s, u"Li Wei"_s, u"''"_s, u"1"_s, u"A19"_s, u"60"_s, u"2025-03-04"_s,
                          u"yyyy/mm/dd"_s, u"2"_s, u"Y"_s, QString(), QString(), u"10,20,500,700"_s, u"T"_s,
                          u"2"_s, caption}));
    QCOMPARE(Line(u"text"_s), QStringList({u"text"_s, u"A19"_s, u"C003"_s}));
    QVERIFY(ownTexts.isEmpty());
    // Both the window title and the application name carry ">>" while the module starts, and the
    // next two checks prove that both are restored.
    QVERIFY(titlesDuringTheCall.contains(caption + u">>|starter>>"_s));
    QCOMPARE(own.windowTitle(), caption);
    QCOMPARE(QGuiApplication::applicationDisplayName(), u"starter"_s);
    // The started module holds the caption now, so it is the one found.
    const auto found = FindModuleWindowByCaption(caption);
    QVERIFY(found);
    QCOMPARE(found->processId, started.value(1).toLongLong());
    QVERIFY(ownListener->Caption().isEmpty());
    QCOMPARE(CurPrgId, u"A81"_s);
    QVERIFY(!QApplication::overrideCursor());
}

void TestModuleStarter::moduleOfAnotherCompany()
{
    LinkPeer(u"A81"_s);
    qputenv("KX_PEER_FORM", "TA81_f");
    qputenv("KX_PEER_WITH_SHORT_NAME", "1");
    RunModule(u"A81"_s, u"TA81_f"_s, u"O-0001"_s, false, QString(), u"002"_s, u"F"_s);

    // The caption is built for company 002, whose number and short name it carries, although the
    // session belongs to 001.
    const QString caption = u"A81 訂單管理 (科沃司二廠)(002#2)"_s;
    QCOMPARE(ModCaption, caption);
    const QStringList started = Line(u"started"_s);
    QCOMPARE(started.value(2), u"002"_s);
    QCOMPARE(started.value(17), caption);
    QCOMPARE(Line(u"text"_s), QStringList({u"text"_s, u"A81"_s, u"O-0001"_s}));
    // The other company applies to the started module only; the session of the starter keeps its
    // own code and an empty short name.
    QCOMPARE(CompCode, u"001"_s);
    QVERIFY(CompShortName.isEmpty());
}

void TestModuleStarter::failuresAreToldAndEndSilently_data()
{
    QTest::addColumn<QString>("rightsOn");
    QTest::addColumn<int>("userNo");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("message");

    // User 2 has no row for A11 and AQ1; with rights off, every program may run.
    QTest::newRow("no module file") << u"N"_s << 1 << u"NOPE"_s << u"找不到 NOPE 程式"_s;
    QTest::newRow("AP8_B runs AXY") << u"N"_s << 1 << u"AP8_B"_s << u"找不到 AXY 程式"_s;
    // A11.exe does not exist either, so this message proves that the right is checked before the
    // file is looked for.
    QTest::newRow("no right") << u"Y"_s << 2 << u"A11"_s << u"您沒有執行此功能的權限"_s;
    QTest::newRow("AQ1 needs no right") << u"Y"_s << 2 << u"AQ1"_s << u"找不到 AQ1 程式"_s;
    QTest::newRow("file cannot run") << u"N"_s << 1 << u"A12"_s << u"無法啟動 A12 程式"_s;
}

void TestModuleStarter::failuresAreToldAndEndSilently()
{
    QFETCH(QString, rightsOn);
    QFETCH(int, userNo);
    QFETCH(QString, program);
    QFETCH(QString, message);
    SetSession(rightsOn, userNo);
    // Written as plain data without the execute permission, so A12 passes the check that the file
    // exists and fails only when it is run.
    QFile notRunnable(ExeDir + u"/A12.exe"_s);
    QVERIFY(notRunnable.open(QIODevice::WriteOnly));
    notRunnable.write("not a program");
    notRunnable.close();

    test::ShownMessage seen;
    // Must be set up before the call, because RunModule shows the message and throws before
    // control comes back here.
    test::WhenMessageShown(seen, QString(),
                           u"module_starter_"_s + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY_THROWS_EXCEPTION(EAbort,
                             RunModule(program, QString(), u"x"_s, false, QString(), QString(), QString()));
    QVERIFY(seen.shown);
    QCOMPARE(seen.msg1, message);
    QCOMPARE(CurPrgId, u"A81"_s);
}

void TestModuleStarter::socketOfACrashedModuleIsCleared()
{
    const QStringList args{u"001"_s, u"ZENKA"_s,      u"''"_s,         u"1"_s,  u"A19"_s,
                           u"47"_s,  u"2025/03/04"_s, u"yyyy/mm/dd"_s, u"2"_s,  u"Y"_s,
                           u"''"_s,  u"F"_s,          u"''"_s,         u"''"_s, u"2"_s};
    const QString caption = u"A19 客戶資料維護(001#2)"_s;
    // The path is derived from the caption alone, so both peers below, having the same caption,
    // compete for the same socket file.
    const std::string socket = os::ModuleSocketPath(caption.toStdWString());

    QProcess* first = StartPeer(u"TA19_f"_s, args);
    QCOMPARE(Line(u"started"_s).value(17), caption);
    first->kill(); // no chance to remove its socket
    QVERIFY(first->waitForFinished(5000));
    QVERIFY(QFile::exists(QString::fromStdString(socket)));

    // The next module with that caption clears the dead socket and listens itself.
    QFile::remove(log_);
    QProcess* second = StartPeer(u"TA19_f"_s, args);
    QCOMPARE(Line(u"started"_s).value(17), caption);
    const auto found = FindModuleWindowByCaption(caption);
    QVERIFY(found);
    QCOMPARE(found->processId, second->processId());

    // Looking for a module that crashed finds nothing and clears its socket too.
    second->kill();
    QVERIFY(second->waitForFinished(5000));
    // The socket file still exists here, but nobody listens on it, so the search has to treat it
    // as no window and delete it.
    QVERIFY(!FindModuleWindowByCaption(caption));
    QVERIFY(!QFile::exists(QString::fromStdString(socket)));
}

QTEST_MAIN(TestModuleStarter)
#include "tst_module_starter.moc"
