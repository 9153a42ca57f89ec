/*
 * Checks printing from the choice of pages down to the finished paper. The first tests call the
 * steps by themselves: a range text becomes page indices, copies become a sequence of sheets, and
 * pages are placed on paper. The later ones print sample reports to PDF and read the result back
 * with the command line tools pdftotext and pdfinfo, so those must be installed. Failures are
 * expected as results with an error text. The printer list test takes a different path depending
 * on whether the machine has printers.
 */
#include "platform/report/print/page_selection.h"
#include "platform/report/print/printer_list.h"
#include "platform/report/print/report_printer.h"
#include "platform/report/print/sheet_layout.h"

#include "preview_sample_report.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kx;
using namespace kx::report;

namespace {

using Pages = std::vector<int>;

// An empty range text stands for all pages. The odd or even filter and the reversal are applied to
// whatever the range selects.
PrintOptions Options(const QString& range, PrintPages which = PrintPages::All, bool reverse = false)
{
    PrintOptions options;
    options.pageNumbers = range;
    options.printPages = which;
    options.reverse = reverse;
    return options;
}

// A failure comes back as text in angle brackets instead of stopping the test. The comparison in
// the caller then fails, and where the output is part of the message the tool's own error is
// shown.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program could not be started or ran longer than 30
    // seconds, so the exit code is looked at only after a finished run.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The title of every PDF page ("Page n", or "-" for an empty page), in file order.
QStringList PageTitles(const QString& pdf)
{
    QStringList titles;
    const QStringList pages =
        Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    static const QRegularExpression title(QStringLiteral("Page \\d+"));
    // Two pages give "A\fB\f", which splits into "A", "B" and an empty rest. Stopping one short
    // drops that rest, while an empty page in the middle still counts.
    for (int i = 0; i + 1 < pages.size(); ++i) { // the text ends with a form feed
        const QRegularExpressionMatch match = title.match(pages[i]);
        titles << (match.hasMatch() ? match.captured() : QStringLiteral("-"));
    }
    return titles;
}

// Page sizes in points, "595x842", in file order.
QStringList PageSizes(const QString& pdf, int pages)
{
    QStringList sizes;
    // With a first and last page given, pdfinfo prints one size line for each page. Without them
    // it reports a single size, which would hide pages on different paper.
    const QString info = Run(
        QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QString::number(pages), pdf});
    static const QRegularExpression size(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+)"));
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Rounding hides the fractions: A4 is 210 x 297 mm, or 595.28 x 841.89 points, and becomes
        // "595x842".
        sizes << QStringLiteral("%1x%2")
                     .arg(qRound(m.captured(1).toDouble()))
                     .arg(qRound(m.captured(2).toDouble()));
    }
    return sizes;
}

// The paper size is stored already turned, 297 wide and 210 high, and the landscape flag is set
// besides. Both have to agree.
PreparedPage LandscapePage(int pageNo)
{
    PreparedPage page = test::SamplePage(pageNo, 5);
    page.paperSize = QSizeF(297, 210);
    page.landscape = true;
    return page;
}

} // namespace

// Qt Test runs each slot ending in _data first and then calls the slot of the same name once per
// row.
class PrintTest : public QObject {
    Q_OBJECT

private slots:
    void selectsPages_data();
    void selectsPages();
    void arrangesCopies_data();
    void arrangesCopies();
    void laysOutPrintModes();
    void printsSelectionInOrderToPdf_data();
    void printsSelectionInOrderToPdf();
    void printsEachPageOnItsPaper();
    void printModesUseChosenPaper();
    void printErrorsComeBackAsResults();
    void printerListWithoutPrinters();
    void paperCodes();

private:
    // Shared by all tests of the class and removed with the object. Each test, and each data row
    // that prints, therefore needs its own file name.
    QTemporaryDir dir_;
};

