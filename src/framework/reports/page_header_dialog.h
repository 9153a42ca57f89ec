#pragma once
// The page header dialog: pick a company page header template (report id "SYS_PH") and copy
// its header into one report file (mode 2) or, in batch, into the bill reports of the chosen
// languages (mode 1).
#include "platform/widgets/forms/form.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kx::report {
class ReportPreview;
class Report;
struct PreparedReport;
} // namespace kx::report

namespace kx {

class DBComboBox;

class TSetDefPageHeader_f : public Form {
    Q_OBJECT
public:
    explicit TSetDefPageHeader_f(QWidget* parent = nullptr);
    ~TSetDefPageHeader_f() override;

    DBComboBox* cbRptList;
    QLabel* lbCategory;
    QCheckBox* ckChinese;
    QCheckBox* ckEnglish;
    report::ReportPreview* pvHeader;
    QPushButton* btOK;
    QPushButton* btCancel;

    std::unique_ptr<report::Report> FReport; // the chosen template, as shown
    int nRunMode = 2;
    QString cToFileName;

    // Loads the chosen template and shows it.
    void ShowTemplate();
    void btOKClick();

private:
    void FormShow();
    void RestoreReportList();

    std::unique_ptr<report::PreparedReport> prepared_;
    QPointer<DBComboBox> oldRptList;
    QString oldRptID;
    bool borrowed_ = false;
};

// mode 1: batch update of the report folder; mode 2: the header of fileName. True when the
// dialog was confirmed and the update done.
bool ShowSetDefPageHeader(int mode, const QString& fileName);

} // namespace kx
