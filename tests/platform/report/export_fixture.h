/*
 * Builds prepared pages by hand, without running a report, so that output can be compared with
 * known content. SampleReport calls SamplePage for each page, and that fills a header, a data and
 * a footer band using Memo and BlackSquare. All rectangles are in mm from the corner of the page,
 * not of the band: the data band and its memos all start at 30. ReadAll and RunTool then fetch
 * what was written, from a file or through an outside program.
 */
#pragma once
// A small hand-built prepared report for the renderer and export tests: three A4 pages with a
// header, Chinese and Latin texts, a number with a display format, a frame, a line and a picture.
#include "platform/report/prepared_pages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace kx::report::test {

// text is what is shown and value the raw data behind it; nothing derives one from the other, so
// the caller keeps them in step. Without a value the variant stays invalid.
inline PreparedMemo Memo(const QString& name, QRectF rect, const QString& text, QVariant value = {},
                         DisplayFormat format = {})
{
    PreparedMemo memo;
    memo.name = name;
    memo.rect = rect;
    memo.text = text;
    memo.value = value;
    memo.format = format;
    memo.font = QFont(QStringLiteral("Noto Sans CJK TC"));
    memo.font.setPointSizeF(10);
    return memo;
}

// side is in pixels; the size on paper comes from the rectangle of the picture that uses it.
inline QImage BlackSquare(int side = 40)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// Page k (1-based) holds "第k頁" in its header and the invoice lines of that page.
inline PreparedPage SamplePage(int k, int totalPages)
{
    PreparedPage page;
    PreparedBand header;
    header.name = QStringLiteral("PageHeader1");
    header.type = BandType::PageHeader;
    header.rect = QRectF(10, 10, 190, 20);
    header.objects.push_back(
        Memo(QStringLiteral("Title"), QRectF(10, 10, 120, 8), QStringLiteral(u"銷貨單 Sales order")));
    header.objects.push_back(Memo(QStringLiteral("PageNo"), QRectF(150, 10, 50, 8),
                                  QStringLiteral(u"第%1頁/共%2頁").arg(k).arg(totalPages)));
    PreparedLine rule;
    rule.name = QStringLiteral("Line1");
    rule.from = QPointF(10, 20);
    // Runs from 10 to 200, the full width of the 190 mm band.
    rule.to = QPointF(200, 20);
    rule.widthMm = 0.5;
    header.objects.push_back(rule);
    page.bands.push_back(header);

    PreparedBand data;
    data.name = QStringLiteral("MasterData1");
    data.type = BandType::MasterData;
    data.exportClass = TKXExportClass::ebcMaster;
    data.rect = QRectF(10, 30, 190, 10);
    // Differs from page to page, as does the code below: page 2 gives row 2 and "A2-001".
    data.dataRow = k;
    PreparedMemo code = Memo(QStringLiteral("Code"), QRectF(10, 30, 40, 6), QStringLiteral("A%1-001").arg(k));
    code.frame = FrameLines{true, true, true, true, 0.3, Qt::black};
    data.objects.push_back(code);
    // The semicolon and the double quotes are characters that a delimited text format has to
    // quote.
    data.objects.push_back(
        Memo(QStringLiteral("Name"), QRectF(50, 30, 100, 6), QStringLiteral(u"客戶名稱;\"甲\"")));
    // Carries both forms: the finished text "1,234.50" and the number 1234.5 with its format.
    PreparedMemo amount = Memo(QStringLiteral("Amount"), QRectF(150, 30, 50, 6), QStringLiteral("1,234.50"),
                               1234.5, DisplayFormat{FormatKind::Number, QStringLiteral("%2.2n")});
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    data.objects.push_back(amount);
    page.bands.push_back(data);

    PreparedBand footer;
    footer.name = QStringLiteral("PageFooter1");
    footer.type = BandType::PageFooter;
    footer.rect = QRectF(10, 250, 190, 40);
    PreparedPicture logo;
    logo.name = QStringLiteral("Logo");
    // 40 pixels on 20 mm, so 2 pixels per mm.
    logo.rect = QRectF(20, 250, 20, 20);
    logo.image = BlackSquare();
    footer.objects.push_back(logo);
    // The line break tests a memo with more than one line.
    PreparedMemo note = Memo(QStringLiteral("Note"), QRectF(50, 250, 60, 12),
                             QStringLiteral("first line\nsecond line"));
    note.fill = QColor(200, 220, 255);
    footer.objects.push_back(note);
    page.bands.push_back(footer);
    return page;
}

// Page numbers start at 1; a count of 0 gives a report without pages.
inline PreparedReport SampleReport(int pageCount = 3)
{
    PreparedReport report;
    report.name = QStringLiteral("Sample");
    for (int k = 1; k <= pageCount; ++k)
        report.pages.push_back(SamplePage(k, pageCount));
    return report;
}

// Gives an empty array for a file that cannot be opened, which looks the same as an empty file.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Runs a command-line tool and returns its standard output (empty on failure).
inline QByteArray RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // Blocks for at most 60 seconds.
    process.waitForFinished(60000);
    // A crashed process has no valid exit code, so -1 is reported for it.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput();
}

} // namespace kx::report::test
