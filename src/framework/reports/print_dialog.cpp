/*
 * Builds and runs the modal print dialog, moving a report's print options into the controls and
 * back. ExecPrintDialog creates the form; its constructor lays out the controls, fills the lists
 * that depend on the printer, then reads the report's options into them. Choosing a printer
 * changes the report engine's current printer at once, so closing without OK puts the earlier one
 * back. The options are written only on OK, after the page text and any output file have been
 * accepted. The duplex choice travels separately, through ADuplexMode, and reaches the caller only
 * on OK.
 */
#include "framework/reports/print_dialog.h"

#include "framework/core/help_doc.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/reports/page_range_text.h"
#include "framework/reports/print_dialog_controls.h"
#include "framework/reports/print_pictures.h"
#include "framework/reports/printer_properties.h"
#include "platform/report/model/paper_sizes.h"
#include "platform/report/model/report.h"
#include "platform/report/print/printer_list.h"
#include "platform/widgets/color_value.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <memory>

namespace kx {

namespace {

// The client area sets the button row: Cancel starts at 470 - 80 - 8 = 382 and OK at 470 - 160 -
// 18 = 292, 10 pixels apart, both at y = 402 - 26 - 12 = 364. The lowest group boxes end at 252 +
// 100 = 352, so a lower height would push the buttons into them.
constexpr int kClientWidth = 470;
constexpr int kClientHeight = 402;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kMaxCopies = 9999;
const QString kHelpDocument = QStringLiteral("G_Print.doc");

// The geometry is relative to parent, not to the form. Without items the list starts empty with
// index -1, as the paper box does until FillPapers runs.
QComboBox* MakeCombo(Form& form, const QString& name, QWidget* parent, const QRect& geometry,
                     const QStringList& items = {})
{
    auto* combo = form.Own(name, new QComboBox(parent));
    combo->setGeometry(geometry);
    combo->addItems(items);
    return combo;
}

} // namespace

// OldIndex is taken before PrintersCBClick can change the current printer, since OnClose needs the
// printer from before the dialog. It indexes PrinterNames(), the same list PrintersCB is filled
// from, and is -1 when the current printer is not in it.
TFRPrintDialog_f::TFRPrintDialog_f(report::Report& report, report::DuplexMode duplex, QWidget* parent)
    : Form(parent), AReport(&report), ADuplexMode(duplex),
      OldIndex(int(report::PrinterNames().indexOf(report::CurrentPrinterName())))
{
    setObjectName(QStringLiteral("FRPrintDialog_f"));
    setWindowTitle(ReportCaption("printDialog.caption"));
    resize(kClientWidth, kClientHeight);
    SetBorder(BorderStyle::Dialog);
    SetColor(ColorToValue(DlgColor));

    gbPrinter = MakeCaptionGroup(*this, QStringLiteral("gbPrinter"), "printDialog.printer",
                                 QRect(8, 6, 454, 84));
    lbName = MakePlacedLabel(*this, QStringLiteral("lbName"), ReportCaption("printDialog.name"), gbPrinter,
                             12, 28);
    PrintersCB = MakeCombo(*this, QStringLiteral("PrintersCB"), gbPrinter, QRect(70, 24, 264, 24),
                           report::PrinterNames());
    btProperties = Own(QStringLiteral("btProperties"),
                       new QPushButton(ReportCaption("printDialog.properties"), gbPrinter));
    btProperties->setGeometry(344, 23, 98, kButtonHeight);
    lbLocationCaption = MakePlacedLabel(*this, QStringLiteral("lbLocationCaption"),
                                        ReportCaption("printDialog.location"), gbPrinter, 12, 56);
    lbLocation = MakePlacedLabel(*this, QStringLiteral("lbLocation"), QString(), gbPrinter, 70, 56);
    // The label is created empty and would be sized to no text; the fixed width leaves room for
    // the location PrintersCBClick sets later.
    lbLocation->setFixedWidth(264);
    ckPrintToFile = Own(QStringLiteral("ckPrintToFile"),
                        new QCheckBox(ReportCaption("printDialog.printToFile"), gbPrinter));
    ckPrintToFile->setGeometry(344, 54, 104, 22);

    gbPageRange = MakeCaptionGroup(*this, QStringLiteral("gbPageRange"), "printDialog.pageRange",
                                   QRect(8, 96, 264, 150));
    rbAll = Own(QStringLiteral("rbAll"),
                new QRadioButton(ReportCaption("printDialog.allPages"), gbPageRange));
    rbAll->setGeometry(12, 24, 200, 22);
    rbCurrentPage = Own(QStringLiteral("rbCurrentPage"),
                        new QRadioButton(ReportCaption("printDialog.currentPage"), gbPageRange));
    rbCurrentPage->setGeometry(12, 48, 200, 22);
    rbPages = Own(QStringLiteral("rbPages"),
                  new QRadioButton(ReportCaption("printDialog.pages"), gbPageRange));
    rbPages->setGeometry(12, 74, 76, 22);
    edPages = Own(QStringLiteral("edPages"), new QLineEdit(gbPageRange));
    edPages->setGeometry(90, 73, 162, 24);
    lbPagesHint = MakePlacedLabel(*this, QStringLiteral("lbPagesHint"),
                                  ReportCaption("printDialog.pagesHint"), gbPageRange, 12, 102);
    // The hint wraps, so the one-line size MakePlacedLabel gave it is replaced by a box of 240 by
    // 42.
    lbPagesHint->setWordWrap(true);
    lbPagesHint->setGeometry(12, 102, 240, 42);
    rbAll->setChecked(true);

    gbCopies = MakeCaptionGroup(*this, QStringLiteral("gbCopies"), "printDialog.copies",
                                QRect(280, 96, 182, 150));
    lbCopies = MakePlacedLabel(*this, QStringLiteral("lbCopies"), ReportCaption("printDialog.copiesCount"),
                               gbCopies, 12, 28);
    edCopies = Own(QStringLiteral("edCopies"), new QSpinBox(gbCopies));
    edCopies->setGeometry(96, 24, 74, 24);
    // The range also bounds what ReadOptions puts in: stored copies of 0 show as 1, and 12000 as
    // 9999.
    edCopies->setRange(1, kMaxCopies);
    edCopies->setValue(1);
    imCollate = Own(QStringLiteral("imCollate"), new CollatePicture(gbCopies));
    imCollate->setGeometry(12, 64, 92, 40);
    ckCollate = Own(QStringLiteral("ckCollate"),
                    new QCheckBox(ReportCaption("printDialog.collate"), gbCopies));
    ckCollate->setGeometry(12, 114, 160, 22);
    ckCollate->setChecked(true);

    gbPrintMode = MakeCaptionGroup(*this, QStringLiteral("gbPrintMode"), "printDialog.printMode",
                                   QRect(8, 252, 264, 100));
    // The index of this box is cast to and from report::PrintMode, so the entries must stay in the
    // order of that enum. The same holds for cbPrintPages with report::PrintPages and for cbDuplex
    // with report::DuplexMode.
    cbPrintMode = MakeCombo(*this, QStringLiteral("cbPrintMode"), gbPrintMode, QRect(12, 26, 240, 24),
                            {ReportCaption("printDialog.modeDefault"), ReportCaption("printDialog.modeSplit"),
                             ReportCaption("printDialog.modeJoin"), ReportCaption("printDialog.modeScale")});
    lbPrintOnPaper = MakePlacedLabel(*this, QStringLiteral("lbPrintOnPaper"),
                                     ReportCaption("printDialog.printOnPaper"), gbPrintMode, 12, 66);
    cbPrintOnPaper = MakeCombo(*this, QStringLiteral("cbPrintOnPaper"), gbPrintMode, QRect(104, 62, 148, 24));

    gbOther = MakeCaptionGroup(*this, QStringLiteral("gbOther"), "printDialog.other",
                               QRect(280, 252, 182, 100));
    lbPrint = MakePlacedLabel(*this, QStringLiteral("lbPrint"), ReportCaption("printDialog.print"), gbOther,
                              10, 24);
    cbPrintPages = MakeCombo(*this, QStringLiteral("cbPrintPages"), gbOther, QRect(74, 20, 98, 24),
                             {ReportCaption("printDialog.printAll"), ReportCaption("printDialog.printOdd"),
                              ReportCaption("printDialog.printEven")});
    lbDuplex = MakePlacedLabel(*this, QStringLiteral("lbDuplex"), ReportCaption("printDialog.duplex"),
                               gbOther, 10, 50);
    cbDuplex = MakeCombo(
        *this, QStringLiteral("cbDuplex"), gbOther, QRect(74, 46, 98, 24),
        {ReportCaption("printDialog.duplexDefault"), ReportCaption("printDialog.duplexVertical"),
         ReportCaption("printDialog.duplexHorizontal"), ReportCaption("printDialog.duplexSimplex")});
    lbOrder = MakePlacedLabel(*this, QStringLiteral("lbOrder"), ReportCaption("printDialog.order"), gbOther,
                              10, 76);
    cbOrder = MakeCombo(
        *this, QStringLiteral("cbOrder"), gbOther, QRect(74, 72, 98, 24),
        {ReportCaption("printDialog.orderDirect"), ReportCaption("printDialog.orderReverse")});

    // Check boxes and radio buttons take clicks on their text only; sized to it, no click misses.
    for (QAbstractButton* choice :
         std::initializer_list<QAbstractButton*>{ckPrintToFile, rbAll, rbCurrentPage, rbPages, ckCollate})
        choice->adjustSize();

    btOK = Own(QStringLiteral("btOK"), new QPushButton(ReportCaption("button.ok"), this));
    btOK->setGeometry(kClientWidth - 2 * kButtonWidth - 18, kClientHeight - kButtonHeight - 12, kButtonWidth,
                      kButtonHeight);
    btOK->setDefault(true);
    btCancel = Own(QStringLiteral("btCancel"), new QPushButton(ReportCaption("button.cancel"), this));
    btCancel->setGeometry(kClientWidth - kButtonWidth - 8, kClientHeight - kButtonHeight - 12, kButtonWidth,
                          kButtonHeight);
    SetButtonModalResult(btCancel, mrCancel);

    // The order of these four steps matters. The duplex choice goes in first, so that UpdateDuplex
    // can reset it for a one-sided printer. PrintersCBClick then fills the paper list, which
    // ReadOptions needs to find the stored paper. It is called by hand because setCurrentIndex
    // does not emit activated, and the signals are connected only below.
    cbDuplex->setCurrentIndex(int(ADuplexMode));
    PrintersCB->setCurrentIndex(OldIndex);
    PrintersCBClick();
    ReadOptions();

    connect(PrintersCB, &QComboBox::activated, this, &TFRPrintDialog_f::PrintersCBClick);
    connect(cbPrintMode, &QComboBox::activated, this, &TFRPrintDialog_f::PrintModeCBClick);
    // The name is read at the click, so the properties are those of the printer selected then, not
    // of the one the dialog opened with.
    connect(btProperties, &QPushButton::clicked, this,
            [this] { ShowPrinterProperties(PrintersCB->currentText()); });
    connect(ckCollate, &QCheckBox::toggled, imCollate, &CollatePicture::SetCollated);
    // Typing pages means printing them.
    connect(edPages, &QLineEdit::textEdited, rbPages, [this] { rbPages->setChecked(true); });
    connect(btOK, &QPushButton::clicked, this, &TFRPrintDialog_f::btOKClick);

    SetKeyPreview(true);
    OnKeyDown = [this](Form&, int& key, Qt::KeyboardModifiers shift) {
        // The keypad's Enter arrives with KeypadModifier, so that modifier is let through; with
        // Shift, Ctrl or Alt held, the key is left alone.
        if (shift != Qt::NoModifier && shift != Qt::KeypadModifier)
            return;
        if (key == Qt::Key_F1)
            btHelpClick();
        else if (key == Qt::Key_Escape)
            SetModalResult(mrCancel);
        // Enter confirms from any field; on a button it presses that button.
        else if ((key == Qt::Key_Return || key == Qt::Key_Enter)
                 && !qobject_cast<QPushButton*>(QApplication::focusWidget()))
            btOKClick();
        else
            return;
        // Reached only by the keys handled above; for other keys the function has returned with
        // key unchanged.
        key = 0;
    };
    // Undoes the printer change PrintersCBClick made, however the dialog was left, unless OK was
    // accepted. With OldIndex -1 there is no list entry to go back to, and the current printer
    // stays as chosen.
    OnClose = [this](Form&) {
        if (ModalResult() != mrOk && OldIndex >= 0)
            report::SetCurrentPrinter(PrintersCB->itemText(OldIndex));
    };
}

// Runs for each printer the user picks and once from the constructor. PrintOnPaperCode is
// evaluated before FillPapers clears the list, which is how the chosen paper survives a change of
// printer.
void TFRPrintDialog_f::PrintersCBClick()
{
    const QString printer = PrintersCB->currentText();
    report::SetCurrentPrinter(printer);
    lbLocation->setText(report::PrinterLocation(printer));
    FillPapers(PrintOnPaperCode());
    UpdateDuplex();
}

// Keeps mode and paper consistent: the default mode goes with entry 0, the default paper, and
// locks the box, while the other modes need a paper of their own. A paper already chosen is kept
// when switching between those modes; from entry 0 the choice moves to A4, or stays at 0 when the
// printer does not list A4.
void TFRPrintDialog_f::PrintModeCBClick()
{
    const bool ownPaper = cbPrintMode->currentIndex() != int(report::PrintMode::Default);
    if (!ownPaper)
        cbPrintOnPaper->setCurrentIndex(0);
    else if (cbPrintOnPaper->currentIndex() <= 0)
        cbPrintOnPaper->setCurrentIndex(qMax(0, cbPrintOnPaper->findData(report::kPaperA4)));
    cbPrintOnPaper->setEnabled(ownPaper);
}

// The paper box has no current entry while the constructor first runs PrintersCBClick; that counts
// as code 0, the default paper.
int TFRPrintDialog_f::PrintOnPaperCode() const
{
    return cbPrintOnPaper->currentIndex() < 0 ? 0 : cbPrintOnPaper->currentData().toInt();
}

// Rebuilds the list for the selected printer and selects keepCode again. Where two papers share a
// code, the first one's name is kept, so findData has one answer. If the old printer's paper had
// code 8 and the new one lists only 5 and 9, findData gives -1 and qMax turns it into entry 0, the
// default paper.
void TFRPrintDialog_f::FillPapers(int keepCode)
{
    cbPrintOnPaper->clear();
    cbPrintOnPaper->addItem(ReportCaption("printDialog.defaultPaper"), 0);
    for (const report::PrinterPaper& paper : report::PrinterPapers(PrintersCB->currentText())) {
        // Only papers with a code can be asked for again; the rest are the driver's own sizes.
        if (paper.code != report::kPaperCustom && cbPrintOnPaper->findData(paper.code) < 0)
            cbPrintOnPaper->addItem(paper.name, paper.code);
    }
    cbPrintOnPaper->setCurrentIndex(qMax(0, cbPrintOnPaper->findData(keepCode)));
}

// The reset is not undone: going from a two-sided printer to a one-sided one and back leaves the
// default, not the earlier choice.
void TFRPrintDialog_f::UpdateDuplex()
{
    const bool twoSided = PrinterPrintsTwoSided(PrintersCB->currentText());
    cbDuplex->setEnabled(twoSided);
    // A printer that prints one side only has nothing to choose; its default is what it does.
    if (!twoSided)
        cbDuplex->setCurrentIndex(int(report::DuplexMode::Default));
}

// Needs the paper list filled. The printer and the duplex mode are not read here; the constructor
// sets both beforehand.
void TFRPrintDialog_f::ReadOptions()
{
    const report::PrintOptions& options = AReport->printOptions;
    edCopies->setValue(options.copies);
    ckCollate->setChecked(options.collate);
    // Set directly because the check box's toggled signal is not connected to the picture yet when
    // the constructor calls this.
    imCollate->SetCollated(options.collate);
    // Empty page numbers mean all pages, which rbAll, checked at construction, already shows.
    if (!options.pageNumbers.isEmpty()) {
        rbPages->setChecked(true);
        edPages->setText(options.pageNumbers);
    }
    cbPrintPages->setCurrentIndex(int(options.printPages));
    cbOrder->setCurrentIndex(options.reverse ? 1 : 0);
    cbPrintMode->setCurrentIndex(int(options.printMode));
    if (options.printMode != report::PrintMode::Default)
        cbPrintOnPaper->setCurrentIndex(qMax(0, cbPrintOnPaper->findData(options.printOnPaper)));
    // Runs after the paper is selected, so a stored paper that was found is kept. One the printer
    // lacks has become entry 0, which this call turns into A4 where listed, and the default mode
    // locks the box.
    PrintModeCBClick();
}

// Called only once btOKClick has checked the input, as it takes the page text as it stands.
// outputFile is stored even when empty, so printing to the printer clears the file of an earlier
// print.
void TFRPrintDialog_f::WriteOptions(const QString& outputFile)
{
    report::PrintOptions& options = AReport->printOptions;
    options.copies = edCopies->value();
    options.collate = ckCollate->isChecked();
    if (rbAll->isChecked())
        options.pageNumbers.clear();
    else if (rbCurrentPage->isChecked())
        options.pageNumbers = QString::number(AReport->PreviewPage());
    else
        options.pageNumbers = edPages->text();
    options.printPages = report::PrintPages(cbPrintPages->currentIndex());
    // The duplex mode is kept on the form instead of in the print options; ExecPrintDialog hands
    // it to the caller.
    ADuplexMode = report::DuplexMode(cbDuplex->currentIndex());
    options.reverse = cbOrder->currentIndex() == 1;
    options.printMode = report::PrintMode(cbPrintMode->currentIndex());
    options.printOnPaper = PrintOnPaperCode();
    options.outputFile = outputFile;
}

// Returns nothing when the user cancels. The last suffix of the chosen name is replaced by .prn:
// "sales.v2.txt" becomes "sales.v2.prn", and "sales" becomes "sales.prn".
std::optional<QString> TFRPrintDialog_f::AskOutputFile()
{
    QFileDialog dialog(this, ReportCaption("printDialog.fileCaption"), QString(),
                       ReportCaption("printDialog.fileFilter"));
    dialog.setObjectName(QStringLiteral("PrintFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The folder of this report's last print file is the likeliest next one.
    if (!AReport->printOptions.outputFile.isEmpty())
        dialog.setDirectory(QFileInfo(AReport->printOptions.outputFile).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    return chosen.dir().filePath(chosen.completeBaseName() + QStringLiteral(".prn"));
}

// Each check comes before WriteOptions, so a page text that is refused or a cancelled file dialog
// leaves the report's options untouched. Bad page text keeps the dialog open with the field
// focused; cancelling the file dialog cancels the whole print dialog.
void TFRPrintDialog_f::btOKClick()
{
    if (rbPages->isChecked()) {
        const std::optional<QString> pages = CleanPageRangeText(edPages->text());
        if (!pages) {
            ShowMsg(QStringLiteral("E"), QStringLiteral(u"輸入頁數有誤,請檢查!"),
                    QStringLiteral(u"輸入頁數/文件範圍，\r\n請以逗號分隔(例如:1,3,5-12)"),
                    QStringLiteral("001"));
            edPages->setFocus();
            return;
        }
        // The cleaned text goes back into the field because WriteOptions reads the pages from
        // there.
        edPages->setText(*pages);
    }
    QString outputFile;
    if (ckPrintToFile->isChecked()) {
        const std::optional<QString> file = AskOutputFile();
        if (!file) {
            SetModalResult(mrCancel);
            return;
        }
        outputFile = *file;
    }
    WriteOptions(outputFile);
    SetModalResult(mrOk);
}

void TFRPrintDialog_f::btHelpClick() { ShowHelpDoc(kHelpDocument); }

// Returns true only after OK; the options are then in report and the mode in duplex. On false,
// duplex is unchanged. Without printers a message is shown and no form is created.
bool ExecPrintDialog(report::Report& report, report::DuplexMode& duplex)
{
    if (!report::HasPrinters()) {
        ShowMsg(QStringLiteral("E"), report::NoPrinterMessage(), QString(), QStringLiteral("001"));
        return false;
    }
    std::unique_ptr<TFRPrintDialog_f> form(Form::Create<TFRPrintDialog_f>(report, duplex));
    if (form->ShowModal() != mrOk)
        return false;
    // Read while form still owns the dialog; it is destroyed on return.
    duplex = form->ADuplexMode;
    return true;
}

} // namespace kx
