// Applying input settings records: to edit controls (tab stop, text colour, description), to a
// whole grid (title and row colours) and to grid columns (tab stop, next-row entry, the field's
// text colour and previous-row value).
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/imm_values.h"

#include "platform/data/data_source.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/widgets/controls/control_hint.h"
#include "platform/widgets/forms/components.h"
#include "platform/widgets/grid/control_types.h"
#include "platform/widgets/grid/data_grid.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kx {

namespace {

void SetTextColor(QWidget* control, int color)
{
    QPalette palette = control->palette();
    const QColor c = ColorFromValue(color);
    palette.setColor(QPalette::Text, c);
    // A closed list shows its text in the button colour.
    if (qobject_cast<QComboBox*>(control))
        palette.setColor(QPalette::ButtonText, c);
    control->setPalette(palette);
}

void SetTabStop(QWidget* control, bool on)
{
    // Only the tab bit changes, so a control that takes focus by mouse click still does. Strong
    // focus is 11; taking away the tab bit, 1, leaves 10.
    const int policy = control->focusPolicy();
    control->setFocusPolicy(Qt::FocusPolicy(on ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
}

// The list of next-row columns holds whole names each followed by ";" (one name must not match
// inside another, "QTY;" inside "UQTY;").
bool HasNextRowField(const QString& names, const QString& field)
{
    // Splitting first makes the comparison run on whole names, so "QTY" is not found in a list
    // that holds just "UQTY".
    const QStringList items = names.split(u';', Qt::SkipEmptyParts);
    return items.contains(field, Qt::CaseInsensitive);
}

QString WithNextRowField(const QString& names, const QString& field, bool on)
{
    // A list already in the wanted state comes back unchanged, so no name is added twice and the
    // caller can see by comparing that there is nothing to set.
    if (HasNextRowField(names, field) == on)
        return names;
    // A list that lacks its closing ";" gets one before the new name: "QTY" with PRICE added
    // becomes "QTY;PRICE;".
    if (on)
        return names + (names.isEmpty() || names.endsWith(u';') ? QString() : QStringLiteral(";")) + field
            + u';';
    QStringList kept;
    for (const QString& name : names.split(u';', Qt::SkipEmptyParts)) {
        if (name.compare(field, Qt::CaseInsensitive) != 0)
            kept << name;
    }
    // Removing PRICE from "QTY;PRICE;" gives "QTY;". When no name is left the result is empty, not
    // a lone ";".
    return kept.isEmpty() ? QString() : kept.join(u';') + u';';
}

} // namespace

// Decides which controls may have their text colour set or read. Date and time editors count too,
// being spin boxes in Qt, and a null control gives false.
bool IsEditControl(QWidget* control)
{
    return qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control)
        || qobject_cast<QTextEdit*>(control) || qobject_cast<QAbstractSpinBox*>(control)
        || qobject_cast<QComboBox*>(control);
}

QWidget* FindGridCustomEdit(DataGrid* grid, const QString& fieldName)
{
    if (!grid)
        return nullptr;
    // Found as the grid finds it when it opens the control over a cell.
    for (const ControlTypeEntry& entry : ParseControlTypes(grid->ControlType())) {
        if (entry.kind != ControlTypeEntry::CustomEdit
            || entry.fieldName.compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        const QString name = entry.param1.trimmed();
        // The first custom edit entry for the field decides. If it names no control the search
        // ends here, and later entries for the same field are not tried.
        if (name.isEmpty())
            return nullptr;
        if (auto* control = qobject_cast<QWidget*>(FindComponent(OwnerOf(grid), name)))
            return control;
        return grid->window()->findChild<QWidget*>(name);
    }
    return nullptr;
}

// A grid takes its three colours from the record and nothing else; the tab stop and the
// description are handled for other controls only. In both cases an unset value leaves what the
// control already has.
void TKXFormImm::SetControl(TKXControlIMM* xCIm, QWidget* xCtl)
{
    if (!xCIm || !xCtl)
        return;
    if (auto* grid = qobject_cast<DataGrid*>(xCtl)) {
        if (xCIm->FontColor != clNone)
            grid->SetTitleFontColor(xCIm->FontColor);
        if (xCIm->Color1 != clNone)
            grid->SetTitleColor(xCIm->Color1);
        if (xCIm->Color2 != clNone)
            grid->SetAlternatingRowColor(xCIm->Color2);
        return;
    }
    // "" and "0" are passed over, "1" makes the control a tab stop, and a later value such as "2"
    // takes it out of the tab order.
    if (SortsAfterZero(xCIm->TabStop))
        SetTabStop(xCtl, xCIm->TabStop == u"1");
    if (xCIm->FontColor != clNone && IsEditControl(xCtl))
        SetTextColor(xCtl, xCIm->FontColor);
    if (!xCIm->LongHint.isEmpty())
        SetControlHint(xCtl, WithLongHint(ControlHint(xCtl), xCIm->LongHint));
}

void TKXFormImm::SetGridColumn(TKXControlIMM* xCIm, DataGrid* xGrid, const QString& cField)
{
    if (!xCIm || !xGrid)
        return;
    Field* field = nullptr;
    // Without a dataset the field stays null, but the tab stop and the next-row entry are still
    // set, since those belong to the grid.
    if (Dataset* ds = xGrid->DataSet()) {
        field = ds->FindField(cField);
        // A field this version of the form no longer has: the record waits untouched.
        if (!field)
            return;
    }
    if (SortsAfterZero(xCIm->TabStop))
        xGrid->SetFieldTabStop(cField, xCIm->TabStop == u"1");
    // NextRow has no "leave as is" state: false takes the column out of the grid's list, even if
    // the form itself had put it there.
    const QString names = WithNextRowField(xGrid->NextRowFieldName(), cField, xCIm->NextRow);
    if (names != xGrid->NextRowFieldName())
        xGrid->SetNextRowFieldName(names);
    if (field) {
        // The colour is passed on even when it is clNone, so going back to the default reaches the
        // field as well.
        field->SetFontColor(xCIm->FontColor);
        field->SetDefGetPrev(xCIm->DefGetPrev);
    }
}

void SetGridTabStop(TKXFormImm* xFImm, DataGrid* xG)
{
    if (!xFImm || !xG)
        return;
    for (const auto& record : xFImm->ImmList()) {
        // Only column records take part: "Grid1.QTY" has its dot at 5, which gives the grid
        // "Grid1" and the field "QTY". Records without a dot belong to whole controls.
        const qsizetype dot = record->ID.indexOf(u'.');
        if (dot < 0 || !SortsAfterZero(record->TabStop) || record->ID.left(dot) != xG->objectName())
            continue;
        xG->SetFieldTabStop(record->ID.mid(dot + 1), record->TabStop == u"1");
    }
}

void TKXFormImm::SetControlLongHint()
{
    // Works on whatever record xAtControlIMM points to, so a caller has to set that first, as the
    // settings dialog does.
    TKXControlIMM* record = xAtControlIMM;
    if (!record)
        return;
    // The colour comes before the test for an empty description, because a record may hold a
    // colour without a text of its own.
    if (record->LongColor != clNone && FMsgObject) {
        QPalette palette = FMsgObject->palette();
        palette.setColor(QPalette::WindowText, ColorFromValue(record->LongColor));
        FMsgObject->setPalette(palette);
        bIsChangLongColor = true;
    }
    if (record->LongHint.isEmpty())
        return;
    if (xAtGrid) {
        const Field* field = xAtGrid->SelectedField();
        if (!field)
            return;
        // The grid's hint is extended and the same text goes to the field's custom edit, so the
        // description stays the same when that control has the focus instead of the grid.
        const QString hint = WithLongHint(ControlHint(xAtGrid), record->LongHint);
        SetControlHint(xAtGrid, hint);
        if (QWidget* edit = FindGridCustomEdit(xAtGrid, field->FieldName()))
            SetControlHint(edit, hint);
    } else if (xAtControl) {
        SetControlHint(xAtControl, WithLongHint(ControlHint(xAtControl), record->LongHint));
    }
}

} // namespace kx