void PrintTest::selectsPages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("reverse");
    // Page numbers in the range text count from 1, the expected indices from 0.
    QTest::addColumn<Pages>("expected"); // empty: an error

    const int all = int(PrintPages::All), odd = int(PrintPages::Odd), even = int(PrintPages::Even);
    QTest::newRow("every page") << 4 << "" << all << false << Pages{0, 1, 2, 3};
    // Pages 1, 3, 5, 6 and 7 become indices 0, 2, 4, 5 and 6.
    QTest::newRow("list and range") << 12 << "1,3,5-7" << all << false << Pages{0, 2, 4, 5, 6};
    // The selection is not sorted: page 4 comes before page 2 because it was typed first.
    QTest::newRow("order as typed") << 5 << "4,2" << all << false << Pages{3, 1};
    QTest::newRow("odd page numbers") << 5 << "" << odd << false << Pages{0, 2, 4};
    // Pages 4, 6 and 8 are the even ones between 3 and 8, which gives indices 3, 5 and 7.
    QTest::newRow("even within a range") << 10 << "3-8" << even << false << Pages{3, 5, 7};
    QTest::newRow("reverse") << 4 << "" << all << true << Pages{3, 2, 1, 0};
    // The filter goes by page number, not by place in the reversed list. Pages 1, 3, 5 are kept
    // and then turned round; taking every other page of 6, 5, 4, 3, 2, 1 would give the even ones.
    QTest::newRow("odd reversed") << 6 << "" << odd << true << Pages{4, 2, 0};
    // A range may run past the last page: of 2-9 only pages 2 and 3 exist, and that is no error.
    QTest::newRow("past the end dropped") << 3 << "2-9" << all << false << Pages{1, 2};
    QTest::newRow("malformed") << 5 << "1;3" << all << false << Pages{};
    // Once nothing is left to print it is an error, even though the range itself is well formed.
    QTest::newRow("nothing in range") << 3 << "7-9" << all << false << Pages{};
    QTest::newRow("no even page") << 1 << "" << even << false << Pages{};
    QTest::newRow("empty report") << 0 << "" << all << false << Pages{};
}

void PrintTest::selectsPages()
{
    QFETCH(int, count);
    QFETCH(QString, range);
    QFETCH(int, which);
    QFETCH(bool, reverse);
    QFETCH(Pages, expected);
    QString error;
    const auto pages = SelectPages(count, Options(range, PrintPages(which), reverse), &error);
    // An empty selection is never returned as a success: the result has no value and the error
    // text is filled.
    if (expected.empty()) {
        QVERIFY(!pages);
        QVERIFY(!error.isEmpty());
    } else {
        QVERIFY2(pages, qPrintable(error));
        QCOMPARE(*pages, expected);
    }
}

void PrintTest::arrangesCopies_data()
{
    QTest::addColumn<int>("sheets");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("twoSided");
    QTest::addColumn<Pages>("expected");
    // A marker in the sheet sequence that is no index, standing for an empty side.
    const int b = kBlankSheet;
    QTest::newRow("one copy") << 3 << 1 << true << false << Pages{0, 1, 2};
    QTest::newRow("collated") << 3 << 2 << true << false << Pages{0, 1, 2, 0, 1, 2};
    QTest::newRow("not collated") << 3 << 2 << false << false << Pages{0, 0, 1, 1, 2, 2};
    // Three sides end on the front of a leaf, so a blank fills its back and the second copy starts
    // on a fresh leaf. Nothing follows the last copy, hence 3 + 1 + 3 = 7 entries.
    QTest::newRow("two-sided odd count") << 3 << 2 << true << true << Pages{0, 1, 2, b, 0, 1, 2};
    // Two sides fill a leaf exactly, so no blank is needed.
    QTest::newRow("two-sided even count") << 2 << 2 << true << true << Pages{0, 1, 0, 1};
    QTest::newRow("zero copies print one") << 2 << 0 << true << false << Pages{0, 1};
}

void PrintTest::arrangesCopies()
{
    QFETCH(int, sheets);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, twoSided);
    QFETCH(Pages, expected);
    QCOMPARE(ArrangeCopies(sheets, copies, collate, twoSided), expected);
}

