#pragma once
// The one-line input dialog: a prompt, an edit box of at most 20 characters that can hide what
// is typed behind a password character, OK and Cancel.
#include "platform/widgets/forms/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kx {

class TInputDlg_f : public Form {
    Q_OBJECT
public:
    explicit TInputDlg_f(QWidget* parent = nullptr);

    QLabel* lbMsg;
    QLineEdit* edValue;
    QPushButton* btOK;
    QPushButton* btCancel;

    // The prompt; the dialog widens so that a long prompt stays readable.
    void SetPrompt(const QString& prompt);
    // QChar() shows the text; any other character stands in for every typed character.
    void SetPasswordChar(QChar passwordChar);
    QChar PasswordChar() const { return passwordChar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtons();

    QChar passwordChar_;
};

// Asks for one short text. Returns the edit box's text after OK (or Enter in the box), an
// empty text after Cancel.
QString ShowInputDlg(const QString& caption, const QString& prompt, const QString& defaultText,
                     QChar passwordChar = QChar());

} // namespace kx
