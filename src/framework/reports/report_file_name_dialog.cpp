/*
 * Asks for the variant part of a report file name and accepts it only when it is allowed and not
 * yet taken. ShowSetRPTFileName prepares the form and returns the text; btOKClick does the
 * checking for both the OK button and the Enter key. The form must know the folder and report id
 * before it is shown, since the check for an existing file uses them.
 */
#include "framework/reports/report_file_name_dialog.h"

#include "framework/core/form_place.h"
#include "framework/core/layout_store.h"
#include "framework/core/main_window.h"
#include "framework/dialogs/dialog_setup.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/reports/report_folders.h"
#include "framework/reports/report_message_box.h"
#include "framework/reports/report_name_check.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace kx {

namespace {
constexpr int kMaxNameLength = 20;
}

TSetRPTFileName_f::TSetRPTFileName_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("SetRPTFileName_f"));
    setWindowTitle(QStringLiteral(u"報表檔名"));
    resize(380, 130);
    SetBorder(BorderStyle::Dialog);
    lbRPTID = Own(QStringLiteral("lbRPTID"), new QLabel(this));
    lbRPTID->setGeometry(10, 22, 120, 24);
    lbRPTID->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edRPTNam = Own(QStringLiteral("edRPTNam"), new QLineEdit(this));
    edRPTNam->setGeometry(132, 22, 180, 24);
    // The limit holds for setText too, so a current name longer than 20 characters is shown cut
    // off.
    edRPTNam->setMaxLength(kMaxNameLength);
    lbExt = Own(QStringLiteral("lbExt"), new QLabel(QStringLiteral(".fr3"), this));
    lbExt->setGeometry(316, 22, 50, 24);
    lbMsg = Own(QStringLiteral("lbMsg"), new QLabel(this));
    lbMsg->setGeometry(16, 56, 350, 22);
    btOK = Own(QStringLiteral("btOK"), new QPushButton(QStringLiteral(u"確定"), this));
    btOK->setGeometry(102, 90, 75, 26);
    btCancel = Own(QStringLiteral("btCancel"), new QPushButton(QStringLiteral(u"取消"), this));
    btCancel->setGeometry(202, 90, 75, 26);
    // Only Cancel closes the form by itself. OK has no modal result of its own, because the name
    // must pass btOKClick first.
    SetButtonModalResult(btCancel, mrCancel);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    SetUpFrameworkDialog(*this, [this](int key, Qt::KeyboardModifiers shift) {
        if (IsPlainEnter(key, shift) && edRPTNam->hasFocus()) {
            btOKClick();
            return true;
        }
        return false;
    });
    OnShow = [](Form& form) { LoadFormSet(form, false); };
    OnClose = [](Form& form) { SaveFormSet(form, false); };
}

// Each refusal returns without a modal result, which keeps the form open with the typed text for
// another try.
void TSetRPTFileName_f::btOKClick()
{
    const QString name = edRPTNam->text();
    if (name.isEmpty())
        return;
    if (const QString problem = ReportNameProblem(name); !problem.isEmpty()) {
        ReportMessageBox(problem, QStringLiteral(u"報表檔名"), QMessageBox::Critical);
        return;
    }
    // The lookup ignores case, so an existing R1_sales.fr3 also blocks the name SALES. In a rename
    // the unchanged name counts as taken as long as its file is in the folder.
    if (!FindFileNoCase(FPath, FRptId + u'_' + name + QStringLiteral(".fr3")).isEmpty()) {
        ReportMessageBox(QStringLiteral(u"報表檔名己存在,請重新命名!"), QStringLiteral(u"報表檔名己存在"),
                         QMessageBox::Critical);
        return;
    }
    SetModalResult(mrOk);
}

QString ShowSetRPTFileName(int mode, const QString& reportId, const QString& folder,
                           const QString& currentName)
{
    std::unique_ptr<TSetRPTFileName_f> form(Form::Create<TSetRPTFileName_f>());
    PlaceForm(*form, AppMainWindow(), 5);
    form->lbRPTID->setText(reportId + u'_');
    // btOKClick builds the name it looks for from these two fields, so they are set before the
    // form is shown.
    form->FPath = folder;
    form->FRptId = reportId;
    // Any mode other than 2 is treated as a new name, and currentName is then ignored.
    if (mode == 2) {
        form->edRPTNam->setText(currentName);
        form->lbMsg->setText(QStringLiteral(u"請修改報表檔名"));
    } else {
        form->lbMsg->setText(QStringLiteral(u"請輸入新報表檔名"));
    }
    form->edRPTNam->setFocus();
    // The text is read while the form still exists; the unique_ptr destroys it on return.
    return ShowModalWithoutMessageHook(*form) == mrOk ? form->edRPTNam->text() : QString();
}

} // namespace kx
