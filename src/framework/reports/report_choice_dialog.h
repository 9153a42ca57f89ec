#pragma once
// The report choice dialog: the standard format or one variant of a report in a folder.
#include "platform/widgets/forms/form.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kx {

class TSetReportFileDlg_f : public Form {
    Q_OBJECT
public:
    explicit TSetReportFileDlg_f(QWidget* parent = nullptr);

    QLabel* lbSource;
    QComboBox* cbRptList;
    QPushButton* btOK;
    QPushButton* btCancel;

    // "標準格式" first, then the variants of reportId found in folder.
    void FillList(const QString& folder, const QString& reportId);
};

// Returns the full path of the chosen file (folder + id + ".FR3", or folder + id + "_" + variant
// + ".FR3"), or an empty text when cancelled. With automatic and no variant in the folder, the
// standard format is chosen without showing the dialog.
QString ShowSetReportFileDlg(const QString& folder, const QString& reportId, bool automatic);

} // namespace kx
