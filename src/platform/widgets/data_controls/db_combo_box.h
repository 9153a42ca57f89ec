#pragma once
// A combo box bound to a field. Items may map a shown text to a stored value with a TAB
// ("現金\tC"); the field then holds the value and the box shows the text. A drop-down list
// takes only its items; an editable box also takes typed text.
#include "platform/widgets/data_controls/data_control.h"

#include <QComboBox>

namespace kx {

class DBComboBox : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DBComboBox(QWidget* parent = nullptr);

    // Lines "text" or "text TAB value".
    void SetItems(const QStringList& items);
    QStringList Items() const { return items_; }
    // True: only the items can be chosen (the default); false: text may be typed too.
    void SetDropDownList(bool on);

    // The value stored for the shown text (the text itself for unmapped items and typed text).
    QString ValueOfText(const QString& text) const;
    QString TextOfValue(const QString& value) const;

    bool ReadOnly() const override { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool DroppedDown() const override { return dropped_; }
    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Show(const QString& value);
    bool loading_ = false;
    bool readOnly_ = false;
    bool dropped_ = false;
    QStringList items_;
};

} // namespace kx
