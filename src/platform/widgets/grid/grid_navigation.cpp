// The grid's cursor and keys: the current row follows the dataset and moves it, Tab walks the
// columns that take it and goes on to the next row, Escape reaches the discard rule, other keys
// go to the framework's grid key hook.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/application.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/grid/grid_indicator.h"

#include <QKeyEvent>

namespace kx {

void DataGrid::SyncToDataset()
{
    indicator_->viewport()->update();
    const int row = ActiveRow();
    if (row < 0 || row >= model_->rowCount() || ColumnCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    if (current.row() == row && current.column() >= 0)
        return;
    int column = current.column();
    if (column < 0 || column >= ColumnCount()) {
        column = 0;
        while (column < ColumnCount() - 1 && (column < fixedCols_ || !ColumnTabStop(column)))
            ++column;
    }
    const bool was = syncing_;
    syncing_ = true;
    const QModelIndex target = model_->index(row, column);
    selectionModel()->setCurrentIndex(
        target,
        QItemSelectionModel::ClearAndSelect
            | (options_.testFlag(dgRowSelect) ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    scrollTo(target);
    syncing_ = was;
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base commits an open editor into the record it belongs to before the cursor moves.
    QTableView::currentChanged(current, previous);
    if (customEdit_)
        CloseCustomEdit(true);
    if (syncing_ || !current.isValid())
        return;
    Dataset* ds = DataSet();
    if (!ds || !model_->Open() || current.row() == ActiveRow())
        return;
    syncing_ = true;
    try {
        ds->SetRecNo(current.row() + 1);
    } catch (...) {
        // A record that cannot be posted keeps the cursor; the error is reported as any other.
        Application::HandleException(std::current_exception());
    }
    syncing_ = false;
    SyncToDataset();
}

void DataGrid::MoveToNextCell(bool backwards)
{
    Dataset* ds = DataSet();
    if (!ds || !model_->Open() || ColumnCount() == 0)
        return;
    auto takesTab = [this](int c) { return c >= fixedCols_ && ColumnTabStop(c); };
    int first = -1, last = -1;
    for (int c = 0; c < ColumnCount(); ++c) {
        if (takesTab(c)) {
            if (first < 0)
                first = c;
            last = c;
        }
    }
    if (first < 0)
        return;
    const int row = std::max(0, currentIndex().row());
    const int column = currentIndex().column();
    if (!backwards) {
        const Field* f = SelectedField();
        const bool endOfRow = column >= last || (f && IsNextRowField(f->FieldName()));
        if (!endOfRow) {
            int c = column + 1;
            while (!takesTab(c))
                ++c;
            SetSelectedIndex(c);
            return;
        }
        if (row + 1 < model_->rowCount()) {
            setCurrentIndex(model_->index(row + 1, first));
            return;
        }
        // Past the last row: a new row, unless this one is a new row nobody has touched.
        if (options_.testFlag(dgEditing) && source_ && source_->AutoEdit()
            && !(ds->State() == DatasetState::Insert && !ds->Modified())) {
            try {
                ds->Append();
            } catch (...) {
                Application::HandleException(std::current_exception());
                return;
            }
            SyncToDataset();
            SetSelectedIndex(first);
        }
        return;
    }
    if (column > first) {
        int c = column - 1;
        while (c > first && !takesTab(c))
            --c;
        SetSelectedIndex(c);
    } else if (row > 0) {
        setCurrentIndex(model_->index(row - 1, last));
    }
}

bool DataGrid::HandleGridKey(QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        CancelEdit();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!options_.testFlag(dgTabs))
            return false;
        MoveToNextCell(event->key() == Qt::Key_Backtab || mods.testFlag(Qt::ShiftModifier));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods != Qt::NoModifier)
            return false;
        // Enter in the cell editor: the editor commits and closes itself.
        if (state() == QAbstractItemView::EditingState && !options_.testFlag(dgEnterToTab))
            return true;
        if (options_.testFlag(dgEnterToTab))
            MoveToNextCell(false);
        else if (currentIndex().isValid())
            QAbstractItemView::edit(currentIndex());
        return true;
    default:
        return false;
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    if (HandleGridKey(event)) {
        event->accept();
        return;
    }
    const bool navigation = event->key() >= Qt::Key_Home && event->key() <= Qt::Key_PageDown;
    if (!navigation && GridKeyHook) {
        int key = event->key();
        GridKeyHook(*this, key, event->modifiers());
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

} // namespace kx
