// Field values of a Dataset: reading the current record or the edit buffer, assigning with
// the ChangeValue copy, and working out calculated and lookup fields.
#include "platform/data/dataset.h"
#include "platform/data/dataset_record.h"
#include "platform/data/field_value.h"

namespace kx {

namespace {

// The value a ChangeValue/CancelValue/DeleteValue keeps: a copied null stays distinguishable
// from "never assigned" (an invalid QVariant).
QVariant HistoryCopy(const QVariant& value) { return value.isNull() ? QVariant::fromValue(nullptr) : value; }

// Points the dataset at one row's context for as long as it lives.
template <typename Context>
class ContextScope {
public:
    // Keeps a reference to the dataset's context pointer and remembers what it held. Scopes can
    // therefore nest, and the destructor restores the outer context even when a calculation
    // throws.
    ContextScope(const Context*& current, const Context* next) : current_(current), outer_(current)
    {
        current_ = next;
    }
    ~ContextScope() { current_ = outer_; }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    const Context*& current_;
    const Context* outer_;
};

QString InvalidValueText(const QVariant& value, const Field& field)
{
    return QStringLiteral("'%1' is not a valid value for field '%2'")
        .arg(value.toString(), field.DisplayLabel());
}

} // namespace

// Outside editing this indexes rows_ with cur_, so callers must first make sure there is a current
// record. The reference lasts until the row list or the buffer changes.
const std::vector<QVariant>& Dataset::CurrentValues() const
{
    return Editing() ? editBuffer_ : rows_[size_t(cur_)].values;
}

// The single read path for field values. While a context is set, it answers for that context's row
// instead of the current record, which is how event handlers and lookups read a row that is not
// current. slot_ indexes the data values or the calculated values depending on the field's kind.
QVariant Dataset::FieldValue(const Field& field) const
{
    const size_t slot = size_t(field.slot_);
    if (calc_) {
        if (field.Kind() == FieldKind::Data)
            return (*calc_->values)[slot];
        return (*calc_->target)[slot];
    }
    if (!Active() || cur_ < 0)
        return {};
    if (field.Kind() == FieldKind::Data)
        return CurrentValues()[slot];
    // Calculated values are worked out on first read and reused until calcValid_ is cleared.
    EnsureCalculated();
    return calcBuffer_[slot];
}

QVariant Dataset::RowValue(int pos, const Field& field) const
{
    // The current row may live in the edit buffer, so it is read through FieldValue. Inside a
    // context FieldValue would answer for the context's row, so then even the current position is
    // read from rows_.
    if (!calc_ && pos == cur_)
        return FieldValue(field);
    const Record& r = rows_[size_t(pos)];
    if (field.Kind() == FieldKind::Data)
        return r.values[size_t(field.slot_)];
    if (otherCalcPos_ != pos) {
        // Marked invalid first: if Calculate throws, the partly filled buffer is not taken for
        // this row's values on the next call.
        otherCalcPos_ = -1;
        Calculate(pos, r.values, otherCalc_);
        otherCalcPos_ = pos;
    }
    return otherCalc_[size_t(field.slot_)];
}

QString Dataset::RecordText(int recNo, const Field& field) const
{
    // Record numbers start at 1, so recNo 1 is rows_[0]. A field of another dataset or a number
    // out of range gives an empty text.
    if (field.DataSet() != this || !Active() || recNo < 1 || recNo > Count())
        return {};
    const int pos = recNo - 1;
    if (!calc_ && pos == cur_)
        return field.DisplayText();
    std::vector<QVariant> calculated;
    const std::vector<QVariant>& values = rows_[size_t(pos)].values;
    Calculate(pos, values, calculated);
    // The false clears calculating, so code run from DisplayText can read this row but
    // SetFieldValue refuses to assign to it.
    const CalcContext context{pos, &values, &calculated, calc_, false};
    const ContextScope scope(calc_, &context);
    return field.DisplayText();
}

void Dataset::EnsureCalculated() const
{
    if (calcValid_ || calcFields_.empty())
        return;
    Calculate(cur_, CurrentValues(), calcBuffer_);
    // Set last, so a calculation that throws is tried again on the next read.
    calcValid_ = true;
}

// Lookups first, then the form's OnCalcFields, as the forms expect to read resolved lookups
// in their calculations.
void Dataset::Calculate(int pos, const std::vector<QVariant>& values, std::vector<QVariant>& out) const
{
    // Starting from nulls keeps a calculated field that OnCalcFields does not assign from showing
    // another row's value.
    out.assign(calcFields_.size(), QVariant());
    if (calcFields_.empty())
        return;
    const CalcContext context{pos, &values, &out, calc_};
    const ContextScope scope(calc_, &context);
    // Results land in calcFields_ order. A lookup keyed on another lookup field resolves just when
    // that field comes earlier; otherwise its key still reads as null.
    for (Field* f : calcFields_) {
        if (f->Kind() == FieldKind::Lookup)
            out[size_t(f->slot_)] = ResolveLookup(*f);
    }
    // The handler takes a non-const Dataset, but its assignments to calculated fields go through
    // SetFieldValue into out, not into the record.
    if (OnCalcFields)
        OnCalcFields(const_cast<Dataset&>(*this));
}

QVariant Dataset::ResolveLookup(const Field& field) const
{
    const Dataset* lookup = field.LookupDataSet();
    if (!lookup || !lookup->Active())
        return {};
    const QList<Field*> keys = FieldList(field.KeyFields());
    QVariantList values;
    for (Field* k : keys) {
        QVariant v = FieldValue(*k);
        // One null key part means no match, so the lookup dataset is not searched.
        if (v.isNull())
            return {};
        values << v;
    }
    // A single key is passed as a bare value, several as a list in the order of KeyFields.
    const QVariant key = values.size() == 1 ? values.first() : QVariant(values);
    return lookup->Lookup(field.LookupKeyFields(), key, field.LookupResultField());
}

// Has two modes. Inside a calculation just calculated fields may be assigned, straight into the
// context's target and without notification. Otherwise the dataset must be editing, and the value
// goes into the edit buffer.
void Dataset::SetFieldValue(Field& field, const QVariant& value)
{
    const size_t slot = size_t(field.slot_);
    if (calc_) {
        if (!calc_->calculating || field.Kind() != FieldKind::Calculated)
            throw DatasetError(
                Prefixed(QStringLiteral("Field '%1' cannot be modified").arg(field.DisplayLabel())), &field);
        auto converted = field_value::Convert(field.DataType(), value);
        if (!converted)
            throw DatasetError(Prefixed(InvalidValueText(value, field)), &field);
        field.changeValue_ = HistoryCopy((*calc_->target)[slot]);
        (*calc_->target)[slot] = std::move(*converted);
        return;
    }
    CheckActive();
    if (!Editing())
        throw DatasetError(Prefixed(QStringLiteral("Dataset not in edit or insert mode")), &field);
    if (field.ReadOnly() || field.Kind() == FieldKind::Calculated)
        throw DatasetError(
            Prefixed(QStringLiteral("Field '%1' cannot be modified").arg(field.DisplayLabel())), &field);
    if (field.Kind() == FieldKind::Lookup) {
        SetLookupValue(field, value);
        return;
    }
    // Conversion comes before anything is stored, so a rejected value leaves the buffer and
    // ChangeValue as they were.
    auto converted = field_value::Convert(field.DataType(), value);
    if (!converted)
        throw DatasetError(Prefixed(InvalidValueText(value, field)), &field);
    field.changeValue_ = HistoryCopy(editBuffer_[slot]);
    editBuffer_[slot] = std::move(*converted);
    modified_ = true;
    // Cleared before the notification, so a listener that reads a calculated field gets it worked
    // out from the new value.
    calcValid_ = false;
    Notify(DataEvent::FieldChange, &field);
}

// Picking a lookup value writes the matching key into this dataset's key fields.
void Dataset::SetLookupValue(Field& field, const QVariant& value)
{
    const Dataset* lookup = field.LookupDataSet();
    if (!lookup || !lookup->Active())
        throw DatasetError(
            Prefixed(
                QStringLiteral("The lookup dataset of field '%1' is not open").arg(field.DisplayLabel())),
            &field);
    const QList<Field*> keys = FieldList(field.KeyFields());
    QVariantList keyValues;
    if (value.isNull()) {
        // Clearing the lookup clears all of its key fields.
        for (int i = 0; i < keys.size(); ++i)
            keyValues << QVariant();
    } else {
        // The lookup runs backwards here: the result field is searched for the chosen value and
        // the key fields are returned, as one value or as a list for several keys.
        const QVariant found = lookup->Lookup(field.LookupResultField(), value, field.LookupKeyFields());
        if (found.isNull())
            throw DatasetError(Prefixed(InvalidValueText(value, field)), &field);
        keyValues = keys.size() == 1 ? QVariantList{found} : found.toList();
    }
    // Read before the keys are written, because the lookup's value follows from them.
    const QVariant before = FieldValue(field);
    for (int i = 0; i < keys.size() && i < keyValues.size(); ++i)
        SetFieldValue(*keys[i], keyValues[i]);
    field.changeValue_ = HistoryCopy(before);
    Notify(DataEvent::FieldChange, &field);
}

// The member pointer lets one loop fill whichever of the fields' history values the caller names.
void Dataset::CopyCurrentInto(QVariant Field::*slot)
{
    for (const auto& f : fields_)
        (*f).*slot = HistoryCopy(FieldValue(*f));
}

} // namespace kx
