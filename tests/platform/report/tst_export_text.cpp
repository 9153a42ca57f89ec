// Plain text, CSV and HTML exports, read back from the written files.
#include "export_fixture.h"
#include "platform/report/export/csv_export.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/html_export.h"
#include "platform/report/export/text_export.h"
#include "platform/report/export/text_rows.h"

#include <QFileInfo>
#include <QTest>

using namespace kx::report;
using namespace kx::report::test;

namespace {

// Demands the UTF-8 byte order mark and takes it off. Without it the caller gets a marker text
// that no expected content matches, so the comparison shows the reason.
QString ReadUtf8WithoutBom(const QString& path)
{
    QByteArray data = ReadAll(path);
    if (!data.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("<no BOM>");
    return QString::fromUtf8(data.mid(3));
}

// Shared by the text and CSV tests, which rely on its numbers: left edges at 10, 40 and 100 mm,
// right-aligned amounts ending at 130 mm, and texts with a separator and with quotes to exercise
// the CSV escaping.
PreparedPage TablePage()
{
    // A header line and two data lines whose memos start a little apart from the header's.
    PreparedPage page;
    page.bands.emplace_back();
    auto& objects = page.bands.back().objects;
    objects.push_back(Memo(QStringLiteral("H1"), QRectF(10, 10, 30, 5), QStringLiteral(u"品號")));
    objects.push_back(Memo(QStringLiteral("H2"), QRectF(40, 10, 60, 5), QStringLiteral(u"品名")));
    PreparedMemo h3 = Memo(QStringLiteral("H3"), QRectF(100, 10, 30, 5), QStringLiteral(u"數量"));
    h3.alignment = Qt::AlignRight;
    objects.push_back(h3);
    for (int row = 0; row < 2; ++row) {
        // The data rows start at 16 and 21.3 mm, and the middle memo sits another 0.5 mm lower, so
        // grouping by exactly equal tops would tear each row apart.
        const double top = 16 + row * 5 + (row ? 0.3 : 0);
        objects.push_back(
            Memo(QStringLiteral("C1"), QRectF(10.4, top, 30, 5), QStringLiteral("P-%1").arg(row + 1)));
        objects.push_back(Memo(QStringLiteral("C2"), QRectF(40, top + 0.5, 60, 5),
                               row ? QStringLiteral("a;b") : QStringLiteral(u"螺絲\"M3\"")));
        PreparedMemo qty = Memo(QStringLiteral("C3"), QRectF(100, top, 30, 5),
                                QString::number(12 * (row + 1)));
        qty.alignment = Qt::AlignRight;
        objects.push_back(qty);
        // Holds just spaces, so it must add neither a memo to the row nor a column to the output.
        objects.push_back(Memo(QStringLiteral("Blank"), QRectF(130, top, 20, 5), QStringLiteral("  ")));
    }
    return page;
}

} // namespace

// Each test writes to its own file name in the shared temporary folder and checks what was really
// stored there. Rows, widths and fields are also tested directly, without a file.
class TextExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void rows_follow_the_page()
    {
        const PreparedPage page = TablePage(); // the rows point into it
        const std::vector<TextRow> rows = TextRowsOf(page);
        // One header and two data rows, in spite of the small differences in height.
        QCOMPARE(rows.size(), size_t(3));
        for (const TextRow& row : rows) {
            QCOMPARE(row.memos.size(), size_t(3)); // the blank memo is left out
            // Memos within a row run from left to right.
            QVERIFY(row.memos[0]->rect.left() < row.memos[1]->rect.left());
        }
        QCOMPARE(rows[1].memos[1]->text, QStringLiteral(u"螺絲\"M3\""));
        // Two Latin letters take 1 column each, and the two ideographs and the full-width digit
        // take 2 each: 2 + 4 + 2 = 8.
        QCOMPARE(DisplayWidth(QStringLiteral(u"AB品號１")), 8);
    }

