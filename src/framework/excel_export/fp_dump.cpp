/*
 * Turns the grid into lines of text and writes them under fixed names into one folder. DumpGrid
 * splits the section list, has a builder make the lines of each wanted section, and hands them to
 * Save. The grid is only read, so a dump changes nothing in the export.
 */
#include "framework/excel_export/fp_dump.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace kx {

namespace {

// Fifteen significant digits: 120.5 prints as 120.5, and binary noise behind the fifteenth digit
// disappears.
QString Num(double v) { return QString::number(v, 'g', 15); }

void Save(const QString& folder, const QString& name, const QStringList& lines)
{
    // The folder must exist already, since QFile creates no directories; otherwise the open fails
    // and the section is skipped.
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const QString& line : lines)
        out << line << '\n';
}

QString NoBreaks(QString text, const QString& by)
{
    // The pair goes first: if the single characters were replaced before it, one CR LF would yield
    // the replacement twice.
    text.replace(QLatin1String("\r\n"), by);
    text.replace(QLatin1Char('\r'), by);
    text.replace(QLatin1Char('\n'), by);
    return text;
}

QStringList ColLines(const FPGrid& grid, bool groups)
{
    QStringList lines{QStringLiteral("Index\tExcelCol\tExpX1\tExpX2\tCount\tMaxWidth")};
    for (size_t i = 0; i < grid.Cols.size(); ++i) {
        const TColItem& c = grid.Cols[i];
        lines << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                     .arg(i)
                     .arg(c.ExcelCol)
                     .arg(Num(c.ExpX1), Num(c.ExpX2))
                     .arg(c.Count)
                     .arg(c.MaxWidth);
        if (!groups)
            continue;
        // Five leading tabs put the group's name under the MaxWidth heading, apart from the
        // column's own values. Breaks are removed from the text so that each group stays on one
        // line.
        for (const TGPView& g : c.GPViews)
            lines << QStringLiteral("\t\t\t\t\t%1\t%2\t%3\t%4\t%5\t%6")
                         .arg(g.Name, HAlignName(g.HAlign))
                         .arg(g.Count)
                         .arg(g.MinWidth)
                         .arg(g.MaxWidth)
                         .arg(NoBreaks(g.Text, QString()));
    }
    return lines;
}

QString RowLine(int page, int position, const TRowItem& r)
{
    return QStringLiteral("Page:%1 R:%2 ID %3  >%4 ~ %5 count= %6 ")
        .arg(page)
        .arg(position)
        .arg(r.ExcelRow)
        .arg(Num(r.ExpY1), Num(r.ExpY2))
        .arg(r.Count);
}

QString PageHeader(int page)
{
    return QStringLiteral("Page:%1  ----------------------------------").arg(page);
}

QStringList RowLines(const FPGrid& grid, bool blocks)
{
    QStringList lines;
    for (size_t p = 0; p < grid.Pages.size(); ++p) {
        if (blocks)
            lines << PageHeader(int(p));
        const auto& rows = grid.Pages[p].Rows;
        for (size_t r = 0; r < rows.size(); ++r)
            lines << RowLine(int(p), int(r), rows[r]);
    }
    return lines;
}

QStringList CellLines(const FPGrid& grid)
{
    QStringList lines;
    for (size_t p = 0; p < grid.Pages.size(); ++p) {
        const TEXPage& page = grid.Pages[p];
        lines << PageHeader(int(p));
        // The grid keeps the size it was built with; merged rows and columns leave empty places.
        for (int r = 0; r < page.GridRows; ++r) {
            QString line;
            // Page.Cells is shorter than GridRows, by one row from the start and by more after
            // merging. A page built with 12 rows has GridRows 13; merged down to 8, its rows 8 to
            // 12 use this empty list and print as bare tabs.
            const std::vector<TCellRef> none;
            const auto& cells = size_t(r) < page.Cells.size() ? page.Cells[size_t(r)] : none;
            auto next = cells.begin();
            for (int c = 0; c < page.GridCols; ++c) {
                // One forward pass is enough because the places are sorted by column without
                // duplicates; a place out of order would stall the iterator and hide the rest of
                // its row.
                if (next != cells.end() && next->first == c)
                    line += NoBreaks(grid.FPItems[size_t((next++)->second)].Text, QStringLiteral(" "));
                line += QLatin1Char('\t');
            }
            lines << line;
        }
    }
    return lines;
}

} // namespace

void DumpGrid(const FPGrid& grid, const QString& folder, const QString& sections)
{
    const QStringList wanted = sections.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Words must match exactly, in case and blanks too.
    const auto has = [&](const char* word) {
        return wanted.isEmpty() || wanted.contains(QLatin1String(word));
    };
    // "GPV" only adds lines to the column file, so without "Col" it writes nothing.
    if (has("Col"))
        Save(folder, QStringLiteral("FPExcel_Cols.txt"), ColLines(grid, has("GPV")));
    if (has("Row"))
        Save(folder, QStringLiteral("FPExcel_Rows.txt"), RowLines(grid, false));
    if (has("Page"))
        Save(folder, QStringLiteral("FPExcel_Page.txt"), RowLines(grid, true));
    if (has("Cell"))
        Save(folder, QStringLiteral("FPExcel_Cell.txt"), CellLines(grid));
}

} // namespace kx
