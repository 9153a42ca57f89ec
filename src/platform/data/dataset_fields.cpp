// The field list of a Dataset: defining, finding, moving and removing fields.
#include "platform/data/dataset.h"
#include "platform/data/dataset_record.h"

#include <algorithm>

namespace kx {

// All the Add methods and BindLayout create fields here. The dataset must be closed because the
// values of a row are laid out by slot when it is loaded. Names are trimmed and must be unique
// regardless of case. The dataset owns the field, and the returned pointer stays valid while the
// list grows or is reordered.
Field* Dataset::NewField(const QString& name, FieldType type, FieldKind kind, int size)
{
    CheckInactive();
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw DatasetError(Prefixed(QStringLiteral("A field needs a name")));
    if (FindField(trimmed))
        throw DatasetError(Prefixed(QStringLiteral("Duplicate field name '%1'").arg(trimmed)));
    fields_.push_back(std::unique_ptr<Field>(new Field(this, trimmed, type, kind, size)));
    AssignSlots();
    return fields_.back().get();
}

Field* Dataset::AddField(const QString& name, FieldType type, int size)
{
    return NewField(name, type, FieldKind::Data, size);
}

Field* Dataset::AddCalcField(const QString& name, FieldType type, int size)
{
    return NewField(name, type, FieldKind::Calculated, size);
}

Field* Dataset::AddLookupField(const QString& name, FieldType type, const QString& keyFields,
                               Dataset* lookupDataSet, const QString& lookupKeyFields,
                               const QString& lookupResultField, int size)
{
    // Everything is checked before NewField runs, so a refused definition leaves no half-made
    // field in the list.
    if (!lookupDataSet || keyFields.trimmed().isEmpty() || lookupKeyFields.trimmed().isEmpty()
        || lookupResultField.trimmed().isEmpty())
        throw DatasetError(Prefixed(QStringLiteral("Lookup field '%1' needs key fields, a lookup dataset, "
                                                   "lookup key fields and a result field")
                                        .arg(name)));
    // Only the number of names is compared: "A;B" against "X" is refused. Whether the named fields
    // exist is not checked here.
    if (keyFields.split(u';', Qt::SkipEmptyParts).size()
        != lookupKeyFields.split(u';', Qt::SkipEmptyParts).size())
        throw DatasetError(Prefixed(QStringLiteral("Lookup field '%1': key fields and lookup key fields "
                                                   "differ in number")
                                        .arg(name)));
    Field* field = NewField(name, type, FieldKind::Lookup, size);
    field->keyFields_ = keyFields;
    field->lookupDataset_ = lookupDataSet;
    field->lookupKeyFields_ = lookupKeyFields;
    field->lookupResultField_ = lookupResultField;
    return field;
}

// Destroys the field, so pointers to it are dead afterwards. A null or foreign pointer is ignored.
// The slots close up: without slot 1, the field at slot 2 moves to 1, which would misread the rows
// of an open dataset.
void Dataset::RemoveField(Field* field)
{
    CheckInactive();
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [field](const auto& f) { return f.get() == field; });
    if (it == fields_.end())
        return;
    fields_.erase(it);
    AssignSlots();
    Notify(DataEvent::DatasetChange);
}

// An index out of range gives null, unlike FieldByName, which throws for an unknown name.
Field* Dataset::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        return nullptr;
    return fields_[size_t(index)].get();
}

// Ignores case and surrounding blanks, and returns null when nothing matches.
Field* Dataset::FindField(const QString& name) const
{
    const QString wanted = name.trimmed();
    for (const auto& f : fields_) {
        if (f->FieldName().compare(wanted, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field* Dataset::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name))
        return f;
    throw DatasetError(Prefixed(QStringLiteral("Field '%1' not found").arg(name)));
}

// Splits at semicolons and skips blank parts, so "A; B;;" gives A and B. The result is never
// empty, which lets callers take the first entry without asking.
QList<Field*> Dataset::FieldList(const QString& names) const
{
    QList<Field*> list;
    for (const QString& name : names.split(u';', Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            list << FieldByName(name);
    }
    if (list.isEmpty())
        throw DatasetError(Prefixed(QStringLiteral("No field names given")));
    return list;
}

void Dataset::MoveField(Field* field, int index)
{
    const auto it = std::find_if(fields_.begin(), fields_.end(),
                                 [field](const auto& f) { return f.get() == field; });
    if (it == fields_.end())
        return;
    // Ownership is taken out first, since erasing the entry would otherwise destroy the field.
    std::unique_ptr<Field> owned = std::move(*it);
    fields_.erase(it);
    // The limit applies to the list without the field, so index is its final position. In a list
    // of four, index 9 becomes 3, the last place.
    index = std::clamp(index, 0, int(fields_.size()));
    fields_.insert(fields_.begin() + index, std::move(owned));
    // Slots keep the row layout: moving a column in a grid moves no data.
    Notify(DataEvent::DatasetChange);
}

// Data fields keep their row column in creation order; moving them later changes only the
// field list order.
void Dataset::AssignSlots()
{
    std::vector<Field*> data;
    std::vector<Field*> calc;
    for (const auto& f : fields_)
        (f->Kind() == FieldKind::Data ? data : calc).push_back(f.get());
    // Fields that have a slot come first, in slot order. Those without one compare as equal, so
    // the stable sort leaves them in list order behind the rest. A list of C (2), A (0), D (new),
    // B (1) becomes A, B, C, D, and D gets slot 3.
    auto bySlot = [](Field* a, Field* b) {
        if (a->slot_ < 0 || b->slot_ < 0)
            return a->slot_ >= 0 && b->slot_ < 0;
        return a->slot_ < b->slot_;
    };
    std::stable_sort(data.begin(), data.end(), bySlot);
    std::stable_sort(calc.begin(), calc.end(), bySlot);
    // Stored fields and all other kinds are numbered separately, each from 0. A slot therefore
    // means something only together with the kind of the field: it indexes either the stored
    // values of a row or its calculated ones.
    for (size_t i = 0; i < data.size(); ++i)
        data[i]->slot_ = int(i);
    for (size_t i = 0; i < calc.size(); ++i)
        calc[i]->slot_ = int(i);
    // After this dataFields_[n] is the field with slot n, which Load relies on when it looks up
    // types.
    dataFields_ = std::move(data);
    calcFields_ = std::move(calc);
}

void Dataset::CheckInactive() const
{
    if (Active())
        throw DatasetError(Prefixed(QStringLiteral("Cannot perform this operation on an open dataset")));
}

void Dataset::CheckActive() const
{
    if (!Active())
        throw DatasetError(Prefixed(QStringLiteral("Cannot perform this operation on a closed dataset")));
}

// For a dataset named Orders the text becomes "Orders: No field names given"; without an object
// name it stays as it is.
QString Dataset::Prefixed(const QString& message) const
{
    return objectName().isEmpty() ? message : objectName() + QStringLiteral(": ") + message;
}

} // namespace kx
