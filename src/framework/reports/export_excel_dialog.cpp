/*
 * Builds a modal option form once and reuses it for later exports. ExportExcelDialog creates the
 * form when there is none, lets EnableOptions bring the boxes in line with the chosen radio
 * button, shows it and, after OK, puts two check states into DlgResult. The other choices stay on
 * the controls, which callers reach through ExportExcelDlg.
 */
#include "framework/reports/export_excel_dialog.h"

#include "framework/core/help_doc.h"
#include "framework/core/session.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/reports/export_dialog_parts.h"
#include "platform/report/model/report.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace kx {

namespace {

// A QPointer turns null by itself when the form is destroyed, so the next ExportExcelDialog builds
// a new form instead of using a dead pointer.
QPointer<TExportExcelDlg_f>& Dialog()
{
    static QPointer<TExportExcelDlg_f> dialog;
    return dialog;
}

} // namespace

TExportExcelDlg_f::TExportExcelDlg_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("ExportExcelDlg_f"));
    setWindowTitle(QStringLiteral(u"轉出 Excel 格式"));
    SetBorder(BorderStyle::Dialog);

    gbClass = Own(QStringLiteral("gbClass"), new QGroupBox(QStringLiteral(u" 轉檔處理方式 "), this));
    rbClass2 = Own(QStringLiteral("rbClass2"),
                   new QRadioButton(QStringLiteral(u"標準模式(建議用於單據類表單或有圖片之報表)"), gbClass));
    rbClass3 = Own(QStringLiteral("rbClass3"),
                   new QRadioButton(QStringLiteral(u"資料轉檔(建議用於後續資料要再統計分析時)"), gbClass));
    rbClass2->move(12, 24);
    rbClass3->move(12, 52);
    // The buttons must have their final size before groupWidth is computed from them below.
    rbClass2->adjustSize();
    rbClass3->adjustSize();
    rbClass3->setChecked(true);

    int top = 100;
    // Each call places a box at top and moves top down by 26. Six boxes starting at 100 leave top
    // at 256, so the buttons sit at 266 and the form is 304 high.
    const auto option = [this, &top](const char* name, const QString& caption, bool checked, int indent = 0) {
        QCheckBox* box = MakeOptionBox(*this, QString::fromLatin1(name), caption, this, 20 + indent, top);
        box->setChecked(checked);
        top += 26;
        return box;
    };
    ckOnePage = option("ckOnePage", QStringLiteral(u"第二頁起表頭不顯示"), false);
    ckPIC = option("ckPIC", QStringLiteral(u"圖片是否轉出"), true);
    ckMasterData = option("ckMasterData", QStringLiteral(u"只轉出主要資料"), false);
    ckNotSuppRepe = option("ckNotSuppRepe", QStringLiteral(u"顯示重覆的值"), false, 20);
    ckWrapText = option("ckWrapText", QStringLiteral(u"自動換列"), true, 20);
    ckOneRow = option("ckOneRow", QStringLiteral(u"多列欄位轉成單列"), false, 20);

    // Wide enough for the longest caption in any font the desktop gives.
    const int groupWidth = std::max({360, rbClass2->width() + 28, rbClass3->width() + 28});
    gbClass->setGeometry(8, 6, groupWidth, 84);
    const int width = groupWidth + 16;
    const DialogButtons buttons = AddDialogButtons(*this, width, top + 10);
    btOK = buttons.ok;
    btCancel = buttons.cancel;
    btHelp = buttons.help;
    resize(width, top + 48);

    connect(rbClass2, &QRadioButton::clicked, this, &TExportExcelDlg_f::EnableOptions);
    connect(rbClass3, &QRadioButton::clicked, this, &TExportExcelDlg_f::EnableOptions);
    connect(ckMasterData, &QCheckBox::clicked, this, [this] {
        if (ckMasterData->isChecked())
            ckOnePage->setChecked(true);
        EnableOptions();
    });
    // Either way this box is clicked, ckOnePage is ticked again while ckMasterData is on. The user
    // can still untick ckOnePage afterwards, since it stays enabled.
    connect(ckOneRow, &QCheckBox::clicked, this, [this] {
        if (ckMasterData->isChecked())
            ckOnePage->setChecked(true);
    });
    connect(btHelp, &QPushButton::clicked, this, &TExportExcelDlg_f::btHelpClick);
    KeepExportDialog(*this);
}

void TExportExcelDlg_f::EnableOptions()
{
    ckPIC->setEnabled(rbClass2->isChecked());
    ckMasterData->setEnabled(rbClass3->isChecked());
    // The data options follow the radio button, not the tick in ckMasterData. Disabling a box
    // leaves its tick as it was.
    const bool dataOptions = ckMasterData->isEnabled();
    ckNotSuppRepe->setEnabled(dataOptions);
    ckWrapText->setEnabled(dataOptions);
    ckOneRow->setEnabled(dataOptions);
    ckOnePage->setEnabled(true);
}

void TExportExcelDlg_f::btHelpClick() { ShowHelpDoc(QStringLiteral("GExportExcelDlg01.doc")); }

bool ExportExcelDialog(const report::Report& report)
{
    if (!Dialog()) {
        Dialog() = Form::Create<TExportExcelDlg_f>();
        Dialog()->ckOnePage->setChecked(false);
        Dialog()->ckPIC->setChecked(true);
        if (report.KXReportType == report::TKXReportType::rtBill)
            Dialog()->rbClass2->setChecked(true);
    }
    TExportExcelDlg_f& dialog = *Dialog();
    // Needed on every call: setChecked in code does not emit clicked, so the bill preset alone
    // would leave the wrong boxes enabled.
    dialog.EnableOptions();
    if (ShowModalWithoutMessageHook(dialog) != mrOk)
        return false;
    // isChecked also answers for a disabled box, so in data mode the second value is still the
    // last tick of ckPIC.
    DlgResult = {dialog.ckOnePage->isChecked(), dialog.ckPIC->isChecked()};
    return true;
}

TExportExcelDlg_f* ExportExcelDlg() { return Dialog(); }

} // namespace kx
