#pragma once
// A document as a real word processor lays it out: LibreOffice Writer, headless, converts it to
// PDF (read back with pdfinfo and pdftotext) or to flat ODF XML. Each use gets a private profile
// so that tests running side by side do not share one.
#include "export_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace kx::report::test {

struct WriterLayout {
    QString error; // why the conversion failed; empty when it worked
    int pages = 0;
    QStringList pageTexts; // pdftotext of each page
    QString flatXml; // the document as flat ODF text (fonts, styles)
};

inline QString WriterProgram() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

// Converts `document` with Writer into `format` ("pdf", "fodt") inside `outDir`; returns the
// converted file or an empty text with `error` set.
inline QString ConvertWithWriter(const QString& document, const QString& format, const QString& outDir,
                                 const QString& profileDir, QString& error)
{
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    soffice.start(WriterProgram(),
                  {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profileDir).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--norestore"),
                   QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), outDir, document});
    if (!soffice.waitForFinished(240000)) {
        soffice.kill(); // only the process this helper started
        soffice.waitForFinished();
        error = QStringLiteral("soffice did not finish");
        return {};
    }
    const QString converted = QDir(outDir).filePath(QFileInfo(document).completeBaseName() + QLatin1Char('.')
                                                    + format);
    if (!QFileInfo::exists(converted)) {
        error = QStringLiteral("soffice wrote nothing: ") + QString::fromLocal8Bit(soffice.readAll());
        return {};
    }
    return converted;
}

inline WriterLayout LayOutWithWriter(const QString& document)
{
    WriterLayout layout;
    QTemporaryDir work;
    const QString profile = work.filePath(QStringLiteral("profile"));
    const QString pdf = ConvertWithWriter(document, QStringLiteral("pdf"), work.path(), profile,
                                          layout.error);
    if (pdf.isEmpty())
        return layout;
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    layout.pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    for (int page = 1; page <= layout.pages; ++page)
        layout.pageTexts << QString::fromUtf8(
            RunTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                     pdf, QStringLiteral("-")}));
    const QString fodt = ConvertWithWriter(document, QStringLiteral("fodt"), work.path(), profile,
                                           layout.error);
    if (!fodt.isEmpty())
        layout.flatXml = QString::fromUtf8(ReadAll(fodt));
    return layout;
}

} // namespace kx::report::test
