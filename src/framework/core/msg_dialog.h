#pragma once
// The coded message dialog: every message of the framework and of the programs built on it
// goes through ShowMsg, which shows the modal window TMsg_f and returns the button pressed.
#include "framework/core/kind_icons.h"
#include "platform/widgets/forms/modal_result.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kx {

// The results the message window's buttons give: the forms' modal results under their own names.
enum MsgResult : int {
    MsgOk = mrOk,
    MsgCancel = mrCancel,
    MsgRetry = mrRetry,
    MsgIgnore = mrIgnore,
    MsgYes = mrYes,
    MsgNo = mrNo,
    MsgAll = mrAll,
};

// One row of the message table MSG.
struct MessageRow {
    QString MSG1_MS, MSG2_MS, BTN_MS;
};

// Looks a message code up in table MSG ("select * from MSG where NUM_MS=:NUM_MS"); start-up
// installs the lookup on xDB (message_lookup.h). Without a lookup every code of two or more
// characters behaves like a code not in the table. A lookup may throw (database unreachable):
// the error reaches ShowMsg's caller and no dialog is shown.
using MessageLookup = std::function<std::optional<MessageRow>(const QString& code)>;
void SetMessageLookup(MessageLookup lookup);

// What one character of a button code does to its button.
struct ButtonRow {
    QString caption;
    int result = 0; // 0: pressing it does not close the dialog
    ButtonGlyph glyph = ButtonGlyph::Ok;
    bool isDefault = false; // receives the focus when the dialog opens
    bool prints = false; // prints the error report and keeps the dialog open
};

// The row of the button-code table for c; nullopt for "0" (hidden) and for characters outside
// the table (the button keeps its design caption and has no result).
std::optional<ButtonRow> ButtonRowFor(QChar c);

// The message window. Its controls carry their names as objectName, so they can be found.
class TMsg_f : public QDialog {
    Q_OBJECT
public:
    explicit TMsg_f(QWidget* parent = nullptr);

    QFrame* plMsg = nullptr;
    QLabel* imIcon = nullptr;
    QLabel* lbMsg1 = nullptr;
    QLabel* lbMsg2 = nullptr;
    QFrame* plSol = nullptr;
    QLabel* lbSol1 = nullptr;
    QLabel* lbSol2 = nullptr;
    QLabel* lbSol3 = nullptr;
    QPlainTextEdit* mmErr = nullptr;
    QFrame* plOrgMsg = nullptr;
    QPlainTextEdit* mmOrgMsg = nullptr;
    QPushButton* bt1 = nullptr;
    QPushButton* bt2 = nullptr;
    QPushButton* bt3 = nullptr;

    // Button 1, 2 or 3, found by its name "bt" + number.
    QPushButton* Button(int number) const;

    // Escape (and any other way of closing without a button) answers cancel.
    void reject() override;

    // Whether ShowMsg centres the window (no explicit position was given).
    void SetCentred(bool centred) { centred_ = centred; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ButtonClicked(QPushButton* button);
    void FocusDefaultButton();
    void LayoutOriginalMessage();

    bool centred_ = true;
};

// Shows the message dialog and returns the modal result (MsgResult).
// Kind: one character, the texts are the caller's ("X" shows Msg1 as raw error text); two or
// more characters, a message code looked up in MSG. Kind must not be empty
// (std::invalid_argument). BtnCode: three characters, "" means "001".
int ShowMsg(const QString& Kind, const QString& Msg1, const QString& Msg2 = {}, const QString& BtnCode = {},
            int Top = 0, int Left = 0, bool FullReport = true, const QColor& MsgColor = QColor(0, 0, 128),
            const QColor& SolColor = QColor(0, 0, 255));

// The FullReport flag of the last ShowMsg call; the print action reads it.
bool LastFullReport();

} // namespace kx
