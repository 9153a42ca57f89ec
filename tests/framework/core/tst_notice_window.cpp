/*
 * Drives the notice window through ShowNotice and reads the result back through NoticeWindow(). A
 * non-empty text opens the window or reuses the open one, and an empty text closes it. The
 * animated cases depend on a clip in BmpDir: init() points that global at a temporary folder, one
 * test writes the clip there, and cleanup() removes it. ShowMsg is covered as well, because it has
 * to take down an open notice before its own dialog appears.
 */
#include "framework/core/msg_dialog.h"
#include "framework/core/notice_window.h"
#include "framework/core/session.h"

#include "avi_writer.h"
#include "modal_driver.h"
#include "screenshot.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace kx;
using namespace kx::test;
using namespace Qt::StringLiterals;

namespace {

// Walks the application's top-level widgets, hidden ones included, instead of asking
// NoticeWindow(), so a second or leftover window would still be counted.
int CountNoticeWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<TMsgBox_f*>(w) != nullptr;
    return n;
}

} // namespace

class TestNoticeWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void atMostOneWindowAndEmptyTextCloses();
    void showMsgClosesTheNotice();
    void playsTheClipWhenAnimated();
    void showsTheIconWithoutAClip();

private:
    QTemporaryDir bmp_;
};

void TestNoticeWindow::init()
{
    QVERIFY(bmp_.isValid());
    BmpDir = bmp_.path();
}

// Runs after each test. Deleting the clip matters to showsTheIconWithoutAClip, which expects the
// icon fallback even when asking for animation.
void TestNoticeWindow::cleanup()
{
    ShowNotice(QString());
    QFile::remove(bmp_.filePath(u"MsgBox.avi"_s));
}

void TestNoticeWindow::atMostOneWindowAndEmptyTextCloses()
{
    ShowNotice(u"資料讀取中，請稍候"_s);
    TMsgBox_f* first = NoticeWindow();
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->windowTitle(), u"訊息視窗"_s);
    QCOMPARE(first->size(), QSize(281, 71));
    QCOMPARE(first->mmMsg->geometry(), QRect(53, 9, 211, 50));
    QVERIFY(first->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(first->mmMsg->toPlainText(), u"資料讀取中，請稍候"_s);
    test::SaveScreenshot(first, u"notice"_s);

    ShowNotice(u"資料寫入中"_s);
    QCOMPARE(NoticeWindow(), first);
    QCOMPARE(first->mmMsg->toPlainText(), u"資料寫入中"_s);
    QCOMPARE(CountNoticeWindows(), 1);

    ShowNotice(QString());
    QVERIFY(!NoticeWindow());
    QCOMPARE(CountNoticeWindows(), 0);
    ShowNotice(QString()); // closing twice is harmless
}

void TestNoticeWindow::showMsgClosesTheNotice()
{
    ShowNotice(u"處理中"_s);
    QVERIFY(NoticeWindow());
    // Starts at -1 so that a callback that did not run cannot pass for a count of 0. The callback
    // is registered first because ShowMsg returns only once the dialog is closed.
    int windowsWhileMessageOpen = -1;
    test::WhenModalShown([&](QWidget* w) {
        windowsWhileMessageOpen = CountNoticeWindows();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QCOMPARE(ShowMsg(u"I"_s, u"完成"_s), 2);
    QCOMPARE(windowsWhileMessageOpen, 0);
    QVERIFY(!NoticeWindow());
}

void TestNoticeWindow::playsTheClipWhenAnimated()
{
    {
        // The inner scope destroys the QFile, which flushes and closes the clip before ShowNotice
        // reads it.
        QFile f(bmp_.filePath(u"MsgBox.avi"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(WriteAvi(2, 2, 8, 0, {kWhite, kRed, kBlue}, {Rows8(1, 1, 0, 1), Rows8(2, 2, 0, 2)}, 30000));
    }
    ShowNotice(u"傳送中"_s, true);
    TMsgBox_f* notice = NoticeWindow();
    QVERIFY(notice);
    QVERIFY(notice->HasAnimation());
    QVERIFY(notice->anMsg->isVisible());
    QVERIFY(!notice->imIcon->isVisible());
    QCOMPARE(notice->anMsg->pos(), notice->imIcon->pos());
    QVERIFY(notice->AnimationRunning());
    const QImage first = notice->anMsg->pixmap().toImage();
    // Frames advance through the event loop, so this polls until the picture differs from the
    // first one instead of comparing at once.
    QTRY_VERIFY(notice->anMsg->pixmap().toImage() != first);

    // shown again without animation: the icon comes back
    ShowNotice(u"完成"_s, false);
    QCOMPARE(NoticeWindow(), notice);
    QVERIFY(notice->imIcon->isVisible());
    QVERIFY(!notice->anMsg->isVisible());
}

void TestNoticeWindow::showsTheIconWithoutAClip()
{
    ShowNotice(u"傳送中"_s, true);
    TMsgBox_f* notice = NoticeWindow();
    QVERIFY(notice);
    QVERIFY(!notice->HasAnimation());
    QVERIFY(notice->imIcon->isVisible());
    QVERIFY(!notice->anMsg->isVisible());
}

QTEST_MAIN(TestNoticeWindow)
#include "tst_notice_window.moc"
