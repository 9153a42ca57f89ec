/*
 * Draws prepared pages into images and judges the result by pixels picked at places given in
 * millimetres, so the same checks serve at different resolutions. One helper measures the share of
 * dark pixels in a rectangle, the other reads a single colour. Some tests let the renderer make
 * the image of a whole page. The tests of the target rectangle and of the empty paper size hand it
 * a painter on a grey canvas instead, where untouched pixels stay grey.
 */
#include "export_fixture.h"
#include "platform/report/render/page_renderer.h"

#include <QPainter>
#include <QTest>

using namespace kx::report;
using namespace kx::report::test;

namespace {

// Share of dark pixels in a rectangle of the page given in millimetres.
double DarkShare(const QImage& image, const QRectF& mm, double dpi)
{
    const double k = dpi / 25.4;
    // Rounding outwards keeps thin areas from vanishing: 0.8 mm from 19.6 mm down at 36 dpi runs
    // from pixel 27.8 to 28.9 and becomes rows 27 and 28. Clipping to the image keeps pixel() in
    // range.
    const QRect r = QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k)
                        .toAlignedRect()
                        .intersected(image.rect());
    int dark = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 160;
    // A rectangle with nothing left after clipping counts as having no dark pixels, which also
    // avoids a division by zero.
    return r.isEmpty() ? 0 : double(dark) / (r.width() * r.height());
}

QRgb PixelAtMm(const QImage& image, QPointF mm, double dpi)
{
    // Truncation picks the pixel that holds the point: 108 mm at 72 dpi is 306.1, so column 306.
    // Nothing is clipped, so the point must lie on the page.
    return image.pixel(int(mm.x() * dpi / 25.4), int(mm.y() * dpi / 25.4));
}

} // namespace

