/*
 * Drives the program's error window from a thrown exception to the closed dialog. Errors are
 * thrown from timers so that they arrive through the event loop, and a callback registered
 * beforehand with WhenModalShown takes a Snapshot of the window and presses a button. Since 結束
 * ends the whole program, those cases run in a second process: this executable started with
 * --child, which reports events as JSON lines on its output. The map file and the callback must be
 * in place before the error is thrown.
 */
#include "framework/core/error_report.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "platform/base/silent_abort.h"
#include "platform/widgets/application.h"

#include "modal_driver.h"
#include "screenshot.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

// What the error window showed.
struct Seen {
    bool shown = false;
    QString msg1, msg2, err;
    QStringList solutions;
    bool errVisible = false, orgVisible = false, solVisible = false;
    QString org;
    QRect plOrgMsg;
    QStringList buttons;
    // Stays -1 when no button was visible.
    int buttonTop = -1;
    QSize client;
};

// Copies everything by value while the dialog is open, because the tests compare after it has
// closed. Visibility is the effective one: a control inside a hidden panel counts as hidden.
Seen Snapshot(TMsg_f* d)
{
    Seen s;
    s.shown = d->isVisible();
    s.msg1 = d->lbMsg1->text();
    s.msg2 = d->lbMsg2->text();
    s.solutions << d->lbSol1->text() << d->lbSol2->text();
    s.err = d->mmErr->toPlainText();
    s.errVisible = d->mmErr->isVisible();
    s.solVisible = d->plSol->isVisible();
    s.orgVisible = d->plOrgMsg->isVisible();
    s.org = d->mmOrgMsg->toPlainText();
    s.plOrgMsg = d->plOrgMsg->geometry();
    // Captions are collected in the order bt1 to bt3. buttonTop ends up as that of the last
    // visible button.
    for (QPushButton* b : {d->bt1, d->bt2, d->bt3}) {
        if (b->isVisible()) {
            s.buttons << b->text();
            s.buttonTop = b->y();
        }
    }
    s.client = d->size();
    return s;
}

// Presses the first visible button with this caption; the word escape stands for the key instead.
// If nothing fits, the dialog stays open and a warning is logged.
void Click(QWidget* dialog, const QString& caption)
{
    if (caption == u"escape") {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return;
    }
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->isVisible() && b->text() == caption) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    }
    qWarning() << "no visible button" << caption;
}

