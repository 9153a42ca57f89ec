#pragma once
// One column of a Dataset: its definition, the properties the framework keeps on every field
// (text colour, previous-row default, label language and the values from before the last
// change, cancel and delete), and typed access to the value in the current record.
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

namespace kx {

class Dataset;

// String/WideString and Memo/WideMemo keep whether the column is national (nvarchar, ntext).
// Decimal values are exact (format::Decimal).
enum class FieldType {
    String,
    WideString,
    Integer,
    Float,
    Decimal,
    Currency,
    Boolean,
    Date,
    Time,
    DateTime,
    Memo,
    WideMemo,
    Blob
};

enum class FieldKind { Data, Calculated, Lookup };

class Field {
public:
    // clNone: no colour set (536870911 in stored texts).
    static constexpr int NoColor = 0x1FFFFFFF;

    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Dataset* DataSet() const { return dataset_; }
    const QString& FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    FieldKind Kind() const { return kind_; }
    int Size() const { return size_; }

    // Position in the dataset's field list; moving a field reorders the others.
    int Index() const;
    void SetIndex(int index);

    bool IsNumeric() const;
    bool IsText() const; // String, WideString, Memo, WideMemo
    bool IsTemporal() const; // Date, Time, DateTime

    QString DisplayLabel() const { return label_.isEmpty() ? name_ : label_; }
    void SetDisplayLabel(const QString& label);
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int width);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }
    // Horizontal placement in grid cells; none set (0): numbers right, everything else left.
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment);
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& format);
    // Whether applied updates write this field (false for a column the query computes).
    bool InUpdate() const { return inUpdate_; }
    void SetInUpdate(bool on) { inUpdate_ = on; }

    int FontColor() const { return fontColor_; }
    void SetFontColor(int color);
    bool DefGetPrev() const { return defGetPrev_; }
    void SetDefGetPrev(bool on) { defGetPrev_ = on; }
    int LGID() const { return lgid_; }
    void SetLGID(int id) { lgid_ = id; }
    // Unassigned (an invalid QVariant) until the dataset first sets them.
    const QVariant& ChangeValue() const { return changeValue_; }
    void SetChangeValue(const QVariant& value) { changeValue_ = value; }
    const QVariant& CancelValue() const { return cancelValue_; }
    void SetCancelValue(const QVariant& value) { cancelValue_ = value; }
    const QVariant& DeleteValue() const { return deleteValue_; }
    void SetDeleteValue(const QVariant& value) { deleteValue_ = value; }

    // Lookup fields: KeyFields of this dataset matched against LookupKeyFields of
    // LookupDataSet give LookupResultField. Several key fields are written "A;B".
    const QString& KeyFields() const { return keyFields_; }
    Dataset* LookupDataSet() const;
    const QString& LookupKeyFields() const { return lookupKeyFields_; }
    const QString& LookupResultField() const { return lookupResultField_; }

    // The value in the dataset's current record (the edit buffer while editing).
    QVariant Value() const;
    // Needs the dataset in edit or insert state; converts to the field's type.
    void SetValue(const QVariant& value);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;

    // The value as a grid shows it (OnGetText, else DisplayFormat applied) and as an editor
    // edits it.
    QString DisplayText() const;
    QString Text() const;
    // An empty text clears a non-text field; otherwise the text is parsed for the type.
    void SetText(const QString& text);

    // Replaces the display text, as the grid's record-number column does. It reads the row being
    // drawn: the field's value, other fields and the dataset's RecNo all refer to that row.
    std::function<QString(const Field&)> OnGetText;

private:
    friend class Dataset;
    Field(Dataset* dataset, const QString& name, FieldType type, FieldKind kind, int size);

    Dataset* dataset_;
    QString name_;
    FieldType type_;
    FieldKind kind_;
    int size_;
    QString label_;
    int displayWidth_;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    QString displayFormat_;
    Qt::Alignment alignment_;
    bool inUpdate_ = true;

    int fontColor_ = NoColor;
    bool defGetPrev_ = false;
    int lgid_ = 0;
    QVariant changeValue_;
    QVariant cancelValue_;
    QVariant deleteValue_;

    QString keyFields_;
    QPointer<Dataset> lookupDataset_;
    QString lookupKeyFields_;
    QString lookupResultField_;

    int slot_ = -1; // column in the row (data) or in the calculated values
    bool fromLayout_ = false; // made from the loaded query's columns, dropped on Close
};

} // namespace kx
