#pragma once
// Printer names as page settings store and compare them: in a remote desktop session the
// redirected printers carry the session in their name, which changes with every log-on.
#include <QString>

namespace kx {

// In a remote session: the name cut before " 在工作階段" when that follows the first character;
// otherwise cut before " (重新導向", then before " (來自" (each only after the first character).
// Outside remote sessions the name is kept.
QString CleanPrinterName(const QString& name, bool remoteSession);
// With the session's IsRemoteSession.
QString CleanPrinterName(const QString& name);

} // namespace kx
