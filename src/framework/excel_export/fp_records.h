#pragma once
// The records of the Excel data export: one item per exported memo, the engine's columns and rows,
// the master-band lines of the one-row option and the three user options.
#include <QString>

#include <utility>
#include <vector>

namespace kx {

enum class THAlign { haLeft, haRight, haCenter, haBlock };

// One exported memo. It points back into the prepared pages by indices only.
struct TFPItem {
    QString Name;
    int PageIndex = 0;
    int BandIndex = 0; // index of the band in its page
    int ViewInexe = 0; // index of the memo in its band
    int ExcelRow = 0; // row within its page
    int ExcelCol = 0;
    double Top = 0; // report units
    double Left = 0;
    int Width = 0; // for column sizing
    int Height = 0;
    THAlign HAlign = THAlign::haLeft;
    double ExpX = 0; // anchor x, an integer value
    double ExpY = 0;
    QString Text; // without one trailing CR LF
    int TextLines = 0;
    bool IsMemoView = false;
};

// Like memos inside one column: same anchor x, name and alignment.
struct TGPView {
    double ExpX = 0;
    THAlign HAlign = THAlign::haLeft;
    QString Name;
    QString Text; // the first non-empty text of the group
    int MinWidth = 0;
    int MaxWidth = 0;
    int Count = 0;
};

struct TColItem {
    double ExpX1 = 0;
    double ExpX2 = 0;
    int MinWidth = 0;
    int MaxWidth = 0;
    int Count = 0;
    int ExcelCol = 0;
    int Width = 0; // 0 = the sheet's default width
    std::vector<TGPView> GPViews;
};

struct TRowItem {
    double ExpY1 = 0;
    double ExpY2 = 0;
    double MinHeight = 0;
    double MaxHeight = 0;
    int MaxLines = 0;
    int Count = 0;
    int ExcelRow = 0;
};

// One filled place of a page: its column and the index of its item in the item list.
using TCellRef = std::pair<int, int>;

struct TEXPage {
    std::vector<TRowItem> Rows;
    // Per row, the filled places sorted by column; a sparse form of the [row][column] grid.
    std::vector<std::vector<TCellRef>> Cells;
    // The size the dense grid would have had when it was built (the diagnostic dump prints it).
    int GridRows = 0;
    int GridCols = 0;
};

// One line of a master band, for the one-row option.
struct TBandRow {
    double ExpY1 = 0;
    double ExpY2 = 0;
    int Count = 0;
    int FieldRow = 0; // 1-based, 0 until numbered
};

struct TFPExcelOption {
    bool MasterData = false; // only bands marked as master data
    bool WrapText = false; // multi-line texts wrap, their rows align to the top
    bool OneRow = false; // the lines of a master band become one sheet row
};

// Everything the steps between collecting and writing work on.
struct FPGrid {
    std::vector<TFPItem> FPItems;
    std::vector<TColItem> Cols;
    std::vector<TEXPage> Pages; // index = prepared page index
    int PagesCount = 0; // prepared pages
};

inline QString HAlignName(THAlign align)
{
    switch (align) {
    case THAlign::haRight:
        return QStringLiteral("haRight");
    case THAlign::haCenter:
        return QStringLiteral("haCenter");
    case THAlign::haBlock:
        return QStringLiteral("haBlock");
    default:
        return QStringLiteral("haLeft");
    }
}

} // namespace kx