// Writes UTF-8 without a byte order mark, under the name the error handler looks for in ExeDir. It
// replaces an earlier map.
void WriteMap(const QString& exeDir, const QStringList& lines)
{
    QFile f(exeDir + u"/_ErrMsg.txt"_s);
    if (f.open(QIODevice::WriteOnly))
        f.write((lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
}

// Raises an error from an event handler, the way an unhandled error of the program arrives.
template <typename E>
void ThrowFromEventHandler(E error)
{
    // The throw happens about 10 ms later, once an event loop runs, and not inside this call. The
    // error is captured by value because the caller's copy may be gone by then.
    QTimer::singleShot(10, qApp, [error] { throw error; });
}

std::runtime_error Error(const QString& text) { return std::runtime_error(text.toStdString()); }

const QString kAccessViolation =
    u"Access violation at address 0040A1B2 in module 'kx'. Read of address 00000000"_s;
// Has no yes/no sections, so the defaults apply: the window is shown, and with it the original
// message.
const QStringList kAccessViolationMap{u"[原文訊息]"_s, u"Access violation"_s, u"[中文訊息]"_s, u"程式錯誤"_s};

// ---- child process: one error in a program of its own, to see whether the program ends ----

void Emit(const QJsonObject& o)
{
    // Compact JSON holds no line breaks, so one line is one event for the parent, which splits on
    // them. Flushing hands each event over at once instead of leaving it in the buffer.
    std::fputs(QJsonDocument(o).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A program that is still running a while later says so and ends with 3.
void GoOnAfter(int ms)
{
    // If the program ends first, the event loop is gone and this timer does not fire, so the event
    // proves that the program went on. Exit code 3 keeps this way out apart from a normal end with
    // 0.
    QTimer::singleShot(ms, qApp, [] {
        Emit({{u"event"_s, u"continued"_s}});
        QCoreApplication::exit(3);
    });
}

// Body of the child process. The handler, the main window and the callback are set up before the
// error is scheduled, then the event loop runs until either the error handling ends the program or
// GoOnAfter does.
int RunChild(const QString& exeDir, const QString& message, const QString& action)
{
    ExeDir = exeDir;
    InstallAppException();
    QMainWindow main; // the program's window, which keeps the program alive when the error window closes
    main.setWindowTitle(u"KX"_s);
    main.resize(400, 300);
    main.show();
    // Stands in for closing the database connection and makes the moment visible to the parent.
    SetFrameworkConnectionCloser([] { Emit({{u"event"_s, u"closed"_s}}); });
    if (action != u"none") {
        test::WhenModalShown(
            [action](QWidget* w) {
                // Another kind of modal window is not reported, but is still clicked.
                if (auto* d = qobject_cast<TMsg_f*>(w)) {
                    const Seen s = Snapshot(d);
                    Emit({{u"event"_s, u"shown"_s},
                          {u"msg1"_s, s.msg1},
                          {u"err"_s, s.err},
                          {u"org"_s, s.orgVisible ? s.org : QString()},
                          {u"buttons"_s, QJsonArray::fromStringList(s.buttons)}});
                }
                Click(w, action);
                // Started only after the click, so the time spent with the window open does not
                // count.
                GoOnAfter(500);
            },
            5000);
    } else {
        // No window is expected here. The error comes after 10 ms, which leaves it well over a
        // second to end the program.
        GoOnAfter(1500);
    }
    ThrowFromEventHandler(Error(message));
    const int rc = QCoreApplication::exec();
    // Reported after the loop has returned. Both conditions are needed: the exit with 3 must not
    // count, nor a loop that ended with 0 for another reason.
    if (rc == 0 && Application::Terminating())
        Emit({{u"event"_s, u"terminated"_s}});
    return rc;
}

struct ChildOutcome {
    // Stays empty when the child reported no window, which the test uses as its not-shown sign.
    QJsonObject shown;
    bool terminated = false, continued = false, closed = false;
};

ChildOutcome RunErrorInChild(const QStringList& mapLines, const QString& message, const QString& action)
{
    // Must outlive the child, which reads the map from it; the folder is deleted on return.
    QTemporaryDir exeDir;
    if (!mapLines.isEmpty())
        WriteMap(exeDir.path(), mapLines);
    QProcess child;
    // With the program name these make the five arguments that main checks for.
    child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, exeDir.path(), message, action});
    child.waitForFinished(20000);
    ChildOutcome out;
    // The empty piece after the last line break, and output that is not JSON, parse to an object
    // without an event and change nothing.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString event = o.value(u"event"_s).toString();
        if (event == u"shown")
            out.shown = o;
        out.terminated |= event == u"terminated";
        out.continued |= event == u"continued";
        out.closed |= event == u"closed";
    }
    return out;
}

} // namespace

class TestErrorReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void continueOrEndInAProgram_data();
    void continueOrEndInAProgram();
    void originalMessagePanel_data();
    void originalMessagePanel();
    void unmappedErrorShowsRawText_data();
    void unmappedErrorShowsRawText();
    void silentAbortIsNeverShown();
    void secondErrorWhileOpenIsDropped();
    void printShowsTheReportOfAMappedError();
    void reportText();

private:
    // Shared by all tests of the class, so whatever a test writes here must be removed again.
    QTemporaryDir exeDir_;
};

// Runs before each test and each data row, so every error meets a freshly set ExeDir and an
// installed handler.
void TestErrorReport::init()
{
    QVERIFY(exeDir_.isValid());
    ExeDir = exeDir_.path();
    InstallAppException();
}

void TestErrorReport::cleanup()
{
    QFile::remove(ExeDir + u"/_ErrMsg.txt"_s);
    // One row creates a folder under the map file's name, which QFile::remove does not delete.
    QDir(ExeDir + u"/_ErrMsg.txt"_s).removeRecursively();
    // Errors raised in this process are dismissed with 繼續; a terminating state would mean that one
    // of them ended the program.
    QVERIFY(!Application::Terminating());
}

