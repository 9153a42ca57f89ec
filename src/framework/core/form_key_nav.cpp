/*
 * Decides, for a form's Enter, Up, Down and F5 keys, whether the focus leaves the current control,
 * and fills an empty numbered field from the one before it. FormKeyNav resolves the focus widget
 * to its owning control, asks ShouldMove whether that control needs the key itself, and lets
 * NextCtl walk the focus chain. After Enter or Down it hands the old and the new control to
 * CarryOver, which copies through the dataset field or as plain text. The old control has to be
 * taken before the focus moves. A key set to 0 tells the caller that it was used up.
 */
#include "framework/core/form_key_nav.h"

#include "framework/core/form_hooks.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/widgets/data_controls/db_combo_box.h"
#include "platform/widgets/data_controls/db_combo_dlg.h"
#include "platform/widgets/data_controls/db_date_time_picker.h"
#include "platform/widgets/data_controls/db_lookup_combo.h"
#include "platform/widgets/data_controls/db_memo.h"
#include "platform/widgets/grid/data_grid.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

namespace kx {

namespace {

// Left and Right are not counted, so FormKeyNav returns on them and they keep their meaning inside
// the control.
bool IsArrow(int key) { return key == Qt::Key_Up || key == Qt::Key_Down; }

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

bool InsideDataGrid(const QWidget* w)
{
    // The walk starts at the parent, so a grid is not inside itself and can still be a tab stop
    // for NextInTabOrder.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const DataGrid*>(p))
            return true;
        if (p->isWindow())
            break;
    }
    return false;
}

// The control key handling is about: a grid's cell editor counts as its grid, a combo box's
// line edit as its combo box.
QWidget* OwningControl(QWidget* w)
{
    // The grid search runs first, so a combo box serving as a cell editor resolves to the grid and
    // not to itself.
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<DataGrid*>(p))
            return p;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget()); combo && combo->lineEdit() == w)
        return combo;
    return w;
}

bool IsEditControl(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const DBComboBox*>(w) || qobject_cast<const DBLookupCombo*>(w);
}

// The first matching class decides, so the data-bound classes must be tested before the general Qt
// classes, whose rules differ. False leaves the key with the control.
bool ShouldMove(QWidget* control, int key, Qt::KeyboardModifiers shift)
{
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    const bool altDown = key == Qt::Key_Down && shift.testFlag(Qt::AltModifier);
    // Alt+Down stays with the control, and so does every key inside a grid. An open list keeps the
    // arrows but not Enter, which still moves on.
    if (auto* combo = qobject_cast<DBComboBox*>(control))
        return !(altDown || InsideDataGrid(control) || (IsArrow(key) && combo->DroppedDown()));
    // The date picker is excluded so that it reaches its own test below, which also looks at
    // Alt+Down and the open state.
    if (qobject_cast<DBComboDlg*>(control) && !qobject_cast<DBDateTimePicker*>(control))
        return !InsideDataGrid(control);
    // Unlike with DBComboBox, an open list here keeps Enter as well as the arrows.
    if (auto* lookup = qobject_cast<DBLookupCombo*>(control))
        return !(altDown || InsideDataGrid(control) || lookup->DroppedDown());
    if (auto* picker = qobject_cast<DBDateTimePicker*>(control))
        return !(altDown || InsideDataGrid(control) || (IsArrow(key) && picker->DroppedDown()));
    // In multi-line text Enter and the bare arrows belong to the text, so only Ctrl with an arrow
    // leaves it.
    if (qobject_cast<QPlainTextEdit*>(control) || qobject_cast<QTextEdit*>(control))
        return IsArrow(key) && ctrl;
    if (IsEditControl(control))
        return true;
    if (qobject_cast<QAbstractItemView*>(control))
        return IsArrow(key) && ctrl;
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return !(IsArrow(key) && combo->view() && combo->view()->isVisible());
    return IsEnter(key);
}

QString ControlText(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->text();
    return {};
}

bool ControlReadOnly(const QWidget* w)
{
    if (auto* d = AsDataControl(const_cast<QWidget*>(w)); d && d->ReadOnly())
        return true;
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->isReadOnly();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(w))
        return s->isReadOnly();
    return false;
}

// EDQTY09 -> EDQTY10, EDNO1 -> EDNO2; empty when the name does not end in digits.
QString NextNumberedName(const QString& name)
{
    // The lazy first group leaves the whole run of trailing digits to the second: "ED109" splits
    // into "ED" and "109", not "ED10" and "9".
    static const QRegularExpression trailing(QStringLiteral("^(.*?)(\\d+)$"));
    const auto match = trailing.match(name.toUpper());
    if (!match.hasMatch())
        return {};
    const QString digits = match.captured(2);
    const qulonglong next = digits.toULongLong() + 1;
    // Padding to the old width keeps leading zeros: "007" gives "008", while "99" grows to "100".
    return match.captured(1) + QStringLiteral("%1").arg(next, digits.size(), 10, QLatin1Char('0'));
}

// Lookup fields carry their key: the value goes from one key field to the other.
Field* CarriedField(Field* field)
{
    if (field->Kind() == FieldKind::Lookup)
        return field->DataSet()->FindField(field->KeyFields());
    return field;
}