    void text_keeps_columns_and_pages()
    {
        PreparedReport report;
        // The middle page is left out by the range "1,3", so its page number must not turn up in
        // the text.
        report.pages = {TablePage(), SamplePage(2, 3), SamplePage(3, 3)};
        const QString written = ExportText(report, QStringLiteral("1,3"), Path(QStringLiteral("FRTEXT1")));
        QCOMPARE(written, Path(QStringLiteral("FRTEXT1.txt")));
        const QString text = ReadUtf8WithoutBom(written);
        const QStringList pages = text.split(QLatin1Char('\f'));
        // The form feed stands between pages and not after the last one, which would give a third,
        // empty part.
        QCOMPARE(pages.size(), 2);
        // The second memo starts at 40 mm, which is (40 - 10) / 2 = column 15: the first title
        // fills 4 columns, so 11 spaces follow. The amounts end at (130 - 10) / 2 = column 60, so
        // a title of 4 columns starts at 56, 37 after the second title ends at 19. The memos at
        // 10.4 mm still land in column 0.
        const QStringList lines = pages[0].split(QStringLiteral("\r\n"));
        // Columns by position: 2 mm a column from the left margin; right-aligned numbers end at
        // the memo's right edge (column 60); wide characters take two columns.
        QCOMPARE(lines[0],
                 QStringLiteral(u"品號") + QString(11, ' ') + QStringLiteral(u"品名") + QString(37, ' ')
                     + QStringLiteral(u"數量"));
        QCOMPARE(lines[1],
                 QStringLiteral(u"P-1") + QString(12, ' ') + QStringLiteral(u"螺絲\"M3\"") + QString(35, ' ')
                     + QStringLiteral("12"));
        // The number starts at column 58 and "a;b" ends at 18, which leaves 40 spaces. The wider
        // text of the line before ends at 23 and leaves 35.
        QCOMPARE(lines[2],
                 QStringLiteral("P-2") + QString(12, ' ') + QStringLiteral("a;b") + QString(40, ' ')
                     + QStringLiteral("24"));
        QVERIFY(pages[1].contains(QStringLiteral(u"第3頁/共3頁")));
        QVERIFY(!text.contains(QStringLiteral(u"第2頁")));
        // The two lines of the footer note stay under each other.
        const QStringList last = pages[1].split(QStringLiteral("\r\n"));
        // indexOf with an expression matches whole list entries, so the leading .* is needed to
        // allow for the indent.
        const int first = last.indexOf(QRegularExpression(QStringLiteral(".*first line$")));
        // Also guards the index below: -1 would mean that the line was not found.
        QVERIFY(first > 0);
        QCOMPARE(last[first + 1].indexOf(QStringLiteral("second line")),
                 last[first].indexOf(QStringLiteral("first line")));
    }

    // The first text needs 19 columns, but its box is 10 mm wide, or 5 columns, and the neighbour
    // would start at column 5. The neighbour is pushed right, with one space between them, and
    // nothing is cut.
    void text_never_overwrites_a_neighbour()
    {
        PreparedPage page;
        page.bands.emplace_back();
        page.bands.back().objects.push_back(
            Memo(QStringLiteral("A"), QRectF(10, 10, 10, 5), QStringLiteral("LONGER-THAN-ITS-BOX")));
        page.bands.back().objects.push_back(
            Memo(QStringLiteral("B"), QRectF(20, 10, 10, 5), QStringLiteral("next")));
        QCOMPARE(PageTextLines(page).value(0), QStringLiteral("LONGER-THAN-ITS-BOX next"));
    }

    void csv_puts_each_line_in_a_record_and_columns_in_fields()
    {
        PreparedReport report;
        // The columns are worked out over both pages together, so the first page shows an empty
        // field for the 50 mm column that the second page alone uses.
        report.pages = {TablePage(), SamplePage(1, 1)};
        const QString written = ExportCsv(report, QString(), Path(QStringLiteral("list.csv")));
        const QStringList records = ReadUtf8WithoutBom(written).split(QStringLiteral("\r\n"));
        // Columns are the left edges of all exported pages: 10, 40, 50 (second page), 100, 150 mm;
        // 10.4 mm is within the tolerance of 10 mm.
        QCOMPARE(records.value(0), QStringLiteral(u"品號;品名;;數量"));
        // A quoted field doubles the quotes inside it, so the text with two quotes ends in three:
        // two for the inner one and one that closes the field.
        QCOMPARE(records.value(1), QStringLiteral(u"P-1;\"螺絲\"\"M3\"\"\";;12"));
        QCOMPARE(records.value(2), QStringLiteral(u"P-2;\"a;b\";;24"));
        // The three empty fields stand for 40, 50 and 100 mm. The table records stop after their
        // last text instead, without a separator for the unused 150 mm column.
        QCOMPARE(records.value(3), QStringLiteral(u"銷貨單 Sales order;;;;第1頁/共1頁"));
        QCOMPARE(records.value(4), QStringLiteral(u"A1-001;;\"客戶名稱;\"\"甲\"\"\";;1,234.50"));
        // A memo of two lines becomes two records with the text in the same column, not one field
        // with a line break.
        QCOMPARE(records.value(5), QStringLiteral(";;first line"));
        QCOMPARE(records.value(6), QStringLiteral(";;second line"));
        QCOMPARE(records.last(), QString()); // the file ends with a line end
    }