void TestErrorReport::continueOrEndInAProgram_data()
{
    QTest::addColumn<QStringList>("map");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("terminated");

    // Without an end section the default applies, so this map ends the program although no window
    // appears. Here 不顯示 counts as no, like 否.
    const QStringList hidden{u"[原文訊息]"_s, u"Access violation"_s, u"[顯示訊息]"_s, u"不顯示"_s};
    const QStringList hiddenNoEnd = hidden + QStringList{u"[結束程式]"_s, u"否"_s};
    const QStringList noEnd = kAccessViolationMap + QStringList{u"[結束程式]"_s, u"否"_s};

    QTest::newRow("mapped, continue")
        << kAccessViolationMap << kAccessViolation << u"繼續"_s << true << false;
    QTest::newRow("mapped, end") << kAccessViolationMap << kAccessViolation << u"結束"_s << true << true;
    QTest::newRow("unmapped, escape ends")
        << QStringList() << u"List index out of bounds (3)"_s << u"escape"_s << true << true;
    QTest::newRow("not shown ends silently") << hidden << kAccessViolation << u"none"_s << false << true;
    QTest::newRow("not shown, not ended") << hiddenNoEnd << kAccessViolation << u"none"_s << false << false;
    // Once the window is shown, the button decides. Here the map says not to end and the user
    // ends; the next row keeps the default of ending and the user continues.
    QTest::newRow("shown: end value ignored, end") << noEnd << kAccessViolation << u"結束"_s << true << true;
    QTest::newRow("shown: end value ignored, continue")
        << kAccessViolationMap << kAccessViolation << u"繼續"_s << true << false;
}

void TestErrorReport::continueOrEndInAProgram()
{
    QFETCH(QStringList, map);
    QFETCH(QString, message);
    QFETCH(QString, action);
    QFETCH(bool, shown);
    QFETCH(bool, terminated);

    const ChildOutcome out = RunErrorInChild(map, message, action);
    QCOMPARE(!out.shown.isEmpty(), shown);
    QCOMPARE(out.terminated, terminated);
    // A child that crashes or hangs reports neither event, so this check and the one above cannot
    // both pass.
    QCOMPARE(out.continued, !terminated);
    QCOMPARE(out.closed, terminated); // the connection closes only when the program ends
    // A mapped error shows the friendly text with the raw one in the lower panel; an unmapped
    // error has only the raw text, in the main field.
    if (shown && !map.isEmpty()) {
        QCOMPARE(out.shown.value(u"msg1"_s).toString(), u"程式錯誤"_s);
        QCOMPARE(out.shown.value(u"org"_s).toString(), message);
    } else if (shown) {
        QCOMPARE(out.shown.value(u"err"_s).toString(), message);
    }
    if (shown)
        QCOMPARE(out.shown.value(u"buttons"_s).toArray().size(), 3);
}

// Showing the panel pushes the buttons and the window's bottom edge down by 103: the panel's
// height of 99 plus a gap of 4. So 66 becomes 169 and 102 becomes 205; with a solution, 138
// becomes 241 and 175 becomes 278.
void TestErrorReport::originalMessagePanel_data()
{
    QTest::addColumn<QStringList>("map");
    QTest::addColumn<bool>("orgVisible");
    QTest::addColumn<int>("orgTop");
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<int>("clientHeight");

    // without solution: buttons 66 -> 169, client 102 -> 205; the panel sits 4 below plMsg
    QTest::newRow("message only") << kAccessViolationMap << true << 60 << 169 << 205;
    // with solution: buttons 138 -> 241, client 175 -> 278; 4 below plSol as between the panels
    QTest::newRow("with solution") << kAccessViolationMap + QStringList{u"[解決方法]"_s, u"請重新執行程式"_s}
                                   << true << 131 << 241 << 278;
    // The -1 is not compared, as the panel is hidden. Buttons and height keep their unshifted
    // values.
    QTest::newRow("original not shown")
        << kAccessViolationMap + QStringList{u"[顯示原文]"_s, u"否"_s} << false << -1 << 66 << 102;
}

void TestErrorReport::originalMessagePanel()
{
    QFETCH(QStringList, map);
    QFETCH(bool, orgVisible);
    QFETCH(int, orgTop);
    QFETCH(int, buttonTop);
    QFETCH(int, clientHeight);

    WriteMap(ExeDir, map);
    Seen s;
    test::WhenModalShown([&](QWidget* w) {
        s = Snapshot(qobject_cast<TMsg_f*>(w));
        // The top position in the name gives each row a picture of its own.
        if (orgVisible)
            test::SaveScreenshot(w, u"error_window_original_message_%1"_s.arg(orgTop));
        Click(w, u"繼續"_s);
    });
    ThrowFromEventHandler(Error(kAccessViolation));
    // s.shown is set while the window is still open, so waiting for it alone would let the test go
    // on too early.
    QTRY_VERIFY(s.shown && !ErrorWindowOpen());
    QCOMPARE(s.msg1, u"程式錯誤"_s);
    QVERIFY(!s.errVisible);
    QCOMPARE(s.buttons, (QStringList{u"繼續"_s, u"結束"_s, u"列印"_s}));
    QCOMPARE(s.orgVisible, orgVisible);
    if (orgVisible) {
        QCOMPARE(s.org, kAccessViolation);
        QCOMPARE(s.plOrgMsg, QRect(12, orgTop, 392, 99));
    }
    QCOMPARE(s.buttonTop, buttonTop);
    QCOMPARE(s.client.height(), clientHeight);
    // The original message must not remain after the window closes, or it could turn up with a
    // later error.
    QVERIFY(OrgMsgText.isEmpty());
}