void PrintTest::laysOutPrintModes()
{
    // LayoutSheets takes zero-based page indices, the mode, and the target paper both as a code
    // and as a size in millimetres. Code 9 is used with A4 and 11 with A5.
    PreparedReport report = test::SampleReport(3, 2);
    const QSizeF a4(210, 297), a5(148, 210);

    // Default: every page on its own paper, landscape kept.
    report.pages.Edit(1) = LandscapePage(2);
    // A5 is passed here too, yet the second sheet stays 297 x 210, since the default mode ignores
    // the chosen paper.
    std::vector<Sheet> sheets = LayoutSheets(report, {0, 1}, PrintMode::Default, 11, a5);
    QCOMPARE(int(sheets.size()), 2);
    QCOMPARE(sheets[1].paperMm, QSizeF(297, 210));
    QVERIFY(sheets[1].landscape);

    // Scale: A4 onto A5, the whole page shrunk to the paper and centred (landscape turns the paper too).
    sheets = LayoutSheets(report, {0, 1}, PrintMode::Scale, 11, a5);
    QCOMPARE(sheets[0].paperMm, a5);
    // The width is the tighter limit: 148 / 210 is about 0.705, against 210 / 297 at about 0.707.
    // The scaled height is about 209.31 mm, which leaves about 0.34 mm above and below.
    const double scaledHeight = 297 * 148.0 / 210;
    QCOMPARE(sheets[0].placements[0].targetMm, QRectF(0, (210 - scaledHeight) / 2, 148, scaledHeight));
    QCOMPARE(sheets[1].paperMm, QSizeF(210, 148));

    // Split: a 420 x 297 page cut into two portrait A4 pieces, left then right.
    PreparedReport big = test::SampleReport(1, 2);
    big.pages.Edit(0).paperSize = QSizeF(420, 297);
    big.pages.Edit(0).landscape = false;
    // 420 mm holds the 210 mm paper width twice. Source rectangles are in page coordinates and
    // targets in paper coordinates, so the right piece is taken from x = 210 and drawn at x = 0.
    sheets = LayoutSheets(big, {0}, PrintMode::Split, 9, a4);
    QCOMPARE(int(sheets.size()), 2);
    QCOMPARE(sheets[0].placements[0].sourceMm, QRectF(0, 0, 210, 297));
    QCOMPARE(sheets[1].placements[0].sourceMm, QRectF(210, 0, 210, 297));
    QCOMPARE(sheets[1].placements[0].targetMm, QRectF(0, 0, 210, 297));

    // Join: half-height pages two to a sheet; a page too big for the paper gets its own.
    PreparedReport slips = test::SampleReport(4, 2);
    for (size_t k = 0; k < slips.pages.size(); ++k)
        slips.pages.Edit(k).paperSize = QSizeF(210, 148);
    slips.pages.Edit(2).paperSize = QSizeF(210, 297);
    // Pages 0 and 1 need 148 + 148 = 296 of the 297 mm. Page 2 fills a sheet alone, and page 3
    // opens another instead of moving up, so the page order is kept.
    sheets = LayoutSheets(slips, {0, 1, 2, 3}, PrintMode::Join, 9, a4);
    QCOMPARE(int(sheets.size()), 3);
    QCOMPARE(int(sheets[0].placements.size()), 2);
    QCOMPARE(sheets[0].placements[1].targetMm, QRectF(0, 148, 210, 148));
    QCOMPARE(sheets[1].placements[0].page, 2);
    QCOMPARE(sheets[2].placements[0].page, 3);

    // Without a paper to print on the modes fall back to each page's own paper.
    QCOMPARE(LayoutSheets(slips, {0, 1}, PrintMode::Join, 0, QSizeF()).size(), std::size_t(2));
}

void PrintTest::printsSelectionInOrderToPdf_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<int>("duplex");
    // Titles in file order, with "-" for a page that carries none.
    QTest::addColumn<QString>("expected");
    const int all = int(PrintPages::All), even = int(PrintPages::Even);
    const int none = int(DuplexMode::Default), longSide = int(DuplexMode::Vertical);
    QTest::newRow("all") << "" << all << false << 1 << true << none << "1 2 3 4 5";
    QTest::newRow("range 1,3,4-5") << "1,3,4-5" << all << false << 1 << true << none << "1 3 4 5";
    QTest::newRow("even reversed") << "" << even << true << 1 << true << none << "4 2";
    QTest::newRow("two collated copies") << "2-3" << all << false << 2 << true << none << "2 3 2 3";
    QTest::newRow("two copies uncollated") << "2-3" << all << false << 2 << false << none << "2 2 3 3";
    // The blank side is a real page in the PDF: it shows up as "-" between the copies.
    QTest::newRow("two-sided copies start on a new sheet")
        << "1-3" << all << false << 2 << true << longSide << "1 2 3 - 1 2 3";
}

