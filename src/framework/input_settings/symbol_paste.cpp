/*
 * Pastes text into a control by borrowing the clipboard: its content is copied, the symbol put in
 * its place, Ctrl+V sent to the focused widget, and the copy put back. Two independent helpers
 * find the field behind a control and test a symbol against that field's type; PasteSymbol calls
 * neither, so a caller wanting the check makes it first.
 */
#include "framework/input_settings/symbol_paste.h"

#include "platform/data/field.h"
#include "platform/widgets/data_controls/data_control.h"
#include "platform/widgets/grid/data_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QThread>
#include <memory>

namespace kx {

namespace {

// The clipboard owns its mime data and drops it when new text is set, so every format is copied
// byte for byte beforehand. Null data gives an empty object.
std::unique_ptr<QMimeData> CopyOf(const QMimeData* data)
{
    auto copy = std::make_unique<QMimeData>();
    if (data) {
        for (const QString& format : data->formats())
            copy->setData(format, data->data(format));
    }
    return copy;
}

void SendCtrlV(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QCoreApplication::sendEvent(target, &press);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

Field* GetControlField(QWidget* control)
{
    if (!control)
        return nullptr;
    // The grid is tried first, so that a cell editor inside it yields the selected column's field.
    if (DataGrid* grid = OwningGrid(control))
        return grid->SelectedField();
    // Climbs the parents up to the window, since focus may sit on an inner part of a data control.
    for (QWidget* w = control; w && !w->isWindow(); w = w->parentWidget()) {
        if (DataControl* data = AsDataControl(w))
            return data->GetField();
    }
    return nullptr;
}

bool SymbolFitsField(const QString& symbol, const Field* field)
{
    if (!field)
        return true;
    switch (field->DataType()) {
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return false;
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Decimal:
    case FieldType::Currency: {
        bool number = false;
        // Surrounding blanks are ignored: " 5 " passes, "5 kg" doesn't.
        symbol.trimmed().toDouble(&number);
        return number;
    }
    default:
        return true;
    }
}

bool PasteSymbol(QWidget* control, const QString& symbol)
{
    if (!control)
        return false;
    // A grid takes typing into its cell editor.
    if (auto* grid = qobject_cast<DataGrid*>(control); grid && grid->currentIndex().isValid())
        grid->QAbstractItemView::edit(grid->currentIndex());
    // Looked up after edit(), because an opened cell editor then has the focus and must receive
    // the keys instead of the grid.
    QWidget* target = control->window()->focusWidget();
    if (!target)
        target = control;

    QClipboard* clipboard = QGuiApplication::clipboard();
    std::unique_ptr<QMimeData> saved = CopyOf(clipboard->mimeData());
    clipboard->setText(symbol);
    SendCtrlV(target);
    // Pending events run while the symbol is still on the clipboard; restoring earlier could let a
    // delayed paste read the old content.
    QCoreApplication::processEvents();
    QThread::msleep(5);
    if (saved->formats().isEmpty())
        clipboard->clear();
    else
        clipboard->setMimeData(saved.release());
    // Means that the keys were sent, not that the control accepted the text.
    return true;
}

} // namespace kx
