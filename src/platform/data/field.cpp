/*
 * Gives typed and textual access to a value that the owning dataset holds: reads go through
 * Dataset::FieldValue and writes through Dataset::SetFieldValue, which decide between record, edit
 * buffer and calculation. Text for display and editing comes from field_format. The display
 * property setters here store the property and then notify the dataset with DatasetChange. The
 * dataset pointer is used unchecked, so a field must not be used after its dataset is gone.
 */
#include "platform/data/field.h"

#include "platform/data/dataset.h"
#include "platform/data/field_format.h"
#include "platform/data/field_value.h"

namespace kx {

Field::Field(Dataset* dataset, const QString& name, FieldType type, FieldKind kind, int size)
    : dataset_(dataset), name_(name), type_(type), kind_(kind), size_(size),
      displayWidth_(field_value::DefaultDisplayWidth(type, size))
{
}

// Held by a QPointer, so this turns null once the lookup dataset is destroyed.
Dataset* Field::LookupDataSet() const { return lookupDataset_.data(); }

// Searches the dataset's list, so the answer follows reordering; -1 when the field is not in the
// list.
int Field::Index() const
{
    for (int i = 0; i < dataset_->FieldCount(); ++i) {
        if (dataset_->Fields(i) == this)
            return i;
    }
    return -1;
}

void Field::SetIndex(int index) { dataset_->MoveField(this, index); }

bool Field::IsNumeric() const
{
    return type_ == FieldType::Integer || type_ == FieldType::Float || type_ == FieldType::Decimal
        || type_ == FieldType::Currency;
}

bool Field::IsText() const
{
    return type_ == FieldType::String || type_ == FieldType::WideString || type_ == FieldType::Memo
        || type_ == FieldType::WideMemo;
}

bool Field::IsTemporal() const
{
    return type_ == FieldType::Date || type_ == FieldType::Time || type_ == FieldType::DateTime;
}

void Field::SetDisplayLabel(const QString& label)
{
    label_ = label;
    dataset_->Notify(DataEvent::DatasetChange);
}

void Field::SetDisplayWidth(int width)
{
    displayWidth_ = width;
    dataset_->Notify(DataEvent::DatasetChange);
}

void Field::SetVisible(bool visible)
{
    visible_ = visible;
    dataset_->Notify(DataEvent::DatasetChange);
}

void Field::SetAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped: AlignRight | AlignVCenter is kept as AlignRight.
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    dataset_->Notify(DataEvent::DatasetChange);
}

void Field::SetDisplayFormat(const QString& format)
{
    displayFormat_ = format;
    dataset_->Notify(DataEvent::DatasetChange);
}

void Field::SetFontColor(int color)
{
    fontColor_ = color;
    dataset_->Notify(DataEvent::DatasetChange);
}

QVariant Field::Value() const { return dataset_->FieldValue(*this); }

void Field::SetValue(const QVariant& value) { dataset_->SetFieldValue(*this, value); }

bool Field::IsNull() const { return Value().isNull(); }

// Skips DisplayFormat and OnGetText, so the result does not depend on how the field is displayed.
QString Field::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return {};
    if (IsText())
        return v.toString();
    return field_format::EditText(type_, v);
}

// Null and unconvertible values come back as 0, so callers who must tell null from zero need
// IsNull.
int Field::AsInteger() const { return Value().toInt(); }

qint64 Field::AsLargeInt() const { return Value().toLongLong(); }

double Field::AsFloat() const { return Value().toDouble(); }

bool Field::AsBoolean() const { return Value().toBool(); }

QDateTime Field::AsDateTime() const
{
    const QVariant v = Value();
    if (type_ == FieldType::Date)
        return v.toDate().startOfDay();
    // A time has no date, so it is placed on 30 December 1899: 08:30 becomes 1899-12-30 08:30. A
    // null time field gives midnight of that day.
    if (type_ == FieldType::Time)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return v.toDateTime();
}

QString Field::DisplayText() const
{
    // The handler replaces formatting entirely and is called for null values too.
    if (OnGetText)
        return OnGetText(*this);
    return field_format::DisplayText(type_, Value(), displayFormat_);
}

QString Field::Text() const { return field_format::EditText(type_, Value()); }

void Field::SetText(const QString& text)
{
    // An empty text cannot be parsed as a number or date, so it stands for null there. In a text
    // field it is a value of its own and is stored as an empty string.
    if (text.isEmpty() && !IsText())
        Clear();
    else
        SetValue(text);
}

} // namespace kx
