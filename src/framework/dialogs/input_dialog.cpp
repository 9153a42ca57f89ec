/*
 * Asks for one line of text in a small modal box and returns it. ShowInputDlg creates the form,
 * sets its texts, centres it and runs it; the form ends with OK, Cancel or Enter in the edit. The
 * prompt may widen the form, and the resize handler then fits the edit and the buttons to the new
 * width. Cancel returns an empty string, which a caller cannot tell from an empty input that was
 * confirmed.
 */
#include "framework/dialogs/input_dialog.h"

#include "framework/core/layout_store.h"
#include "framework/dialogs/dialog_setup.h"
#include "framework/dialogs/message_hook_pause.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <memory>

namespace kx {

namespace {

constexpr int kClientWidth = 290;
constexpr int kClientHeight = 112;
constexpr int kMargin = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 26;
constexpr int kButtonTop = 74;
constexpr int kButtonGap = 18;
// Limits the default text as well as typing: a line edit cuts longer text to its maximum length.
constexpr int kMaxLength = 20;

void CentreOnDesktop(QWidget& form)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out task bars and need not start at 0, hence left and top are
    // added. In an area 1920 wide, a form of 290 gets the offset (1920 - 290) / 2 = 815.
    const QRect area = screen->availableGeometry();
    const QRect frame = form.frameGeometry();
    form.move(area.left() + (area.width() - frame.width()) / 2,
              area.top() + (area.height() - frame.height()) / 2);
}

} // namespace

TInputDlg_f::TInputDlg_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("InputDlg_f"));
    resize(kClientWidth, kClientHeight);
    SetBorder(BorderStyle::Dialog);
    // A title and nothing else: the dialog ends through its buttons only.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint
                       | Qt::WindowContextHelpButtonHint));

    lbMsg = Own(QStringLiteral("lbMsg"), new QLabel(this));
    lbMsg->move(kMargin, 14);
    edValue = Own(QStringLiteral("edValue"), new QLineEdit(this));
    edValue->setGeometry(kMargin, 38, kClientWidth - 2 * kMargin, 24);
    edValue->setMaxLength(kMaxLength);
    btOK = Own(QStringLiteral("btOK"), new QPushButton(QStringLiteral(u"確定"), this));
    btCancel = Own(QStringLiteral("btCancel"), new QPushButton(QStringLiteral(u"取消"), this));
    for (QPushButton* b : {btOK, btCancel})
        b->resize(kButtonWidth, kButtonHeight);
    // Called directly, since the buttons must have their places before the first resize event
    // comes.
    PlaceButtons();
    SetButtonModalResult(btOK, mrOk);
    SetButtonModalResult(btCancel, mrCancel);

    SetUpFrameworkDialog(*this, [this](int key, Qt::KeyboardModifiers shift) {
        // Enter confirms only while the edit has the focus, so on the Cancel button it does not
        // count as OK. Returning false leaves the key to the usual handling.
        if (IsPlainEnter(key, shift) && edValue->hasFocus()) {
            SetModalResult(mrOk);
            return true;
        }
        return false;
    });
    OnClose = [](Form& form) { SaveFormSet(form, false); };
}

void TInputDlg_f::SetPrompt(const QString& prompt)
{
    lbMsg->setText(prompt);
    lbMsg->adjustSize();
    // The label must have its new size before it is measured. A label 300 wide needs 332, so a
    // form of 290 grows by 42; the difference is added to the frame's width, which keeps the
    // borders out of the sum. A shorter prompt does not make the form narrower again.
    const int needed = lbMsg->width() + 2 * kMargin;
    if (needed > width())
        SetBounds(x(), y(), frameGeometry().width() + needed - width(), frameGeometry().height());
}

// A null character shows the text openly. Otherwise the style sheet picks the sign by its code, 42
// for '*', and the echo mode does the hiding; both are needed.
void TInputDlg_f::SetPasswordChar(QChar passwordChar)
{
    passwordChar_ = passwordChar;
    if (passwordChar.isNull()) {
        edValue->setStyleSheet(QString());
        edValue->setEchoMode(QLineEdit::Normal);
        return;
    }
    // The style sheet is the one place a line edit takes a password character of the caller's.
    edValue->setStyleSheet(
        QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(passwordChar.unicode())));
    edValue->setEchoMode(QLineEdit::Password);
}

// Uses the edit and the buttons without a null test, so they must exist before a resize event
// arrives. Qt holds that event back while the form is hidden.
void TInputDlg_f::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    edValue->resize(width() - 2 * kMargin, edValue->height());
    PlaceButtons();
}

// Centres the pair with its gap: at width 290, left is (290 - 150 - 18) / 2 = 61 and Cancel starts
// at 154, which leaves 61 on the right too.
void TInputDlg_f::PlaceButtons()
{
    const int left = (width() - 2 * kButtonWidth - kButtonGap) / 2;
    btOK->move(left, kButtonTop);
    btCancel->move(left + kButtonWidth + kButtonGap, kButtonTop);
}

QString ShowInputDlg(const QString& caption, const QString& prompt, const QString& defaultText,
                     QChar passwordChar)
{
    std::unique_ptr<TInputDlg_f> form(Form::Create<TInputDlg_f>());
    form->setWindowTitle(caption);
    // The prompt has to be set before CentreOnDesktop, because it may widen the form.
    form->SetPrompt(prompt);
    form->SetPasswordChar(passwordChar);
    form->edValue->setText(defaultText);
    // With the default text selected, typing replaces it at once.
    form->edValue->selectAll();
    form->edValue->setFocus();
    CentreOnDesktop(*form);
    const bool confirmed = ShowModalWithoutMessageHook(*form) == mrOk;
    return confirmed ? form->edValue->text() : QString();
}

} // namespace kx
