/*
 * Checks the RTF export at three depths: the escaping of single texts, the control words in the
 * written bytes, and the text and page count that other programs get from the file. Sample reports
 * go through ExportRtf into a temporary folder; the bytes are searched for exact positions, while
 * ReadBack and LayOutWithWriter open the same files with unrtf and LibreOffice Writer. The two
 * encodings are told apart by their control words: frames at page coordinates in one, spacing and
 * tab stops in the other. The Writer cases are skipped when that program is not installed.
 */
#include "export_fixture.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/rtf_export.h"
#include "platform/report/export/rtf_text.h"
#include "word_processor.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

using namespace kx::report;
using namespace kx::report::test;

namespace {

// The document's text as an independent RTF reader sees it.
QString ReadBack(const QString& path)
{
    // Starts as a failure, so a run that never sets the code does not pass for a good one.
    int exitCode = -1;
    const QByteArray html = RunTool(QStringLiteral("unrtf"),
                                    {QStringLiteral("--nopict"), QStringLiteral("--html"), path}, &exitCode);
    // The marker holds none of the expected texts, so a check for a present text fails and can
    // print the cause. A check that a text is absent passes on it, so such a check needs one for a
    // present text beside it.
    if (exitCode != 0)
        return QStringLiteral("<unrtf failed>");
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html));
    return document.toPlainText();
}

// Groups must close: a stray brace makes word processors drop the rest of the document.
bool BracesBalance(const QByteArray& rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        // A backslash hides the character after it, so the escaped braces of the text are not
        // counted. In a control word this skips just the first letter, which is no brace.
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // A group closed before it was opened is an error even if later braces even out the sum,
        // as in "}{".
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

// Takes the hex digits that follow the line with \pngblip, up to the closing brace of the group,
// and decodes them as PNG. With no match or unreadable data the image stays null, and the size
// check of the caller fails.
QImage FirstPicture(const QByteArray& rtf)
{
    static const QRegularExpression picture(QStringLiteral("\\\\pngblip[^\\n]*\\n([0-9a-f\\n]+)\\}"));
    const QRegularExpressionMatch match = picture.match(QString::fromLatin1(rtf));
    QImage image;
    if (match.hasMatch())
        image.loadFromData(QByteArray::fromHex(match.captured(1).remove('\n').toLatin1()), "PNG");
    return image;
}

} // namespace

