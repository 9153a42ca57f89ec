#pragma once
// A check box bound to a field. A Boolean field stores true and false; any other field stores
// the checked and unchecked texts ("T" and "F", "1" and "0", ...), compared case-insensitively
// when read.
#include "platform/widgets/data_controls/data_control.h"

#include <QCheckBox>

namespace kx {

class DBCheckBox : public QCheckBox, public DataControl {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    const QString& ValueChecked() const { return checked_; }
    const QString& ValueUnchecked() const { return unchecked_; }
    void SetValues(const QString& checked, const QString& unchecked);

    bool ReadOnly() const override { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }

    // Whether a stored value reads as checked.
    static bool IsCheckedValue(const QVariant& value, const QString& checked);

protected:
    void nextCheckState() override;

private:
    QString checked_ = QStringLiteral("True");
    QString unchecked_ = QStringLiteral("False");
    bool readOnly_ = false;
};

} // namespace kx
