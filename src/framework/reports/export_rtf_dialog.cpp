/*
 * Asks for the Word export's options in a form that is built once and then reused. ExportRTFDialog
 * resets the boxes, lets ShowFlowOptions show or hide the two dependent ones, runs the form
 * modally and, after OK, copies the three check states into DlgResult. A cancel returns false
 * before DlgResult is written.
 */
#include "framework/reports/export_rtf_dialog.h"

#include "framework/core/help_doc.h"
#include "framework/core/session.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/reports/export_dialog_parts.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace kx {

namespace {

// Becomes null when the form is destroyed, which makes ExportRTFDialog create another.
QPointer<TExportRTFDlg_f>& Dialog()
{
    static QPointer<TExportRTFDlg_f> dialog;
    return dialog;
}

} // namespace

TExportRTFDlg_f::TExportRTFDlg_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("ExportRTFDlg_f"));
    setWindowTitle(QStringLiteral(u"轉出 Word 格式"));
    SetBorder(BorderStyle::Dialog);

    ckPositionalAccuracy = MakeOptionBox(*this, QStringLiteral("ckPositionalAccuracy"),
                                         QStringLiteral(u"轉出後 Word 編輯改用外框模式"), this, 16, 16);
    ckLine = MakeOptionBox(*this, QStringLiteral("ckLine"), QStringLiteral(u"線條是否轉出"), this, 36, 44);
    ckPIC = MakeOptionBox(*this, QStringLiteral("ckPIC"), QStringLiteral(u"圖片是否轉出"), this, 36, 72);

    // Leaves 16 to the left of the longest box and 24 to its right: a box 290 wide gives a form of
    // 330.
    const int width = std::max(300, ckPositionalAccuracy->width() + 40);
    const DialogButtons buttons = AddDialogButtons(*this, width, 108);
    btOK = buttons.ok;
    btCancel = buttons.cancel;
    btHelp = buttons.help;
    resize(width, 146);

    connect(ckPositionalAccuracy, &QCheckBox::clicked, this, &TExportRTFDlg_f::ShowFlowOptions);
    connect(btHelp, &QPushButton::clicked, this, &TExportRTFDlg_f::btHelpClick);
    KeepExportDialog(*this);
}

void TExportRTFDlg_f::ShowFlowOptions()
{
    const bool flowing = !ckPositionalAccuracy->isChecked();
    ckLine->setVisible(flowing);
    ckPIC->setVisible(flowing);
}

void TExportRTFDlg_f::btHelpClick() { ShowHelpDoc(QStringLiteral("GExportRTFDlg01.doc")); }

bool ExportRTFDialog()
{
    if (!Dialog())
        Dialog() = Form::Create<TExportRTFDlg_f>();
    TExportRTFDlg_f& dialog = *Dialog();
    for (QCheckBox* box : {dialog.ckPositionalAccuracy, dialog.ckLine, dialog.ckPIC})
        box->setChecked(true);
    // setChecked does not emit clicked, so the visibility must be set by hand. With frame mode
    // just ticked, both dependent boxes start hidden.
    dialog.ShowFlowOptions();
    if (ShowModalWithoutMessageHook(dialog) != mrOk)
        return false;
    // Hidden boxes keep their ticks, so in frame mode the last two values are whatever was last
    // set, not false.
    DlgResult = {dialog.ckPositionalAccuracy->isChecked(), dialog.ckLine->isChecked(),
                 dialog.ckPIC->isChecked()};
    return true;
}

TExportRTFDlg_f* ExportRTFDlg() { return Dialog(); }

} // namespace kx
