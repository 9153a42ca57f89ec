// Embedded documents through preparation into real outputs: a picture document drawn as
// itself in an exported image, any other document as its type's icon with its name, which
// pdftotext finds in an exported PDF.
#include "export_fixture.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/export/image_export.h"
#include "platform/report/export/pdf_export.h"
#include "platform/report/model/report_model.h"
#include "platform/report/render/page_renderer.h"

#include <QBuffer>
#include <QTest>

using namespace kx::report;
using namespace kx::report::test;

namespace {

// Pixels per millimetre come from the image's own resolution, so the image must carry the right
// one. At 100 dpi that is 3937 dots per metre, k = 3.937, and (30, 45) mm reads pixel (118, 177).
QColor ColorAtMm(const QImage& image, QPointF mm)
{
    const double k = image.dotsPerMeterX() / 1000.0;
    return image.pixelColor(int(mm.x() * k), int(mm.y() * k));
}

// Gives the share, from 0 to 1, of pixels in a millimetre rectangle whose grey value is below 160.
// The rectangle must be non-empty and lie inside the image, as neither the division nor the pixel
// reads are guarded here.
double DarkShare(const QImage& image, const QRectF& mm)
{
    const double k = image.dotsPerMeterX() / 1000.0;
    // toAlignedRect grows the area outwards to whole pixels, so a pixel the rectangle only partly
    // covers counts too.
    const QRect r = QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k).toAlignedRect();
    int dark = 0;
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 160;
    return double(dark) / (r.width() * r.height());
}

// A report on A4 with 10 mm margins and one report title band of the given height.
struct TitleReport {
    Report report;
    // Set once by the constructor to the band inside report; AddOle places its objects through it.
    Band* title = nullptr;

    explicit TitleReport(double height)
    {
        ReportPage* page = report.AddReportPage(QStringLiteral("Page1"));
        title = page->AddBand(BandType::ReportTitle, QStringLiteral("ReportTitle1"));
        title->height = height;
    }
    // The rectangle is relative to the band, in millimetres. With the 10 mm margins, an object at
    // (10, 5) lands at (20, 15) on the paper.
    OleView* AddOle(const QString& name, QRectF rect, const QByteArray& data, const QString& fileName)
    {
        auto* ole = title->Add<OleView>(name);
        ole->SetRect(rect);
        ole->SetDocument(data, fileName);
        return ole;
    }
    PreparedReport Prepare()
    {
        PreparedReport out;
        ReportEngine engine(report);
        // QVERIFY needs a void function to return from, so a failed preparation aborts the whole
        // run instead.
        if (!engine.Prepare(out))
            qFatal("preparation failed");
        return out;
    }
};

// Collects the matches in all bands in drawing order, so a test can check how many there are as
// well as where. The pointers lead into the page and hold only while it lives unchanged.
std::vector<const PreparedPicture*> PicturesNamed(const PreparedPage& page, const QString& name)
{
    std::vector<const PreparedPicture*> found;
    for (const PreparedBand& band : page.bands)
        for (const PreparedObject& object : band.objects)
            if (const auto* picture = std::get_if<PreparedPicture>(&object); picture && picture->name == name)
                found.push_back(picture);
    return found;
}

} // namespace

class EmbeddedDocumentTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void a_picture_document_prints_as_itself_keeping_its_aspect()
    {
        // 2:1, red on the left, blue on the right.
        QImage image(40, 20, QImage::Format_RGB32);
        // The whole image is filled blue first, then columns 0 to 19 are painted red, which leaves
        // blue in columns 20 to 39.
        image.fill(Qt::blue);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                image.setPixelColor(x, y, Qt::red);
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        image.save(&png, "PNG");

        // A 70 mm band holds both objects, which end at 5 + 60 = 65 mm.
        TitleReport t(70);
        t.AddOle(QStringLiteral("olePhoto"), {10, 5, 60, 60}, png.data(), QStringLiteral("photo.png"));
        // An object without data or name must leave no trace: no picture, no caption and no mark
        // on the paper.
        t.AddOle(QStringLiteral("oleEmpty"), {100, 5, 60, 60}, {}, {});
        const PreparedReport prepared = t.Prepare();
        const PreparedPage& page = prepared.pages.at(0);
        QCOMPARE(PicturesNamed(page, QStringLiteral("oleEmpty")).size(), size_t(0));
        QCOMPARE(FindMemo(page, QStringLiteral("oleEmpty")), nullptr);
        QCOMPARE(FindMemo(page, QStringLiteral("olePhoto")), nullptr); // a picture has no caption

        // The empty range text means every page, and one prepared page gives one file.
        const QStringList files = ExportImages(prepared, QString(),
                                               dir_.filePath(QStringLiteral("PHOTO.bmp")),
                                               {.format = ImageFormat::Bmp, .dpi = 100});
        QCOMPARE(files.size(), 1);
        const QImage written(files.at(0));
        QVERIFY(!written.isNull());
        // The frame is 60 x 60 at (20, 15) on the paper; the picture 60 x 30, centred in it.
        QCOMPARE(ColorAtMm(written, {30, 45}), QColor(Qt::red));
        QCOMPARE(ColorAtMm(written, {70, 45}), QColor(Qt::blue));
        // Both points lie inside the frame, which runs from y = 15 to 75, but 5 mm above and below
        // the picture. A picture stretched to fill the frame would colour them.
        QCOMPARE(ColorAtMm(written, {50, 25}), QColor(Qt::white));
        QCOMPARE(ColorAtMm(written, {50, 65}), QColor(Qt::white));
        // Comparing with exactly zero means a single dark pixel in this area fails the test.
        QCOMPARE(DarkShare(written, QRectF(110, 15, 60, 60)), 0.0); // the empty object
    }

    void other_documents_show_their_icon_and_their_name_as_text()
    {
        const QString tallName = QStringLiteral(u"報價單 Q3.docx");
        const QString flatName = QStringLiteral("delivery-notes.txt");
        TitleReport t(40);
        // The length is given because the bytes contain zeros: taken as a plain C string, the data
        // would end after 5 of its 8 bytes.
        t.AddOle(QStringLiteral("oleTall"), {0, 5, 40, 30}, QByteArray("PK\x03\x04\x14\0\0\0", 8), tallName);
        // The second frame is only 6 mm high, which leaves no room for a name under the icon, so
        // this object covers the layout with the name at its side.
        t.AddOle(QStringLiteral("oleFlat"), {60, 5, 100, 6}, QByteArray("Deliver before noon.\n"), flatName);
        const PreparedReport prepared = t.Prepare();
        const PreparedPage& page = prepared.pages.at(0);

        // These are the objects' rectangles moved by the 10 mm margins, since prepared objects are
        // placed in paper coordinates.
        const QRectF tallFrame(10, 15, 40, 30), flatFrame(70, 15, 100, 6);
        const auto tallIcon = PicturesNamed(page, QStringLiteral("oleTall"));
        const PreparedMemo* tallText = FindMemo(page, QStringLiteral("oleTall"));
        // The count and the pointer are checked before anything reads tallIcon[0] or tallText.
        QCOMPARE(tallIcon.size(), size_t(1));
        QVERIFY(tallText);
        QCOMPARE(tallText->text, tallName);
        QVERIFY(tallFrame.contains(tallIcon[0]->rect) && tallFrame.contains(tallText->rect));
        // The small tolerance absorbs floating-point rounding where the caption starts right at
        // the icon's lower edge.
        QVERIFY(tallText->rect.top() >= tallIcon[0]->rect.bottom() - 1e-9); // below the icon
        QVERIFY(tallIcon[0]->rect.width() > 5);

        const auto flatIcon = PicturesNamed(page, QStringLiteral("oleFlat"));
        const PreparedMemo* flatText = FindMemo(page, QStringLiteral("oleFlat"));
        QCOMPARE(flatIcon.size(), size_t(1));
        QVERIFY(flatText);
        QVERIFY(flatFrame.contains(flatIcon[0]->rect) && flatFrame.contains(flatText->rect));
        QVERIFY(flatText->rect.left() >= flatIcon[0]->rect.right()); // beside the icon

        // The icon is drawn: the theme's, or our glyph where there is no theme.
        const QImage image = RenderPageImage(page, 150);
        // The rendered page is saved for viewing only when the variable names a folder; the test's
        // result does not depend on it.
        if (const QString shots = qEnvironmentVariable("KX_SCREENSHOT_DIR"); !shots.isEmpty())
            image.save(shots + QStringLiteral("/embedded_documents.png"));
        // A few percent of dark pixels is enough to tell a drawn icon from blank paper without
        // tying the test to one theme's artwork.
        QVERIFY(DarkShare(image, tallIcon[0]->rect) > 0.03);
        QVERIFY(DarkShare(image, flatIcon[0]->rect) > 0.03);

        // The same prepared report now goes through PDF export. The "-" argument makes pdftotext
        // write to standard output, where RunTool picks it up.
        const QString pdf = ExportPdf(prepared, QString(), dir_.filePath(QStringLiteral("DOCS.pdf")));
        const QString text = QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
        QVERIFY2(text.contains(tallName), qPrintable(text));
        QVERIFY2(text.contains(flatName), qPrintable(text));
    }
};

// Rendering pages and laying out text need a GUI application object, which QTEST_MAIN creates
// before the tests run.
QTEST_MAIN(EmbeddedDocumentTest)
#include "tst_embedded_document.moc"
