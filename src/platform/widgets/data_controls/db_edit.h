#pragma once
// A one-line edit bound to a field: the edit text while it has the focus, the display text
// otherwise. Escape drops what was typed since the last write.
#include "platform/widgets/data_controls/data_control.h"

#include <QLineEdit>

namespace kx {

class DBEdit : public QLineEdit, public DataControl {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    bool ReadOnly() const override { return isReadOnly(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The text shown for the field; subclasses that show values differently replace it.
    virtual QString TextOf(const Field& field) const;
    // Writes text into the field.
    virtual void Save(Field& field, const QString& text);
};

} // namespace kx
