#include "platform/report/engine/paper_size_error.h"

#include "platform/report/model/report.h"

#include <QApplication>
#include <QMessageBox>
#include <QtGlobal>

namespace kx::report {

void ReportPaperSizeError(Report& report)
{
    report.PaperSizeErr = true;
    if (report.OnPaperSizeErr) {
        report.OnPaperSizeErr(report);
        return;
    }
    const QString message = QString::fromUtf16(kPaperSizeMessage);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qWarning("%s", qUtf8Printable(message));
        return;
    }
    // A plain box: no icon, the application's title, OK.
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                    QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), QMessageBox::Ok);
    box.exec();
}

} // namespace kx::report
