/*
 * Ties a check box to a field through the link's callbacks: OnLoad sets the box from the field,
 * OnSave writes its state back. A click must first pass Edit(), and only then toggles the box and
 * calls SetModified and UpdateRecord.
 */
#include "platform/widgets/data_controls/db_check_box.h"

#include "platform/data/field.h"

namespace kx {

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), DataControl(this)
{
    DataLink().OnLoad = [this](Field* f) { setChecked(f && IsCheckedValue(f->Value(), checked_)); };
    DataLink().OnSave = [this](Field& f) {
        if (f.DataType() == FieldType::Boolean)
            f.SetValue(isChecked());
        else
            f.SetText(isChecked() ? checked_ : unchecked_);
    };
}

void DBCheckBox::SetValues(const QString& checked, const QString& unchecked)
{
    checked_ = checked;
    unchecked_ = unchecked;
    DataLink().Reset();
}

bool DBCheckBox::IsCheckedValue(const QVariant& value, const QString& checked)
{
    // Null reads as unchecked, and so does any text other than the checked one.
    if (value.isNull() || !value.isValid())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toString().compare(checked, Qt::CaseInsensitive) == 0;
}

// A click changes the field, not only the box; a box that cannot edit stays as it is.
void DBCheckBox::nextCheckState()
{
    if (readOnly_ || !DataLink().Edit())
        return;
    QCheckBox::nextCheckState();
    DataLink().SetModified();
    DataLink().UpdateRecord();
}

} // namespace kx
