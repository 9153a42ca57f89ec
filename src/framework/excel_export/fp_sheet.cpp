/*
 * Flattens the pages into one list of cells with running sheet rows and converts column widths to
 * the sheet's unit. Positions come from the grid, while text, font and format come from the
 * prepared memo an item points to, so report and grid must belong together. The pass yields cells
 * in ascending row order, which the workbook writer needs. Widths can still grow during the pass
 * and are final only on return.
 */
#include "framework/excel_export/fp_sheet.h"

#include "framework/excel_export/fp_collect.h"
#include "framework/excel_export/fp_text.h"
#include "platform/report/engine/text_measure.h"
#include "platform/report/model/report_units.h"

#include <memory>
#include <optional>

namespace kx {

using report::PreparedMemo;

double MemoFontSize(const PreparedMemo& memo)
{
    // Qt reports -1 points for a font sized in pixels; those are converted at 96 dots per inch, so
    // 16 pixels give 12 points.
    if (memo.font.pointSizeF() > 0)
        return memo.font.pointSizeF();
    return memo.font.pixelSize() > 0 ? memo.font.pixelSize() * 72.0 / 96.0 : 0;
}

FPSheet SheetOf(const report::PreparedReport& report, const FPGrid& grid, const TFPExcelOption& option)
{
    FPSheet sheet;
    // Columns without a width stay 0; a width of 200 becomes 9200, about 35.9 characters.
    sheet.columnWidths.resize(grid.Cols.size(), 0);
    for (size_t c = 0; c < grid.Cols.size(); ++c)
        if (grid.Cols[c].Width > 0)
            sheet.columnWidths[c] = double(grid.Cols[c].Width) * kFPWidthFactor;
    size_t places = 0;
    for (const TEXPage& page : grid.Pages)
        for (const auto& row : page.Cells)
            places += row.size();
    sheet.cells.reserve(places);
    std::unique_ptr<report::TextMeasure> measure; // only multi-line subtitles need it
    // Neighbouring numbers nearly always share their display format.
    std::optional<QString> lastFormat;
    // Valid only while lastFormat holds a value; the optional tells "none yet" from an empty
    // format string.
    QString lastNumberFormat;
    int sheetRow = 0;
    for (const TEXPage& page : grid.Pages) {
        // Rows count on across pages: after a first page of 3 rows the second starts at sheet row
        // 8.
        for (size_t r = 0; r < page.Rows.size(); ++r, ++sheetRow) {
            const TRowItem& row = page.Rows[r];
            for (const TCellRef& place : page.Cells[r]) {
                const TFPItem& item = grid.FPItems[size_t(place.second)];
                const PreparedMemo* memo = GetItemMemo(report, item);
                if (!memo)
                    continue;
                FPCell& cell = sheet.cells.emplace_back(); // filled in place: these lists are long
                cell.row = sheetRow;
                cell.col = item.ExcelCol;
                cell.text = StripTrailingCRLF(memo->text);
                // Both conditions must hold: a memo with a number format whose text does not parse
                // is written as text.
                const auto number = memo->format.kind == report::FormatKind::Number && !cell.text.isEmpty()
                    ? NumberOfText(cell.text)
                    : std::nullopt;
                if (number) {
                    cell.isNumber = true;
                    cell.number = *number;
                    if (!lastFormat || *lastFormat != memo->format.formatString) {
                        lastFormat = memo->format.formatString;
                        lastNumberFormat = ExcelNumberFormat(*lastFormat);
                    }
                    cell.numberFormat = lastNumberFormat;
                } else if (item.Name == QLatin1String("mmTitle2") && item.TextLines >= 2) {
                    // A subtitle of several lines widens its column instead of wrapping. In a
                    // column at the default of 2158.08, a text 60 units wide needs 2760 and raises
                    // the width, while one of 40 units needs 1840 and leaves it.
                    if (!measure)
                        measure = std::make_unique<report::TextMeasure>();
                    const double calcWidth = report::MmToUnits(measure->Width(memo->text, memo->font));
                    const double needed = RoundHalfEven(calcWidth * kFPWidthFactor);
                    double& width = sheet.columnWidths[size_t(cell.col)];
                    if ((width > 0 ? width : kFPDefaultColumnWidth) < needed)
                        width = needed;
                } else {
                    cell.wrap = option.WrapText && item.TextLines > 1;
                }
                if (item.HAlign == THAlign::haRight || item.HAlign == THAlign::haCenter)
                    cell.align = item.HAlign;
                // Decided by the row's tallest text, so single-line neighbours align with its
                // first line.
                cell.top = option.WrapText && row.MaxLines > 1;
                cell.fontSize = MemoFontSize(*memo);
                cell.fontName = memo->font.family();
            }
        }
        sheetRow += kFPPageGap;
    }
    return sheet;
}

} // namespace kx
