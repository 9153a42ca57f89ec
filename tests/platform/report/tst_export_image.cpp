/*
 * Exports sample reports to JPEG, BMP, TIFF and GIF, reads the files back and checks their names,
 * sizes, resolution and chosen spots on the paper. Positions are given in millimetres and turned
 * into pixels through the image's resolution, so one check fits several resolutions. Failing
 * exports must throw and take back the pages already written. The GIF encoder is also tested
 * alone, pixel by pixel. All tests share one temporary folder, so each uses its own base name.
 */
#include "export_fixture.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/gif_writer.h"
#include "platform/report/export/image_export.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

using namespace kx::report;
using namespace kx::report::test;

namespace {

// True when the pixel at a millimetre position is nearly black. The image must have its resolution
// set, or the position maps to the wrong pixel.
bool DarkAtMm(const QImage& image, QPointF mm)
{
    const double k = image.dotsPerMeterX() / 1000.0;
    return qGray(image.pixel(int(mm.x() * k), int(mm.y() * k))) < 64;
}

} // namespace

class ImageExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase()
    {
        // The limit is in megabytes and holds for every image read in the process, so it is raised
        // before the first test runs.
        QImageReader::setAllocationLimit(1024); // 600 dpi pages are read back whole
    }

    void names_one_file_per_page_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("expected");
        // The format's own extension is taken off and the number goes before the new one: page 2
        // of PIC1.jpg becomes PIC1.2.jpg.
        QTest::newRow("extension replaced")
            << "C:/tmp/PIC1.jpg" << int(ImageFormat::Jpeg) << 2 << "C:/tmp/PIC1.2.jpg";
        QTest::newRow("jpeg spelled out") << "PIC1.JPEG" << int(ImageFormat::Jpeg) << 1 << "PIC1.1.jpg";
        QTest::newRow("fax base without extension")
            << "/tmp/FAX3" << int(ImageFormat::Tiff) << 1 << "/tmp/FAX3.1.tif";
        QTest::newRow("tiff spelled out") << "FAX3.tiff" << int(ImageFormat::Tiff) << 4 << "FAX3.4.tif";
        // ".v2" is not an image extension, so it stays part of the name.
        QTest::newRow("other extension kept")
            << "report.v2" << int(ImageFormat::Bmp) << 1 << "report.v2.1.bmp";
        QTest::newRow("gif") << "PIC2.gif" << int(ImageFormat::Gif) << 3 << "PIC2.3.gif";
    }
    void names_one_file_per_page()
    {
        QFETCH(QString, fileName);
        QFETCH(int, format);
        QFETCH(int, k);
        QFETCH(QString, expected);
        QCOMPARE(ImagePageFileName(fileName, k, ImageFormat(format)), expected);
    }

    void writes_the_pages_of_the_range_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("readerFormat");
        QTest::newRow("jpeg") << int(ImageFormat::Jpeg) << QByteArray("jpeg");
        QTest::newRow("bmp") << int(ImageFormat::Bmp) << QByteArray("bmp");
        QTest::newRow("tiff") << int(ImageFormat::Tiff) << QByteArray("tiff");
        QTest::newRow("gif") << int(ImageFormat::Gif) << QByteArray("gif");
    }
    void writes_the_pages_of_the_range()
    {
        QFETCH(int, format);
        QFETCH(QByteArray, readerFormat);
        ImageExportOptions options;
        options.format = ImageFormat(format);
        options.dpi = 100;
        // The format's number in the name keeps the rows' files apart in the shared folder.
        const QString base = Path(QStringLiteral("PIC%1.%2").arg(format).arg(ImageExtension(options.format)));
        // Pages 2 to 4 of five give three files numbered 1 to 3: the number counts exported pages
        // and is not the page's number in the report.
        const QStringList files = ExportImages(SampleReport(5), QStringLiteral("2-4"), base, options);
        QCOMPARE(files.size(), 3);
        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(files[k - 1], ImagePageFileName(base, k, options.format));
            QImageReader reader(files[k - 1]);
            QCOMPARE(reader.format(), readerFormat);
            const QImage image = reader.read();
            // At 100 dpi, 210 mm is 826.8 pixels and 297 mm is 1169.3, so the image must be 827 x
            // 1169.
            QCOMPARE(image.size(), QSize(qRound(210 / 25.4 * 100), qRound(297 / 25.4 * 100)));
            if (options.format != ImageFormat::Gif) // GIF has no resolution
                QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), 100);
            // The copy is given 100 dpi by hand so that the millimetre checks also work for GIF.
            QImage measured = image;
            measured.setDotsPerMeterX(qRound(100 / 0.0254));
            QVERIFY(DarkAtMm(measured, QPointF(30, 260))); // the picture
            QVERIFY(!DarkAtMm(measured, QPointF(100, 150))); // empty paper
        }
        QVERIFY(!QFileInfo::exists(ImagePageFileName(base, 4, options.format)));
    }

    void fax_mode_is_black_and_white_at_600_dpi_and_lengthens_wide_pages()
    {
        PreparedReport report = SampleReport(2);
        // Edit counts from zero, so this is the second page; it is turned into A4 landscape, 297
        // mm wide and 210 mm high.
        PreparedPage& wide = report.pages.Edit(1);
        wide.landscape = true;
        wide.paperSize = QSizeF(297, 210);
        ImageExportOptions options;
        options.format = ImageFormat::Tiff;
        // No resolution is set here: fax mode itself has to bring 600 dpi and one bit per pixel.
        options.faxMode = true;
        const QStringList files = ExportImages(report, QStringLiteral("1-2"), Path(QStringLiteral("FAX1")),
                                               options);
        QCOMPARE(files,
                 (QStringList{Path(QStringLiteral("FAX1.1.tif")), Path(QStringLiteral("FAX1.2.tif"))}));

        const QImage portrait(files[0]);
        // 210 x 297 mm at 600 dpi is 4961 x 7016. Since 1.33 x 4961 is about 6598, below 7016, the
        // page keeps its height.
        QCOMPARE(portrait.size(), QSize(4961, 7016)); // already taller than 1.33 x width
        QCOMPARE(portrait.depth(), 1);
        QCOMPARE(qRound(portrait.dotsPerMeterY() * 0.0254), 600);
        QVERIFY(DarkAtMm(portrait, QPointF(30, 260)));

        const QImage landscape(files[1]);
        QCOMPARE(landscape.width(), 7016);
        // The landscape page alone would be 4961 rows high; 1.33 x 7016 raises it to 9331, and the
        // extra rows go below the content.
        QCOMPARE(landscape.height(), qRound(1.33 * 7016)); // lengthened, not cropped
        QVERIFY(DarkAtMm(landscape, QPointF(100, 20))); // the header rule, still in place
        // Ten rows above the lower edge lies well inside the added part, which must be white
        // paper.
        QCOMPARE(QColor(landscape.pixel(3000, landscape.height() - 10)), QColor(Qt::white));
        // At one bit per pixel the raw image takes about 8 MB, so a file under 2 MB shows that
        // compression took place.
        QVERIFY(QFileInfo(files[1]).size() < 2 * 1024 * 1024); // compressed, not raw bits
    }

    void a_failure_removes_the_pages_already_written()
    {
        const QString base = Path(QStringLiteral("broken.jpg"));
        // A folder already holds page 2's name, so page 1 is written before the failure and has to
        // be removed again.
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("broken.2.jpg"))); // page 2 cannot be written
        QVERIFY_THROWS_EXCEPTION(ExportError,
                                 ExportImages(SampleReport(3), QString(), base, ImageExportOptions{}));
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("broken.1.jpg"))));
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("broken.3.jpg"))));
        // A range that cannot be parsed must end in the same exception type as a failed write.
        QVERIFY_THROWS_EXCEPTION(
            ExportError, ExportImages(SampleReport(3), QStringLiteral("x"), base, ImageExportOptions{}));
    }

    void gif_keeps_every_pixel_of_a_paletted_image()
    {
        // Many colours and noise force long code tables and several table resets.
        QImage source(333, 217, QImage::Format_Indexed8);
        QList<QRgb> colors;
        for (int i = 0; i < 200; ++i)
            colors << qRgb(i, 255 - i, (i * 7) % 256);
        source.setColorTable(colors);
        // The fixed seed gives the same noise on every run, so a failure can be repeated.
        QRandomGenerator random(42);
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, y < 100 ? random.bounded(200) : (x / 10) % 3);
        QImage decoded;
        QVERIFY(decoded.loadFromData(EncodeGif(source), "gif"));
        QCOMPARE(decoded.size(), source.size());
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                QCOMPARE(decoded.pixel(x, y), source.pixel(x, y));

        // One pixel and two colours are the smallest case for the code size and the data stream.
        // The pixel value is an index, and 1 is black.
        QImage tiny(1, 1, QImage::Format_Mono);
        tiny.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        tiny.setPixel(0, 0, 1);
        QVERIFY(decoded.loadFromData(EncodeGif(tiny), "gif"));
        QCOMPARE(QColor(decoded.pixel(0, 0)), QColor(Qt::black));
    }
};

QTEST_MAIN(ImageExportTest)
#include "tst_export_image.moc"
