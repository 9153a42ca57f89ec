#pragma once
// The print dialog the preview opens before printing: printer, print to file, page range with a
// strict check of the typed pages, copies and collating, print mode and its paper, odd/even,
// duplex and order. OK writes the choices into the report's print options.
#include "platform/report/model/report_enums.h"
#include "platform/widgets/forms/form.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kx {

namespace report {
class Report;
}

class CollatePicture;

class TFRPrintDialog_f : public Form {
    Q_OBJECT
public:
    // Shows the report's print options and duplex; OK writes them back.
    TFRPrintDialog_f(report::Report& report, report::DuplexMode duplex, QWidget* parent = nullptr);

    report::Report* AReport;
    report::DuplexMode ADuplexMode;

    QGroupBox* gbPrinter;
    QLabel* lbName;
    QComboBox* PrintersCB;
    QLabel* lbLocationCaption;
    QLabel* lbLocation;
    QPushButton* btProperties;
    QCheckBox* ckPrintToFile;

    QGroupBox* gbPageRange;
    QRadioButton* rbAll;
    QRadioButton* rbCurrentPage;
    QRadioButton* rbPages;
    QLineEdit* edPages;
    QLabel* lbPagesHint;

    QGroupBox* gbCopies;
    QLabel* lbCopies;
    QSpinBox* edCopies;
    CollatePicture* imCollate;
    QCheckBox* ckCollate;

    QGroupBox* gbPrintMode;
    QComboBox* cbPrintMode;
    QLabel* lbPrintOnPaper;
    QComboBox* cbPrintOnPaper;

    QGroupBox* gbOther;
    QLabel* lbPrint;
    QComboBox* cbPrintPages;
    QLabel* lbDuplex;
    QComboBox* cbDuplex;
    QLabel* lbOrder;
    QComboBox* cbOrder;

    QPushButton* btOK;
    QPushButton* btCancel;

    // The chosen printer becomes current: its location, papers and duplex ability are shown.
    void PrintersCBClick();
    // The default mode prints each page on its own paper, so its paper box rests on "default".
    void PrintModeCBClick();
    // Checks the typed pages, asks for the file when printing to one, writes the options.
    void btOKClick();
    void btHelpClick();

    // The paper code "Print on paper" shows; 0 for "default".
    int PrintOnPaperCode() const;

private:
    void FillPapers(int keepCode);
    void UpdateDuplex();
    void ReadOptions();
    void WriteOptions(const QString& outputFile);
    // The print file's name with the ".prn" extension, or nothing when the user cancels.
    std::optional<QString> AskOutputFile();

    int OldIndex; // the printer's place in the list when the dialog was made; cancel goes back to it
};

// Shows the print dialog for report, the duplex box starting at duplex. True after OK: the
// report's print options and duplex hold the choices. Cancel leaves both, and the current
// printer, as they were.
bool ExecPrintDialog(report::Report& report, report::DuplexMode& duplex);

} // namespace kx
