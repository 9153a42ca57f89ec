#pragma once
// An edit with a button beside its text, bound to a field; the button (or F1 from the form's
// keys) runs the control's own dialog, which usually picks a code.
#include "platform/widgets/data_controls/db_edit.h"

#include <functional>

class QAction;

namespace kx {

class DBComboDlg : public DBEdit {
    Q_OBJECT
public:
    explicit DBComboDlg(QWidget* parent = nullptr);

    // Runs OnCustomDlg and emits customDlg.
    void ButtonClick();
    QAction* Button() const { return button_; }

    std::function<void(DBComboDlg&)> OnCustomDlg;

signals:
    void customDlg();

private:
    QAction* button_;
};

} // namespace kx
