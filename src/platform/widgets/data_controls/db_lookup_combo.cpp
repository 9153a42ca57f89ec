/*
 * Presents the rows of a lookup dataset as a combo box list and keeps the selected row in step
 * with the key stored in the bound field. RowsModel reads the rows on demand. Show goes from
 * stored key to row, and Choose goes from the chosen row to the key it writes, ending in Show so
 * that the box reflects what the field holds.
 */
#include "platform/widgets/data_controls/db_lookup_combo.h"

#include "platform/data/dataset.h"
#include "platform/widgets/data_controls/closed_list_keys.h"

#include <QAbstractListModel>
#include <QKeyEvent>

namespace kx {

// Reads the dataset through the box at each call and caches only the row count, so a change of
// bound field or table needs no update here, only a reload.
class DBLookupCombo::RowsModel : public QAbstractListModel {
public:
    explicit RowsModel(DBLookupCombo* box) : QAbstractListModel(box), box_(box) { }

    int rowCount(const QModelIndex& parent) const override
    {
        Dataset* t = box_->LookupTable();
        return parent.isValid() || !t || !t->Active() ? 0 : t->RecordCount();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        Dataset* t = box_->LookupTable();
        if (!t || !t->Active() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        // The box shows the first display field; the open list shows them all.
        const QList<Field*> shown = t->FieldList(box_->DisplayFields());
        QStringList parts;
        for (Field* f : shown) {
            // Model rows count from 0, dataset records from 1.
            parts << t->RecordText(index.row() + 1, *f);
            // With "CODE;NAME" the closed box reads only CODE, while the open list joins both with
            // two spaces.
            if (!box_->DroppedDown())
                break;
        }
        return parts.join(QStringLiteral("  "));
    }

    void Reload()
    {
        beginResetModel();
        count_ = rowCount({});
        endResetModel();
    }
    // Rows read again only when their number changed, so an open choice is not lost.
    void Sync()
    {
        if (rowCount({}) != count_)
            Reload();
    }

private:
    int count_ = 0;
    DBLookupCombo* box_;
};

DBLookupCombo::DBLookupCombo(QWidget* parent) : QComboBox(parent), DataControl(this)
{
    rows_ = new RowsModel(this);
    setModel(rows_);
    DataLink().OnLoad = [this](Field*) { Show(); };
    // An empty handler is enough here, since Choose never marks the link modified.
    DataLink().OnSave = [](Field&) {}; // a choice is written when it is made
    connect(this, &QComboBox::activated, this, &DBLookupCombo::Choose);
}

void DBLookupCombo::SetLookup(Dataset* table, const QString& keyField, const QString& displayFields)
{
    table_ = table;
    keyField_ = keyField;
    displayFields_ = displayFields;
    rows_->Reload();
    Show();
}

Dataset* DBLookupCombo::LookupTable() const
{
    const Field* f = GetField();
    if (f && f->Kind() == FieldKind::Lookup)
        return f->LookupDataSet();
    return table_.data();
}

QString DBLookupCombo::LookupField() const
{
    const Field* f = GetField();
    return f && f->Kind() == FieldKind::Lookup ? f->LookupKeyFields() : keyField_;
}

QString DBLookupCombo::DisplayFields() const
{
    const Field* f = GetField();
    // Display fields given to SetLookup win over the lookup field's own result field.
    if (f && f->Kind() == FieldKind::Lookup)
        return displayFields_.isEmpty() ? f->LookupResultField() : displayFields_;
    return displayFields_;
}

Field* DBLookupCombo::KeyTarget() const
{
    Field* f = GetField();
    // The key field lies in the same dataset as the lookup field; the result is null when that
    // dataset has no field of that name.
    if (f && f->Kind() == FieldKind::Lookup)
        return f->DataSet()->FindField(f->KeyFields());
    return f;
}

int DBLookupCombo::RowOfKey(const QVariant& key) const
{
    Dataset* t = LookupTable();
    Field* k = t && t->Active() ? t->FindField(LookupField()) : nullptr;
    if (!k || key.isNull())
        return 0;
    // Keys are compared as text, so an integer 5 matches a string "5". The scan is linear and the
    // first match wins.
    const QString wanted = key.toString();
    for (int r = 1, n = t->RecordCount(); r <= n; ++r) {
        if (t->RecordValue(r, *k).toString() == wanted)
            return r;
    }
    return 0;
}

// Sync must come before the index is set, because a model reset clears the selection.
void DBLookupCombo::Show()
{
    loading_ = true;
    rows_->Sync();
    const Field* target = KeyTarget();
    // Record 3 becomes index 2; a key without a row gives 0 and so -1, which selects nothing.
    setCurrentIndex(target ? RowOfKey(target->Value()) - 1 : -1);
    loading_ = false;
}

void DBLookupCombo::Choose(int index)
{
    if (loading_)
        return;
    Dataset* t = LookupTable();
    Field* k = t && t->Active() ? t->FindField(LookupField()) : nullptr;
    Field* target = KeyTarget();
    if (!k || !target || index < 0 || readOnly_ || target->ReadOnly() || !DataLink().Edit()) {
        // The box already shows the row the user chose, so a refused choice has to be put back to
        // the stored key.
        Show();
        return;
    }
    target->SetValue(t->RecordValue(index + 1, *k));
    Show();
}

void DBLookupCombo::showPopup()
{
    if (readOnly_)
        return;
    // Set before the reload because data() returns the full row text only while this flag is on.
    dropped_ = true;
    rows_->Reload();
    Show();
    QComboBox::showPopup();
}

void DBLookupCombo::hidePopup()
{
    dropped_ = false;
    QComboBox::hidePopup();
}

void DBLookupCombo::keyPressEvent(QKeyEvent* event)
{
    if (ArrowLeftToForm(event, dropped_)) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace kx
