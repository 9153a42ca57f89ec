// Editing through the grid: cells write into the dataset's fields, Escape follows the discard
// rule, and CustomEdit columns borrow the form's control of that name over the cell.
#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/widgets/application.h"
#include "platform/widgets/data_controls/data_control.h"
#include "platform/widgets/forms/components.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/grid/grid_indicator.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace kx {

// False tells the delegate to create no editor. A CustomEdit column returns false even when its
// control has just opened, because a line edit must not appear as well.
bool DataGrid::BeginCellEdit(const QModelIndex& index)
{
    if (!index.isValid() || !model_->ColumnEditable(index.column()) || !source_)
        return false;
    if (Column(index.column()).control.kind == ControlTypeEntry::CustomEdit) {
        OpenCustomEdit(index);
        return false;
    }
    try {
        return source_->Edit();
    } catch (...) {
        Application::HandleException(std::current_exception());
        return false;
    }
}

// Writes one cell into the dataset, making its record current first. A step that throws is
// reported and gives false; steps already taken, such as the move to the record, are not undone
// here.
bool DataGrid::WriteCell(int row, int column, const QVariant& value)
{
    Dataset* ds = DataSet();
    if (!ds || !model_->Open() || column < 0 || column >= ColumnCount() || !source_)
        return false;
    const GridColumn& c = Column(column);
    Field* f = c.field;
    if (!f)
        return false;
    try {
        // Rows count from 0 and records from 1, so row 4 is record 5. The move must precede Edit,
        // which acts on the current record.
        if (row + 1 != ds->RecNo())
            ds->SetRecNo(row + 1);
        if (!source_->Edit())
            return false;
        // A Boolean field takes the state itself, any other field a text: with param1 "Y" and
        // param2 "N", a ticked box stores "Y".
        if (c.control.kind == ControlTypeEntry::CheckBox) {
            const bool on = value.toBool();
            if (f->DataType() == FieldType::Boolean)
                f->SetValue(on);
            else
                f->SetText(on ? c.control.param1 : c.control.param2);
        } else {
            f->SetText(value.toString());
        }
    } catch (...) {
        Application::HandleException(std::current_exception());
        return false;
    }
    model_->RefreshRow(ActiveRow());
    return true;
}

// The hook is asked only when an edit or insert has changes to lose, and its refusal leaves the
// record as it is. SyncToDataset follows because cancelling an insert can change which row is
// current.
bool DataGrid::CancelEdit()
{
    Dataset* ds = DataSet();
    if (!ds || !ds->Active())
        return false;
    const DatasetState s = ds->State();
    if ((s == DatasetState::Edit || s == DatasetState::Insert) && ds->Modified() && DiscardHook
        && !DiscardHook(*this))
        return false;
    ds->Cancel();
    SyncToDataset();
    return true;
}

// The plain edit(index) call passes AllEditTriggers, so an edit started from code, as Enter does,
// opens the control whatever editTriggers() allows.
bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A CustomEdit column edits with the form's control; the key that opened it is typed there.
    const bool wanted = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    if (wanted && index.isValid() && index.column() < ColumnCount()
        && Column(index.column()).control.kind == ControlTypeEntry::CustomEdit
        && model_->ColumnEditable(index.column())) {
        if (!OpenCustomEdit(index))
            return false;
        // Only a typed key is passed on; F2 or a double click just opens the control. The text was
        // selected on opening, so the key replaces it.
        if (trigger == QAbstractItemView::AnyKeyPressed && event && event->type() == QEvent::KeyPress)
            QCoreApplication::sendEvent(customEdit_, event);
        return true;
    }
    return QTableView::edit(index, trigger, event);
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in the cell editor walks the grid's own way (tab stops, next-row columns).
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem) {
        // NoHint closes the editor without the base class taking its own step, so the cursor moves
        // once.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        MoveToNextCell(hint == QAbstractItemDelegate::EditPreviousItem);
        return;
    }
    QTableView::closeEditor(editor, hint);
    indicator_->viewport()->update();
}

// Looks for the control among the owner's components first, then by object name in the whole
// window. False means nothing was opened.
bool DataGrid::OpenCustomEdit(const QModelIndex& index)
{
    const QString name = Column(index.column()).control.param1.trimmed();
    QWidget* control = qobject_cast<QWidget*>(FindComponent(OwnerOf(this), name));
    if (!control)
        control = window()->findChild<QWidget*>(name);
    if (!control || control == this)
        return false;
    if (customEdit_ && customEdit_ != control)
        CloseCustomEdit(true);
    // The form's parent, geometry and visibility are saved only when the control is first
    // borrowed. Reopening it on another cell just moves it; saving again would record the viewport
    // as its home.
    if (!customEdit_) {
        customEdit_ = control;
        customEditParent_ = control->parentWidget();
        customEditGeometry_ = control->geometry();
        customEditWasVisible_ = control->isVisible();
        control->setParent(viewport());
        control->installEventFilter(this);
    }
    control->setGeometry(visualRect(index));
    // setParent hides a widget, so it has to be shown again even if it was visible on the form.
    control->show();
    control->raise();
    control->setFocus();
    // As in the grid's own cell editor, typing replaces the value.
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->selectAll();
    return true;
}

void DataGrid::CloseCustomEdit(bool keep)
{
    QPointer<QWidget> control = customEdit_;
    if (!control)
        return;
    // Cleared before anything else: writing the record or moving the focus can lead back here
    // through currentChanged, and that nested call must find nothing to close.
    customEdit_ = nullptr;
    control->removeEventFilter(this);
    if (DataControl* dc = AsDataControl(control)) {
        try {
            if (keep)
                dc->DataLink().UpdateRecord();
            else
                dc->DataLink().Reset();
        } catch (...) {
            Application::HandleException(std::current_exception());
        }
    }
    // The grid takes the focus first: hiding a focused child makes the view step a column on.
    if (control->hasFocus())
        setFocus();
    control->hide();
    // The parent comes first, since geometry is relative to it and changing it hides the control;
    // visibility is therefore restored last.
    control->setParent(customEditParent_);
    control->setGeometry(customEditGeometry_);
    control->setVisible(customEditWasVisible_);
    model_->RefreshRow(ActiveRow());
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == customEdit_ && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        switch (ke->key()) {
        case Qt::Key_Escape:
            ke->accept(); // an ignored key would travel on to the grid
            // Escape drops only what was typed in the control. The key stops here, so CancelEdit
            // does not run and the record's own edit goes on.
            CloseCustomEdit(false);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            const bool back = ke->key() == Qt::Key_Backtab || ke->modifiers().testFlag(Qt::ShiftModifier);
            // Tab moves on regardless of dgTabs, Enter only with dgEnterToTab; otherwise Enter
            // just stores the value and closes. Shift+Enter with that option steps back.
            const bool move = ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab
                || options_.testFlag(dgEnterToTab);
            CloseCustomEdit(true);
            if (move)
                MoveToNextCell(back);
            return true;
        }
        default:
            break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace kx
