/*
 * Strips the session part from the names of redirected printers, so that one printer keeps one
 * name across log-ons. Outside a remote session names pass through unchanged.
 */
#include "framework/reports/printer_name.h"

#include "framework/core/session.h"

namespace kx {

namespace {

// Cut before marker when it occurs after the first character.
QString CutBefore(const QString& name, const QString& marker)
{
    // indexOf gives -1 when the marker is missing and 0 when the name starts with it; both keep
    // the name, so a cut never leaves it empty.
    const qsizetype at = name.indexOf(marker);
    return at > 0 ? name.left(at) : name;
}

} // namespace

QString CleanPrinterName(const QString& name, bool remoteSession)
{
    if (!remoteSession)
        return name;
    const QString session = CutBefore(name, QStringLiteral(u" 在工作階段"));
    // A different result means the session marker was found.
    if (session != name)
        return session;
    return CutBefore(CutBefore(name, QStringLiteral(u" (重新導向")), QStringLiteral(u" (來自"));
}

QString CleanPrinterName(const QString& name) { return CleanPrinterName(name, IsRemoteSession); }

} // namespace kx