void TestErrorReport::unmappedErrorShowsRawText_data()
{
    QTest::addColumn<QStringList>("map");
    QTest::addColumn<bool>("mapIsFolder");
    QTest::newRow("no file") << QStringList() << false;
    QTest::newRow("no matching entry")
        << QStringList{u"[原文訊息]"_s, u"Division by zero"_s, u"[中文訊息]"_s, u"除以零"_s} << false;
    QTest::newRow("empty fragment") << QStringList{u"[原文訊息]"_s, QString(), u"[中文訊息]"_s, u"全部"_s}
                                    << false;
    // The folder of that name, made in the test, exists but cannot be opened as a file. The error
    // must still be shown.
    QTest::newRow("unreadable file") << QStringList() << true;
}

void TestErrorReport::unmappedErrorShowsRawText()
{
    QFETCH(QStringList, map);
    QFETCH(bool, mapIsFolder);
    if (!map.isEmpty())
        WriteMap(ExeDir, map);
    if (mapIsFolder)
        QVERIFY(QDir(ExeDir).mkdir(u"_ErrMsg.txt"_s));

    Seen s;
    test::WhenModalShown([&](QWidget* w) {
        s = Snapshot(qobject_cast<TMsg_f*>(w));
        Click(w, u"繼續"_s);
    });
    ThrowFromEventHandler(Error(kAccessViolation));
    QTRY_VERIFY(s.shown && !ErrorWindowOpen());
    QVERIFY(s.errVisible);
    QCOMPARE(s.err, kAccessViolation);
    QVERIFY(!s.orgVisible);
    QCOMPARE(s.buttons, (QStringList{u"繼續"_s, u"結束"_s, u"列印"_s}));
}

void TestErrorReport::silentAbortIsNeverShown()
{
    bool dialogSeen = false;
    // Expected not to run. If a window does appear, it is closed so that the test fails instead of
    // waiting on it.
    test::WhenModalShown(
        [&](QWidget* w) {
            dialogSeen = true;
            Click(w, u"繼續"_s);
        },
        500);
    bool after = false;
    QTimer::singleShot(10, qApp, [] { Abort(); });
    QTimer::singleShot(100, qApp, [&] { after = true; });
    QTRY_VERIFY(after);
    // Gives a late window time to appear before the flag is checked, longer than the 500 passed to
    // WhenModalShown.
    QTest::qWait(600);
    QVERIFY(!dialogSeen);
}

// Raises a second error from inside the first error's window and counts windows twice: those open
// together, and those shown in total. Both must come to one.
void TestErrorReport::secondErrorWhileOpenIsDropped()
{
    int windowsWhileOpen = 0;
    int dialogsShown = 0;
    bool first = true;
    test::WhenModalShown([&](QWidget* w) {
        ++dialogsShown;
        // Becomes null if the dialog is destroyed during the wait below, which would leave a plain
        // pointer dangling.
        QPointer<QWidget> dialog(w);
        ThrowFromEventHandler(Error(u"second error"_s));
        // count the error windows a little later; a second one (the fault) is closed again
        QTimer::singleShot(200, qApp, [&windowsWhileOpen, dialog] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* other = qobject_cast<TMsg_f*>(top);
                if (other && other->isVisible()) {
                    // The first window counts itself, so 1 is the right result and 2 would mean
                    // that the second error opened its own.
                    ++windowsWhileOpen;
                    if (other != dialog)
                        other->done(MsgRetry);
                }
            }
        });
        // Runs the event loop inside the callback, so the second error after 10 ms and the count
        // after 200 ms both happen while the first window is open.
        QTest::qWait(400);
        if (dialog)
            Click(dialog, u"繼續"_s);
        // Set last, so the wait outside cannot succeed before the count is done.
        first = false;
    });
    ThrowFromEventHandler(Error(u"first error"_s));
    QTRY_VERIFY(!first && !ErrorWindowOpen());
    // nothing of the second error turns up afterwards either
    test::WhenModalShown(
        [&](QWidget* w) {
            ++dialogsShown;
            Click(w, u"繼續"_s);
        },
        600);
    // Longer than the 600 given above, so a postponed second window would still be counted.
    QTest::qWait(800);
    QCOMPARE(windowsWhileOpen, 1);
    QCOMPARE(dialogsShown, 1);
}

