/*
 * Lays the memos of each chosen page on a character grid and writes the result as one text file.
 * TextRowsOf supplies the rows, PageTextLines turns millimetres into columns and blank lines, and
 * Place appends each piece to its line. Because Place can only append, it relies on the memos of a
 * row arriving from left to right.
 */
#include "platform/report/export/text_export.h"

#include "platform/report/export/export_file.h"
#include "platform/report/export/page_range.h"
#include "platform/report/export/text_rows.h"

#include <cmath>

namespace kx::report {

namespace {

// Puts `text` into `line` at display column `column`, or after what is already there (one space
// apart) so that no text is overwritten.
void Place(QString& line, int column, const QString& text)
{
    // Columns count from 0 and are display widths, not string lengths. With 10 columns used, a
    // text meant for column 8 starts at 11.
    const int used = DisplayWidth(line);
    if (used > 0 && column <= used)
        column = used + 1;
    line += QString(column - used, QLatin1Char(' ')) + text;
}

} // namespace

QStringList PageTextLines(const PreparedPage& page, const TextExportOptions& options)
{
    QStringList lines;
    double lastBottom = page.topMargin;
    for (const TextRow& row : TextRowsOf(page)) {
        // A gap counts as a blank line from three quarters of a line height: with 4.5 mm lines, 10
        // mm is 2.22 + 0.25 and gives 2. Gaps above the first text are dropped, since the loop
        // below adds nothing while the list is empty.
        const int gap = int(std::floor((row.top - lastBottom) / options.lineHeightMm + 0.25));
        for (int i = 0; i < gap && !lines.isEmpty(); ++i)
            lines << QString();
        // A tall earlier row may reach below this one, so the bottom must not move back up.
        lastBottom = std::max(lastBottom, row.bottom);

        std::vector<QString> rowLines;
        for (const PreparedMemo* memo : row.memos) {
            const QStringList memoLines = memo->text.split(QLatin1Char('\n'));
            // Line n of every memo in the row shares output line n, so the row is as tall as its
            // longest memo.
            if (rowLines.size() < size_t(memoLines.size()))
                rowLines.resize(size_t(memoLines.size()));
            const double left = (memo->rect.left() - page.leftMargin) / options.charWidthMm;
            const double right = (memo->rect.right() - page.leftMargin) / options.charWidthMm;
            for (qsizetype i = 0; i < memoLines.size(); ++i) {
                QString text = memoLines[i];
                text.remove(QLatin1Char('\r'));
                const int width = DisplayWidth(text);
                // For a memo from column 10 to 30 and a text 6 wide, right alignment starts at 24
                // and centring at 17. A text wider than its memo can start further left, and a
                // negative column is raised to 0.
                double column = left;
                if (memo->alignment & Qt::AlignRight)
                    column = right - width;
                else if (memo->alignment & Qt::AlignHCenter)
                    column = (left + right - width) / 2;
                Place(rowLines[size_t(i)], std::max(0, int(std::lround(column))), text);
            }
        }
        for (const QString& line : rowLines)
            lines << line;
    }
    return lines;
}

QString ExportText(const PreparedReport& report, const QString& pageRange, const QString& fileName,
                   const TextExportOptions& options)
{
    const std::vector<int> pages = PagesToExport(pageRange, int(report.pages.size()));
    const QString target = ExportTarget(fileName, QStringLiteral("txt"));
    ExportStream out(target);
    if (options.byteOrderMark)
        out.Write(QByteArray("\xEF\xBB\xBF"));
    for (size_t i = 0; i < pages.size(); ++i) {
        // The form feed leads every page but the first, so none trails the last page.
        QString text = i > 0 && options.pageBreaks ? QStringLiteral("\f") : QString();
        for (const QString& line : PageTextLines(*report.pages[size_t(pages[i])], options))
            text += line + options.lineEnd;
        out.Write(text);
    }
    out.Commit();
    return target;
}

} // namespace kx::report
