#include "platform/widgets/grid/grid_delegate.h"

#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/grid/data_grid.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace kx {

GridDelegate::GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) { }

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    if (!grid_->BeginCellEdit(index))
        return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const Field* f = grid_->Column(index.column()).field;
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && f && f->IsText() && f->Size() > 0)
        line->setMaxLength(f->Size());
    // The input method reads hints as the editor takes the focus: it asks what its grid asks.
    if (editor && grid_->inputMethodHints().testFlag(Qt::ImhLatinOnly))
        editor->setInputMethodHints(editor->inputMethodHints() | Qt::ImhLatinOnly);
    return editor;
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // An editor that was opened and left untouched writes nothing.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->isModified())
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
}

// Check box cells toggle on a click anywhere in the cell and on the space bar.
bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const bool click = event->type() == QEvent::MouseButtonRelease;
    const bool space = event->type() == QEvent::KeyPress
        && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
            || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Select);
    if (!click && !space)
        return event->type() == QEvent::MouseButtonDblClick; // a press still moves the current cell
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace kx