void PrintTest::printsSelectionInOrderToPdf()
{
    QFETCH(QString, range);
    QFETCH(int, which);
    QFETCH(bool, reverse);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(int, duplex);
    QFETCH(QString, expected);
    const PreparedReport report = test::SampleReport(5, 3);
    PrintOptions options = Options(range, PrintPages(which), reverse);
    options.copies = copies;
    options.collate = collate;
    options.duplex = DuplexMode(duplex);
    // The row's tag names the file, so no row overwrites the output of another.
    const QString pdf = dir_.filePath(
        QStringLiteral("%1.pdf").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    const PrintResult result = PrintReportToPdf(report, options, pdf);
    QVERIFY2(result.ok, qPrintable(result.error));
    QStringList titles = PageTitles(pdf);
    titles.replaceInStrings(QStringLiteral("Page "), QString());
    QCOMPARE(titles.join(QLatin1Char(' ')), expected);
    // Blank sides and repeated copies count as sheets. The two-sided row must report 7 for a
    // selection of three pages.
    QCOMPARE(result.sheets, int(titles.size()));
}

void PrintTest::printsEachPageOnItsPaper()
{
    PreparedReport report = test::SampleReport(3, 3);
    report.pages.Edit(1) = LandscapePage(2);
    // The third page is US Letter, so the one file has to change its paper twice.
    report.pages.Edit(2).paperCode = 1;
    report.pages.Edit(2).paperSize = QSizeF(215.9, 279.4);
    const QString pdf = dir_.filePath(QStringLiteral("papers.pdf"));
    // The printer is created here, not inside PrintReportToPdf, so that its settings can be read
    // after the run.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const PrintResult result = PrintReport(report, {}, printer);
    QVERIFY2(result.ok, qPrintable(result.error));
    // Copies never reach the driver: they are laid out as sheets. (The PDF output keeps no
    // duplex setting, so that one cannot be read back here.)
    QCOMPARE(printer.copyCount(), 1);
    QCOMPARE(printer.docName(), QStringLiteral("sample"));
    QCOMPARE(PageSizes(pdf, 3), (QStringList{"595x842", "842x595", "612x792"}));
    // The rows are drawn where the page has them: row text read back on the landscape page too.
    const QString text = Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Row 2.5 is on the landscape page and row 3.3 on the Letter page.
    QVERIFY(text.contains(QStringLiteral("Row 2.5")));
    QVERIFY(text.contains(QStringLiteral("Row 3.3")));
}

void PrintTest::printModesUseChosenPaper()
{
    const PreparedReport report = test::SampleReport(2, 3);
    PrintOptions options;
    options.printMode = PrintMode::Scale;
    options.printOnPaper = 11; // A5
    QString pdf = dir_.filePath(QStringLiteral("scaled.pdf"));
    PrintResult result = PrintReportToPdf(report, options, pdf);
    QVERIFY2(result.ok, qPrintable(result.error));
    // A5 is 148 x 210 mm, which rounds to 420 x 595 points.
    QCOMPARE(PageSizes(pdf, 2), (QStringList{"420x595", "420x595"}));
    QCOMPARE(PageTitles(pdf), (QStringList{"Page 1", "Page 2"}));

    // Split: each half of a wide page on its own A4 sheet, with only that half's texts.
    PreparedReport wide = test::SampleReport(1, 1);
    wide.pages.Edit(0).paperSize = QSizeF(420, 297);
    // The cut lies at x = 210, so a memo starting at 300 belongs wholly to the right half.
    wide.pages.Edit(0).bands[1].objects.push_back(
        test::SampleMemo(QStringLiteral("mmRight"), QStringLiteral("Right half"), QRectF(300, 30, 80, 10)));
    options.printMode = PrintMode::Split;
    options.printOnPaper = 9;
    pdf = dir_.filePath(QStringLiteral("split.pdf"));
    result = PrintReportToPdf(wide, options, pdf);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(PageSizes(pdf, 2), (QStringList{"595x842", "595x842"}));
    const QStringList sheets =
        Run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QLatin1Char('\f'));
    // Guards the two indexed reads below: a failed tool run gives a single piece of text.
    QVERIFY(sheets.size() >= 2);
    // Each half is checked for its own text and for the absence of the other's, since drawing the
    // full page on both sheets would pass the first check alone.
    QVERIFY(sheets[0].contains(QStringLiteral("Row 1.1"))
            && !sheets[0].contains(QStringLiteral("Right half")));
    QVERIFY(sheets[1].contains(QStringLiteral("Right half"))
            && !sheets[1].contains(QStringLiteral("Row 1.1")));
}

