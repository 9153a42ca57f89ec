#include "framework/core/avi_clip.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/notice_window.h"
#include "framework/core/session.h"

#include "modal_driver.h"
#include "screenshot.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace kx;
using namespace Qt::StringLiterals;

namespace {

QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Le16(quint16 v)
{
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray Chunk(const QByteArray& id, const QByteArray& body)
{
    QByteArray c = id + Le32(static_cast<quint32>(body.size())) + body;
    if (body.size() & 1)
        c += '\0';
    return c;
}

QByteArray List(const QByteArray& type, const QByteArray& content) { return Chunk("LIST", type + content); }

// A real AVI file as a clip editor writes it: header list, one video stream, movi list.
QByteArray WriteAvi(int width, int height, int bits, quint32 compression, const QList<QRgb>& palette,
                    const QList<QByteArray>& frames, quint32 microSecPerFrame)
{
    QByteArray avih = Le32(microSecPerFrame) + QByteArray(12, '\0') + Le32(frames.size()) + QByteArray(12, '\0')
                      + Le32(width) + Le32(height) + QByteArray(16, '\0');
    QByteArray strh = QByteArray("vids") + (compression == 1 ? QByteArray("RLE ") : QByteArray(4, '\0'))
                      + QByteArray(48, '\0');
    QByteArray strf = Le32(40) + Le32(width) + Le32(height) + Le16(1) + Le16(bits) + Le32(compression)
                      + Le32(0) + Le32(0) + Le32(0) + Le32(palette.size()) + Le32(0);
    for (QRgb c : palette)
        strf += QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c)) + '\0';
    QByteArray movi;
    for (const QByteArray& f : frames)
        movi += Chunk(compression == 1 ? "00dc" : "00db", f);
    const QByteArray content = List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) + Chunk("strf", strf)))
                               + List("movi", movi);
    return QByteArray("RIFF") + Le32(4 + content.size()) + "AVI " + content;
}

const QRgb kWhite = qRgb(255, 255, 255), kRed = qRgb(255, 0, 0), kBlue = qRgb(0, 0, 255);

// 2 x 2 pixels, 8 bits: rows padded to 4 bytes, bottom row first.
QByteArray Rows8(uchar bottomLeft, uchar bottomRight, uchar topLeft, uchar topRight)
{
    const char rows[] = {char(bottomLeft), char(bottomRight), 0, 0, char(topLeft), char(topRight), 0, 0};
    return QByteArray(rows, sizeof rows);
}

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
    void readsUncompressedClip();
    void readsRle8DeltaFrames();
    void reads24BitClip();
    void refusesWhatItCannotPlay_data();
    void refusesWhatItCannotPlay();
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

void TestNoticeWindow::cleanup()
{
    ShowNotice(QString());
    QFile::remove(bmp_.filePath(u"MsgBox.avi"_s));
}

void TestNoticeWindow::readsUncompressedClip()
{
    const QByteArray avi = WriteAvi(2, 2, 8, 0, {kWhite, kRed, kBlue},
                                    {Rows8(1, 2, 0, 1), Rows8(2, 2, 0, 2)}, 40000);
    const std::optional<AviClip> clip = ReadAviClip(avi);
    QVERIFY(clip);
    QCOMPARE(clip->frameIntervalMs, 40);
    QCOMPARE(clip->frames.size(), 2);
    const QImage& first = clip->frames[0];
    QCOMPARE(first.size(), QSize(2, 2));
    // the top-left colour (white) is the transparent one
    QCOMPARE(first.pixel(0, 0), 0u);
    QCOMPARE(first.pixel(1, 0), kRed);
    QCOMPARE(first.pixel(0, 1), kRed);
    QCOMPARE(first.pixel(1, 1), kBlue);
    QCOMPARE(clip->frames[1].pixel(1, 0), kBlue);
}

void TestNoticeWindow::readsRle8DeltaFrames()
{
    // frame 1: runs for each line; frame 2 skips to the top-right pixel and paints only it red
    const QByteArray full("\x02\x01\x00\x00\x01\x00\x01\x02\x00\x01", 10);
    const QByteArray delta("\x00\x02\x01\x01\x01\x01\x00\x01", 8);
    const std::optional<AviClip> clip = ReadAviClip(WriteAvi(2, 2, 8, 1, {kWhite, kRed, kBlue}, {full, delta}, 100000));
    QVERIFY(clip);
    QCOMPARE(clip->frames.size(), 2);
    QCOMPARE(clip->frames[0].pixel(0, 1), kRed);
    QCOMPARE(clip->frames[0].pixel(1, 1), kRed);
    QCOMPARE(clip->frames[0].pixel(1, 0), kBlue);
    QCOMPARE(clip->frames[1].pixel(1, 0), kRed);
    QCOMPARE(clip->frames[1].pixel(0, 1), kRed); // kept from the frame before
}

void TestNoticeWindow::reads24BitClip()
{
    // one row of two pixels: blue, green (stored B G R), padded to 8 bytes
    const QByteArray row("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8);
    const std::optional<AviClip> clip = ReadAviClip(WriteAvi(2, 1, 24, 0, {}, {row}, 0));
    QVERIFY(clip);
    QCOMPARE(clip->frameIntervalMs, 100);
    QCOMPARE(clip->frames[0].pixel(1, 0), qRgb(0, 255, 0));
}

void TestNoticeWindow::refusesWhatItCannotPlay_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = WriteAvi(2, 2, 8, 0, {kWhite, kRed}, {Rows8(0, 1, 1, 0)}, 40000);
    QTest::newRow("not RIFF") << QByteArray("GIF89a............");
    QTest::newRow("truncated") << good.left(good.size() - 6);
    QTest::newRow("short frame") << WriteAvi(2, 2, 8, 0, {kWhite}, {QByteArray(3, '\0')}, 40000);
    QTest::newRow("compressed video") << WriteAvi(2, 2, 24, 0x47504A4D /* MJPG */, {}, {QByteArray(8, '\0')}, 40000);
    QTest::newRow("no frames") << WriteAvi(2, 2, 8, 0, {kWhite}, {}, 40000);
}

void TestNoticeWindow::refusesWhatItCannotPlay()
{
    QFETCH(QByteArray, data);
    QVERIFY(!ReadAviClip(data));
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
