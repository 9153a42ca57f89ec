/*
 * Lets the user choose which layout file of one report to use and turns the choice into a full
 * path. ShowSetReportFileDlg fills the combo box through FillList, shows the form unless there is
 * nothing to choose, and builds the file name from the selected row. Row 0 stands for the standard
 * format, so the order in which FillList adds its rows decides what the result means.
 */
#include "framework/reports/report_choice_dialog.h"

#include "framework/core/form_place.h"
#include "framework/core/layout_store.h"
#include "framework/core/main_window.h"
#include "framework/dialogs/dialog_setup.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/reports/report_folders.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace kx {

namespace {
const QString kStandard = QStringLiteral(u"標準格式");
}

TSetReportFileDlg_f::TSetReportFileDlg_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("SetReportFileDlg_f"));
    setWindowTitle(QStringLiteral(u"選取報表"));
    resize(340, 110);
    SetBorder(BorderStyle::Dialog);
    lbSource = Own(QStringLiteral("lbSource"), new QLabel(QStringLiteral(u"報表格式來源"), this));
    lbSource->setGeometry(16, 22, 96, 24);
    cbRptList = Own(QStringLiteral("cbRptList"), new QComboBox(this));
    cbRptList->setGeometry(114, 22, 206, 24);
    btOK = Own(QStringLiteral("btOK"), new QPushButton(QStringLiteral(u"確定"), this));
    btOK->setGeometry(82, 68, 75, 26);
    btCancel = Own(QStringLiteral("btCancel"), new QPushButton(QStringLiteral(u"取消"), this));
    btCancel->setGeometry(182, 68, 75, 26);
    SetButtonModalResult(btOK, mrOk);
    SetButtonModalResult(btCancel, mrCancel);
    // Plain Enter confirms only while the list has the focus; in any other case the handler leaves
    // the key alone.
    SetUpFrameworkDialog(*this, [this](int key, Qt::KeyboardModifiers shift) {
        if (IsPlainEnter(key, shift) && cbRptList->hasFocus()) {
            SetModalResult(mrOk);
            return true;
        }
        return false;
    });
    OnShow = [](Form& form) { LoadFormSet(form, false); };
    OnClose = [](Form& form) { SaveFormSet(form, false); };
}

void TSetReportFileDlg_f::FillList(const QString& folder, const QString& reportId)
{
    cbRptList->clear();
    cbRptList->addItem(kStandard);
    for (const QString& file : NamedReportFiles(folder, reportId))
        cbRptList->addItem(ReportNameOfFile(file, reportId));
    // Row 0 is preselected, so confirming without touching the list gives the standard format.
    cbRptList->setCurrentIndex(0);
}

QString ShowSetReportFileDlg(const QString& folder, const QString& reportId, bool automatic)
{
    QString path = folder;
    if (!path.endsWith(u'/') && !path.endsWith(u'\\'))
        path += u'/';
    std::unique_ptr<TSetReportFileDlg_f> form(Form::Create<TSetReportFileDlg_f>());
    PlaceForm(*form, AppMainWindow(), 5);
    form->FillList(path, reportId);
    // A count of 1 means FillList found no variant. Without automatic the dialog is shown even
    // then.
    const bool confirmed = (automatic && form->cbRptList->count() == 1)
        || ShowModalWithoutMessageHook(*form) == mrOk;
    if (!confirmed)
        return {};
    // The standard format is recognised by its row and not by its text. For id R1, row 0 gives
    // R1.FR3 and a variant A gives R1_A.FR3.
    const QString name = form->cbRptList->currentIndex() <= 0
        ? StandardReportFileName(reportId)
        : NamedReportFileName(reportId, form->cbRptList->currentText());
    // The file as the folder spells it, when it is there.
    const QString found = FindFileNoCase(path, name);
    // A file that is not there still yields a path, so the caller has to check that it exists, as
    // KXMenuSetDefaultReport does.
    return found.isEmpty() ? path + name : found;
}

} // namespace kx
