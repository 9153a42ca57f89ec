/*
 * Implements a fixed table of symbols whose cells a private delegate paints in the font and text
 * colour of an outside label. Cell access goes through CellText and SetCellText, which take column
 * before row and create items only when text is stored. The current cell drives both the highlight
 * and CurrentText.
 */
#include "framework/input_settings/symbol_grid.h"

#include "framework/core/text.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kx {

namespace {

class SymbolDelegate : public QStyledItemDelegate {
public:
    explicit SymbolDelegate(SymbolGrid* grid) : QStyledItemDelegate(grid), grid_(grid) { }

    // Paints the cell without calling the base delegate, so the usual selection and focus marks
    // don't appear and the background colour alone shows the current cell. Until SetDrawPanel has
    // been given a label, the view's own font and text colour are used.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool current = index == grid_->currentIndex();
        painter->save();
        painter->fillRect(option.rect,
                          current ? SymbolGrid::CurrentCellColor() : grid_->palette().color(QPalette::Base));
        const QLabel* panel = grid_->DrawPanel();
        painter->setFont(panel ? panel->font() : option.font);
        painter->setPen(panel ? panel->palette().color(QPalette::WindowText)
                              : option.palette.color(QPalette::Text));
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
        painter->restore();
    }

private:
    SymbolGrid* grid_;
};

} // namespace

SymbolGrid::SymbolGrid(QWidget* parent) : QTableWidget(kRows, kColumns, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(kCellSize);
    verticalHeader()->setDefaultSectionSize(kCellSize);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of walking through its cells.
    setTabKeyNavigation(false);
    setItemDelegate(new SymbolDelegate(this));
    setCurrentCell(0, 0);
}

// Qt's item() takes the row first, the reverse of this signature. A cell without an item reads as
// an empty string.
QString SymbolGrid::CellText(int column, int row) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void SymbolGrid::SetCellText(int column, int row, const QString& text)
{
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows)
        return;
    if (QTableWidgetItem* cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

QString SymbolGrid::CurrentText() const { return CellText(currentColumn(), currentRow()); }

// Deletes the items but keeps the rows and columns, so SetCellText creates new items afterwards.
void SymbolGrid::ClearCells() { clearContents(); }

void SymbolGrid::keyReleaseEvent(QKeyEvent* event)
{
    QTableWidget::keyReleaseEvent(event);
    // A stored symbol longer than two characters shows only its first two width units.
    const QString text = CurrentText();
    // The cut text is written back to the cell, so a later CurrentText returns the shortened
    // symbol.
    if (text.size() > 2)
        SetCellText(currentColumn(), currentRow(), CopyCols(text, 1, 2));
}

} // namespace kx