void TestErrorReport::printShowsTheReportOfAMappedError()
{
    WriteMap(ExeDir, kAccessViolationMap);
    QString report;
    bool stillOpen = false;
    // Receives the report text in place of a preview. Line breaks are reduced to a plain LF so the
    // comparison does not depend on which kind the window's text fields give back.
    ErrorReportPreviewHook = [&](const QString& text) { report = QString(text).replace(u"\r\n"_s, u"\n"_s); };
    test::WhenModalShown([&](QWidget* w) {
        Click(w, u"列印"_s);
        // Taken between the two clicks: printing must leave the window open so that the user can
        // still choose.
        stillOpen = w->isVisible();
        Click(w, u"繼續"_s);
    });
    ThrowFromEventHandler(Error(kAccessViolation));
    QTRY_VERIFY(!report.isEmpty() && !ErrorWindowOpen());
    QVERIFY(stillOpen);
    // the report carries what the window showed: the friendly text and the original message
    QVERIFY2(report.endsWith(u"錯誤訊息：\n程式錯誤\n"_s + kAccessViolation), qPrintable(report));
    // The hook refers to the local report and must not remain set after this test returns.
    ErrorReportPreviewHook = {};
}

void TestErrorReport::reportText()
{
    // The date format is global, so it is put back at the end for other tests.
    const QString savedFormat = ShortDateFormat;
    ShortDateFormat = u"yyyy/mm/dd"_s;
    // Single-digit month, day, minute and second show that the report pads with zeros: 2024/03/05
    // 14:07:09.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString full = ErrorReportText(true, u"中華公司"_s, u"001"_s, u"ORD010"_s, u"ZENKA"_s, when,
                                         u"Access violation\r\nline 2"_s);
    // The fax number is taken from the same function as the report uses, so the check does not
    // depend on this machine's settings.
    const QString expected = u"請將以下內容傳真回 Korvex（傳真：%1），以便程式人員儘速處理，謝謝！\r\n"
                             u"\r\n"
                             u"公司名：中華公司\r\n"
                             u"公司別：001\r\n"
                             u"程式名：ORD010\r\n"
                             u"使用者：ZENKA\r\n"
                             u"錯誤日：2024/03/05 14:07:09\r\n"
                             u"\r\n"
                             u"錯誤訊息：\r\n"
                             u"Access violation\r\nline 2"_s.arg(VendorFaxNumber());
    QCOMPARE(full, expected);
    // With false as first argument the message comes back alone, without heading or fields.
    QCOMPARE(ErrorReportText(false, u"中華公司"_s, u"001"_s, u"ORD010"_s, u"ZENKA"_s, when, u"raw"_s),
             u"raw"_s);

    // The number is a setting of the site's KXFramework.ini; the environment overrides it.
    {
        QFile ini(ExeDir + u"/KXFramework.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[ErrorReport]\nVendorFax=(07)555-0101\n");
    }
    // The report above was built without this file, so the number must be looked up anew and not
    // kept from the first call.
    QVERIFY(ErrorReportText(true, {}, {}, {}, {}, when, {}).contains(u"傳真：(07)555-0101"_s));
    qputenv("KX_VENDOR_FAX", "(04)1234-5678");
    QVERIFY(ErrorReportText(true, {}, {}, {}, {}, when, {}).contains(u"傳真：(04)1234-5678"_s));
    // The environment belongs to the whole process, and cleanup() does not remove the ini file, so
    // both are undone here.
    qunsetenv("KX_VENDOR_FAX");
    QFile::remove(ExeDir + u"/KXFramework.ini"_s);

    // started without a date format, the date is still written
    ShortDateFormat.clear();
    QVERIFY(ErrorReportText(true, {}, {}, {}, {}, when, {}).contains(u"錯誤日：2024/03/05 14:07:09"_s));
    ShortDateFormat = savedFormat;
}

// Written out instead of a Qt Test macro because the same executable serves as test runner and as
// child program. The application object comes first, since arguments() and both paths need it.
int main(int argc, char** argv)
{
    Application app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // The count is the program name, --child, the folder, the message and the action. Other
    // command lines go to Qt Test.
    if (args.size() == 5 && args.at(1) == u"--child")
        return RunChild(args.at(2), args.at(3), args.at(4));
    TestErrorReport test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_report.moc"