    // Two rules meet here: quoting for the separator, quotes, line breaks and edge spaces, and an
    // apostrophe before a text that starts like a formula and is not a number as a whole.
    void csv_fields_are_quoted_only_when_needed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "abc"
                               << "abc";
        QTest::newRow("separator") << "a;b"
                                   << "\"a;b\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
        QTest::newRow("edge space") << " 12"
                                    << "\" 12\"";
        // A comma is harmless because the separator passed to CsvField is the semicolon. With a
        // comma as separator this row would need another result.
        QTest::newRow("comma is fine") << "1,234.50"
                                       << "1,234.50";
        // Texts a spreadsheet would run as formulas get a leading apostrophe; numbers stay.
        QTest::newRow("formula =") << "=1+2"
                                   << "'=1+2";
        QTest::newRow("formula + text") << "+cmd"
                                        << "'+cmd";
        // Starts like the negative numbers below, but the whole text is a calculation, so it gets
        // the apostrophe.
        QTest::newRow("formula - call") << "-2+3"
                                        << "'-2+3";
        QTest::newRow("formula @") << "@SUM(A1)"
                                   << "'@SUM(A1)";
        QTest::newRow("formula tab") << "\t=1"
                                     << "'\t=1";
        // The apostrophe goes inside the quotes. In front of them the field would no longer start
        // with a quote, and the separator would split it.
        QTest::newRow("formula with separator") << "=A1;B1"
                                                << "\"'=A1;B1\"";
        // A sign without digits is not a number.
        QTest::newRow("lone minus") << "-"
                                    << "'-";
        QTest::newRow("negative number") << "-1,234.50"
                                         << "-1,234.50";
        QTest::newRow("signed number") << "+12"
                                       << "+12";
        QTest::newRow("negative decimal") << "-.5"
                                          << "-.5";
        // The percent sign still counts as part of a number, as do thousands commas, a missing
        // leading zero and an exponent.
        QTest::newRow("negative percent") << "-12.5%"
                                          << "-12.5%";
        QTest::newRow("exponent") << "-1.5E+03"
                                  << "-1.5E+03";
        // Just the first character can start a formula; a minus further on changes nothing.
        QTest::newRow("minus inside") << "A-1"
                                      << "A-1";
    }
    void csv_fields_are_quoted_only_when_needed()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(CsvField(text, QLatin1Char(';')), field);
    }

    void html_places_every_object_absolutely()
    {
        // The name has no extension, so the export adds .html. The name plain.htm below keeps its
        // own.
        const QString written = ExportHtml(SampleReport(3), QStringLiteral("2-3"),
                                           Path(QStringLiteral("report")));
        QCOMPARE(written, Path(QStringLiteral("report.html")));
        const QString html = QString::fromUtf8(ReadAll(written));
        QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QCOMPARE(html.count(QStringLiteral("<div class=\"page\"")), 2);
        // The ids carry the page numbers of the report and not the position in the export, which
        // would give page1 and page2.
        QVERIFY(html.contains(QStringLiteral("id=\"page2\""))
                && html.contains(QStringLiteral("id=\"page3\"")));
        QVERIFY(html.contains(QStringLiteral("width:210.00mm;height:297.00mm")));
        QVERIFY(html.contains(QStringLiteral(u"第2頁/共3頁")));
        QVERIFY(!html.contains(QStringLiteral(u"第1頁")));
        QVERIFY(html.contains(QStringLiteral(u"客戶名稱;&quot;甲&quot;"))); // escaped
        QVERIFY(html.contains(QStringLiteral("left:150.00mm;top:30.00mm;width:50.00mm;height:6.00mm;")));
        QVERIFY(html.contains(QStringLiteral("text-align:right;justify-content:center;")));
        QVERIFY(html.contains(QStringLiteral("background:#c8dcff;")));
        QVERIFY(html.contains(QStringLiteral("border-left:0.30mm solid #000000")));
        // The coordinates are bare millimetres of the page: from 10 to 200 at a height of 20.
        QVERIFY(html.contains(QStringLiteral("<line x1=\"10\" y1=\"20\" x2=\"200\" y2=\"20\"")));
        // One picture for each of the two pages. The count also makes sure that the search for
        // "base64," below finds something.
        QCOMPARE(html.count(QStringLiteral("src=\"data:image/png;base64,")), 2);
        // The embedded picture is the real image.
        const int start = html.indexOf(QStringLiteral("base64,")) + 7;
        QImage picture;
        // The data runs from behind "base64," to the quote that closes the attribute. Decoding it
        // shows that the picture is whole and not just named in the text.
        QVERIFY(picture.loadFromData(
            QByteArray::fromBase64(html.mid(start, html.indexOf('"', start) - start).toLatin1()), "PNG"));
        QCOMPARE(picture.size(), QSize(40, 40));

        HtmlExportOptions noPictures;
        noPictures.pictures = false;
        const QString plain = QString::fromUtf8(
            ReadAll(ExportHtml(SampleReport(1), QString(), Path(QStringLiteral("plain.htm")), noPictures)));
        QVERIFY(!plain.contains(QStringLiteral("<img")));
    }

    void html_prints_on_the_paper_size_with_fallback_fonts()
    {
        PreparedReport report = SampleReport(3);
        // The third page alone gets turned paper, so the report mixes two sizes and needs a named
        // page rule for each.
        report.pages.Edit(2).paperSize = QSizeF(297, 210);
        PreparedMemo ming = Memo(QStringLiteral("Ming"), QRectF(10, 40, 50, 6), QStringLiteral(u"明細"));
        ming.font.setFamily(QStringLiteral(u"細明體"));
        report.pages.Edit(0).bands[0].objects.push_back(ming);
        // Page indexes count from 0 here, while the range texts of the export functions count from
        // 1.
        const QString html = ReportHtml(report, {0, 1, 2});
        // The printed page is the report's paper, without the browser's margins, so nothing is cut.
        QVERIFY(html.contains(QStringLiteral("@page{size:210.00mm 297.00mm;margin:0}")));
        QVERIFY(html.contains(QStringLiteral("@page paper1{size:210.00mm 297.00mm;margin:0}")));
        QVERIFY(html.contains(QStringLiteral("@page paper2{size:297.00mm 210.00mm;margin:0}")));
        // Pages 1 and 2 have the same size and share one rule, so rules are made for each size and
        // not for each page.
        QCOMPARE(html.count(QStringLiteral("page:paper1\"")), 2);
        QVERIFY(html.contains(
            QStringLiteral("id=\"page3\" style=\"width:297.00mm;height:210.00mm;page:paper2\"")));
        QVERIFY(html.contains(QStringLiteral(".page:last-child{break-after:auto}")));
        // Every face names a generic family to fall back on.
        QVERIFY(html.contains(QStringLiteral("font-family:'Noto Sans CJK TC',sans-serif;")));
        QVERIFY(html.contains(QStringLiteral(u"font-family:'細明體',serif;")));
        // Finds any declaration that ends right after the quoted face name, so it covers the fonts
        // of the sample report as well as the two named above.
        QVERIFY(!html.contains(QRegularExpression(QStringLiteral("font-family:'[^']*';"))));
        QVERIFY(html.contains(QStringLiteral("<html lang=\"zh-Hant\">")));
    }

    void errors_are_reported_and_leave_no_file()
    {
        // The three exports fail for different reasons: a page beyond the end, a folder that does
        // not exist, and a range that is not a number.
        QVERIFY_THROWS_EXCEPTION(
            ExportError, ExportText(SampleReport(2), QStringLiteral("3"), Path(QStringLiteral("x.txt"))));
        QVERIFY_THROWS_EXCEPTION(
            ExportError, ExportCsv(SampleReport(2), QString(), Path(QStringLiteral("no/such/x.csv"))));
        QVERIFY_THROWS_EXCEPTION(
            ExportError, ExportHtml(SampleReport(2), QStringLiteral("a"), Path(QStringLiteral("x.html"))));
        // Both refused ranges had a target in a writable folder, so a file opened too early would
        // be left there.
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("x.txt"))));
        QVERIFY(!QFileInfo::exists(Path(QStringLiteral("x.html"))));
    }
};

QTEST_MAIN(TextExportTest)
#include "tst_export_text.moc"
