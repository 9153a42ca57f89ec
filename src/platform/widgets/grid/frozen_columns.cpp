/*
 * Keeps a second table view over the grid's left edge in step with the grid. Both views use one
 * model and one selection model, so cells, current cell and selection agree by themselves; scroll
 * position, column widths and looks have to be carried across. Update settles how many columns are
 * fixed and copies the looks, then Place works out the rectangle. Later size changes go straight
 * to Place, while a model reset runs Update again.
 */
#include "platform/widgets/grid/frozen_columns.h"

#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/grid/grid_delegate.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace kx {

FrozenColumns::FrozenColumns(DataGrid* grid) : QObject(grid), grid_(grid)
{
    view_ = new QTableView(grid);
    view_->setObjectName(QStringLiteral("_kxFrozenColumns"));
    // The model goes in first: setModel installs a fresh selection model, and a view accepts only
    // one that works on its own model.
    view_->setModel(grid->model());
    view_->setSelectionModel(grid->selectionModel());
    // Its own delegate: a shared one would route the grid's cell editors to this view too.
    view_->setItemDelegate(new GridDelegate(grid));
    view_->setFocusPolicy(Qt::NoFocus);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setFrameShape(QFrame::NoFrame);
    view_->hide();
    grid->viewport()->stackUnder(view_);
    // The two scroll bars drive each other. A bar signals only when its value really changes, so
    // the echo dies out.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, view_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        if (column < count_) {
            view_->setColumnWidth(column, size);
            Place();
        }
    });
    // A fixed column the user may resize is resized on the overlay, where the user sees it.
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Columns from count_ on are hidden in the overlay, and hiding one reports a size of 0
        // that must not reach the grid. Comparing widths ends the echo between the two headers.
        if (column < count_ && grid_->columnWidth(column) != size)
            grid_->setColumnWidth(column, size);
    });
    // A reset model forgets which columns were hidden.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] { Update(requested_); });
    grid->installEventFilter(this);
}

void FrozenColumns::Update(int count)
{
    // The request is kept apart from the count in use: 2 asked of a model without columns gives 0,
    // and the reset that brings 8 columns then gives 2.
    requested_ = count;
    count_ = std::min(count, grid_->model()->columnCount());
    if (count_ <= 0) {
        view_->hide();
        return;
    }
    auto* header = view_->horizontalHeader();
    header->setFont(grid_->horizontalHeader()->font());
    // isHidden, not isVisible: a grid set up before it is shown still shows its titles then.
    header->setVisible(!grid_->horizontalHeader()->isHidden());
    view_->verticalHeader()->setDefaultSectionSize(grid_->verticalHeader()->defaultSectionSize());
    view_->setShowGrid(grid_->showGrid());
    view_->setAlternatingRowColors(grid_->alternatingRowColors());
    view_->setPalette(grid_->palette());
    view_->setSelectionBehavior(grid_->selectionBehavior());
    for (int c = 0; c < grid_->model()->columnCount(); ++c) {
        view_->setColumnHidden(c, c >= count_);
        if (c < count_) {
            view_->setColumnWidth(c, grid_->columnWidth(c));
            header->setSectionResizeMode(c, grid_->horizontalHeader()->sectionResizeMode(c));
        }
    }
    Place();
    view_->show();
    view_->verticalScrollBar()->setValue(grid_->verticalScrollBar()->value());
}

void FrozenColumns::Place()
{
    if (count_ <= 0)
        return;
    // With a frame of 1, an indicator 14 wide and fixed columns of 60 and 40, the overlay starts
    // at x 15 and is 100 wide.
    int width = 0;
    for (int c = 0; c < count_; ++c)
        width += grid_->columnWidth(c);
    const int left = grid_->frameWidth()
        + (grid_->verticalHeader()->isHidden() ? 0 : grid_->verticalHeader()->width());
    const int height = grid_->viewport()->height()
        + (grid_->horizontalHeader()->isHidden() ? 0 : grid_->horizontalHeader()->height());
    view_->setGeometry(left, grid_->frameWidth(), width, height);
    view_->horizontalHeader()->setFixedHeight(grid_->horizontalHeader()->height());
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        Place();
    return false;
}

} // namespace kx
