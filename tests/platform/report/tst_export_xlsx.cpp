#include "export_fixture.h"
#include "platform/report/export/excel_number_format.h"
#include "platform/report/export/export_error.h"
#include "platform/report/export/xlsx_export.h"
#include "platform/report/export/xlsx_layout.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using namespace kx::report;
using namespace kx::report::test;

namespace {

QByteArray Unzip(const QString& archive, const QString& member)
{
    return RunTool(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
}

// The sheet as a reader sees it: cell reference -> shown value ("n:" numbers, "s:" strings),
// merged ranges and the style index of each cell.
struct Sheet {
    QMap<QString, QString> values;
    QMap<QString, int> styles;
    QStringList merges;
    QByteArray xml;
};

Sheet ReadSheet(const QString& path)
{
    QStringList strings;
    QXmlStreamReader sst(Unzip(path, QStringLiteral("xl/sharedStrings.xml")));
    while (!sst.atEnd())
        if (sst.readNext() == QXmlStreamReader::StartElement && sst.name() == QLatin1String("t"))
            strings << sst.readElementText();
    Sheet sheet;
    sheet.xml = Unzip(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    QXmlStreamReader xml(sheet.xml);
    QString ref, type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("c")) {
            ref = xml.attributes().value(QLatin1String("r")).toString();
            type = xml.attributes().value(QLatin1String("t")).toString();
            sheet.styles[ref] = xml.attributes().value(QLatin1String("s")).toInt();
        } else if (xml.name() == QLatin1String("v")) {
            const QString v = xml.readElementText();
            sheet.values[ref] = type == QLatin1String("s") ? QStringLiteral("s:") + strings.value(v.toInt())
                                                           : QStringLiteral("n:") + v;
        } else if (xml.name() == QLatin1String("mergeCell")) {
            sheet.merges << xml.attributes().value(QLatin1String("ref")).toString();
        }
    }
    return sheet;
}

PreparedMemo NumberMemo(QRectF rect, const QString& text, QVariant value, const QString& format)
{
    return Memo(QStringLiteral("N"), rect, text, value, DisplayFormat{FormatKind::Number, format});
}

} // namespace

class XlsxExportTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void number_formats_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("excel");     // "-" = not a number format
        QTest::newRow("thousands") << int(FormatKind::Number) << "%2.2n" << "#,##0.00";
        QTest::newRow("thousands no decimals") << int(FormatKind::Number) << "%0.0n" << "#,##0";
        QTest::newRow("fixed") << int(FormatKind::Number) << "%2.2f" << "0.00";
        QTest::newRow("fixed three") << int(FormatKind::Number) << "%.3f" << "0.000";
        QTest::newRow("integer") << int(FormatKind::Number) << "%d" << "0";
        QTest::newRow("general") << int(FormatKind::Number) << "%g" << "General";
        QTest::newRow("with literal text") << int(FormatKind::Number) << "NT$%2.0n" << "\"NT$\"#,##0";
        QTest::newRow("float pattern") << int(FormatKind::Number) << "#,##0.00" << "#,##0.00";
        QTest::newRow("pattern sections") << int(FormatKind::Number) << "#,##0.00;(#,##0.00);'-'" << "#,##0.00;(#,##0.00);\"-\"";
        QTest::newRow("empty numeric") << int(FormatKind::Number) << "" << "General";
        QTest::newRow("date is not a number") << int(FormatKind::DateTime) << "yyyy/mm/dd" << "-";
        QTest::newRow("text is not a number") << int(FormatKind::Text) << "" << "-";
    }
    void number_formats()
    {
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(QString, excel);
        const std::optional<QString> result = ExcelNumberFormat(DisplayFormat{FormatKind(kind), format});
        QCOMPARE(result.value_or(QStringLiteral("-")), excel);
    }

    void only_plain_numbers_become_numbers_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("isNumber");
        QTest::newRow("formatted number") << QVariant(1234.5) << "1,234.50" << int(FormatKind::Number) << true;
        QTest::newRow("negative in parentheses") << QVariant(-5) << "(5.00)" << int(FormatKind::Number) << true;
        QTest::newRow("words around it") << QVariant(1234.5) << QStringLiteral(u"合計: 1,234.50") << int(FormatKind::Number) << false;
        QTest::newRow("plain shown number") << QVariant(42) << "42" << int(FormatKind::Text) << true;
        QTest::newRow("code that looks numeric") << QVariant(QStringLiteral("00123")) << "00123" << int(FormatKind::Text) << false;
        QTest::newRow("number shown differently") << QVariant(7) << "007" << int(FormatKind::Text) << false;
        QTest::newRow("no value") << QVariant() << "12" << int(FormatKind::Number) << false;
    }
    void only_plain_numbers_become_numbers()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(bool, isNumber);
        PreparedMemo memo = Memo(QStringLiteral("M"), QRectF(0, 0, 10, 5), text, value,
                                 DisplayFormat{FormatKind(kind), kind == int(FormatKind::Number) ? QStringLiteral("%2.2n") : QString()});
        QCOMPARE(ExportedNumber(memo).has_value(), isNumber);
    }

    void layout_cuts_the_grid_at_memo_edges()
    {
        PreparedReport report;
        report.pages = {PreparedPage{}, PreparedPage{}};
        for (PreparedPage& page : report.pages) {
            page.bands.emplace_back();
            auto& objects = page.bands.back().objects;
            objects.push_back(Memo(QStringLiteral("Wide"), QRectF(10, 10, 100, 5), QStringLiteral("wide")));
            objects.push_back(Memo(QStringLiteral("A"), QRectF(10.5, 15, 40, 5), QStringLiteral("a"))); // 0.5 mm off
            objects.push_back(Memo(QStringLiteral("B"), QRectF(50, 15, 60, 5), QStringLiteral("b")));
            objects.push_back(Memo(QStringLiteral("Over"), QRectF(50, 15, 20, 5), QStringLiteral("over"))); // on B
            objects.push_back(Memo(QStringLiteral("Empty"), QRectF(120, 15, 20, 5), QString()));     // nothing to show
        }
        const XlsxLayout layout = LayoutSheet(report, {0, 1});
        QCOMPARE(layout.columnWidthsMm, (std::vector<double>{40, 20, 40})); // "Over" ends at 60 mm
        QCOMPARE(layout.pageFirstRows.size(), size_t(2));
        QCOMPARE(layout.pageFirstRows[0], 0);
        // Two 5 mm rows of memos, then the rest of the 277 mm printable height in rows a
        // spreadsheet accepts.
        QCOMPARE(layout.pageFirstRows[1], 4);
        QCOMPARE(layout.rowHeightsMm[0], 5.0);
        QCOMPARE(layout.rowHeightsMm[1], 5.0);
        QCOMPARE(layout.rowHeightsMm[2], 140.0);
        QCOMPARE(layout.rowHeightsMm[3], 127.0);
        QCOMPARE(layout.cells.size(), size_t(6));
        const XlsxCell& wide = layout.cells[0];
        QCOMPARE(wide.col, 0);
        QCOMPARE(wide.lastCol, 2);
        QCOMPARE(wide.row, wide.lastRow);
        const XlsxCell& a = layout.cells[1];
        QCOMPARE(a.col, 0);
        QCOMPARE(a.row, wide.row + 1);
        const XlsxCell& b = layout.cells[2];
        QCOMPARE(b.col, 1);
        QCOMPARE(b.lastCol, 2);
        QCOMPARE(b.text, QStringLiteral("b over"));  // the overlapping memo is not lost
        QCOMPARE(layout.cells[3].row, layout.pageFirstRows[1]);
    }

    void writes_texts_numbers_and_merges_by_position()
    {
        PreparedReport report = SampleReport(3);
        report.pages[1].bands[1].objects.push_back(
            NumberMemo(QRectF(150, 36, 50, 6), QStringLiteral(u"合計: 99.00"), 99.0, QStringLiteral("%2.2f")));
        const QString written = ExportXlsx(report, QStringLiteral("1-2"), Path(QStringLiteral("FRExcel1")));
        QCOMPARE(written, Path(QStringLiteral("FRExcel1.xlsx")));
        const Sheet sheet = ReadSheet(written);
        // Columns from the left margin: 0 10 40 100 120 140 190 mm -> A..F.
        QCOMPARE(sheet.values.value(QStringLiteral("A1")), QStringLiteral(u"s:銷貨單 Sales order"));
        QCOMPARE(sheet.values.value(QStringLiteral("F1")), QStringLiteral(u"s:第1頁/共3頁"));
        QCOMPARE(sheet.values.value(QStringLiteral("A3")), QStringLiteral("s:A1-001"));
        QCOMPARE(sheet.values.value(QStringLiteral("C3")), QStringLiteral(u"s:客戶名稱;\"甲\""));
        QCOMPARE(sheet.values.value(QStringLiteral("F3")), QStringLiteral("n:1234.5"));
        QCOMPARE(sheet.values.value(QStringLiteral("C6")), QStringLiteral("s:first line\nsecond line"));
        QVERIFY(sheet.merges.contains(QStringLiteral("A1:D1")));
        QVERIFY(sheet.merges.contains(QStringLiteral("C3:E3")));
        // Page 2 starts after a manual page break and repeats the layout.
        const QString secondPageRow = QRegularExpression(QStringLiteral("<brk id=\"(\\d+)\""))
                                          .match(QString::fromUtf8(sheet.xml)).captured(1);
        const int firstRow = secondPageRow.toInt() + 1;
        QVERIFY(firstRow > 3);
        QCOMPARE(sheet.values.value(QStringLiteral("F%1").arg(firstRow)), QStringLiteral(u"s:第2頁/共3頁"));
        QCOMPARE(sheet.values.value(QStringLiteral("F%1").arg(firstRow + 2)), QStringLiteral("n:1234.5"));
        QVERIFY(std::any_of(sheet.values.begin(), sheet.values.end(),
                            [](const QString& v) { return v == QStringLiteral(u"s:合計: 99.00"); }));
        QVERIFY(!std::any_of(sheet.values.begin(), sheet.values.end(),
                             [](const QString& v) { return v.contains(QStringLiteral(u"第3頁")); }));

        // The number's cell carries the display format's number format; the code its frame.
        const QByteArray styles = Unzip(written, QStringLiteral("xl/styles.xml"));
        QVERIFY(styles.contains("formatCode=\"#,##0.00\""));
        const int amountStyle = sheet.styles.value(QStringLiteral("F3"));
        const QRegularExpression xfs(QStringLiteral("<cellXfs[^>]*>(.*)</cellXfs>"));
        const QString cellXfs = xfs.match(QString::fromUtf8(styles)).captured(1);
        const QStringList xf = cellXfs.split(QStringLiteral("<xf "), Qt::SkipEmptyParts);
        QVERIFY(xf.value(amountStyle).contains(QStringLiteral("numFmtId=\"164\"")));
        QVERIFY(xf.value(amountStyle).contains(QStringLiteral("horizontal=\"right\"")));
        QVERIFY(styles.contains("<left style=\"thin\">"));
        QVERIFY(styles.contains("rgb=\"FFC8DCFF\""));                 // the note's fill
    }

    void page_settings_and_pictures()
    {
        PreparedReport report = SampleReport(1);
        report.pages[0].landscape = true;
        report.pages[0].paperSize = QSizeF(297, 210);
        report.pages[0].leftMargin = 25.4;
        XlsxExportOptions options;
        options.zoom = 75;
        const QString written = ExportXlsx(report, QString(), Path(QStringLiteral("settings.xlsx")), options);
        const QByteArray xml = Unzip(written, QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(xml.contains("<pageSetup paperSize=\"9\" orientation=\"landscape\"/>"));
        QVERIFY(xml.contains("<pageMargins left=\"1\" "));
        QVERIFY(xml.contains("zoomScale=\"75\""));
        QVERIFY(xml.contains("showGridLines=\"0\""));
        const QByteArray drawing = Unzip(written, QStringLiteral("xl/drawings/drawing1.xml"));
        QVERIFY(drawing.contains("<xdr:pic>"));
        QImage picture;
        QVERIFY(picture.loadFromData(Unzip(written, QStringLiteral("xl/media/image1.png")), "PNG"));
        QCOMPARE(QColor(picture.pixel(5, 5)), QColor(Qt::black));
        // 20 x 20 mm at 96 px per inch, in drawing units of 9525 per pixel.
        // 20 x 20 mm at 96 px per inch (75.6 px), in drawing units of 9525 per pixel, although
        // the picture reached 5.4 mm into the wider left margin.
        const QRegularExpressionMatch ext = QRegularExpression(QStringLiteral("<a:ext cx=\"(\\d+)\" cy=\"(\\d+)\"/>"))
                                                .match(QString::fromLatin1(drawing));
        QVERIFY2(std::abs(ext.captured(1).toInt() / 9525.0 - 75.6) < 1.5, drawing.constData());
        QVERIFY(std::abs(ext.captured(2).toInt() / 9525.0 - 75.6) < 1.5);

        options.pictures = false;
        const QString bare = ExportXlsx(report, QString(), Path(QStringLiteral("bare.xlsx")), options);
        QVERIFY(Unzip(bare, QStringLiteral("xl/drawings/drawing1.xml")).isEmpty());
        QCOMPARE(ReadSheet(bare).values.value(QStringLiteral("A1")), ReadSheet(written).values.value(QStringLiteral("A1")));
    }

    void custom_paper_keeps_the_printer_default()
    {
        PreparedReport report = SampleReport(1);
        report.pages[0].paperCode = 256;
        report.pages[0].paperSize = QSizeF(240, 140);
        const QByteArray xml = Unzip(ExportXlsx(report, QString(), Path(QStringLiteral("custom.xlsx"))),
                                     QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(!xml.contains("paperSize="));
    }

    void failures_leave_no_file()
    {
        const QString target = Path(QStringLiteral("fail.xlsx"));
        QVERIFY_THROWS_EXCEPTION(ExportError, ExportXlsx(SampleReport(1), QStringLiteral("2"), target));
        QVERIFY_THROWS_EXCEPTION(ExportError, ExportXlsx(SampleReport(1), QString(), Path(QStringLiteral("nope/fail.xlsx"))));
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.part")}, QDir::Files).size(), 0);
    }
};

QTEST_MAIN(XlsxExportTest)
#include "tst_export_xlsx.moc"
