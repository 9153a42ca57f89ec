/*
 * Checks reading AVI clips into images and playing them in a control. WriteAvi builds small clips
 * in memory from a size, bit depth, compression, palette, frames and frame time, so the expected
 * pixels can be worked out by hand. ReadAviClip returns no value for data it cannot play. The
 * control tests write such clips to a temporary folder, because AnimationControl loads by path,
 * and rely on the event loop to advance the frames.
 */
#include "platform/widgets/animation_control.h"
#include "platform/widgets/avi_clip.h"

#include "avi_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kx;
using namespace kx::test;

class TestAviClip : public QObject {
    Q_OBJECT
private slots:
    void readsUncompressedClip();
    void readsRle8DeltaFrames();
    void reads24BitClip();
    void refusesWhatItCannotPlay_data();
    void refusesWhatItCannotPlay();
    void controlPlaysFramesInTurn();
    void controlRefusesAMissingOrBrokenFile();
};

void TestAviClip::readsUncompressedClip()
{
    // The lines are stored from the bottom up: the values 1, 2 are the lower line, red and blue,
    // and 0, 1 the upper one, white and red. The frame time is in microseconds, so 40000 becomes
    // 40 ms.
    const QByteArray avi = WriteAvi(2, 2, 8, 0, {kWhite, kRed, kBlue}, {Rows8(1, 2, 0, 1), Rows8(2, 2, 0, 2)},
                                    40000);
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

void TestAviClip::readsRle8DeltaFrames()
{
    // frame 1: runs for each line; frame 2 skips to the top-right pixel and paints only it red
    const QByteArray full("\x02\x01\x00\x00\x01\x00\x01\x02\x00\x01", 10);
    const QByteArray delta("\x00\x02\x01\x01\x01\x01\x00\x01", 8);
    const std::optional<AviClip> clip = ReadAviClip(
        WriteAvi(2, 2, 8, 1, {kWhite, kRed, kBlue}, {full, delta}, 100000));
    QVERIFY(clip);
    QCOMPARE(clip->frames.size(), 2);
    QCOMPARE(clip->frames[0].pixel(0, 1), kRed);
    QCOMPARE(clip->frames[0].pixel(1, 1), kRed);
    QCOMPARE(clip->frames[0].pixel(1, 0), kBlue);
    QCOMPARE(clip->frames[1].pixel(1, 0), kRed);
    // Nothing in the second frame covers this pixel. It is red only if the frame is painted over a
    // copy of the first and not over an empty image.
    QCOMPARE(clip->frames[1].pixel(0, 1), kRed); // kept from the frame before
}

void TestAviClip::reads24BitClip()
{
    // one row of two pixels: blue, green (stored B G R), padded to 8 bytes
    const QByteArray row("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8);
    const std::optional<AviClip> clip = ReadAviClip(WriteAvi(2, 1, 24, 0, {}, {row}, 0));
    QVERIFY(clip);
    // The clip gives a frame time of 0, which would leave a timer without a pause. The reader uses
    // 100 ms instead.
    QCOMPARE(clip->frameIntervalMs, 100);
    QCOMPARE(clip->frames[0].pixel(1, 0), qRgb(0, 255, 0));
}

void TestAviClip::refusesWhatItCannotPlay_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = WriteAvi(2, 2, 8, 0, {kWhite, kRed}, {Rows8(0, 1, 1, 0)}, 40000);
    QTest::newRow("not RIFF") << QByteArray("GIF89a............");
    QTest::newRow("truncated") << good.left(good.size() - 6);
    // Two lines of two 8-bit pixels, each padded to four bytes, need 8 bytes. A frame of 3 must be
    // refused before pixels are read from it.
    QTest::newRow("short frame") << WriteAvi(2, 2, 8, 0, {kWhite}, {QByteArray(3, '\0')}, 40000);
    QTest::newRow("compressed video")
        << WriteAvi(2, 2, 24, 0x47504A4D /* MJPG */, {}, {QByteArray(8, '\0')}, 40000);
    QTest::newRow("no frames") << WriteAvi(2, 2, 8, 0, {kWhite}, {}, 40000);
}

void TestAviClip::refusesWhatItCannotPlay()
{
    QFETCH(QByteArray, data);
    QVERIFY(!ReadAviClip(data));
}

void TestAviClip::controlPlaysFramesInTurn()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.avi"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(WriteAvi(2, 2, 8, 0, {kWhite, kRed, kBlue}, {Rows8(1, 1, 0, 1), Rows8(2, 2, 0, 2)}, 20000));
    // Closing writes out the buffered bytes before the control opens the file by its path.
    f.close();

    AnimationControl control;
    QVERIFY(control.Load(path));
    QCOMPARE(control.size(), QSize(2, 2));
    // The first frame is visible right after loading, before Start.
    const QImage first = control.pixmap().toImage();
    QCOMPARE(first.pixel(1, 1), kRed);
    control.Start();
    QVERIFY(control.Running());
    // The check is repeated while the event loop runs, which is what lets the next frame appear. A
    // plain comparison would still see the first one.
    QTRY_COMPARE(control.pixmap().toImage().pixel(1, 1), kBlue);
    QTRY_COMPARE(control.pixmap().toImage().pixel(1, 1), kRed); // wraps round to the first frame
    control.Stop();
    QVERIFY(!control.Running());
}

void TestAviClip::controlRefusesAMissingOrBrokenFile()
{
    QTemporaryDir dir;
    AnimationControl control;
    QVERIFY(!control.Load(dir.filePath(QStringLiteral("none.avi"))));
    QVERIFY(!control.Loaded());
    // Starting without a clip is allowed and does nothing.
    control.Start();
    QVERIFY(!control.Running());

    // A single frame is shown but never animated.
    const QString single = dir.filePath(QStringLiteral("single.avi"));
    QFile f(single);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(WriteAvi(2, 2, 8, 0, {kWhite, kRed}, {Rows8(1, 1, 1, 1)}, 20000));
    f.close();
    QVERIFY(control.Load(single));
    // With one frame there is nothing to change to, so Start leaves the control at rest although
    // the load succeeded.
    control.Start();
    QVERIFY(!control.Running());
}

QTEST_MAIN(TestAviClip)
#include "tst_avi_clip.moc"