void PrintTest::printErrorsComeBackAsResults()
{
    const PreparedReport report = test::SampleReport(3, 2);
    PrintResult result = PrintReportToPdf(report, Options(QStringLiteral("2;3")),
                                          dir_.filePath(QStringLiteral("bad.pdf")));
    QVERIFY(!result.ok);
    QVERIFY(result.error.contains(QStringLiteral("2;3")));
    // The range is refused before the output file is created, so a bad range leaves nothing
    // behind.
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("bad.pdf"))));

    // A report without pages fails in the same way as a selection that matches nothing.
    result = PrintReportToPdf(PreparedReport{}, {}, dir_.filePath(QStringLiteral("empty.pdf")));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());

    // Here the report and range are good and only the file cannot be opened. No sheet may be
    // counted as printed.
    result = PrintReportToPdf(report, {}, dir_.filePath(QStringLiteral("no/such/folder/out.pdf")));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(result.sheets, 0);
}

void PrintTest::printerListWithoutPrinters()
{
    const PreparedReport report = test::SampleReport(1, 1);
    if (HasPrinters()) {
        // A machine with printers: a name that is not among them is refused by name.
        const PrintResult result = PrintReportOn(report, {}, QStringLiteral("no such printer"));
        QVERIFY(!result.ok);
        QVERIFY(result.error.contains(QStringLiteral("no such printer")));
        QVERIFY(PrinterNames().contains(CurrentPrinterName()));
        // HasPrinters was true, so the list has a first name to take.
        QVERIFY(SetCurrentPrinter(PrinterNames().constFirst()));
        QCOMPARE(CurrentPrinterName(), PrinterNames().constFirst());
    } else {
        // This build machine has none: printing says so plainly instead of failing somewhere inside.
        const PrintResult result = PrintReportOn(report, {});
        QVERIFY(!result.ok);
        QCOMPARE(result.error, NoPrinterMessage());
        QCOMPARE(result.sheets, 0);
        QVERIFY(CurrentPrinterName().isEmpty());
    }
    // An unknown name must be refused whether or not the machine has printers. The queries answer
    // with an empty list or false.
    QVERIFY(!SetCurrentPrinter(QStringLiteral("no such printer")));
    QVERIFY(PrinterPapers(QStringLiteral("no such printer")).empty());
    QVERIFY(!PrinterHasPaper(QStringLiteral("no such printer"), 9));
}

void PrintTest::paperCodes()
{
    QCOMPARE(PaperCodeSize(9), QSizeF(210, 297));
    const QSizeF letter = PaperCodeSize(1);
    // Letter is 8.5 x 11 inches, so its size in millimetres is compared with a tolerance of 0.1.
    QVERIFY(std::abs(letter.width() - 215.9) < 0.1 && std::abs(letter.height() - 279.4) < 0.1);
    QCOMPARE(PaperCodeSize(11), QSizeF(148, 210));
    // A code without a fixed size gives an empty size, so a caller has to test for that before
    // laying out pages.
    QVERIFY(PaperCodeSize(256).isEmpty());
    QVERIFY(PaperCodeSize(0).isEmpty());
}

QTEST_MAIN(PrintTest)
#include "tst_print.moc"
