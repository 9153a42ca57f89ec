#pragma once
// The Word export's option dialog: frame mode (positional accuracy) or flowing text with or
// without lines and pictures. Created once per process; every call starts with all boxes checked.
#include "platform/widgets/forms/form.h"

class QCheckBox;
class QPushButton;

namespace kx {

class TExportRTFDlg_f : public Form {
    Q_OBJECT
public:
    explicit TExportRTFDlg_f(QWidget* parent = nullptr);

    QCheckBox* ckPositionalAccuracy;
    QCheckBox* ckLine;
    QCheckBox* ckPIC;
    QPushButton* btOK;
    QPushButton* btCancel;
    QPushButton* btHelp;

    // Lines and pictures are a choice of the flowing encoding only.
    void ShowFlowOptions();
    void btHelpClick();
};

// True when the user confirmed; DlgResult then holds [ckPositionalAccuracy, ckLine, ckPIC].
bool ExportRTFDialog();

// The process's dialog; null before the first ExportRTFDialog.
TExportRTFDlg_f* ExportRTFDlg();

} // namespace kx
