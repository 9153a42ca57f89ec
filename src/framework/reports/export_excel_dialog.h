#pragma once
// The Excel export's option dialog: the page-faithful standard mode or the data conversion of the
// Excel data export, and their options. One dialog serves the whole process, so the user's last
// choices stay until the program ends; only the first call applies the defaults.
#include "platform/widgets/forms/form.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kx {

namespace report {
class Report;
}

class TExportExcelDlg_f : public Form {
    Q_OBJECT
public:
    explicit TExportExcelDlg_f(QWidget* parent = nullptr);

    QGroupBox* gbClass;
    QRadioButton* rbClass2; // standard mode: the page-faithful export
    QRadioButton* rbClass3; // data conversion: the Excel data export
    QCheckBox* ckOnePage;
    QCheckBox* ckPIC;
    QCheckBox* ckNotSuppRepe;
    QCheckBox* ckMasterData;
    QCheckBox* ckWrapText;
    QCheckBox* ckOneRow;
    QPushButton* btOK;
    QPushButton* btCancel;
    QPushButton* btHelp;

    // Pictures only in standard mode; the data options only in data mode.
    void EnableOptions();
    void btHelpClick();
};

// Shows the dialog for report (created on the first call, the bill preset applied then). True
// when the user confirmed; DlgResult then holds [ckOnePage, ckPIC]. The controls stay readable.
bool ExportExcelDialog(const report::Report& report);

// The process's dialog; null before the first ExportExcelDialog.
TExportExcelDlg_f* ExportExcelDlg();

} // namespace kx
