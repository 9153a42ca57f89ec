#pragma once
// The system's printers and their papers, and the printer that printing uses unless told
// otherwise (the "current printer", the system default until something else is chosen).
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace kx::report {

// Paper codes as printer drivers number them (A4 9, Letter 1, custom 256).
struct PrinterPaper {
    int code = 256;
    QString name;
    QSizeF sizeMm; // portrait
};

// Shown (by the caller) when printing is asked for on a system without a printer.
QString NoPrinterMessage();

QStringList PrinterNames();
QString DefaultPrinterName();
bool HasPrinters();

// The printer printing uses; empty when the system has none.
QString CurrentPrinterName();
// Makes `name` the current printer; false (and no change) when there is no such printer.
bool SetCurrentPrinter(const QString& name);

// Where the printer is (its location or port, as the system describes it).
QString PrinterLocation(const QString& printer);
// The papers the printer offers, without its custom size; empty for an unknown printer.
std::vector<PrinterPaper> PrinterPapers(const QString& printer);
bool PrinterHasPaper(const QString& printer, int paperCode);

// Portrait size of a paper code, or an empty size for custom and unknown codes.
QSizeF PaperCodeSize(int paperCode);

} // namespace kx::report
