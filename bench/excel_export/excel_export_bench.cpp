// The Excel data export on list reports of 25,000 to 200,000 memos (rows of 40 memos: a code, a
// name and 38 formatted amounts; about 50 rows a page under a page header), against writing the
// same cells with the same formats straight from a list with the spreadsheet library in the same run.
// Prints both times per size, then "excel export ratio: R" (at 100,000; goal <= 2.0) and
// "excel export scaling exponent: E" (goal <= 1.15).
#include "framework/core/open_exported_file.h"
#include "framework/core/session.h"
#include "framework/excel_export/export_fp_engine.h"
#include "platform/report/model/report_units.h"

#include "fp_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>
#include <cstdio>
#include <vector>

using namespace kx;
using report::UnitsToMm;

namespace {

// Memos in one detail row: ListReport divides by it to get the row count and spaces the columns by
// it.
constexpr int kCols = 40;
constexpr int kRowsPerPage = 50;

// Builds the prepared pages directly, without running a report engine. Header memos come on top of
// the requested count: 25000 memos give 625 detail rows on 13 pages, each page with one title memo
// more. A count that is not a multiple of 40 is rounded down to whole rows.
report::PreparedReport ListReport(int memos)
{
    // Built on the first call and kept for the later sizes; the 97 names repeat down the rows.
    static QStringList names;
    if (names.isEmpty())
        for (int i = 0; i < 97; ++i)
            names << QStringLiteral(u"客戶名稱 %1 有限公司").arg(i);
    const report::DisplayFormat amount{report::FormatKind::Number, QStringLiteral("%2.2n")};
    const int rows = memos / kCols;
    report::PreparedReport report;
    QLocale english(QLocale::English);
    for (int row = 0; row < rows; ++row) {
        // True for row 0 too, so there is always a last page for the detail band to go into.
        if (row % kRowsPerPage == 0) {
            report::PreparedPage page;
            page.paperSize = QSizeF(UnitsToMm(kCols * 70 + 100), 297);
            report::PreparedBand header;
            header.type = report::BandType::PageHeader;
            header.rect = QRectF(UnitsToMm(40), UnitsToMm(40), UnitsToMm(kCols * 70), UnitsToMm(40));
            header.objects.push_back(test::FPMemo(QStringLiteral("mmReportTitle"), 40, 40, 800,
                                                  QStringLiteral(u"應收帳款明細表"), Qt::AlignHCenter, 800));
            page.bands.push_back(std::move(header));
            report.pages.push_back(std::move(page));
        }
        report::PreparedBand band;
        band.type = report::BandType::MasterData;
        band.exportClass = report::TKXExportClass::ebcMaster;
        // Rows are 20 units high and start again at 90 on each page, just below the header band,
        // which ends at 80; the last of 50 rows starts at 1070.
        const double y = 90 + (row % kRowsPerPage) * 20;
        band.rect = QRectF(UnitsToMm(40), UnitsToMm(y), UnitsToMm(kCols * 70), UnitsToMm(20));
        band.objects.push_back(test::FPMemo(QStringLiteral("mmCode"), 40, y, 60,
                                            QStringLiteral("C%1").arg(row, 6, 10, QLatin1Char('0')),
                                            Qt::AlignLeft, 60));
        band.objects.push_back(
            test::FPMemo(QStringLiteral("mmName"), 110, y, 60, names[row % names.size()], Qt::AlignLeft, 60));
        for (int c = 2; c < kCols; ++c) {
            // Spreads the amounts between -2000.00 and 7999.99 in a repeatable way. Row 0, column
            // 2 gives 209458 / 100 - 2000 = 94.58. The largest row number used here keeps the
            // product well inside int.
            const double value = ((row * 7919 + c * 104729) % 1000000) / 100.0 - 2000;
            band.objects.push_back(test::FPMemo(QStringLiteral("mmAmt%1").arg(c), 40 + c * 70, y, 66,
                                                english.toString(value, 'f', 2), Qt::AlignRight, 66, amount));
        }
        // The band is moved in only when all its memos are present, and goes to the page opened
        // most recently.
        report.pages.Edit(report.pages.size() - 1).bands.push_back(std::move(band));
    }
    return report;
}

// The same cells written with the library alone: formats made once per look, cells from a list.
double Baseline(const FPSheet& sheet, const QString& path)
{
    // A cell made ready for the library, with its text already in UTF-8 and its format as an
    // index, so that neither conversion nor lookup falls into the timed part.
    struct Cell {
        int row, col, format;
        bool isNumber;
        double number;
        QByteArray text;
    };
    // Maps a look to its index in lookCells, which keeps the first cell seen with that look as the
    // sample to build the format from.
    QHash<QString, int> looks;
    std::vector<FPCell> lookCells;
    std::vector<Cell> list;
    list.reserve(sheet.cells.size());
    for (const FPCell& c : sheet.cells) {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                                .arg(c.numberFormat)
                                .arg(int(c.align))
                                .arg(c.wrap)
                                .arg(c.top)
                                .arg(c.fontSize)
                                .arg(c.fontName);
        auto it = looks.find(key);
        if (it == looks.end()) {
            it = looks.insert(key, int(lookCells.size()));
            lookCells.push_back(c);
        }
        list.push_back({c.row, c.col, *it, c.isNumber, c.number, c.text.toUtf8()});
    }
    // The clock starts only now: grouping the looks and encoding the texts is not charged to the
    // library.
    QElapsedTimer timer;
    timer.start();
    // The first option turns on the library's constant memory mode, which writes a row out once a
    // later one begins. Cells must therefore arrive in row order; the list keeps the order of
    // sheet.cells.
    lxw_workbook_options options{LXW_TRUE, nullptr, LXW_FALSE};
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    // Widths are held in 256ths of a character, so 2560 becomes 10. Columns with no positive width
    // keep the library's default.
    for (size_t c = 0; c < sheet.columnWidths.size(); ++c)
        if (sheet.columnWidths[c] > 0)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), sheet.columnWidths[c] / 256.0, nullptr);
    // Filled in the order of lookCells, so the index stored in each cell picks its format here.
    std::vector<lxw_format*> formats;
    for (const FPCell& look : lookCells) {
        lxw_format* f = workbook_add_format(book);
        if (!look.numberFormat.isEmpty())
            format_set_num_format(f, look.numberFormat.toUtf8().constData());
        if (look.align == THAlign::haRight)
            format_set_align(f, LXW_ALIGN_RIGHT);
        else if (look.align == THAlign::haCenter)
            format_set_align(f, LXW_ALIGN_CENTER);
        format_set_font_size(f, look.fontSize);
        format_set_font_name(f, look.fontName.toUtf8().constData());
        formats.push_back(f);
    }
    for (const Cell& c : list) {
        if (c.isNumber)
            worksheet_write_number(ws, lxw_row_t(c.row), lxw_col_t(c.col), c.number,
                                   formats[size_t(c.format)]);
        else
            worksheet_write_string(ws, lxw_row_t(c.row), lxw_col_t(c.col), c.text.constData(),
                                   formats[size_t(c.format)]);
    }
    // Closing is what assembles the file and frees the workbook with its sheet and formats, so it
    // has to be inside the measured time, and none of those pointers may be used afterwards.
    workbook_close(book);
    return timer.nsecsElapsed() / 1e6;
}

