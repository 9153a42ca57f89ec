/*
 * Describes a printer in a message box from what Qt and the report engine know about it.
 * ShowPrinterProperties wraps the text PrinterPropertiesText composes, and the two-sided test is
 * shared with the print dialog, so the text and the dialog's duplex box agree.
 */
#include "framework/reports/printer_properties.h"

#include "framework/core/msg_dialog.h"
#include "platform/report/print/printer_list.h"

#include <QPrinterInfo>

namespace kx {

namespace {

QString StateText(QPrinter::PrinterState state)
{
    switch (state) {
    case QPrinter::Idle:
        return QStringLiteral(u"待命 (idle)");
    case QPrinter::Active:
        return QStringLiteral(u"列印中 (active)");
    case QPrinter::Aborted:
        return QStringLiteral(u"已中止 (aborted)");
    case QPrinter::Error:
        return QStringLiteral(u"錯誤 (error)");
    }
    // A state outside the four cases gives an empty text.
    return {};
}

QString YesNo(bool yes) { return yes ? QStringLiteral(u"可") : QStringLiteral(u"不可"); }

} // namespace

// Either binding side is enough. A printer that reports only the none or automatic mode counts as
// one-sided.
bool PrinterPrintsTwoSided(const QString& printer)
{
    const QList<QPrinter::DuplexMode> modes = QPrinterInfo::printerInfo(printer).supportedDuplexModes();
    return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexShortSide);
}

QString PrinterPropertiesText(const QString& printer)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    // No printer of that name is known to Qt, so the text says so instead of listing empty
    // properties.
    if (info.isNull())
        return QStringLiteral(u"找不到印表機「%1」").arg(printer);
    const bool colour = info.supportedColorModes().contains(QPrinter::Color);
    QStringList lines;
    // Each line fills its own %1 before joining, so a percent sign in a model or location cannot
    // be taken for another line's placeholder.
    lines << QStringLiteral(u"型號: %1").arg(info.makeAndModel())
          << QStringLiteral(u"位置: %1").arg(report::PrinterLocation(printer))
          << QStringLiteral(u"狀態: %1").arg(StateText(info.state()))
          << QStringLiteral(u"預設紙張: %1").arg(info.defaultPageSize().name())
          << QStringLiteral(u"可用紙張: %1 種").arg(report::PrinterPapers(printer).size())
          << QStringLiteral(u"雙面列印: %1").arg(YesNo(PrinterPrintsTwoSided(printer)))
          << QStringLiteral(u"彩色列印: %1").arg(YesNo(colour));
    return lines.join(QStringLiteral("\r\n"));
}

// The closing note is added to whatever text comes back, also when the printer was not found.
void ShowPrinterProperties(const QString& printer)
{
    ShowMsg(QStringLiteral("I"), QStringLiteral(u"印表機「%1」的內容").arg(printer),
            PrinterPropertiesText(printer)
                + QStringLiteral(u"\r\n其他設定(解析度、紙匣等)請在系統的印表機設定中變更。"),
            QStringLiteral("001"));
}

} // namespace kx