void CopyBoundValue(DataControl& from, DataControl& to)
{
    Field* oldField = from.GetField();
    Field* newField = to.GetField();
    if (!oldField || !newField || from.GetDataSource() != to.GetDataSource())
        return;
    Dataset* data = oldField->DataSet();
    // Moving through a record that is only being browsed must not write to it.
    if (!data || data->State() == DatasetState::Browse || data->State() == DatasetState::Inactive)
        return;
    // Type, kind and size must agree before a value is carried, which also pairs a lookup field
    // only with another lookup field.
    if (oldField->DataType() != newField->DataType() || oldField->Kind() != newField->Kind()
        || oldField->Size() != newField->Size())
        return;
    Field* source = CarriedField(oldField);
    Field* target = CarriedField(newField);
    if (source && target)
        target->SetValue(source->Value());
}

void CopyText(QWidget* from, QWidget* to)
{
    const QString text = ControlText(from);
    if (auto* combo = qobject_cast<DBComboBox*>(to)) {
        // The cast of from holds because CarryOver has already required the same class name for
        // both controls. Text that is not found gives -1, which leaves nothing selected.
        combo->setCurrentIndex(qobject_cast<QComboBox*>(from)->findText(text));
    } else if (auto* lookup = qobject_cast<QComboBox*>(to)) {
        if (lookup->isEditable())
            lookup->setEditText(text);
        else
            lookup->setCurrentIndex(lookup->findText(text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(to)) {
        edit->setText(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(to)) {
        memo->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(to)) {
        rich->setPlainText(text);
    }
}

void SelectAllIfNothingSelected(QWidget* w)
{
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    // A combo box that is not editable has no line edit, so edit becomes null and nothing is
    // selected.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        edit = combo->lineEdit();
    if (edit && !edit->hasSelectedText())
        edit->selectAll();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w); memo && !memo->textCursor().hasSelection())
        memo->selectAll();
}

// The next control in tab order that takes the focus, within form; null when there is none.
QWidget* NextInTabOrder(QWidget& form, QWidget* from, bool forward)
{
    QWidget* w = from ? from : &form;
    // Inside a grid the chain continues from the grid itself.
    w = OwningControl(w);
    for (QWidget* start = w;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // The focus chain is a ring, so coming back to the start means that no other widget
        // qualified.
        if (!w || w == start)
            return nullptr;
        // isVisibleTo asks whether the widget would show together with the form, so the search
        // also works while the form itself is still hidden.
        if (w != &form && w->window() == &form && w->isVisibleTo(&form) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !InsideDataGrid(w))
            return w;
    }
}

void MoveFocus(QWidget& form, QWidget* to)
{
    if (!to)
        return;
    // The tab reason makes a QLineEdit without an input mask select its text, as a real Tab press
    // does.
    to->setFocus(Qt::TabFocusReason);
    // Offscreen and inactive windows keep no focus widget; the form still remembers it.
    if (form.focusWidget() != to)
        to->setFocus();
}

} // namespace

void NextCtl(int key, QWidget& form)
{
    MoveFocus(form, NextInTabOrder(form, form.focusWidget(), key != Qt::Key_Up));
}

void CarryOver(QWidget* left, QWidget* entered)
{
    try {
        if (!left || !entered || left == entered || !IsEditControl(left) || !IsEditControl(entered))
            return;
        // Comparing class names keeps the copy between controls of one kind, which CopyText relies
        // on.
        if (left->parentWidget() != entered->parentWidget()
            || qstrcmp(left->metaObject()->className(), entered->metaObject()->className()) != 0)
            return;
        if (!ControlText(entered).isEmpty() || ControlText(left).isEmpty())
            return;
        const QString expected = NextNumberedName(left->objectName());
        if (expected.isEmpty() || entered->objectName().toUpper() != expected || ControlReadOnly(entered))
            return;
        DataControl* from = AsDataControl(left);
        DataControl* to = AsDataControl(entered);
        const bool fromBound = from && from->GetDataSource() && !from->DataField().isEmpty();
        const bool toBound = to && to->GetDataSource() && !to->DataField().isEmpty();
        // When only one of the two is bound, neither branch runs and no value is copied, but the
        // entered control still gets its text selected.
        if (fromBound && toBound)
            CopyBoundValue(*from, *to);
        else if (!fromBound && !toBound)
            CopyText(left, entered);
        SelectAllIfNothingSelected(entered);
    } catch (...) {
        // A failed carry-over only means nothing was carried.
    }
}

void FormKeyNav(QWidget& form, int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F5) {
        // Handled: a key left to travel on after the dialog moved the focus would reach the
        // form again and open it a second time.
        if (ShowSetIMMHook) {
            ShowSetIMMHook(form.focusWidget());
            key = 0;
        }
        return;
    }
    if (!IsEnter(key) && !IsArrow(key))
        return;
    QWidget* focused = form.focusWidget();
    if (!focused)
        return;
    QWidget* active = OwningControl(focused);

    // Ctrl+Down leaves a data grid for the next control in tab order, however the grid would
    // take the arrow itself.
    if (qobject_cast<DataGrid*>(active) && key == Qt::Key_Down && shift.testFlag(Qt::ControlModifier)) {
        NextCtl(key, form);
        key = 0;
        return;
    }
    if (!ShouldMove(active, key, shift))
        return;
    NextCtl(key, form);
    // Up is used up here without a carry-over, since values are carried only in the forward
    // direction.
    if (!IsEnter(key) && key != Qt::Key_Down) {
        key = 0;
        return;
    }
    // If the focus did not move, both arguments are the same control and CarryOver returns at
    // once. The key is used up even then.
    CarryOver(active, OwningControl(form.focusWidget() ? form.focusWidget() : active));
    key = 0;
}

} // namespace kx