// The temporary folder lives as long as the test object and is shared by the test functions, so
// each export uses a file name of its own; otherwise a check that a file is absent could find one
// from another test.
class RtfExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void text_is_escaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("plain") << "Total 12" << QByteArray("Total 12");
        QTest::newRow("control characters") << "a\\b{c}" << QByteArray("a\\\\b\\{c\\}");
        QTest::newRow("chinese as signed units")
            << QStringLiteral(u"銷貨") << QByteArray("\\u-27977\\'3f\\u-29528\\'3f");
        QTest::newRow("below 0x8000 positive") << QStringLiteral(u"單") << QByteArray("\\u21934\\'3f");
        // The two characters \r\n give one \line. The space after \line and \tab ends the control
        // word and is not part of the text.
        QTest::newRow("breaks and tabs") << "a\r\nb\tc" << QByteArray("a\\line b\\tab c");
        // U+20000 is the surrogate pair D840 DC00, and each half is written as its own signed unit
        // with its own fallback.
        QTest::newRow("outside the basic plane")
            << QStringLiteral(u"𠀀") << QByteArray("\\u-10176\\'3f\\u-9216\\'3f");
    }
    void text_is_escaped()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, rtf);
        QCOMPARE(RtfText(text), rtf);
    }

    void positional_places_every_memo_in_a_frame()
    {
        PreparedReport report = SampleReport(3);
        // Edit counts pages from 0, so this is page 3, the second page of the range "1,3" exported
        // below.
        report.pages.Edit(2).landscape = true;
        report.pages.Edit(2).paperSize = QSizeF(297, 210);
        const QString written = ExportRtf(report, QStringLiteral("1,3"), Path(QStringLiteral("FRWord1")));
        QCOMPARE(written, Path(QStringLiteral("FRWord1.rtf")));
        // Lengths in the file are twips, 1440 to the inch or about 56.7 to the millimetre: 150 mm
        // gives 8504 and 30 mm gives 1701. The minus in \absh-340 asks for exactly 6 mm, where a
        // positive value would mean at least that.
        const QByteArray rtf = ReadAll(written);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi"));
        QVERIFY(BracesBalance(rtf));

        const QString text = ReadBack(written);
        QVERIFY2(text.contains(QStringLiteral(u"銷貨單 Sales order")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral(u"第1頁/共3頁")));
        QVERIFY(text.contains(QStringLiteral(u"第3頁/共3頁")));
        QVERIFY(!text.contains(QStringLiteral(u"第2頁")));
        QVERIFY(text.contains(QStringLiteral(u"客戶名稱;\"甲\"")));
        QVERIFY(text.contains(QStringLiteral("first line")) && text.contains(QStringLiteral("second line")));

        // Amount: 150,30 mm, 50 x 6 mm, right-aligned.
        QVERIFY(rtf.contains("\\pvpg\\phpg\\posx8504\\posy1701\\absw2835\\absh-340"));
        // [^{]* stops at the next group, so the \qr found belongs to the paragraph of this frame
        // and not to a later one.
        QVERIFY(QRegularExpression(QStringLiteral("posx8504[^{]*\\\\qr"))
                    .match(QString::fromLatin1(rtf))
                    .hasMatch());
        // 17 twips is a frame line of 0.3 mm.
        QVERIFY(rtf.contains("\\brdrt\\brdrs\\brdrw17")); // the framed code memo
        QVERIFY(rtf.contains("\\cbpat")); // the filled note
        QVERIFY(rtf.contains("{\\colortbl;\\red0\\green0\\blue0;\\red200\\green220\\blue255;}"));
        QCOMPARE(rtf.count("\\sectd"), 2); // one section per page
        // The second section brings its own paper of 297 x 210 mm; without that the landscape page
        // would take over the portrait size.
        QVERIFY(rtf.contains("\\sect\\sectd\\sbkpage\\pgwsxn16838\\pghsxn11906"));
        QVERIFY(rtf.contains("\\lndscpsxn"));
        QCOMPARE(rtf.count("{\\shp{"), 2); // the header rule on each page
        // The rule runs from 10 to 200 mm at a height of 20 mm, so its top and bottom are equal.
        QVERIFY(rtf.contains("\\shpleft567\\shptop1134\\shpright11339\\shpbottom1134"));
        QCOMPARE(rtf.count("\\pngblip"), 2);
        const QImage picture = FirstPicture(rtf);
        QCOMPARE(picture.size(), QSize(40, 40));
        QCOMPARE(QColor(picture.pixel(20, 20)), QColor(Qt::black));
    }

    // With the default encoding, the one that places frames, turning off lines and pictures has no
    // effect. The flowing encoding below does obey both options.
    void positional_always_draws_lines_and_pictures()
    {
        RtfExportOptions options;
        options.lines = false;
        options.pictures = false;
        const QByteArray rtf = ReadAll(
            ExportRtf(SampleReport(1), QString(), Path(QStringLiteral("p.rtf")), options));
        QVERIFY(rtf.contains("{\\shp{"));
        QVERIFY(rtf.contains("\\pngblip"));
    }

    void ease_of_editing_flows_with_tab_stops()
    {
        RtfExportOptions options;
        options.encoding = RtfEncoding::EaseOfEditing;
        const QString written = ExportRtf(SampleReport(2), QString(), Path(QStringLiteral("flow.rtf")),
                                          options);
        const QByteArray rtf = ReadAll(written);
        // No frame positions may appear here: the layout has to come from paragraph spacing and
        // tab stops alone.
        QVERIFY(!rtf.contains("\\posx"));
        QVERIFY(BracesBalance(rtf));
        // The data line: Name at 40 mm from the margin, Amount right-aligned at its right edge.
        // Exactly as tall as the 6 mm memos, 30 mm from the top (less the 1 pt anchor of the lines).
        QVERIFY(rtf.contains("\\sb660\\sa0\\sl-340\\slmult0\\tx2268\\tqr\\tx10743 {"));
        QVERIFY(rtf.contains("{\\f0\\fs20\\cf1 A1-001}\\tab {"));
        // The second line of a memo starts again at the left margin, so it needs a tab of its own
        // to get back under the first.
        QVERIFY(rtf.contains("first line}\\line \\tab {"));
        QVERIFY(rtf.contains("{\\shp{") && rtf.contains("\\pngblip"));
        const QString text = ReadBack(written);
        QVERIFY2(text.contains(QStringLiteral(u"第2頁/共2頁")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1,234.50")));
        // The number stands after the code in the reading order too, as it does from left to right
        // on the page.
        QVERIFY(text.indexOf(QStringLiteral("A1-001")) < text.indexOf(QStringLiteral("1,234.50")));

        options.lines = false;
        options.pictures = false;
        const QByteArray bare = ReadAll(
            ExportRtf(SampleReport(2), QString(), Path(QStringLiteral("bare.rtf")), options));
        QVERIFY(!bare.contains("{\\shp{"));
        QVERIFY(!bare.contains("\\pict"));
        QVERIFY(bare.contains("1,234.50"));
    }

    void a_word_processor_shows_each_report_page_on_one_page_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::newRow("positional accuracy") << int(RtfEncoding::PositionalAccuracy);
        QTest::newRow("ease of editing") << int(RtfEncoding::EaseOfEditing);
    }
    void a_word_processor_shows_each_report_page_on_one_page()
    {
        // Comes before the report is built, so a machine without Writer reports a skip and not a
        // failure.
        if (WriterProgram().isEmpty())
            QSKIP("LibreOffice Writer (soffice) is not installed");
        QFETCH(int, encoding);
        PreparedReport report = SampleReport(3);
        for (size_t k = 0; k < report.pages.size(); ++k) {
            PreparedPage& page = report.pages.Edit(k);
            // std::get throws if the first object of the page is not a memo, so this relies on the
            // sample page starting with one.
            std::get<PreparedMemo>(page.bands[0].objects[0]).font.setFamily(QStringLiteral(u"新細明體"));
            // A last line that ends right at the printable bottom, as page footers do.
            page.bands.back().objects.push_back(Memo(QStringLiteral("Printed"), QRectF(10, 281, 80, 6),
                                                     QStringLiteral("printed at the bottom")));
        }
        RtfExportOptions options;
        options.encoding = RtfEncoding(encoding);
        const QString written = ExportRtf(report, QString(),
                                          Path(QStringLiteral("writer%1.rtf").arg(encoding)), options);
        // Writer does the page breaking here. A paragraph a little too tall would push the last
        // line to a new page and give more than 3 pages.
        const WriterLayout layout = LayOutWithWriter(written);
        QVERIFY2(layout.error.isEmpty(), qPrintable(layout.error));
        QCOMPARE(layout.pages, 3);
        // Writer spaces Chinese from Latin text and digits: compare without white space.
        const auto squeezed = [](QString text) {
            return text.remove(QRegularExpression(QStringLiteral("\\s")));
        };
        for (int k = 1; k <= 3; ++k) {
            const QString text = squeezed(layout.pageTexts.value(k - 1));
            QVERIFY2(text.contains(QStringLiteral(u"第%1頁/共3頁").arg(k)), qPrintable(text));
            for (const QString& expected :
                 {QStringLiteral(u"銷貨單Salesorder"), QStringLiteral("A%1-001").arg(k),
                  QStringLiteral("1,234.50"), QStringLiteral("secondline"),
                  QStringLiteral("printedatthebottom")})
                QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
            // The number of another page in this text would mean that content has run over a page
            // break.
            for (int other = 1; other <= 3; ++other)
                QVERIFY(other == k || !text.contains(QStringLiteral(u"第%1頁").arg(other)));
        }
        // The Chinese face name is read as written, not as an empty or garbled name.
        QVERIFY2(layout.flatXml.contains(QStringLiteral(u"style:font-name=\"新細明體\"")),
                 qPrintable(layout.flatXml.left(3000)));
    }

    // Page 4 of a two-page report does not exist. The range has to be refused before the target
    // file appears.
    void a_bad_range_writes_nothing()
    {
        QVERIFY_THROWS_EXCEPTION(
            ExportError, ExportRtf(SampleReport(2), QStringLiteral("4"), Path(QStringLiteral("none.rtf"))));
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("none.rtf"))));
    }
};

QTEST_MAIN(RtfExportTest)
#include "tst_export_rtf.moc"
