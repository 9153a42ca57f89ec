/*
 * Checks the Excel export from its rules up to the finished workbook. The number format and number
 * detection tests call the helpers directly, the layout tests look at the grid that LayoutSheet
 * cuts from memo edges, and the rest write files with ExportXlsx and read them back. Reading back
 * takes two ways: unzip with a small XML reader for exact parts, and openpyxl through a Python
 * script for what another program makes of the sheet. The openpyxl test is skipped when that
 * package is missing, but a workbook it cannot read is a failure.
 */
#include "export_fixture.h"
#include "platform/report/export/excel_number_format.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/xlsx_export.h"
#include "platform/report/export/xlsx_layout.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <numeric>

using namespace kx::report;
using namespace kx::report::test;

namespace {

// Gives one member of the archive as unzip -p prints it. A member that does not exist gives no
// bytes, which the picture test uses to prove that no drawing was written.
QByteArray Unzip(const QString& archive, const QString& member)
{
    return RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
}

// The sheet as a reader sees it: cell reference -> shown value ("n:" numbers, "s:" strings),
// merged ranges and the style index of each cell.
struct Sheet {
    // The prefix keeps a number apart from a text with the same digits: "n:12" and "s:12" look
    // alike in a spreadsheet but calculate differently.
    QMap<QString, QString> values;
    QMap<QString, int> styles;
    QStringList merges;
    // The raw sheet, for parts that the maps do not hold, such as page breaks.
    QByteArray xml;
};

// Reads the shared strings first, because text cells in the sheet hold just an index into that
// table. Merges and styles are collected in the same pass as the values.
Sheet ReadSheet(const QString& path)
{
    QStringList strings;
    // The position in this list serves as the string's index, which holds as long as each shared
    // string has a single t element. A string split into formatted runs would shift all later
    // ones.
    QXmlStreamReader sst(Unzip(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!sst.atEnd())
        if (sst.readNext() == QXmlStreamReader::StartElement && sst.name() == QLatin1String("t"))
            strings << sst.readElementText();
    Sheet sheet;
    sheet.xml = Unzip(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QXmlStreamReader xml(sheet.xml);
    // A cell's reference and type are attributes of c, but its value comes in the nested v
    // element, so both are kept from one start tag to the next.
    QString ref, type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            type = xml.attributes().value(QLatin1String("t")).toString();
            // Noted for cells without a value too, since an empty cell can carry a border or a
            // fill.
            sheet.styles[ref] = xml.attributes().value(QLatin1String("s")).toInt();
        } else if (xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            // Type "s" marks an index into the shared strings; any other cell is taken as a
            // number. An index outside the table gives "s:" with no text.
            sheet.values[ref] = type == QLatin1String("s") ? QStringLiteral("s:") + strings.value(v.toInt())
                                                           : QStringLiteral("n:") + v;
        } else if (xml.name() == QLatin1String("mergeCell")) {
            sheet.merges << xml.attributes().value(QLatin1String("ref")).toString();
        }
    }
    return sheet;
}

// The workbook as openpyxl reads it (see read_xlsx.py); empty when the reader is missing, the
// reader's complaint in "error" when it cannot read the file.
QJsonObject ReadBack(const QString& path)
{
    // With the variable unset the path points to no script. Python then fails for another reason
    // than a missing module, so the test fails and does not skip.
    const QString script = qEnvironmentVariable("KX_TEST_SOURCE_DIR")
        + QStringLiteral("/tests/platform/report/read_xlsx.py");
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {script, path});
    python.waitForFinished(60000);
    const QByteArray errors = python.readAllStandardError();
    // A missing interpreter or module leads to the empty object, and the caller skips. Any other
    // failure comes back with Python's own message, so a broken workbook cannot hide behind a
    // skip.
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return errors.contains("No module named") || python.error() == QProcess::FailedToStart
            ? QJsonObject()
            : QJsonObject{{QStringLiteral("error"), QString::fromUtf8(errors)}};
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Value and shown text are given separately, so a test can pair a number with a text that has
// words around it.
PreparedMemo NumberMemo(QRectF rect, const QString& text, QVariant value, const QString& format)
{
    return Memo(QStringLiteral("N"), rect, text, value, DisplayFormat{FormatKind::Number, format});
}

} // namespace

