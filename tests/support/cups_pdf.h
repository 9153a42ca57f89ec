#pragma once
// Jobs printed on the test queues (tests/support/cups_pdf_queue.sh) arrive as PDF files in the
// cups-pdf output folder; these find them and read their text.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

namespace kx::test {

inline const QString kCupsQueue = QStringLiteral("KX_PDF");
inline const QString kCupsQueueB = QStringLiteral("KX_PDF_B");

// The folder cups-pdf writes to: its "Out" setting with ${HOME} of the user printing.
inline QString CupsPdfOutputDir()
{
    QString out = QStringLiteral("${HOME}/PDF");
    QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (conf.open(QIODevice::ReadOnly)) {
        static const QRegularExpression line(QStringLiteral("^Out\\s+(\\S+)"),
                                             QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(conf.readAll()));
        if (m.hasMatch())
            out = m.captured(1);
    }
    return out.replace(QStringLiteral("${HOME}"), QDir::homePath());
}

// The PDF of the job whose title contains titlePart, once cups-pdf has finished writing it
// (its size stays the same for a moment); empty after timeoutMs.
inline QString WaitForCupsPdf(const QString& titlePart, int timeoutMs = 30000)
{
    QElapsedTimer timer;
    timer.start();
    qint64 lastSize = -1;
    while (timer.elapsed() < timeoutMs) {
        const QFileInfoList files =
            QDir(CupsPdfOutputDir()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QFileInfo& f : files) {
            if (!f.fileName().contains(titlePart))
                continue;
            if (f.size() > 0 && f.size() == lastSize)
                return f.absoluteFilePath();
            lastSize = f.size();
        }
        QThread::msleep(200);
    }
    return {};
}

inline QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace kx::test
