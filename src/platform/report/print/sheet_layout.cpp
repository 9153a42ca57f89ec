/*
 * Works out, without drawing, which part of which page goes where on which sheet, all in
 * millimetres. LayoutSheets takes the pages in the order given and hands each to the helper for
 * the print mode, which appends to the list of sheets. Join alone carries something from page to
 * page: the last sheet in the list and the height already used on it.
 */
#include "platform/report/print/sheet_layout.h"

#include <algorithm>
#include <cmath>

namespace kx::report {

namespace {

constexpr double kSlackMm = 0.5; // rounding of paper sizes: a page this much too big still fits

QRectF WholePage(const PreparedPage& page) { return {QPointF(0, 0), page.paperSize}; }

// The chosen paper turned the way the page is.
Sheet PaperFor(const PreparedPage& page, int paperCode, const QSizeF& portraitMm)
{
    Sheet sheet;
    sheet.paperCode = paperCode;
    sheet.landscape = page.landscape;
    // The page's flag decides, not its measurements: paper of 210 x 297 becomes 297 x 210 for a
    // landscape page.
    sheet.paperMm = page.landscape ? portraitMm.transposed() : portraitMm;
    return sheet;
}

Sheet OwnPaper(const PreparedPage& page, int index)
{
    Sheet sheet;
    sheet.paperCode = page.paperCode;
    sheet.paperMm = page.paperSize;
    sheet.landscape = page.landscape;
    sheet.placements.push_back({index, WholePage(page), WholePage(page)});
    return sheet;
}

void Scale(const PreparedPage& page, int index, Sheet sheet, std::vector<Sheet>& sheets)
{
    // Small pages are enlarged as well: 100 x 100 on 210 x 297 becomes 210 x 210, placed 43.5 mm
    // from the top.
    const QSizeF fitted = page.paperSize.scaled(sheet.paperMm, Qt::KeepAspectRatio);
    const QPointF at((sheet.paperMm.width() - fitted.width()) / 2,
                     (sheet.paperMm.height() - fitted.height()) / 2);
    sheet.placements.push_back({index, WholePage(page), QRectF(at, fitted)});
    sheets.push_back(std::move(sheet));
}

void Split(const PreparedPage& page, int index, const Sheet& paper, std::vector<Sheet>& sheets)
{
    const QSizeF piece = paper.paperMm;
    // The slack prevents a useless extra column: a page 420.2 wide on 210 paper gives 419.7 / 210,
    // rounded up to 2, where 420.2 / 210 would give 3. The last sliver, at most half a millimetre,
    // is then left out.
    const int across = std::max(1, int(std::ceil((page.paperSize.width() - kSlackMm) / piece.width())));
    const int down = std::max(1, int(std::ceil((page.paperSize.height() - kSlackMm) / piece.height())));
    // Row by row, as the pieces are laid out to be put together again.
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            // Pieces at the right and bottom edges are trimmed to what is left of the page: 300 mm
            // on 210 mm paper gives 210 and 90. The target has the source's size, so nothing is
            // scaled.
            const QRectF source = QRectF(QPointF(column * piece.width(), row * piece.height()), piece)
                                      .intersected(WholePage(page));
            Sheet sheet = paper;
            sheet.placements.push_back({index, source, QRectF(QPointF(0, 0), source.size())});
            sheets.push_back(std::move(sheet));
        }
    }
}

} // namespace

std::vector<Sheet> LayoutSheets(const PreparedReport& report, const std::vector<int>& pages, PrintMode mode,
                                int paperCode, const QSizeF& paperMm)
{
    std::vector<Sheet> sheets;
    const bool paperChosen = paperMm.width() > 0 && paperMm.height() > 0;
    double joinedHeight = 0; // used height of the sheet being joined onto
    for (int index : pages) {
        // Indexes outside the report are skipped without an error, so the result can be empty even
        // when `pages` is not.
        if (index < 0 || index >= int(report.pages.size()))
            continue;
        const PreparedPage& page = report.pages.Paper(size_t(index));
        if (mode == PrintMode::Default || !paperChosen) {
            sheets.push_back(OwnPaper(page, index));
            continue;
        }
        const Sheet paper = PaperFor(page, paperCode, paperMm);
        switch (mode) {
        case PrintMode::Scale:
            Scale(page, index, paper, sheets);
            break;
        case PrintMode::Split:
            Split(page, index, paper, sheets);
            break;
        case PrintMode::Join: {
            const QSizeF size = page.paperSize;
            const bool fitsAcross = size.width() <= paper.paperMm.width() + kSlackMm;
            if (!fitsAcross || size.height() > paper.paperMm.height() + kSlackMm) {
                // Too big to join: scaled onto a sheet of its own.
                Scale(page, index, paper, sheets);
                // Counts the sheet as full, so that the next page is not joined onto the scaled
                // one.
                joinedHeight = paper.paperMm.height();
                break;
            }
            // On paper 297 high, pages of 100 go at 0 and 100; the third would reach 300, over
            // 297.5, and opens a new sheet. A change of orientation opens one too. The test for an
            // empty list must come first, as back() needs an element.
            if (sheets.empty() || joinedHeight + size.height() > sheets.back().paperMm.height() + kSlackMm
                || sheets.back().landscape != paper.landscape) {
                sheets.push_back(paper);
                joinedHeight = 0;
            }
            // Joined pages keep their full size and start at the left edge, right below the
            // previous one.
            sheets.back().placements.push_back(
                {index, WholePage(page), QRectF(QPointF(0, joinedHeight), size)});
            joinedHeight += size.height();
            break;
        }
        case PrintMode::Default:
            break;
        }
    }
    return sheets;
}

} // namespace kx::report
