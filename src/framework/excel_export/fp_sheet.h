#pragma once
// The sheet the Excel data export writes, as data: every cell with its value and look, and the
// column widths. The workbook writer only copies it into the file.
#include "framework/excel_export/fp_records.h"
#include "platform/report/prepared_pages.h"

#include <vector>

namespace kx {

inline constexpr int kFPWidthFactor = 46; // report units -> 1/256 of a character
inline constexpr double kFPDefaultColumnWidth = 8.43 * 256; // the sheet's default, 1/256 characters
inline constexpr int kFPPageGap = 5; // empty sheet rows after each page

struct FPCell {
    int row = 0;
    int col = 0;
    QString text;
    bool isNumber = false;
    double number = 0;
    QString numberFormat; // numbers only; empty = general
    THAlign align = THAlign::haLeft; // only haRight and haCenter reach the sheet
    bool wrap = false;
    bool top = false; // vertical alignment top
    double fontSize = 0; // points
    QString fontName;
    bool operator==(const FPCell&) const = default;
};

struct FPSheet {
    std::vector<double> columnWidths; // 1/256 of a character, 0 = the sheet's default
    std::vector<FPCell> cells; // in row order, within a row in column order
};

// The cells of the merged and sized grid, in the order they are written.
FPSheet SheetOf(const report::PreparedReport& report, const FPGrid& grid, const TFPExcelOption& option);

// A memo's font size in points, also for fonts sized in pixels.
double MemoFontSize(const report::PreparedMemo& memo);

} // namespace kx
