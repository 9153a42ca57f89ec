/*
 * Paints the grid's row header, deriving each mark from the dataset at paint time and storing
 * none. A repaint is therefore enough to follow a change of record or state, and whoever changes
 * either has to ask for one. paintSection gets the mark from MarkOf and draws it over the style's
 * empty section.
 */
#include "platform/widgets/grid/grid_indicator.h"

#include "platform/data/dataset.h"
#include "platform/widgets/grid/data_grid.h"

#include <QPainter>
#include <QPainterPath>

namespace kx {

GridIndicator::GridIndicator(DataGrid* grid) : QHeaderView(Qt::Vertical, grid), grid_(grid)
{
    // A million rows: fixed heights keep the header from measuring any of them.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
    setHighlightSections(false);
}

// Only the current record's row can carry a mark; record 5 is row 4. Without an active dataset no
// row has one.
GridIndicator::Mark GridIndicator::MarkOf(int row) const
{
    const Dataset* ds = grid_->DataSet();
    if (!ds || !ds->Active() || row + 1 != ds->RecNo())
        return Mark::None;
    switch (ds->State()) {
    case DatasetState::Edit:
        return Mark::Edit;
    case DatasetState::Insert:
        return Mark::Insert;
    default:
        return Mark::Current;
    }
}

QSize GridIndicator::sizeHint() const { return QSize(14, defaultSectionSize()); }

void GridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
    const Mark mark = MarkOf(logicalIndex);
    if (mark == Mark::None)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    const QPointF c = QRectF(rect).center();
    // In a section 14 wide and 20 high the centre is (7, 10), giving the points (5, 6), (10, 10)
    // and (5, 14).
    if (mark == Mark::Current) {
        QPainterPath arrow;
        arrow.moveTo(c.x() - 2, c.y() - 4);
        arrow.lineTo(c.x() + 3, c.y());
        arrow.lineTo(c.x() - 2, c.y() + 4);
        arrow.closeSubpath();
        painter->drawPath(arrow);
    } else {
        // Text is drawn with the pen, which was switched off above to leave the arrow without an
        // outline.
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(rect, Qt::AlignCenter,
                          mark == Mark::Edit ? QStringLiteral("I") : QStringLiteral("*"));
    }
    painter->restore();
}

} // namespace kx