// The tests share one temporary folder, and the last one looks for leftovers in it, so an export
// that leaves a temporary file behind anywhere in this class shows up there.
class XlsxExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    // The formats come in two notations: printf-like ones such as %2.2n and patterns such as
    // #,##0.00. In the first, the digits after the point give the decimals, the number before it
    // has no effect, and n adds the thousands separator that f leaves out.
    void number_formats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("excel"); // "-" = not a number format
        QTest::newRow("thousands") << int(FormatKind::Number) << "%2.2n"
                                   << "#,##0.00";
        QTest::newRow("thousands no decimals") << int(FormatKind::Number) << "%0.0n"
                                               << "#,##0";
        QTest::newRow("fixed") << int(FormatKind::Number) << "%2.2f"
                               << "0.00";
        QTest::newRow("fixed three") << int(FormatKind::Number) << "%.3f"
                                     << "0.000";
        QTest::newRow("integer") << int(FormatKind::Number) << "%d"
                                 << "0";
        QTest::newRow("general") << int(FormatKind::Number) << "%g"
                                 << "General";
        // Text around the number is put in double quotes, or Excel could read its letters as
        // format codes.
        QTest::newRow("with literal text") << int(FormatKind::Number) << "NT$%2.0n"
                                           << "\"NT$\"#,##0";
        QTest::newRow("float pattern") << int(FormatKind::Number) << "#,##0.00"
                                       << "#,##0.00";
        // The sections for positive, negative and zero stay as they are; just the single quotes
        // around the literal turn into the double quotes Excel expects.
        QTest::newRow("pattern sections") << int(FormatKind::Number) << "#,##0.00;(#,##0.00);'-'"
                                          << "#,##0.00;(#,##0.00);\"-\"";
        QTest::newRow("empty numeric") << int(FormatKind::Number) << ""
                                       << "General";
        QTest::newRow("date is not a number") << int(FormatKind::DateTime) << "yyyy/mm/dd"
                                              << "-";
        QTest::newRow("text is not a number") << int(FormatKind::Text) << ""
                                              << "-";
    }
    void number_formats()
    {
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(QString, excel);
        const std::optional<QString> result = ExcelNumberFormat(DisplayFormat{FormatKind(kind), format});
        // "-" is no result of any numeric row, so it can stand for an empty optional.
        QCOMPARE(result.value_or(QStringLiteral("-")), excel);
    }

    // A memo becomes a number cell when value and format together show again what the page showed.
    // Otherwise it has to stay text, or the sheet would lose something.
    void only_plain_numbers_become_numbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("isNumber");
        QTest::newRow("formatted number")
            << QVariant(1234.5) << "1,234.50" << int(FormatKind::Number) << true;
        // The minus is shown by the parentheses and the value is still -5, so the shown text need
        // not match digit by digit.
        QTest::newRow("negative in parentheses")
            << QVariant(-5) << "(5.00)" << int(FormatKind::Number) << true;
        // As a number cell this would lose the words before the amount.
        QTest::newRow("words around it")
            << QVariant(1234.5) << QStringLiteral(u"合計: 1,234.50") << int(FormatKind::Number) << false;
        QTest::newRow("plain shown number") << QVariant(42) << "42" << int(FormatKind::Text) << true;
        // The value is a string, and as a number it would lose its leading zeros.
        QTest::newRow("code that looks numeric")
            << QVariant(QStringLiteral("00123")) << "00123" << int(FormatKind::Text) << false;
        // Here the value is a real number, but without a number format the cell would show 7 and
        // not 007.
        QTest::newRow("number shown differently") << QVariant(7) << "007" << int(FormatKind::Text) << false;
        QTest::newRow("no value") << QVariant() << "12" << int(FormatKind::Number) << false;
    }
    void only_plain_numbers_become_numbers()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, isNumber);
        // The thousands format goes just with the Number kind; the Text rows get an empty one, so
        // there the value alone decides.
        PreparedMemo memo = Memo(
            QStringLiteral("M"), QRectF(0, 0, 10, 5), text, value,
            DisplayFormat{FormatKind(kind),
                          kind == int(FormatKind::Number) ? QStringLiteral("%2.2n") : QString()});
        QCOMPARE(ExportedNumber(memo).has_value(), isNumber);
    }

    void layout_cuts_the_grid_at_memo_edges()
    {
        // Both pages hold the same memos, so any difference between them in the result comes from
        // the page offset.
        PreparedReport report;
        report.pages = {PreparedPage{}, PreparedPage{}};
        for (size_t k = 0; k < report.pages.size(); ++k) {
            PreparedPage& page = report.pages.Edit(k);
            page.bands.emplace_back();
            auto& objects = page.bands.back().objects;
            objects.push_back(Memo(QStringLiteral("Wide"), QRectF(10, 10, 100, 5), QStringLiteral("wide")));
            objects.push_back(
                Memo(QStringLiteral("A"), QRectF(10.5, 15, 40, 5), QStringLiteral("a"))); // 0.5 mm off
            objects.push_back(Memo(QStringLiteral("B"), QRectF(50, 15, 60, 5), QStringLiteral("b")));
            objects.push_back(
                Memo(QStringLiteral("Over"), QRectF(50, 15, 20, 5), QStringLiteral("over"))); // on B
            objects.push_back(
                Memo(QStringLiteral("Empty"), QRectF(120, 15, 20, 5), QString())); // nothing to show
        }
        // B starts 50 - 10 = 40 mm from the left edge of the grid, which gives the first column
        // its width.
        const XlsxLayout layout = LayoutSheet(report, {0, 1});
        // B and "Over" overlap: they are placed where their texts stand, at the left of their
        // boxes; "Wide" still ends at 100 mm. A, half a millimetre off, snaps to the first edge.
        QCOMPARE(layout.columnWidthsMm.front(), 40.0);
        // 100 mm is the reach of the wide memo, from 10 to 110. The empty one, at 120 to 140 mm,
        // must not widen the grid.
        QCOMPARE(std::accumulate(layout.columnWidthsMm.begin(), layout.columnWidthsMm.end(), 0.0), 100.0);
        QCOMPARE(layout.pageFirstRows.size(), size_t(2));
        QCOMPARE(layout.pageFirstRows[0], 0);
        // Two 5 mm rows of memos, then the rest of the 277 mm printable height in rows a
        // spreadsheet accepts.
        QCOMPARE(layout.pageFirstRows[1], 4);
        // 277 - 5 - 5 leaves 267 mm, which becomes 140 + 127. Excel takes rows of up to 409
        // points, about 144 mm, so one row could not hold it.
        QCOMPARE(layout.rowHeightsMm[0], 5.0);
        QCOMPARE(layout.rowHeightsMm[1], 5.0);
        QCOMPARE(layout.rowHeightsMm[2], 140.0);
        QCOMPARE(layout.rowHeightsMm[3], 127.0);
        // Three cells for each page: the wide memo, A, and B joined with the one on top of it. The
        // empty memo gives none.
        QCOMPARE(layout.cells.size(), size_t(6));
        const XlsxCell& wide = layout.cells[0];
        QCOMPARE(wide.col, 0);
        // Covers the whole grid whatever the number of columns, because the overlapping memos may
        // add cuts of their own.
        QCOMPARE(wide.lastCol, int(layout.columnWidthsMm.size()) - 1);
        QCOMPARE(wide.row, wide.lastRow);
        const XlsxCell& a = layout.cells[1];
        QCOMPARE(a.col, 0);
        QCOMPARE(a.row, wide.row + 1);
        const XlsxCell& b = layout.cells[2];
        QCOMPARE(b.col, 1);
        QCOMPARE(b.text, QStringLiteral("b over")); // texts drawn over each other share the cell
        // Cells are listed page by page, so the fourth is the first of page 2 and has to sit on
        // that page's first row.
        QCOMPARE(layout.cells[3].row, layout.pageFirstRows[1]);
    }

    void the_sheet_ends_with_the_last_object()
    {
        // One page as tall as a whole report (a report prepared on one endless page): the paper
        // below its last memo gives no rows.
        PreparedReport report;
        report.pages.push_back(PreparedPage{});
        // At 140 mm a row, paper of this height would take over 2000 rows if it were filled to the
        // end.
        report.pages.Edit(0).paperSize = QSizeF(210, 300000);
        report.pages.Edit(0).bands.emplace_back();
        report.pages.Edit(0).bands[0].objects.push_back(
            Memo(QStringLiteral("A"), QRectF(10, 10, 50, 5), QStringLiteral("a")));
        report.pages.Edit(0).bands[0].objects.push_back(
            Memo(QStringLiteral("B"), QRectF(10, 400, 50, 5), QStringLiteral("b")));
        const XlsxLayout layout = LayoutSheet(report, {0});
        // Two memo rows of 5 mm and a gap of 385 mm between them, which takes three rows at 140 mm
        // each: five in all, with one to spare.
        QVERIFY2(layout.rowHeightsMm.size() <= 6, qPrintable(QString::number(layout.rowHeightsMm.size())));
        // The second memo ends at 405 mm, less the top margin of 10 mm. The gap keeps its full
        // height even though it is split.
        QCOMPARE(std::accumulate(layout.rowHeightsMm.begin(), layout.rowHeightsMm.end(), 0.0), 395.0);
    }

    void writes_texts_numbers_and_merges_by_position()
    {
        PreparedReport report = SampleReport(3);
        // A number with a word in front of it, on page 2. It has a value and a number format and
        // still has to arrive as text, which is checked below.
        report.pages.Edit(1).bands[1].objects.push_back(NumberMemo(
            QRectF(150, 36, 50, 6), QStringLiteral(u"合計: 99.00"), 99.0, QStringLiteral("%2.2f")));
        const QString written = ExportXlsx(report, QStringLiteral("1-2"), Path(QStringLiteral("FRExcel1")));
        QCOMPARE(written, Path(QStringLiteral("FRExcel1.xlsx")));
        const Sheet sheet = ReadSheet(written);
        // Columns from the left margin: 0 10 40 100 120 140 190 mm -> A..F; rows cut at the memos
        // and at the header rule (10 mm below the top margin).
        QCOMPARE(sheet.values.value(QStringLiteral("A1")), QStringLiteral(u"s:銷貨單 Sales order"));
        QCOMPARE(sheet.values.value(QStringLiteral("F1")), QStringLiteral(u"s:第1頁/共3頁"));
        QCOMPARE(sheet.values.value(QStringLiteral("A4")), QStringLiteral("s:A1-001"));
        QCOMPARE(sheet.values.value(QStringLiteral("C4")), QStringLiteral(u"s:客戶名稱;\"甲\""));
        // The raw value and not the shown "1,234.50"; the separator and the decimals come from the
        // cell's number format.
        QCOMPARE(sheet.values.value(QStringLiteral("F4")), QStringLiteral("n:1234.5"));
        // Both lines stay in one cell with a line break, unlike the CSV export, which makes two
        // records of them.
        QCOMPARE(sheet.values.value(QStringLiteral("C7")), QStringLiteral("s:first line\nsecond line"));
        // From 0 to 120 mm, so the title spans four columns. C4:E4 runs from 40 to 140 mm in the
        // same way.
        QVERIFY(sheet.merges.contains(QStringLiteral("A1:D1")));
        QVERIFY(sheet.merges.contains(QStringLiteral("C4:E4")));
        // Page 2 starts after a manual page break and repeats the layout.
        const QString secondPageRow = QRegularExpression(QStringLiteral("<brk id=\"(\\d+)\""))
                                          .match(QString::fromUtf8(sheet.xml))
                                          .captured(1);
        // The id of a break is the last row above it, so the next page starts one row later.
        // Without a break the capture is empty, toInt gives 0, and the check on the next line
        // fails.
        const int firstRow = secondPageRow.toInt() + 1;
        QVERIFY(firstRow > 3);
        QCOMPARE(sheet.values.value(QStringLiteral("F%1").arg(firstRow)), QStringLiteral(u"s:第2頁/共3頁"));
        // The amount stands in row 4 of the first page, three below the first row, and keeps that
        // distance here.
        QCOMPARE(sheet.values.value(QStringLiteral("F%1").arg(firstRow + 3)), QStringLiteral("n:1234.5"));
        // Searched by content, since the row of the added memo depends on how the grid is cut.
        QVERIFY(std::any_of(sheet.values.begin(), sheet.values.end(),
                            [](const QString& v) { return v == QStringLiteral(u"s:合計: 99.00"); }));
        QVERIFY(!std::any_of(sheet.values.begin(), sheet.values.end(),
                             [](const QString& v) { return v.contains(QStringLiteral(u"第3頁")); }));

        // The number's cell carries the display format's number format; the code its frame.
        const QByteArray styles = Unzip(written, QStringLiteral("xl/styles.xml"));
        QVERIFY(styles.contains("formatCode=\"#,##0.00\""));
        const int amountStyle = sheet.styles.value(QStringLiteral("F4"));
        // The style index of a cell counts the entries of cellXfs, so that part is cut out first;
        // the file also has xf entries elsewhere.
        const QRegularExpression xfs(QStringLiteral("<cellXfs[^>]*>(.*)</cellXfs>"));
        const QString cellXfs = xfs.match(QString::fromUtf8(styles)).captured(1);
        // Skipping empty parts matters: the piece before the first "<xf " is empty and would shift
        // each index by one.
        const QStringList xf = cellXfs.split(QStringLiteral("<xf "), Qt::SkipEmptyParts);
        // 164 is the first number free for formats of a workbook's own; those below are reserved
        // for built-in ones.
        QVERIFY(xf.value(amountStyle).contains(QStringLiteral("numFmtId=\"164\"")));
        QVERIFY(xf.value(amountStyle).contains(QStringLiteral("horizontal=\"right\"")));
        QVERIFY(styles.contains("<left style=\"thin\">"));
        // The colour is written with its opacity first: FF, then red 200, green 220 and blue 255.
        QVERIFY(styles.contains("rgb=\"FFC8DCFF\"")); // the note's fill
    }

    void page_settings_and_pictures()
    {
        PreparedReport report = SampleReport(1);
        report.pages.Edit(0).landscape = true;
        report.pages.Edit(0).paperSize = QSizeF(297, 210);
        // 25.4 mm is one inch, the unit of the sheet's margins, so the file should hold a plain 1.
        report.pages.Edit(0).leftMargin = 25.4;
        XlsxExportOptions options;
        options.zoom = 75;
        const QString written = ExportXlsx(report, QString(), Path(QStringLiteral("settings.xlsx")), options);
        const QByteArray xml = Unzip(written, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString pageSetup =
            QRegularExpression(QStringLiteral("<pageSetup [^>]*>")).match(QString::fromUtf8(xml)).captured();
        // The paper code stays that of A4 although width and height are swapped; the turn is told
        // by the orientation alone.
        QVERIFY2(pageSetup.contains(QStringLiteral("paperSize=\"9\"")), qPrintable(pageSetup));
        QVERIFY(pageSetup.contains(QStringLiteral("orientation=\"landscape\"")));
        QVERIFY(pageSetup.contains(QStringLiteral("fitToHeight=\"0\""))); // one page wide, any number tall
        QVERIFY(xml.contains("<pageSetUpPr fitToPage=\"1\"/>"));
        QVERIFY(xml.contains("<pageMargins left=\"1\" "));
        QVERIFY(xml.contains("zoomScale=\"75\""));
        QVERIFY(xml.contains("showGridLines=\"0\""));
        const QByteArray drawing = Unzip(written, QStringLiteral("xl/drawings/drawing1.xml"));
        QVERIFY(drawing.contains("<xdr:pic>"));
        QImage picture;
        // The picture is a part of its own in the archive and not text inside the sheet, so it is
        // unzipped and decoded separately.
        QVERIFY(picture.loadFromData(Unzip(written, QStringLiteral("xl/media/image1.png")), "PNG"));
        QCOMPARE(QColor(picture.pixel(5, 5)), QColor(Qt::black));
        // 20 x 20 mm at 96 px per inch, in drawing units of 9525 per pixel.
        // 20 x 20 mm at 96 px per inch (75.6 px), in drawing units of 9525 per pixel, although
        // the picture reached 5.4 mm into the wider left margin.
        const QRegularExpressionMatch ext = QRegularExpression(
                                                QStringLiteral("<a:ext cx=\"(\\d+)\" cy=\"(\\d+)\"/>"))
                                                .match(QString::fromLatin1(drawing));
        // 20 mm is 720000 drawing units, or 75.6 pixels. The tolerance of 1.5 pixels leaves room
        // for rounding to whole pixels.
        QVERIFY2(std::abs(ext.captured(1).toInt() / 9525.0 - 75.6) < 1.5, drawing.constData());
        QVERIFY(std::abs(ext.captured(2).toInt() / 9525.0 - 75.6) < 1.5);

        options.pictures = false;
        const QString bare = ExportXlsx(report, QString(), Path(QStringLiteral("bare.xlsx")), options);
        QVERIFY(Unzip(bare, QStringLiteral("xl/drawings/drawing1.xml")).isEmpty());
        // Leaving out the pictures must not disturb the texts.
        QCOMPARE(ReadSheet(bare).values.value(QStringLiteral("A1")),
                 ReadSheet(written).values.value(QStringLiteral("A1")));
    }

    // Objects that share space are the hard part here: each must keep its own cell, alignment and
    // weight, as long as the texts themselves do not touch. In the layout test above, two texts
    // starting at the same spot end up in one cell.
    void overlapping_memos_lines_and_dates_read_back_as_on_the_page()
    {
        PreparedReport report;
        report.name = QStringLiteral("Faithful");
        report.pages.push_back(PreparedPage{});
        report.pages.Edit(0).bands.emplace_back();
        auto& objects = report.pages.Edit(0).bands[0].objects;
        // A centred title over the whole width with the page number at its right end.
        PreparedMemo title = Memo(QStringLiteral("Title"), QRectF(10, 10, 190, 8), QStringLiteral(u"銷貨單"));
        // Centred over 190 mm, the short title is drawn far from the page number at 150 to 200 mm,
        // although the two boxes overlap.
        title.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        title.font.setBold(true);
        objects.push_back(title);
        PreparedMemo pageNo = Memo(QStringLiteral("PageNo"), QRectF(150, 10, 50, 8),
                                   QStringLiteral(u"第1頁/共1頁"));
        pageNo.alignment = Qt::AlignRight | Qt::AlignVCenter;
        objects.push_back(pageNo);
        PreparedLine rule;
        rule.from = QPointF(10, 20);
        rule.to = QPointF(200, 20);
        rule.widthMm = 0.5;
        objects.push_back(rule);
        // A subtotal: its label and a right-aligned bold amount in the same box.
        objects.push_back(Memo(QStringLiteral("Label"), QRectF(10, 22, 190, 6), QStringLiteral(u"小計")));
        // Label and amount have the very same box and differ by alignment alone, so the box has to
        // be divided between them.
        PreparedMemo amount = NumberMemo(QRectF(10, 22, 190, 6), QStringLiteral("1,234.50"), 1234.5,
                                         QStringLiteral("%2.2n"));
        amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
        amount.font.setBold(true);
        objects.push_back(amount);
        // Dates: a Gregorian one stays a date, a Republic-of-China one keeps its text.
        objects.push_back(Memo(QStringLiteral("Date"), QRectF(10, 30, 40, 6), QStringLiteral("2024/03/05"),
                               QDate(2024, 3, 5),
                               DisplayFormat{FormatKind::DateTime, QStringLiteral("yyyy/mm/dd")}));
        // The same day in another calendar: 2024 - 1911 = 113. The cell has to keep the text, or
        // the shown year would change.
        objects.push_back(Memo(QStringLiteral("Roc"), QRectF(60, 30, 40, 6), QStringLiteral("113/03/05"),
                               QDate(2024, 3, 5),
                               DisplayFormat{FormatKind::DateTime, QStringLiteral("eee/mm/dd")}));

        const QString written = ExportXlsx(report, QString(), Path(QStringLiteral("faithful.xlsx")));
        const QJsonObject book = ReadBack(written);
        // An empty object means that the reader is missing; an "error" entry, checked next, means
        // that it ran and failed.
        if (book.isEmpty())
            QSKIP("python3-openpyxl is not installed");
        QVERIFY2(!book.contains(QStringLiteral("error")),
                 qPrintable(book.value(QStringLiteral("error")).toString()));
        const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
        // Looks a cell up by its value, so the test does not depend on where the grid puts it.
        // When nothing matches, the empty object makes the checks on it fail, and a number has to
        // match as a number, not as text.
        const auto find = [&cells](const QJsonValue& value) {
            for (auto it = cells.begin(); it != cells.end(); ++it)
                if (it->toObject().value(QStringLiteral("value")) == value)
                    return it->toObject();
            return QJsonObject();
        };
        const QJsonObject titleCell = find(QStringLiteral(u"銷貨單"));
        QVERIFY2(!titleCell.isEmpty(), QJsonDocument(cells).toJson().constData());
        QVERIFY(titleCell.value(QStringLiteral("bold")).toBool());
        QCOMPARE(titleCell.value(QStringLiteral("align")).toString(), QStringLiteral("center"));
        const QJsonObject pageCell = find(QStringLiteral(u"第1頁/共1頁"));
        QCOMPARE(pageCell.value(QStringLiteral("align")).toString(), QStringLiteral("right"));
        // The weight of the title must not spread to the page number that lies on top of it.
        QVERIFY(!pageCell.value(QStringLiteral("bold")).toBool());
        QCOMPARE(find(QStringLiteral(u"小計")).value(QStringLiteral("align")).toString(),
                 QStringLiteral("left"));
        const QJsonObject amountCell = find(1234.5);
        QVERIFY(amountCell.value(QStringLiteral("bold")).toBool());
        QCOMPARE(amountCell.value(QStringLiteral("align")).toString(), QStringLiteral("right"));
        QCOMPARE(amountCell.value(QStringLiteral("format")).toString(), QStringLiteral("#,##0.00"));
        // The rule under the header is a border along the whole width.
        int ruled = 0;
        // Counts the cells whose top border is "medium", the style expected for the 0.5 mm rule.
        // The rule shows as the top edge of the cells below it, so a line across the page has to
        // appear on several of them.
        for (const QJsonValue& cell : cells)
            ruled += cell.toObject()
                         .value(QStringLiteral("border"))
                         .toObject()
                         .value(QStringLiteral("top"))
                         .toString()
                == QStringLiteral("medium");
        QVERIFY2(ruled >= 3, QJsonDocument(cells).toJson().constData());
        // openpyxl hands a real date over as date and time, so the cell is looked up by midnight
        // of that day. A date stored as text would not be found.
        const QJsonObject date = find(QStringLiteral("2024-03-05T00:00:00"));
        QCOMPARE(date.value(QStringLiteral("type")).toString(), QStringLiteral("datetime"));
        QCOMPARE(date.value(QStringLiteral("format")).toString(), QStringLiteral("yyyy/mm/dd"));
        QCOMPARE(find(QStringLiteral("113/03/05")).value(QStringLiteral("type")).toString(),
                 QStringLiteral("str"));
        // Printed one page wide.
        QVERIFY(book.value(QStringLiteral("fitToPage")).toBool());
        QCOMPARE(book.value(QStringLiteral("fitToWidth")).toInt(), 1);
        // 0 leaves the number of pages in height open, so just the width is forced to fit.
        QCOMPARE(book.value(QStringLiteral("fitToHeight")).toInt(), 0);
    }

    // For this paper code and size no paperSize attribute may be written at all, since a wrong
    // code would choose some other paper.
    void custom_paper_keeps_the_printer_default()
    {
        PreparedReport report = SampleReport(1);
        report.pages.Edit(0).paperCode = 256;
        report.pages.Edit(0).paperSize = QSizeF(240, 140);
        const QByteArray xml = Unzip(ExportXlsx(report, QString(), Path(QStringLiteral("custom.xlsx"))),
                                     QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(!xml.contains("paperSize="));
    }

    void failures_leave_no_file()
    {
        const QString target = Path(QStringLiteral("fail.xlsx"));
        // The report has one page, so the range "2" is refused. The second call has a valid range
        // and fails on the missing folder.
        QVERIFY_THROWS_EXCEPTION(ExportError, ExportXlsx(SampleReport(1), QStringLiteral("2"), target));
        QVERIFY_THROWS_EXCEPTION(
            ExportError, ExportXlsx(SampleReport(1), QString(), Path(QStringLiteral("nope/fail.xlsx"))));
        QVERIFY(!QFileInfo::exists(target));
        // An export that goes through a temporary .part file must also remove it when it fails,
        // not just leave the target unwritten.
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.part")}, QDir::Files).size(), 0);
    }
};

QTEST_MAIN(XlsxExportTest)
#include "tst_export_xlsx.moc"
