#pragma once
// A multi-line text bound to a memo or text field.
#include "platform/widgets/data_controls/data_control.h"

#include <QPlainTextEdit>

namespace kx {

class DBMemo : public QPlainTextEdit, public DataControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    bool ReadOnly() const override { return isReadOnly(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool loading_ = false;
};

} // namespace kx
