// The sheets of small reports worked out by hand from the export's position rules, and one written
// workbook read back with openpyxl.
#include "fp_fixture.h"
#include "framework/core/session.h"
#include "framework/excel_export/export_fp_engine.h"
#include "framework/excel_export/fp_collect.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kx;
using namespace kx::test;
using report::TKXExportClass;

namespace {

// Checks the export on small reports whose expected cells and widths are written out by hand.
// Cases() pairs a report builder with options and an expected description, and hand_worked_sheets
// runs each pair through an engine of its own. Two further tests look closer at folded band lines
// and at the column of a two-line subtitle. The last one takes the case named numbers out of the
// same table, extends it, writes a workbook and compares the file cell by cell with what
// ComputeSheet gives for that report.
const auto R = Qt::AlignRight;
const auto C = Qt::AlignHCenter;

struct Case {
    const char* name;
    // A function rather than a report, so that building the table builds no reports; the report is
    // made when its case runs.
    std::function<report::PreparedReport()> report;
    TFPExcelOption option;
    // One string per cell as "row,col=text", counted from 0, followed by R or C for the alignment
    // and by wrap and top. A number reads "n:value[format]", and | stands for a line break inside
    // the text.
    QStringList cells;
    std::vector<double> widths = {}; // 1/256 characters, empty = not checked
};

std::vector<Case> Cases()
{
    // Three-page report: memo D on every page twice, a heading T on page 0 only.
    const auto repeated = [](int pages) {
        // A size_t does not convert to an inner vector, so these braces choose the size
        // constructor and give that many empty pages, not a list of one element.
        std::vector<std::vector<report::PreparedBand>> bands{size_t(pages)};
        for (int p = 0; p < pages; ++p) {
            // The tops are 30 apart, well over the merge limit of 10, so each page gets two rows.
            std::vector<report::PreparedMemo> memos{FPMemo("D", 0, 50, 60, "d", {}, 60),
                                                    FPMemo("D", 0, 80, 60, "d", {}, 60)};
            // With three pages the heading stands on one of them and its column is expected at 0,
            // the default width. With a single page the same heading sets its column to 150 * 46 =
            // 6900.
            if (p == 0)
                memos.push_back(FPMemo("T", 500, 50, 150, "heading", {}, 150));
            bands[size_t(p)].push_back(FPBand(0, 0, memos));
        }
        return FPReport(bands);
    };
    // The parameter is the right edge of N2, while that of N1 is fixed at 240 + 60 = 300. So 350
    // puts the two anchors exactly 50 apart and 351 just over the limit. X at the left only
    // occupies column 0.
    const auto numbers = [](int secondRight) {
        return FPReport(
            {{FPBand(0, 0,
                     {FPMemo("N1", 240, 10, 60, "1", R), FPMemo("N2", secondRight - 60, 40, 60, "2", R),
                      FPMemo("X", 0, 10, 60, "x")})}});
    };
    // With secondX 200 the memos are in different columns and can share a row. With 0 they would
    // need the same cell, so rows only 10 apart must stay separate.
    const auto rows = [](double secondY, double secondX) {
        return FPReport(
            {{FPBand(0, 100, {FPMemo("A", 0, 0, 60, "a"), FPMemo("B", secondX, secondY, 60, "b")})}});
    };
    // Only the name differs between the two cases: mmReportTitle is expected to count as 40 units,
    // giving 40 * 46 = 1840, and another name with its full width, giving 300 * 46 = 13800.
    const auto title = [](const QString& name) {
        return FPReport({{FPBand(0, 0, {FPMemo(name, 0, 0, 300, "title", {}, 300)})}});
    };
    // Two master records of three memos each, with k as a suffix that tells the records apart. The
    // same report is used with and without folding, so the difference between the two expectations
    // comes from the option alone.
    const auto fold = [] {
        const auto record = [](double y, const QString& k) {
            return FPBand(0, y,
                          {FPMemo("a", 0, 0, 60, "a" + k), FPMemo("b", 100, 3, 60, "b" + k),
                           FPMemo("c", 0, 20, 60, "c" + k)},
                          TKXExportClass::ebcMaster);
        };
        return FPReport({{record(100, "1"), record(140, "2")}});
    };
    // A has two lines and B, in the same row, has one. With wrapping on, B is expected at the top
    // as well, while C in the next row keeps no flag.
    const auto wrapped = [] {
        return FPReport({{FPBand(0, 0,
                                 {FPMemo("A", 0, 0, 60, "l1\r\nl2"), FPMemo("B", 200, 0, 60, "single"),
                                  FPMemo("C", 0, 50, 60, "x")})}});
    };
    // One band without a given class, one master band and one excluded band. The default options
    // leave out only the excluded one; the first option keeps only the master band.
    const auto filtered = [] {
        return FPReport({{FPBand(0, 0, {FPMemo("H", 0, 0, 60, "head")}),
                          FPBand(0, 50, {FPMemo("M", 0, 0, 60, "master")}, TKXExportClass::ebcMaster),
                          FPBand(0, 100, {FPMemo("S", 0, 0, 60, "skip")}, TKXExportClass::ebcDoNot)}});
    };

    return {
        {"same anchor on two pages",
         [] {
             // The second page starts five empty rows below the first: one row used plus 5 gives
             // row 6 for a2. Its column is the one of a1, since columns are shared between pages.
             return FPReport({{FPBand(0, 0, {FPMemo("A", 100, 10, 60, "a1"), FPMemo("B", 300, 10, 60, "b")})},
                              {FPBand(0, 0, {FPMemo("A", 100, 10, 60, "a2")})}});
         },
         {},
         {"0,0=a1", "0,1=b", "6,0=a2"},
         {}},
        // R's right edge is 10 units right of L's left edge: same anchor. K shares L's row, so a
        // column of its own next to L would never merge with it.
        {"right edge minus ten",
         [] {
             return FPReport({{FPBand(0, 0,
                                      {FPMemo("Z", 0, 10, 60, "z"), FPMemo("L", 200, 10, 50, "l"),
                                       FPMemo("K", 210, 10, 50, "k"), FPMemo("R", 150, 40, 60, "r", R)})}});
         },
         {},
         {"0,0=z", "0,1=l", "0,2=k", "1,1=r R"},
         {}},
        {"anchors 50 apart merge", [=] { return numbers(350); }, {}, {"0,0=x", "0,1=1 R", "1,1=2 R"}, {}},
        {"anchors 51 apart stay", [=] { return numbers(351); }, {}, {"0,0=x", "0,1=1 R", "1,2=2 R"}, {}},
        {"rows 10 apart merge", [=] { return rows(10, 200); }, {}, {"0,0=a", "0,1=b"}, {}},
        {"rows 11 apart stay", [=] { return rows(11, 200); }, {}, {"0,0=a", "1,1=b"}, {}},
        {"rows 10 apart collide", [=] { return rows(10, 0); }, {}, {"0,0=a", "1,0=b"}, {}},
        // Rows 6 apart keep merging: the gap is measured from the grown end of the kept row.
        {"row run",
         [] {
             return FPReport({{FPBand(0, 0,
                                      {FPMemo("A", 0, 0, 60, "a"), FPMemo("B", 100, 6, 60, "b"),
                                       FPMemo("C", 200, 12, 60, "c"), FPMemo("D", 300, 18, 60, "d")})}});
         },
         {},
         {"0,0=a", "0,1=b", "0,2=c", "0,3=d"},
         {}},
        {"report title counts 40", [=] { return title("mmReportTitle"); }, {}, {"0,0=title"}, {40 * 46}},
        {"other memo counts its width", [=] { return title("mmHead"); }, {}, {"0,0=title"}, {300 * 46}},
        {"three pages: heading keeps default",
         [=] { return repeated(3); },
         {},
         {"0,0=d", "0,1=heading", "1,0=d", "7,0=d", "8,0=d", "14,0=d", "15,0=d"},
         {60 * 46, 0}},
        {"one page: heading sizes",
         [=] { return repeated(1); },
         {},
         {"0,0=d", "0,1=heading", "1,0=d"},
         {60 * 46, 150 * 46}},
        {"numbers",
         [] {
             // A number needs both a number format and a numeric text. W has the format but not
             // the text, T the text but not the format, and both stay text. G shows that a format
             // without a dot still gives a number, with an empty Excel format.
             return FPReport({{FPBand(0, 0,
                                      {FPMemo("N", 0, 0, 60, "1,234.50", R, 0, NumberFormat("%2.2n")),
                                       FPMemo("F", 0, 30, 60, " 12.5 ", R, 0, NumberFormat("%2.2f")),
                                       FPMemo("G", 0, 60, 60, "-3", R, 0, NumberFormat("%g")),
                                       FPMemo("W", 0, 90, 60, "n/a", R, 0, NumberFormat("%2.2n")),
                                       FPMemo("T", 0, 120, 60, "1,234.50", R)})}});
         },
         {},
         {"0,0=n:1234.5[###,##0.00] R", "1,0=n:12.5[#####0.00] R", "2,0=n:-3[] R", "3,0=n/a R",
          "4,0=1,234.50 R"},
         {}},
        {"one trailing line end removed",
         [] { return FPReport({{FPBand(0, 0, {FPMemo("A", 0, 0, 60, "x\r\n\r\n")})}}); },
         {false, true, false},
         {"0,0=x| wrap top"},
         {}},
        // Memos at tops 0, 3 and 20 of a master band: 20 is the second line, moved up to the first
        // and a page width plus 500 to the right, so each record is one row.
        {"one row per record",
         fold,
         {false, false, true},
         {"0,0=a1", "0,1=b1", "0,2=c1", "1,0=a2", "1,1=b2", "1,2=c2"},
         {}},
        {"records without folding",
         fold,
         {},
         {"0,0=a1", "0,1=b1", "1,0=c1", "2,0=a2", "2,1=b2", "3,0=c2"},
         {}},
        {"pages with 4, 0 and 2 rows",
         [] {
             // The middle page has no cell but still adds its gap of five rows: 4 + 5 = 9 after
             // the first page, then 9 + 0 + 5 = 14 for the third.
             return FPReport({{FPBand(0, 0,
                                      {FPMemo("A", 0, 0, 60, "1"), FPMemo("A", 0, 20, 60, "2"),
                                       FPMemo("A", 0, 40, 60, "3"), FPMemo("A", 0, 60, 60, "4")})},
                              {FPBand(0, 0, {FPMemo("A", 0, 0, 60, "")})},
                              {FPBand(0, 0, {FPMemo("A", 0, 0, 60, "5"), FPMemo("A", 0, 20, 60, "6")})}});
         },
         {},
         {"0,0=1", "1,0=2", "2,0=3", "3,0=4", "14,0=5", "15,0=6"},
         {}},
        {"wrap and top",
         wrapped,
         {false, true, false},
         {"0,0=l1|l2 wrap top", "0,1=single top", "1,0=x"},
         {}},
        {"no wrap option", wrapped, {}, {"0,0=l1|l2", "0,1=single", "1,0=x"}, {}},
        {"alignments",
         [] {
             // The three memos meet at 125 in different ways: the middle of C is 100 + 25, the
             // left edge of J is 125, and the right edge of R less ten is 75 + 60 - 10. Justified
             // text is expected without an alignment mark.
             return FPReport(
                 {{FPBand(0, 0,
                          {FPMemo("C", 100, 0, 50, "c", C), FPMemo("J", 125, 30, 50, "j", Qt::AlignJustify),
                           FPMemo("R", 75, 60, 60, "r", R)})}});
         },
         {},
         {"0,0=c C", "1,0=j", "2,0=r R"},
         {}},
        {"export classes", filtered, {}, {"0,0=head", "1,0=master"}, {}},
        {"master data only", filtered, {true, false, false}, {"0,0=master"}, {}},
        {"a later memo on the same place wins",
         [] {
             // Both memos have the same left and top, so only their order in the band decides
             // which text remains.
             return FPReport(
                 {{FPBand(0, 0, {FPMemo("A", 0, 0, 60, "first"), FPMemo("B", 0, 0, 60, "second")})}});
         },
         {},
         {"0,0=second"},
         {}},
    };
}

} // namespace

class FPSheetTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    // Qt Test calls this once before the first test. The folder belongs to dir_ and is deleted
    // with the test object.
    void initTestCase() { TmpDir = dir_.path(); }

    void hand_worked_sheets()
    {
        for (const Case& c : Cases()) {
            // A new engine for each case keeps options and results of one case out of the next.
            TExportFPEngine engine;
            engine.ExcelOption = c.option;
            const FPSheet sheet = engine.ComputeSheet(c.report());
            const QStringList cells = Describe(sheet);
            // A failed check returns from the slot, so the cases after the first mismatch are not
            // run; the message names the case and lists the cells that came out.
            QVERIFY2(cells == c.cells,
                     qPrintable(QStringLiteral("%1: %2").arg(c.name, cells.join(QLatin1String("; ")))));
            if (!c.widths.empty())
                QVERIFY2(sheet.columnWidths == c.widths, c.name);
        }
    }

    void folded_lines()
    {
        // Tops 0 and 3 form line 1 (from -0.05 to 10), 20 opens line 2.
        const report::PreparedBand band = FPBand(
            0, 100, {FPMemo("a", 0, 0, 60, "a"), FPMemo("b", 100, 3, 60, "b"), FPMemo("c", 0, 20, 60, "c")},
            TKXExportClass::ebcMaster);
        const std::vector<TBandRow> lines = BandLines(band);
        QCOMPARE(lines.size(), size_t(2));
        QCOMPARE(lines[0].ExpY1, -0.05);
        QCOMPARE(lines[0].ExpY2, 10.0);
        // FieldRow counts from 1, while the vector index starts at 0.
        QCOMPARE(lines[1].FieldRow, 2);
        const report::PreparedReport report = FPReport({{band}});
        const std::vector<TFPItem> items = CollectItems(report, {false, false, true});
        QCOMPARE(items[2].Top, 100 - 0.05);
        QCOMPARE(items[2].Left, FPUnits(210) + 500); // A4 width in units
        QCOMPARE(items[1].Top, 103.0); // line 1 stays
    }

    void multi_line_subtitle_widens_its_column()
    {
        // Name, position and width of 60 stay the same for both texts, so any difference in the
        // column comes from the text.
        const auto sheetOf = [](const QString& text) {
            TExportFPEngine engine;
            engine.ExcelOption.WrapText = true;
            return engine.ComputeSheet(FPReport({{FPBand(0, 0, {FPMemo("mmTitle2", 0, 0, 60, text)})}}));
        };
        const FPSheet wide = sheetOf(QStringLiteral("Quarterly sales by customer and region\r\nAll"));
        // The first line has 38 characters, far more than the memo's width of 60 units would hold.
        QVERIFY(wide.columnWidths[0] > kFPDefaultColumnWidth);
        QVERIFY(!wide.cells[0].wrap); // the column is wide enough instead
        QVERIFY(wide.cells[0].top);
        const FPSheet narrow = sheetOf(QStringLiteral("a\r\nb"));
        // Zero means that no width is set and the column keeps the default.
        QCOMPARE(narrow.columnWidths[0], 0.0); // the default is already wider
    }

    void written_workbook_matches_the_sheet()
    {
        const std::vector<Case> cases = Cases();
        // The case is looked up by its name and the result is used directly, so Cases() must keep
        // an entry called numbers.
        const auto numbers = std::find_if(
            cases.begin(), cases.end(), [](const Case& c) { return c.name == std::string_view("numbers"); });
        report::PreparedReport report = numbers->report();
        auto& memos = report.pages.Edit(0).bands[0].objects;
        // The band's objects are a variant, and std::get throws if the first one is not a memo.
        // The font and size are set here so that the check against the file has values of its own
        // to find.
        std::get<report::PreparedMemo>(memos[0]).font = QFont(QStringLiteral("Noto Serif"));
        std::get<report::PreparedMemo>(memos[0]).font.setPointSizeF(12);
        // The helper band exists only to turn the memo into the object type that a band holds.
        // Being lowest on the page, with top 150, this memo becomes the last cell, which is
        // centered and has two lines.
        report.pages.Edit(0).bands[0].objects.push_back(
            FPBand(0, 0, {FPMemo("L", 0, 150, 60, "l1\r\nl2", C, 90)}).objects[0]);
        TExportFPEngine engine;
        engine.ExcelOption.WrapText = true;
        engine.FileName = dir_.filePath(QStringLiteral("sheet.xlsx"));
        // Taken with the same options and report as the export below, this sheet is what the file
        // is measured against.
        const FPSheet sheet = engine.ComputeSheet(report);
        QVERIFY(engine.ExportExcel(report));
        QCOMPARE(engine.WrittenFile(), engine.FileName);
        const QJsonObject book = ReadWorkbook(engine.FileName);
        QVERIFY2(!book.contains(QLatin1String("error")),
                 qPrintable(book.value(QLatin1String("error")).toString()));
        QCOMPARE(book.value(QLatin1String("sheets")).toInt(), 1);
        const QJsonArray cells = book.value(QLatin1String("cells")).toArray();
        // The loop pairs cells by index, so the counts must agree first, and the reader must list
        // the cells in the order of sheet.cells.
        QCOMPARE(size_t(cells.size()), sheet.cells.size());
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QJsonObject read = cells[i].toObject();
            const FPCell& cell = sheet.cells[size_t(i)];
            QCOMPARE(read.value(QLatin1String("row")).toInt(), cell.row);
            QCOMPARE(read.value(QLatin1String("col")).toInt(), cell.col);
            // For a number only the value and format are compared, since the text is not what the
            // file stores. An empty format is read back as General, the name Excel gives to having
            // none.
            if (cell.isNumber) {
                QVERIFY(read.value(QLatin1String("type")).toString() != QLatin1String("str"));
                QCOMPARE(read.value(QLatin1String("value")).toDouble(), cell.number);
                QCOMPARE(read.value(QLatin1String("format")).toString(),
                         cell.numberFormat.isEmpty() ? QStringLiteral("General") : cell.numberFormat);
            } else {
                QCOMPARE(read.value(QLatin1String("type")).toString(), QStringLiteral("str"));
                QCOMPARE(read.value(QLatin1String("value")).toString(), cell.text);
            }
            const QString align = read.value(QLatin1String("align")).toString();
            // Left alignment is not written as such, so the reader is expected to return an empty
            // string for it.
            QCOMPARE(align,
                     cell.align == THAlign::haRight        ? QStringLiteral("right")
                         : cell.align == THAlign::haCenter ? QStringLiteral("center")
                                                           : QString());
            QCOMPARE(read.value(QLatin1String("valign")).toString() == QLatin1String("top"), cell.top);
            QCOMPARE(read.value(QLatin1String("wrap")).toBool(), cell.wrap);
            QCOMPARE(read.value(QLatin1String("size")).toDouble(), cell.fontSize);
            QCOMPARE(read.value(QLatin1String("font")).toString(), cell.fontName);
        }
        // The loop only shows that file and sheet agree; these lines show that the sheet took over
        // the font set above and not some default.
        QCOMPARE(sheet.cells[0].fontName, QStringLiteral("Noto Serif"));
        QCOMPARE(sheet.cells[0].fontSize, 12.0);
        QVERIFY(sheet.cells.back().wrap);
        // The column width is stored with the reader's padding of 5 pixels of a 7-pixel digit.
        const QJsonObject widths = book.value(QLatin1String("widths")).toObject();
        QCOMPARE(widths.size(), 1);
        // 90 * 46 / 256 is about 16.17 characters, and 5 / 7 adds 0.71, so about 16.89 is
        // expected. The tolerance of 0.08 is a little over half a pixel, as one pixel is 1/7 of a
        // character.
        QVERIFY(qAbs(widths.value(QLatin1String("0")).toDouble() - (90 * 46 / 256.0 + 5 / 7.0)) < 0.08);
    }
};

QTEST_MAIN(FPSheetTest)
#include "tst_fp_sheet.moc"
