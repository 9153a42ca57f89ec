/*
 * Exports reports to PDF and has outside programs judge the files: pdftotext for the text, pdfinfo
 * for pages and sizes, qpdf for structure and encryption. Most tests start from a ready sample
 * report; the Chinese text tests build their pages by hand to control each character. One of them
 * sends the whole Big5 range through a file and compares what comes back character by character.
 * Failed exports must throw and leave nothing in the temporary folder, which the tests share under
 * different file names.
 */
#include "export_fixture.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/pdf_export.h"
#include "platform/report/render/page_renderer.h"

#include <QFileInfo>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <iconv.h>

using namespace kx::report;
using namespace kx::report::test;

namespace {

// Every character of the Big5 range (lead bytes A1-F9, trail bytes 40-7E and A1-FE), decoded by
// the C library's converter; codes it does not know are left out.
QList<char32_t> Big5Characters()
{
    QList<char32_t> characters;
    // The little-endian form is named outright, so the converter writes no byte order mark and the
    // bytes can be read as char32_t on a little-endian machine. If the converter is missing the
    // list stays empty, which the test using it reports as a failure.
    iconv_t converter = iconv_open("UTF-32LE", "BIG5");
    if (converter == iconv_t(-1))
        return characters;
    for (int lead = 0xA1; lead <= 0xF9; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            // Trail bytes 7F to A0 lie between the two valid blocks and are skipped.
            if (trail > 0x7E && trail < 0xA1)
                continue;
            char in[2] = {char(lead), char(trail)};
            // There is room for two characters, so a code that decodes to a pair can be recognised
            // and left out.
            char32_t out[2] = {};
            char* inPtr = in;
            char* outPtr = reinterpret_cast<char*>(out);
            size_t inLeft = 2, outLeft = sizeof(out);
            // Clears whatever state a failed code left in the converter, so that each code is
            // decoded on its own.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            // A code counts only if it converts, gives exactly one character and is not in the
            // private use area. The output starts with 8 bytes free, so 4 left over means one
            // character was written.
            if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1)
                && outLeft == sizeof(char32_t) && !(out[0] >= 0xE000 && out[0] <= 0xF8FF))
                characters << out[0];
        }
    iconv_close(converter);
    return characters;
}

} // namespace

class PdfExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void writes_the_chosen_pages_with_selectable_text()
    {
        // The page texts were set when the report was prepared, so exporting pages 1 and 3 must
        // still show "of 3" and the number 3, although the file has two pages.
        const QString written = ExportPdf(SampleReport(3), QStringLiteral("1,3"),
                                          Path(QStringLiteral("FRPDF1.pdf")));
        QCOMPARE(written, Path(QStringLiteral("FRPDF1.pdf")));
        const QString text = QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")}));
        QVERIFY2(text.contains(QStringLiteral(u"第1頁/共3頁")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral(u"第3頁/共3頁")));
        QVERIFY(!text.contains(QStringLiteral(u"第2頁")));
        QVERIFY(text.contains(QStringLiteral(u"銷貨單 Sales order")));
        QVERIFY(text.contains(QStringLiteral("1,234.50")));
        QVERIFY(text.contains(QStringLiteral("second line")));

        const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {written}));
        // pdfinfo pads its columns with a varying number of spaces, hence the pattern instead of
        // fixed text.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("595 x 842 pts (A4)")));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Sample"))));
        int exitCode = -1;
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), written}, &exitCode);
        // qpdf exits with 2 here for a file that is not encrypted and with 0 for one that needs a
        // password. The starting value of -1 matches neither.
        QCOMPARE(exitCode, 2); // not encrypted
    }

    void takes_each_page_size_and_orientation()
    {
        PreparedReport report = SampleReport(2);
        PreparedPage& wide = report.pages.Edit(1);
        wide.paperCode = 256;
        wide.landscape = true;
        wide.paperSize = QSizeF(250, 120);
        // The name has no extension, and the export must add ".pdf" and return the name it really
        // used.
        const QString written = ExportPdf(report, QString(), Path(QStringLiteral("sizes")));
        QCOMPARE(written, Path(QStringLiteral("sizes.pdf")));
        // Without a page span pdfinfo gives only the first page's size; -f and -l make it list
        // both.
        const QString info = QString::fromUtf8(RunTool(
            QStringLiteral("pdfinfo"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), written}));
        // 250 x 120 mm = 708.66 x 340.16 pt, wider than tall as the page was laid out.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+709 x 340 pts\\n"))),
                 qPrintable(info));
        QVERIFY(
            info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595 x 842 pts \\(A4\\)"))));
    }

    void chinese_text_is_extracted_as_drawn()
    {
        // CJK fonts share glyphs between radicals and ideographs and between punctuation forms;
        // the extracted text must still be what the report shows.
        const QString line = QStringLiteral(u"中華民國113年 長度 第1頁／共2頁 ～ 龜 見 不 ‧ 王小明");
        // One page, one band and one memo are enough for the exporter, so no report engine is
        // involved.
        PreparedReport report;
        report.pages.push_back(PreparedPage{});
        report.pages.Edit(0).bands.emplace_back();
        report.pages.Edit(0).bands[0].objects.push_back(
            Memo(QStringLiteral("Line"), QRectF(10, 10, 190, 10), line));
        const QString written = ExportPdf(report, QString(), Path(QStringLiteral("cjk.pdf")));
        const QString text = QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")}));
        // Trimming removes the line end and form feed that pdftotext adds; the rest must match
        // exactly, spaces between the words included.
        QCOMPARE(text.trimmed(), line);
    }

    void every_big5_character_is_extracted_as_drawn()
    {
        const QList<char32_t> all = Big5Characters();
        // Guards against an empty or partial list, with which the comparison below would pass
        // while testing little.
        QVERIFY2(all.size() > 13000, qPrintable(QString::number(all.size())));
        // 50 characters a line, 60 lines a page.
        PreparedReport report;
        QStringList lines;
        // The last line takes only what remains, so the read never runs past the end of the list.
        for (qsizetype i = 0; i < all.size(); i += 50)
            lines << QString::fromUcs4(all.constData() + i, std::min<qsizetype>(50, all.size() - i));
        for (qsizetype line = 0; line < lines.size(); ++line) {
            // Every 60th line opens a new page with its own band; the memos that follow go to the
            // last page.
            if (line % 60 == 0) {
                report.pages.push_back(PreparedPage{});
                report.pages.Edit(report.pages.size() - 1).bands.emplace_back();
            }
            // Lines are 4.7 mm apart and 4.5 mm high, so they do not overlap. The last of a page
            // starts at 5 + 59 x 4.7 = 282.3 mm and ends at 286.8.
            PreparedMemo memo = Memo(QStringLiteral("L%1").arg(line),
                                     QRectF(5, 5 + (line % 60) * 4.7, 200, 4.5), lines[line]);
            // At 7 points a full-width character is about 2.5 mm wide, so 50 of them take some 124
            // mm and fit in the 200 mm memo without wrapping.
            memo.font.setPointSizeF(7);
            report.pages.Edit(report.pages.size() - 1).bands.back().objects.push_back(memo);
        }
        const QString written = ExportPdf(report, QString(), Path(QStringLiteral("big5.pdf")));
        // The repaired maps are appended to the file as an update: its structure must hold.
        int checked = -1;
        const QByteArray check = RunTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), written},
                                         &checked);
        // Both the exit code and the message are required, so a file that qpdf reads only with
        // warnings fails too.
        QVERIFY2(checked == 0 && check.contains("No syntax or stream encoding errors"), check.constData());
        // The Unicode option lets \s match the ideographic space, which belongs to Big5. White
        // space is removed from both texts because pdftotext decides for itself where to put it.
        const QRegularExpression space(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
        QString text = QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")}));
        text.remove(space);
        QString expected = lines.join(QString());
        expected.remove(space);
        // Comparing code points and not UTF-16 units keeps a character outside the basic plane as
        // one entry, so index i means the same character in both lists.
        const QList<uint> got = text.toUcs4(), want = expected.toUcs4();
        // One lost or doubled character would shift all that follow, so the sizes must agree
        // before the lists are compared by position.
        QCOMPARE(got.size(), want.size());
        // Where two characters of the range share one glyph in the font, the PDF holds the same
        // glyph code for both and one character has to stand for it; every other glyph must
        // give back exactly the character drawn.
        const QRawFont font = QRawFont::fromFont(LayoutFont(Memo(QString(), {}, QString()).font));
        // Returns 0, the font's missing glyph, also when the lookup gives an empty list.
        const auto glyph = [&font](uint c) {
            return font.glyphIndexesForString(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1))
                .value(0);
        };
        // A mismatch is excused as shared only if both characters have the same real glyph and the
        // one returned is itself among those drawn. Glyph 0 does not count, or all characters
        // missing from the font would excuse one another.
        QStringList wrong, shared;
        for (qsizetype i = 0; i < want.size(); ++i) {
            if (got[i] == want[i])
                continue;
            const QString pair = QStringLiteral("U+%1->U+%2")
                                     .arg(want[i], 4, 16, QLatin1Char('0'))
                                     .arg(got[i], 4, 16, QLatin1Char('0'));
            (glyph(want[i]) != 0 && glyph(want[i]) == glyph(got[i]) && expected.toUcs4().contains(got[i])
                 ? shared
                 : wrong)
                << pair;
        }
        // Only the first 40 pairs are printed, so a broad failure stays readable.
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QString::number(wrong.size()) + QLatin1Char(' ')
                            + wrong.mid(0, 40).join(QLatin1Char(' '))));
        // The limit keeps the exception for shared glyphs from hiding a mapping that has gone
        // wrong for many characters.
        QVERIFY2(shared.size() < 20, qPrintable(shared.join(QLatin1Char(' '))));
        qInfo("characters sharing a glyph with another drawn character: %s",
              qPrintable(shared.join(QLatin1Char(' '))));
    }

    void a_user_password_is_required_to_open()
    {
        PdfExportOptions options;
        options.userPassword = QStringLiteral("s3cret");
        const QString written = ExportPdf(SampleReport(2), QString(), Path(QStringLiteral("locked.pdf")),
                                          options);
        int exitCode = -1;
        // Exit code 0 says that a password is needed to open the file; the next call confirms it
        // by trying without one.
        RunTool(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), written}, &exitCode);
        QCOMPARE(exitCode, 0);
        RunTool(QStringLiteral("pdftotext"), {written, QStringLiteral("-")}, &exitCode);
        QVERIFY(exitCode != 0);
        // The same tool succeeds once -upw passes the user password, so the earlier failure was
        // due to the missing password alone.
        const QString text = QString::fromUtf8(RunTool(
            QStringLiteral("pdftotext"),
            {QStringLiteral("-upw"), QStringLiteral("s3cret"), written, QStringLiteral("-")}, &exitCode));
        QCOMPARE(exitCode, 0);
        QVERIFY(text.contains(QStringLiteral(u"第2頁/共2頁")));
        const QString encryption = QString::fromUtf8(
            RunTool(QStringLiteral("qpdf"),
                    {QStringLiteral("--password=s3cret"), QStringLiteral("--show-encryption"), written}));
        // Revision 6 together with AESv3 is the 256-bit AES encryption of PDF 2.0; an older,
        // weaker scheme would print other values.
        QVERIFY2(encryption.contains(QStringLiteral("R = 6")), qPrintable(encryption));
        QVERIFY(encryption.contains(QStringLiteral("AESv3")));
        // Without an owner password set, the user password is not the owner's: it reads, prints
        // and copies but may not change the document.
        QVERIFY(encryption.contains(QStringLiteral("Supplied password is user password")));
        QVERIFY(encryption.contains(QStringLiteral("extract for any purpose: allowed")));
        QVERIFY(encryption.contains(QStringLiteral("print high resolution: allowed")));
        QVERIFY(encryption.contains(QStringLiteral("modify anything: not allowed")));
    }

    void a_separate_owner_password_also_opens_it()
    {
        PdfExportOptions options;
        // A password outside ASCII shows that the exporter and qpdf turn the same text into the
        // same key.
        options.userPassword = QStringLiteral(u"使用者");
        options.ownerPassword = QStringLiteral("owner");
        const QString written = ExportPdf(SampleReport(1), QString(), Path(QStringLiteral("owner.pdf")),
                                          options);
        int exitCode = -1;
        // The exit code alone would not tell the two passwords apart, so qpdf's statement of which
        // one it was given is checked as well.
        const QString asOwner = QString::fromUtf8(RunTool(
            QStringLiteral("qpdf"),
            {QStringLiteral("--password=owner"), QStringLiteral("--show-encryption"), written}, &exitCode));
        QCOMPARE(exitCode, 0);
        QVERIFY2(asOwner.contains(QStringLiteral("Supplied password is owner password")),
                 qPrintable(asOwner));
        RunTool(QStringLiteral("qpdf"),
                {QStringLiteral(u"--password=使用者"), QStringLiteral("--check"), written}, &exitCode);
        QCOMPARE(exitCode, 0);
        // A wrong password has to fail, otherwise the two successes above would prove nothing.
        RunTool(QStringLiteral("qpdf"),
                {QStringLiteral("--password=wrong"), QStringLiteral("--check"), written}, &exitCode);
        QVERIFY(exitCode != 0);
    }

    void failures_leave_no_file()
    {
        const QString target = Path(QStringLiteral("bad.pdf"));
        // Pages 5 to 9 lie wholly outside a two-page report, so the export must stop without
        // creating the target.
        QVERIFY_THROWS_EXCEPTION(ExportError, ExportPdf(SampleReport(2), QStringLiteral("5-9"), target));
        QVERIFY(!QFileInfo::exists(target));
        // Here the range is valid but the folder does not exist, so the failure comes from writing
        // the file.
        QVERIFY_THROWS_EXCEPTION(
            ExportError, ExportPdf(SampleReport(1), QString(), Path(QStringLiteral("missing/folder/x.pdf"))));
        QVERIFY_THROWS_EXCEPTION(ExportError, ExportPdf(PreparedReport{}, QString(), target));
        // Looks for any file with "bad" in its name, so a leftover temporary file named after the
        // target would be found too.
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files).filter(QStringLiteral("bad")).size(), 0);
    }

    void an_old_file_is_replaced()
    {
        const QString target = Path(QStringLiteral("again.pdf"));
        ExportPdf(SampleReport(3), QString(), target);
        // The second export has one page against three before, so the page count shows which of
        // the two is in the file.
        ExportPdf(SampleReport(3), QStringLiteral("2"), target);
        const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {target}));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    }
};

// Fonts and page drawing need a GUI application object, so the variant without one would not do
// here.
QTEST_MAIN(PdfExportTest)
#include "tst_export_pdf.moc"
