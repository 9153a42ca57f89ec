#pragma once
// The plain message box the report-file commands use (a title, an icon, the buttons), beside the
// framework's coded message dialog.
#include <QMessageBox>
#include <QString>

namespace kx {

QMessageBox::StandardButton
ReportMessageBox(const QString& text, const QString& title, QMessageBox::Icon icon,
                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

} // namespace kx
