/*
 * Carries prepared pages to a QPrinter and reports the outcome as a PrintResult. PrintReportOn and
 * PrintReportToPdf only set up a printer and hand it to PrintReport, which selects pages, lays
 * them out on sheets, orders the copies and draws sheet after sheet. Layout is in millimetres
 * until DrawSheet converts it to the printer's dots. The order of calls matters: printer settings
 * and the first paper come before the painter begins, and each later paper comes before its
 * newPage.
 */
#include "platform/report/print/report_printer.h"

#include "platform/report/texts/report_texts.h"

#include "platform/report/print/page_selection.h"
#include "platform/report/print/printer_list.h"
#include "platform/report/print/sheet_layout.h"
#include "platform/report/render/page_renderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace kx::report {

namespace {

constexpr int kCustomPaper = 256;

PrintResult Failed(const QString& error, int sheets = 0) { return {false, error, sheets}; }

// The driver's paper for the code when it is the size the page asks for, else an exact size.
QPageSize PageSizeOf(const Sheet& sheet)
{
    // Sheets store their size as oriented, while QPageSize takes the portrait size and QPageLayout
    // the turn: a landscape sheet of 297 x 210 becomes 210 x 297 here.
    const QSizeF portrait = sheet.landscape ? sheet.paperMm.transposed() : sheet.paperMm;
    const QSizeF known = PaperCodeSize(sheet.paperCode);
    // Both sides must agree to within 1 mm. A sheet with code 9 but a size of 210 x 250 fails the
    // test and gets an exact size instead.
    if (sheet.paperCode != kCustomPaper && !known.isEmpty() && std::abs(known.width() - portrait.width()) < 1
        && std::abs(known.height() - portrait.height()) < 1)
        return QPageSize(QPageSize::id(sheet.paperCode));
    return QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

bool SetPaper(QPrinter& printer, const Sheet& sheet)
{
    // Zero margins go with the full page mode set in PrintReport: sheet positions count from the
    // corner of the paper.
    const QPageLayout layout(PageSizeOf(sheet),
                             sheet.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return printer.setPageLayout(layout);
}

QPrinter::DuplexMode PrinterDuplex(DuplexMode duplex)
{
    switch (duplex) {
    case DuplexMode::Vertical:
        return QPrinter::DuplexLongSide;
    case DuplexMode::Horizontal:
        return QPrinter::DuplexShortSide;
    case DuplexMode::Simplex:
        return QPrinter::DuplexNone;
    case DuplexMode::Default:
        break;
    }
    // PrintReport does not call this for Default, which leaves the printer's own duplex setting
    // alone.
    return QPrinter::DuplexAuto;
}

void DrawSheet(QPainter& painter, const PreparedReport& report, const Sheet& sheet, double dotsPerMm)
{
    for (const SheetPlacement& placement : sheet.placements) {
        const PageRef held = report.pages[size_t(placement.page)];
        const PreparedPage& page = *held;
        // The whole page, placed so that its source part falls on the target; the clip keeps the rest off.
        const double sx = placement.targetMm.width() / placement.sourceMm.width();
        const double sy = placement.targetMm.height() / placement.sourceMm.height();
        // For the right half of a 420 mm wide page cut for 210 mm paper, the source starts at 210
        // and the target at 0 with scale 1, so the whole page starts at -210.
        const QRectF whole(placement.targetMm.left() - placement.sourceMm.left() * sx,
                           placement.targetMm.top() - placement.sourceMm.top() * sy,
                           page.paperSize.width() * sx, page.paperSize.height() * sy);
        const auto toDots = [dotsPerMm](const QRectF& mm) {
            return QRectF(mm.left() * dotsPerMm, mm.top() * dotsPerMm, mm.width() * dotsPerMm,
                          mm.height() * dotsPerMm);
        };
        // Saved and restored for each placement, so that the clip of one does not cut off the next
        // on a joined sheet.
        painter.save();
        painter.setClipRect(toDots(placement.targetMm));
        RenderOptions options;
        options.paperBackground = false; // the paper is white already
        RenderPage(painter, page, toDots(whole), options);
        painter.restore();
    }
}

} // namespace

// Pages, layout and printer are checked before painting begins, so failures up to that point
// report 0 sheets; later ones report how many were sent.
PrintResult PrintReport(const PreparedReport& report, const PrintOptions& options, QPrinter& printer)
{
    QString error;
    const std::optional<std::vector<int>> pages = SelectPages(int(report.pages.size()), options, &error);
    if (!pages)
        return Failed(error);
    // Empty for a custom or unknown code; LayoutSheets then puts each page on its own paper,
    // whatever the print mode.
    const QSizeF paper = PaperCodeSize(options.printOnPaper);
    const std::vector<Sheet> sheets = LayoutSheets(report, *pages, options.printMode, options.printOnPaper,
                                                   paper);
    // This check also guarantees that `order` has a first entry below, since ArrangeCopies makes
    // at least one copy.
    if (sheets.empty())
        return Failed(ReportText(QStringLiteral("print.nothingToPrint")));
    const bool twoSided = IsTwoSided(options.duplex);
    const std::vector<int> order = ArrangeCopies(int(sheets.size()), options.copies, options.collate,
                                                 twoSided);

    if (!printer.isValid())
        return Failed(ReportText(QStringLiteral("print.printerUnusable")).arg(printer.printerName()));
    // Copies and collating are laid out here, the same for every driver and for files.
    printer.setCopyCount(1);
    printer.setCollateCopies(false);
    printer.setFullPage(true);
    if (options.duplex != DuplexMode::Default)
        printer.setDuplex(PrinterDuplex(options.duplex));
    if (printer.docName().isEmpty())
        printer.setDocName(report.name);

    // Points into `sheets`, which must not change from here on. The first paper is set before
    // begin(), because begin() opens the first page with the layout in force.
    const Sheet* previous = &sheets[order.front() == kBlankSheet ? 0 : order.front()];
    SetPaper(printer, *previous);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (!printer.outputFileName().isEmpty())
            return Failed(ReportText(QStringLiteral("print.cannotWriteFile")).arg(printer.outputFileName()));
        return Failed(ReportText(QStringLiteral("print.cannotStart")).arg(printer.printerName()));
    }
    // 600 dpi comes to about 23.6 dots per mm.
    const double dotsPerMm = printer.resolution() / kMmPerInch;
    int sent = 0;
    for (int index : order) {
        // A blank back keeps the paper of the sheet before it.
        const Sheet& sheet = index == kBlankSheet ? *previous : sheets[index];
        // The first sheet goes on the page that begin() opened; a newPage() for it would put out
        // an empty one. For the others the paper is set first, since a layout applies from the
        // next page on.
        if (sent > 0) {
            SetPaper(printer, sheet);
            if (!printer.newPage()) {
                painter.end();
                return Failed(ReportText(QStringLiteral("print.interrupted")).arg(sent), sent);
            }
        }
        if (index != kBlankSheet)
            DrawSheet(painter, report, sheet, dotsPerMm);
        previous = &sheet;
        ++sent;
    }
    // The output is completed only here, so a job can still fail after all its sheets were drawn.
    if (!painter.end())
        return Failed(ReportText(QStringLiteral("print.notFinished")), sent);
    return {true, QString(), sent};
}

PrintResult PrintReportOn(const PreparedReport& report, const PrintOptions& options,
                          const QString& printerName)
{
    if (!HasPrinters())
        return Failed(NoPrinterMessage());
    const QString name = printerName.isEmpty() ? CurrentPrinterName() : printerName;
    // A name given explicitly is not replaced by another printer when it is missing; the call
    // fails instead.
    if (!PrinterNames().contains(name))
        return Failed(ReportText(QStringLiteral("print.printerNotFound")).arg(name));
    QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
    if (!options.outputFile.isEmpty())
        printer.setOutputFileName(options.outputFile);
    return PrintReport(report, options, printer);
}

PrintResult PrintReportToPdf(const PreparedReport& report, const PrintOptions& options,
                             const QString& fileName)
{
    // No installed printer is needed here. Only `fileName` decides where the output goes;
    // options.outputFile is not read.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    return PrintReport(report, options, printer);
}

} // namespace kx::report