// Least-squares slope of y over x.
double Slope(const std::vector<double>& x, const std::vector<double>& y)
{
    // The means are needed first, as both sums below are taken from deviations around them.
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / double(x.size());
        my += y[i] / double(y.size());
    }
    double sxy = 0, sxx = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
    }
    // Needs at least two different x values, or the divisor is zero. On logarithms of size and
    // time the slope is the growth exponent: time that doubles with the size gives 1, time that
    // quadruples gives 2.
    return sxy / sxx;
}

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform the user has chosen and otherwise runs without a display. It must be set
    // before QApplication is constructed, which is when Qt reads it.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TmpDir = dir.path();
    OpenExportedFileHook = [](const QString&) { return true; }; // never start a spreadsheet program
    const int sizes[] = {25000, 50000, 100000, 200000};
    std::vector<double> logN, logT, logBase;
    double ratio = 0;
    for (int n : sizes) {
        const report::PreparedReport report = ListReport(n);
        TExportFPEngine engine;
        engine.FileName = dir.filePath(QStringLiteral("engine.xlsx"));
        // Computed outside the timed part, only to give Baseline the cells the engine would write.
        // ExportExcel is handed the report itself, not this sheet.
        const FPSheet sheet = engine.ComputeSheet(report);
        double best = 1e300, bestBase = 1e300;
        // The two sides take turns within a round, so a slow spell of the machine is less likely
        // to hit just one of them. Both files are written anew in each round.
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer timer;
            timer.start();
            engine.ExportExcel(report);
            best = std::min(best, timer.nsecsElapsed() / 1e6);
            bestBase = std::min(bestBase, Baseline(sheet, dir.filePath(QStringLiteral("baseline.xlsx"))));
        }
        std::printf("memos %d: cells %zu, export ms %.1f, library alone ms %.1f\n", n, sheet.cells.size(),
                    best, bestBase);
        std::fflush(stdout);
        // The ratio is taken at this size only; if 100000 were dropped from sizes, the printed
        // ratio would stay 0.
        if (n == 100000)
            ratio = best / bestBase;
        // Logarithms turn a power law into a straight line, so Slope over the four sizes yields
        // its exponent.
        logN.push_back(std::log(double(n)));
        logT.push_back(std::log(best));
        logBase.push_back(std::log(bestBase));
    }
    // The library's own growth on this machine, for reading the export's exponent against.
    std::printf("library alone scaling exponent: %.3f\n", Slope(logN, logBase));
    std::printf("excel export ratio: %.2f\n", ratio);
    std::printf("excel export scaling exponent: %.3f\n", Slope(logN, logT));
    return 0;
}
