#pragma once
// The grid of the page-faithful spreadsheet export: columns and rows cut at the memos' edges so
// that every memo starts at a cell corner, wide and tall memos spanning merged ranges, pages
// stacked one below the other.
#include "platform/report/prepared_pages.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace kx::report {

struct XlsxCell {
    int row = 0, col = 0, lastRow = 0, lastCol = 0;
    const PreparedMemo* memo = nullptr; // format and value
    QString text; // the memo's text, plus any memo that had to share the cell
};

struct XlsxPicture {
    int row = 0, col = 0; // the cell holding the picture's top-left corner
    double xOffsetMm = 0, yOffsetMm = 0; // from that cell's corner
    QRectF rect; // the picture's box on the page, mm
    const PreparedPicture* picture = nullptr;
};

// A report line drawn as a cell border.
struct XlsxBorder {
    double widthMm = 0; // 0: no border
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};

struct XlsxCellBorders {
    XlsxBorder left, top, right, bottom;
};

struct XlsxLayout {
    // The pages the cells and pictures point into, held for as long as the layout: the page
    // store may otherwise drop a page read back from its cache file.
    std::vector<PageRef> pages;
    std::vector<double> columnWidthsMm;
    std::vector<double> rowHeightsMm;
    std::vector<int> pageFirstRows; // the first row of each exported page
    std::vector<XlsxCell> cells;
    std::vector<XlsxPicture> pictures;
    std::map<std::pair<int, int>, XlsxCellBorders> borders; // (row, column) -> lines along its sides
};

struct XlsxLayoutOptions {
    double minColumnMm = 1.5; // edges closer than this share a column edge
    double minRowMm = 1.0;
    double maxRowMm = 140.0; // spreadsheet rows cannot be much taller
    bool pictures = true;
};

// Horizontal and vertical lines become cell borders. Memos that overlap on the page are placed by
// where their text stands (a right-aligned number at the right of its box), so that each keeps
// its own cell and format. Positions are taken inside the printable area (paper less margins), pages below
// each other.
XlsxLayout LayoutSheet(const PreparedReport& report, const std::vector<int>& pages,
                       const XlsxLayoutOptions& options = {});

} // namespace kx::report
