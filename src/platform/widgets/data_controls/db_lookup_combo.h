#pragma once
// A drop-down list of the rows of a lookup dataset, bound to a key field: choosing a row
// stores its key. Bound to a lookup field, it takes the lookup dataset, key and result field
// from that field and stores the key in the field's key field. The list reads the lookup rows
// where they are, without copying them.
#include "platform/widgets/data_controls/data_control.h"

#include <QComboBox>
#include <QPointer>

namespace kx {

class Dataset;

class DBLookupCombo : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);

    // For a plain key field: the rows to pick from, their key field and the fields shown
    // ("NAME" or "CODE;NAME"; the first is the box's text).
    void SetLookup(Dataset* table, const QString& keyField, const QString& displayFields);
    Dataset* LookupTable() const;
    QString LookupField() const;
    QString DisplayFields() const;

    bool ReadOnly() const override { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool DroppedDown() const override { return dropped_; }
    void showPopup() override;
    void hidePopup() override;

    // The row (1-based) of the lookup dataset whose key equals key; 0 when none.
    int RowOfKey(const QVariant& key) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class RowsModel;
    Field* KeyTarget() const; // the field the key goes to
    void Show();
    void Choose(int index);

    RowsModel* rows_;
    QPointer<Dataset> table_;
    QString keyField_;
    QString displayFields_;
    bool readOnly_ = false;
    bool dropped_ = false;
    bool loading_ = false;
};

} // namespace kx
