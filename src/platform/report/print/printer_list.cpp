/*
 * Wraps Qt's printer queries and holds one piece of state, the name of the chosen printer. That
 * name is checked against the system's list when it is set and again when it is read, so a choice
 * that has disappeared gives way to the default. Paper codes are translated both ways: from a
 * driver's sizes to codes, and from a code to millimetres.
 */
#include "platform/report/print/printer_list.h"

#include "platform/report/texts/report_texts.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <algorithm>

namespace kx::report {

namespace {

constexpr int kCustomPaper = 256;

// Empty until someone chooses; then the chosen printer for the rest of the run.
QString& ChosenPrinter()
{
    static QString name;
    return name;
}

} // namespace

QString NoPrinterMessage() { return ReportText(QStringLiteral("print.noPrinter")); }

QStringList PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

QString DefaultPrinterName() { return QPrinterInfo::defaultPrinterName(); }

bool HasPrinters() { return !PrinterNames().isEmpty(); }

QString CurrentPrinterName()
{
    const QStringList names = PrinterNames();
    if (names.contains(ChosenPrinter()))
        return ChosenPrinter();
    // The chosen one may have been removed meanwhile.
    const QString fallback = DefaultPrinterName();
    if (names.contains(fallback))
        return fallback;
    // Neither name is in the list: the first printer serves, and value(0) gives an empty string
    // when the list is empty.
    return names.value(0);
}

bool SetCurrentPrinter(const QString& name)
{
    if (!PrinterNames().contains(name))
        return false;
    ChosenPrinter() = name;
    return true;
}

QString PrinterLocation(const QString& printer) { return QPrinterInfo::printerInfo(printer).location(); }

std::vector<PrinterPaper> PrinterPapers(const QString& printer)
{
    std::vector<PrinterPaper> papers;
    if (!PrinterNames().contains(printer))
        return papers;
    for (const QPageSize& size : QPrinterInfo::printerInfo(printer).supportedPageSizes()) {
        if (size.id() == QPageSize::Custom)
            continue;
        const int code = size.windowsId();
        // Named sizes without a positive Windows number share code 256, so a code does not
        // identify one paper; the name and size tell them apart.
        papers.push_back({code > 0 ? code : kCustomPaper, size.name(), size.size(QPageSize::Millimeter)});
    }
    return papers;
}

bool PrinterHasPaper(const QString& printer, int paperCode)
{
    const std::vector<PrinterPaper> papers = PrinterPapers(printer);
    return std::any_of(papers.begin(), papers.end(),
                       [paperCode](const PrinterPaper& p) { return p.code == paperCode; });
}

QSizeF PaperCodeSize(int paperCode)
{
    if (paperCode <= 0 || paperCode == kCustomPaper)
        return {};
    // Qt answers Custom for a number it has no size for.
    const QPageSize::PageSizeId id = QPageSize::id(paperCode);
    if (id == QPageSize::Custom)
        return {};
    return QPageSize::size(id, QPageSize::Millimeter);
}

} // namespace kx::report