class RenderTest : public QObject {
    Q_OBJECT
private slots:
    void draws_every_kind_of_object_at_any_scale_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::newRow("thumbnail") << 36.0;
        QTest::newRow("screen") << 96.0;
        QTest::newRow("print") << 300.0;
    }
    void draws_every_kind_of_object_at_any_scale()
    {
        QFETCH(double, dpi);
        const PreparedPage page = SamplePage(1, 1);
        const QImage image = RenderPageImage(page, dpi);
        // A4 at 36 dpi is 297.6 by 420.9 pixels, rounded to 298 by 421.
        QCOMPARE(image.width(), qRound(210 / 25.4 * dpi));
        QCOMPARE(image.height(), qRound(297 / 25.4 * dpi));
        QCOMPARE(image.dotsPerMeterX(), qRound(dpi / 0.0254));

        QVERIFY(DarkShare(image, QRectF(22, 252, 16, 16), dpi) > 0.95); // the picture
        QVERIFY(DarkShare(image, QRectF(60, 22, 100, 6), dpi) == 0); // blank paper
        QVERIFY(DarkShare(image, QRectF(100, 19.6, 20, 0.8), dpi) > 0.25); // the rule
        QVERIFY(DarkShare(image, QRectF(11, 30.5, 30, 5), dpi) > 0.005); // text of Code
        QVERIFY(DarkShare(image, QRectF(9.8, 29.85, 0.4, 6.3), dpi) > 0.3); // its left frame
        QCOMPARE(QColor(PixelAtMm(image, QPointF(108, 260), dpi)), QColor(200, 220, 255)); // fill
    }

    void text_keeps_its_size_and_alignment_across_scales()
    {
        // The right-aligned amount ends near the memo's right edge and its height follows the
        // font size in millimetres, whatever the resolution.
        PreparedPage page;
        page.bands.emplace_back();
        PreparedMemo amount = Memo(QStringLiteral("Amount"), QRectF(100, 50, 80, 20),
                                   QStringLiteral("88888"));
        amount.font.setPointSizeF(36); // 12.7 mm em
        amount.alignment = Qt::AlignRight | Qt::AlignTop;
        page.bands.back().objects.push_back(amount);
        for (double dpi : {72.0, 200.0}) {
            const QImage image = RenderPageImage(page, dpi);
            const double k = dpi / 25.4;
            // The box starts inside out, so the first dark pixel sets all four sides; a page
            // without one leaves right at -1 and fails the check below.
            int left = image.width(), right = -1, top = image.height(), bottom = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            QVERIFY(right > 0);
            QVERIFY2(std::abs(right / k - (180 - kMemoGapXMm)) < 1.5, qPrintable(QString::number(right / k)));
            QVERIFY(left / k > 130 && left / k < 160);
            const double digitHeight = (bottom - top) / k;
            QVERIFY2(digitHeight > 8 && digitHeight < 11, qPrintable(QString::number(digitHeight)));
        }
    }

    void renders_into_a_target_rectangle_only()
    {
        // The preview draws a page into part of a larger widget: nothing may spill outside.
        QImage canvas(600, 600, QImage::Format_RGB32);
        canvas.fill(Qt::gray);
        PreparedPage page = SamplePage(1, 1);
        // Reaches from -50 to 350 mm, past both edges of the 210 mm wide paper.
        PreparedMemo wide = Memo(QStringLiteral("Wide"), QRectF(-50, 100, 400, 30), QStringLiteral("X"));
        wide.fill = Qt::red;
        page.bands.back().objects.push_back(wide);
        QPainter painter(&canvas);
        // The target has as many pixels as the paper has millimetres, so canvas pixel (200, 160)
        // is the point (100, 110) mm on the page, inside the wide memo.
        RenderPage(painter, page, QRectF(100, 50, 210, 297));
        painter.end();
        QCOMPARE(QColor(canvas.pixel(50, 200)), QColor(Qt::gray)); // left of the page
        QCOMPARE(QColor(canvas.pixel(500, 200)), QColor(Qt::gray)); // right of the page
        QCOMPARE(QColor(canvas.pixel(200, 160)), QColor(Qt::red)); // the wide memo on the page
        QCOMPARE(QColor(canvas.pixel(200, 60)), QColor(Qt::white)); // paper
    }

    void options_switch_off_pictures_and_colours()
    {
        const PreparedPage page = SamplePage(1, 1);
        const double dpi = 72;
        const QImage plain = RenderPageImage(page, dpi, RenderOptions{.pictures = false});
        // The same area is over 95 % dark when pictures are on.
        QCOMPARE(DarkShare(plain, QRectF(22, 252, 16, 16), dpi), 0.0);
        const QImage mono = RenderPageImage(page, dpi, RenderOptions{.monochrome = true});
        QCOMPARE(QColor(PixelAtMm(mono, QPointF(108, 260), dpi)), QColor(Qt::white));
        for (int y = 0; y < mono.height(); ++y)
            for (int x = 0; x < mono.width(); ++x) {
                const QRgb p = mono.pixel(x, y);
                QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)); // no colour left
            }
    }

    void highlights_the_found_memo()
    {
        const PreparedPage page = SamplePage(1, 1);
        const PreparedMemo* found = FindMemo(page, QStringLiteral("Name"));
        QVERIFY(found);
        const QImage image = RenderPageImage(page, 72, RenderOptions{.highlight = found});
        const QColor marked(PixelAtMm(image, QPointF(148, 35.5), 72));
        // White paper has blue as high as red; only a yellowish tint passes, and the run without a
        // highlight shows that the tint comes from the option.
        QVERIFY(marked.blue() < 200 && marked.red() > 200);
        QCOMPARE(QColor(PixelAtMm(RenderPageImage(page, 72), QPointF(148, 35.5), 72)), QColor(Qt::white));
    }

    void an_empty_page_size_draws_nothing()
    {
        PreparedPage page = SamplePage(1, 1);
        // Paper without a size gives no scale to the target, so the canvas must stay grey.
        page.paperSize = QSizeF(0, 0);
        QImage canvas(50, 50, QImage::Format_RGB32);
        canvas.fill(Qt::gray);
        QPainter painter(&canvas);
        RenderPage(painter, page, QRectF(0, 0, 50, 50));
        painter.end();
        QCOMPARE(QColor(canvas.pixel(25, 25)), QColor(Qt::gray));
    }
};

// Provides the application object that drawing text with QPainter needs.
QTEST_MAIN(RenderTest)
#include "tst_render.moc"
