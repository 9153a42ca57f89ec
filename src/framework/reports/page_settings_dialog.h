#pragma once
// The page-settings dialog: paper (the current printer's papers or a size of one's own),
// orientation and margins of one report page, and the printer, whose stored settings for this
// report come back when it is chosen.
#include "platform/widgets/forms/form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kx {

namespace report {
class Report;
class ReportPage;
} // namespace report

class OrientationPicture;

class TFRPageSettingsForm_f : public Form {
    Q_OBJECT
public:
    explicit TFRPageSettingsForm_f(QWidget* parent = nullptr);

    // The page edited; set both before showing.
    report::ReportPage* Page() const { return FPage; }
    void SetPage(report::ReportPage* page) { FPage = page; }
    report::Report* Report() const { return FReport; }
    void SetReport(report::Report* report) { FReport = report; }

    QGroupBox* gbPaper;
    QComboBox* cbPaper; // the custom size first, then the printer's papers
    QLabel* lbWidth;
    QLineEdit* edWidth;
    QLabel* lbWidthMm;
    QLabel* lbHeight;
    QLineEdit* edHeight;
    QLabel* lbHeightMm;

    QGroupBox* gbOrientation;
    QRadioButton* rbPortrait;
    QRadioButton* rbLandscape;
    OrientationPicture* imPortrait;
    OrientationPicture* imLandscape;

    QGroupBox* gbMargins;
    QLabel* lbLeft;
    QLineEdit* edLeft;
    QLabel* lbTop;
    QLineEdit* edTop;
    QLabel* lbRight;
    QLineEdit* edRight;
    QLabel* lbBottom;
    QLineEdit* edBottom;

    QCheckBox* ckUserDefault; // kept hidden; the caller reads it

    QGroupBox* gbPrinter;
    QLabel* lbLocationCaption;
    QLabel* lbLocation;
    QLabel* lbName;
    QComboBox* PrintersCB;
    QPushButton* btProperties;

    QPushButton* btOK;
    QPushButton* btCancel;
    QPushButton* btHelp;

    // Fills the fields from the page.
    void FormShow();
    // The chosen printer becomes current; this report's stored settings for it are shown.
    void PrintersCBClick();
    // A paper or orientation chosen: the printer's size of that paper, as oriented.
    void PaperChosen();
    void OrientationChosen();
    // Checks the numbers and writes the page; a text that is no number keeps the dialog open.
    void btOKClick();
    void btHelpClick();

private:
    void FillPapers();
    void SelectPaperCode(int code);
    void SelectPaperName(const QString& name);
    void ShowOrientation(bool landscape);
    void ShowPaperSize();

    report::ReportPage* FPage = nullptr;
    report::Report* FReport = nullptr;
    bool FUpdating = false; // fields being filled: their change handlers keep still
};

// Shows the page-settings dialog for page of report. True after OK, when the page holds the new
// paper, orientation and margins; *asUserDefault (when given) then says whether the margins are
// to become the user's default.
bool ExecPageSettingsDialog(report::ReportPage& page, report::Report& report, bool* asUserDefault);

} // namespace kx
