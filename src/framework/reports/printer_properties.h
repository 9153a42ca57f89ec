#pragma once
// The "內容..." button of the print and page-settings dialogs. Printing sets paper, copies,
// duplex and the like through the dialogs themselves; the driver's own settings stay with the
// system's printer settings, so the button shows what the printer offers and says where to
// change the rest, instead of pretending to open a driver dialog.
#include <QString>

namespace kx {

// Whether the printer can print on both sides of the paper.
bool PrinterPrintsTwoSided(const QString& printer);

// The printer's model, location, state, papers, duplex and colour abilities, one per line.
QString PrinterPropertiesText(const QString& printer);

// Shows PrinterPropertiesText in the framework's message dialog.
void ShowPrinterProperties(const QString& printer);

} // namespace kx
