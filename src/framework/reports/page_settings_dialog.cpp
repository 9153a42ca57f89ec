/*
 * Edits the paper, orientation and margins of one report page and switches the current printer.
 * FormShow copies the page into the fields, the handlers keep paper, size and orientation in step,
 * and btOKClick writes the fields back once they have all been read. Choosing a printer refills
 * the paper list and, where a row is stored for this user, report and printer, loads its settings.
 * FUpdating is set while code fills the fields, so that the handlers do not take this for the
 * user's input. Index 0 of cbPaper stands for the custom size throughout.
 */
#include "framework/reports/page_settings_dialog.h"

#include "framework/core/help_doc.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/dialogs/dialog_setup.h"
#include "framework/reports/print_dialog_controls.h"
#include "framework/reports/print_pictures.h"
#include "framework/reports/printer_name.h"
#include "framework/reports/printer_properties.h"
#include "framework/reports/report_output.h"
#include "platform/data/query.h"
#include "platform/report/model/paper_sizes.h"
#include "platform/report/model/report_page.h"
#include "platform/report/print/printer_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <memory>
#include <optional>

namespace kx {

namespace {

constexpr int kClientWidth = 444;
constexpr int kClientHeight = 356;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kPaperSizeRole = Qt::UserRole + 1; // portrait size in mm; none for the custom entry

// Millimetres as the fields show them: at most two decimals, no trailing zeros.
QString MmText(double mm) { return QString::number(std::round(mm * 100) / 100, 'g', 12); }

QLineEdit* MakeEdit(Form& form, const QString& name, QWidget* parent, int left, int top)
{
    auto* edit = form.Own(name, new QLineEdit(parent));
    edit->setGeometry(left, top, 70, 24);
    return edit;
}

QPushButton* MakeButton(Form& form, const QString& name, const QString& text, QWidget* parent, int left,
                        int top)
{
    auto* button = form.Own(name, new QPushButton(text, parent));
    button->setGeometry(left, top, kButtonWidth, kButtonHeight);
    return button;
}

// One number field as OK reads it; nothing after the user was told what is wrong with it.
std::optional<double> ReadMm(QLineEdit* edit, const QString& caption, bool positive)
{
    bool ok = false;
    const QString text = edit->text().trimmed();
    const double value = text.toDouble(&ok);
    if (ok && std::isfinite(value) && (!positive || value > 0))
        return value;
    // A finite number gets here only by being zero or negative where a positive one is required,
    // so it gets its own message; the else branch handles text that is no usable number.
    if (ok && std::isfinite(value))
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"「%1」必須大於 0,請檢查!").arg(caption),
                QStringLiteral(u"目前輸入:「%1」").arg(edit->text()), QStringLiteral("001"));
    else
        ShowMsg(QStringLiteral("E"), QStringLiteral(u"「%1」輸入有誤,請檢查!").arg(caption),
                QStringLiteral(u"請輸入以 mm 為單位的數字(例如 210 或 12.5)\r\n目前輸入:「%1」")
                    .arg(edit->text()),
                QStringLiteral("001"));
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}

// This report's stored settings for printer, when the framework connection has them.
struct StoredPageRow {
    QString printer, paper;
    bool landscape = false;
    double width = 0, height = 0, top = 0, bottom = 0, left = 0, right = 0;
};

// Looks up the row by company, user, report id, report name and printer, the printer in the form
// CleanPrinterName gives it. If several rows match, the first one is used; with none the result is
// empty and the caller keeps its fields.
std::optional<StoredPageRow> ReadStoredPage(const QString& printer)
{
    // Without a session there is no database to keep settings in.
    if (!xDB)
        return std::nullopt;
    Query query(xDB);
    query.SetSQL(QStringLiteral("Select *  FROM SETRPTPAG"));
    query.AddSQL(QStringLiteral("Where COMP_SG=:COMP And  USER_SG =:USER And  RPTID_SG =:RPTID  "));
    query.AddSQL(QStringLiteral(" And RPTNAM_SG =:RPTNAM and PRINT_SG =:PRINT  "));
    query.ParamByName(QStringLiteral("COMP")).SetAsString(CompCode);
    query.ParamByName(QStringLiteral("USER")).SetAsInteger(UserNo);
    query.ParamByName(QStringLiteral("RPTID")).SetAsString(CurrentReportId);
    query.ParamByName(QStringLiteral("RPTNAM")).SetAsString(CurrentReportName());
    query.ParamByName(QStringLiteral("PRINT")).SetAsString(CleanPrinterName(printer));
    query.Open();
    if (query.IsEmpty())
        return std::nullopt;
    const auto text = [&query](const char* name) {
        return query.FieldByName(QString::fromLatin1(name)).AsString();
    };
    const auto mm = [&query](const char* name) {
        return query.FieldByName(QString::fromLatin1(name)).AsFloat();
    };
    // The initialisers are matched to StoredPageRow by position: printer, paper, landscape, width,
    // height, then top, bottom, left, right. Reordering the members would silently mix up the
    // values. Anything other than "L" in PL_SG counts as portrait.
    return StoredPageRow{text("PRINT_SG"), text("PAPER_SG"), text("PL_SG") == QStringLiteral("L"),
                         mm("PW_SG"),      mm("PH_SG"),      mm("TM_SG"),
                         mm("BM_SG"),      mm("LM_SG"),      mm("RM_SG")};
}

} // namespace

TFRPageSettingsForm_f::TFRPageSettingsForm_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("FRPageSettingsForm_f"));
    setWindowTitle(ReportCaption("pageSettings.caption"));
    resize(kClientWidth, kClientHeight);
    SetBorder(BorderStyle::Dialog);

    gbPaper = MakeCaptionGroup(*this, QStringLiteral("gbPaper"), "pageSettings.paperSize",
                               QRect(8, 6, 262, 114));
    cbPaper = Own(QStringLiteral("cbPaper"), new QComboBox(gbPaper));
    cbPaper->setGeometry(12, 24, 238, 24);
    lbWidth = MakePlacedLabel(*this, QStringLiteral("lbWidth"), ReportCaption("pageSettings.width"), gbPaper,
                              12, 58);
    edWidth = MakeEdit(*this, QStringLiteral("edWidth"), gbPaper, 60, 54);
    lbWidthMm = MakePlacedLabel(*this, QStringLiteral("lbWidthMm"), ReportCaption("pageSettings.mm"), gbPaper,
                                136, 58);
    lbHeight = MakePlacedLabel(*this, QStringLiteral("lbHeight"), ReportCaption("pageSettings.height"),
                               gbPaper, 12, 86);
    edHeight = MakeEdit(*this, QStringLiteral("edHeight"), gbPaper, 60, 82);
    lbHeightMm = MakePlacedLabel(*this, QStringLiteral("lbHeightMm"), ReportCaption("pageSettings.mm"),
                                 gbPaper, 136, 86);

    gbOrientation = MakeCaptionGroup(*this, QStringLiteral("gbOrientation"), "pageSettings.orientation",
                                     QRect(278, 6, 158, 114));
    rbPortrait = Own(QStringLiteral("rbPortrait"),
                     new QRadioButton(ReportCaption("pageSettings.portrait"), gbOrientation));
    rbPortrait->setGeometry(12, 34, 70, 22);
    rbLandscape = Own(QStringLiteral("rbLandscape"),
                      new QRadioButton(ReportCaption("pageSettings.landscape"), gbOrientation));
    rbLandscape->setGeometry(12, 76, 70, 22);
    imPortrait = Own(QStringLiteral("imPortrait"), new OrientationPicture(false, gbOrientation));
    imPortrait->setGeometry(96, 20, 48, 46);
    imLandscape = Own(QStringLiteral("imLandscape"), new OrientationPicture(true, gbOrientation));
    imLandscape->setGeometry(96, 66, 48, 42);
    // Replaces the 70 by 22 size set above with one that fits the caption.
    rbPortrait->adjustSize();
    rbLandscape->adjustSize();
    // Checked before the toggled signal is connected, so OrientationChosen does not run here and
    // the pictures are set by the direct call that follows.
    rbPortrait->setChecked(true);
    ShowOrientation(false);

    gbMargins = MakeCaptionGroup(*this, QStringLiteral("gbMargins"), "pageSettings.margins",
                                 QRect(8, 126, 428, 84));
    // Builds one margin row and names its parts after the side: "Left" gives lbLeft, edLeft and
    // lbLeftMm. With left at 12 the edit starts at 42 and the unit label at 118; the labels sit 4
    // lower than the edit to line up with its text.
    const auto margin = [this](const QString& name, const char* caption, int left, int top) {
        MakePlacedLabel(*this, QStringLiteral("lb") + name, ReportCaption(caption), gbMargins, left, top + 4);
        QLineEdit* edit = MakeEdit(*this, QStringLiteral("ed") + name, gbMargins, left + 30, top);
        MakePlacedLabel(*this, QStringLiteral("lb%1Mm").arg(name), ReportCaption("pageSettings.mm"),
                        gbMargins, left + 106, top + 4);
        return edit;
    };
    edLeft = margin(QStringLiteral("Left"), "pageSettings.left", 12, 22);
    edTop = margin(QStringLiteral("Top"), "pageSettings.top", 220, 22);
    edRight = margin(QStringLiteral("Right"), "pageSettings.right", 12, 52);
    edBottom = margin(QStringLiteral("Bottom"), "pageSettings.bottom", 220, 52);
    // The helper returns only the edit, so the labels are fetched back by the names it gave them;
    // those names and these strings must stay the same.
    lbLeft = qobject_cast<QLabel*>(FindComponent(QStringLiteral("lbLeft")));
    lbTop = qobject_cast<QLabel*>(FindComponent(QStringLiteral("lbTop")));
    lbRight = qobject_cast<QLabel*>(FindComponent(QStringLiteral("lbRight")));
    lbBottom = qobject_cast<QLabel*>(FindComponent(QStringLiteral("lbBottom")));

    ckUserDefault = Own(QStringLiteral("ckUserDefault"),
                        new QCheckBox(ReportCaption("pageSettings.userDefault"), this));
    ckUserDefault->setGeometry(8, 214, 428, 22);
    ckUserDefault->hide();

    gbPrinter = MakeCaptionGroup(*this, QStringLiteral("gbPrinter"), "pageSettings.printer",
                                 QRect(8, 216, 428, 92));
    lbName = MakePlacedLabel(*this, QStringLiteral("lbName"), ReportCaption("pageSettings.name"), gbPrinter,
                             12, 28);
    PrintersCB = Own(QStringLiteral("PrintersCB"), new QComboBox(gbPrinter));
    PrintersCB->setGeometry(70, 24, 248, 24);
    PrintersCB->addItems(report::PrinterNames());
    // When the current printer is not in the list, indexOf gives -1 and the box shows no
    // selection.
    PrintersCB->setCurrentIndex(int(report::PrinterNames().indexOf(report::CurrentPrinterName())));
    btProperties = MakeButton(*this, QStringLiteral("btProperties"), ReportCaption("pageSettings.properties"),
                              gbPrinter, 330, 23);
    lbLocationCaption = MakePlacedLabel(*this, QStringLiteral("lbLocationCaption"),
                                        ReportCaption("pageSettings.location"), gbPrinter, 12, 60);
    lbLocation = MakePlacedLabel(*this, QStringLiteral("lbLocation"),
                                 report::PrinterLocation(PrintersCB->currentText()), gbPrinter, 70, 60);
    lbLocation->setFixedWidth(340);

    // Puts the button row 12 above the lower edge: 356 - 26 - 12 = 318.
    const int buttonTop = kClientHeight - kButtonHeight - 12;
    btOK = MakeButton(*this, QStringLiteral("btOK"), ReportCaption("button.ok"), this, 184, buttonTop);
    btCancel = MakeButton(*this, QStringLiteral("btCancel"), ReportCaption("button.cancel"), this, 270,
                          buttonTop);
    btHelp = MakeButton(*this, QStringLiteral("btHelp"), ReportCaption("button.help"), this, 356, buttonTop);
    SetButtonModalResult(btCancel, mrCancel);

    // The activated signal comes from the user's choice only, not from setCurrentIndex, so filling
    // the boxes in code does not start these two handlers.
    connect(PrintersCB, &QComboBox::activated, this, &TFRPageSettingsForm_f::PrintersCBClick);
    connect(cbPaper, &QComboBox::activated, this, &TFRPageSettingsForm_f::PaperChosen);
    // The radio buttons share a parent and exclude each other, so the signal of rbPortrait alone
    // reports a change in either direction. Unlike activated, toggled also fires when code calls
    // setChecked, which is why OrientationChosen has to test FUpdating.
    connect(rbPortrait, &QRadioButton::toggled, this, &TFRPageSettingsForm_f::OrientationChosen);
    // textEdited is emitted for typing but not for setText, so the size ShowPaperSize fills in
    // does not push the box back to the custom entry.
    for (QLineEdit* size : {edWidth, edHeight})
        connect(size, &QLineEdit::textEdited, this, [this] {
            // A size of one's own is no longer the chosen paper.
            if (!FUpdating)
                cbPaper->setCurrentIndex(0);
        });
    for (QLineEdit* edge : {edLeft, edTop, edRight, edBottom})
        connect(edge, &QLineEdit::textEdited, ckUserDefault, [this] { ckUserDefault->setEnabled(true); });
    connect(btProperties, &QPushButton::clicked, this,
            [this] { ShowPrinterProperties(PrintersCB->currentText()); });
    connect(btOK, &QPushButton::clicked, this, &TFRPageSettingsForm_f::btOKClick);
    connect(btHelp, &QPushButton::clicked, this, &TFRPageSettingsForm_f::btHelpClick);

    SetUpFrameworkDialog(*this, [this](int key, Qt::KeyboardModifiers shift) {
        if (key == Qt::Key_F1 && shift == Qt::NoModifier) {
            btHelpClick();
            return true;
        }
        return false;
    });
    OnShow = [this](Form&) { FormShow(); };
}

void TFRPageSettingsForm_f::FormShow()
{
    // Without a page from SetPage the fields stay as the constructor left them.
    if (!FPage)
        return;
    // Guards the setChecked call below. On a custom 297 x 210 landscape page OrientationChosen
    // would otherwise swap the fields just filled and show 210 x 297.
    FUpdating = true;
    FillPapers();
    SelectPaperCode(FPage->paperCode);
    // The size comes from the page itself, not from the selected paper, so a page whose size
    // differs from its paper code is shown as it is.
    edWidth->setText(MmText(FPage->paperWidth));
    edHeight->setText(MmText(FPage->paperHeight));
    const bool landscape = FPage->orientation == report::Orientation::Landscape;
    (landscape ? rbLandscape : rbPortrait)->setChecked(true);
    // Needed besides setChecked, because no toggled signal comes when the button was already
    // checked.
    ShowOrientation(landscape);
    edLeft->setText(MmText(FPage->leftMargin));
    edTop->setText(MmText(FPage->topMargin));
    edRight->setText(MmText(FPage->rightMargin));
    edBottom->setText(MmText(FPage->bottomMargin));
    ckUserDefault->setEnabled(false);
    FUpdating = false;
}

void TFRPageSettingsForm_f::PrintersCBClick()
{
    if (FUpdating)
        return;
    // Read before FillPapers clears the list, so the same paper can be looked for among the new
    // printer's papers.
    const QString paperName = cbPaper->currentText();
    const QString printer = PrintersCB->currentText();
    // The current printer changes as soon as it is chosen, not on OK; cancelling the dialog does
    // not set it back.
    report::SetCurrentPrinter(printer);
    lbLocation->setText(report::PrinterLocation(printer));
    FUpdating = true;
    FillPapers();
    QString paper = paperName;
    if (const std::optional<StoredPageRow> row = ReadStoredPage(printer)) {
        // The row is found by the cleaned printer name, so the name stored in it can differ from
        // the one chosen. If the list has that printer, the box, the current printer and the
        // location move to it, and the papers are filled again because they depend on the printer.
        const int stored = PrintersCB->findText(row->printer, Qt::MatchExactly);
        if (stored >= 0 && stored != PrintersCB->currentIndex()) {
            PrintersCB->setCurrentIndex(stored);
            report::SetCurrentPrinter(row->printer);
            lbLocation->setText(report::PrinterLocation(row->printer));
            FillPapers();
        }
        // Taken from the row as stored, without a swap for landscape: width and height are already
        // those of the turned page.
        edWidth->setText(MmText(row->width));
        edHeight->setText(MmText(row->height));
        paper = row->paper;
        (row->landscape ? rbLandscape : rbPortrait)->setChecked(true);
        ShowOrientation(row->landscape);
        edTop->setText(MmText(row->top));
        edBottom->setText(MmText(row->bottom));
        edLeft->setText(MmText(row->left));
        edRight->setText(MmText(row->right));
    }
    // Runs after the last FillPapers, which resets the selection. A paper the printer lacks falls
    // back to the custom entry, while the size fields keep their values.
    SelectPaperName(paper);
    FUpdating = false;
    ckUserDefault->setEnabled(true);
}

void TFRPageSettingsForm_f::PaperChosen()
{
    if (!FUpdating)
        ShowPaperSize();
}

void TFRPageSettingsForm_f::OrientationChosen()
{
    // Whichever button was clicked, rbLandscape already has its new state when rbPortrait emits
    // toggled.
    const bool landscape = rbLandscape->isChecked();
    ShowOrientation(landscape);
    if (FUpdating)
        return;
    // For a listed paper the size is worked out afresh from its portrait size, so switching back
    // and forth cannot drift from it.
    if (cbPaper->currentIndex() > 0) {
        ShowPaperSize();
        return;
    }
    // A size of one's own turns with the paper.
    const QString width = edWidth->text();
    edWidth->setText(edHeight->text());
    edHeight->setText(width);
}

// Reads all six fields before it touches the page, stopping at the first bad one; ReadMm has then
// told the user and moved the focus there, and the dialog stays open. FPage must be set, as it is
// written without a test.
void TFRPageSettingsForm_f::btOKClick()
{
    const QString margins = ReportCaption("pageSettings.margins");
    const std::optional<double> width = ReadMm(edWidth, ReportCaption("pageSettings.width"), true);
    if (!width)
        return;
    const std::optional<double> height = ReadMm(edHeight, ReportCaption("pageSettings.height"), true);
    if (!height)
        return;
    std::optional<double> edges[4];
    QLineEdit* const edits[4] = {edLeft, edTop, edRight, edBottom};
    const char* const sides[4] = {"pageSettings.left", "pageSettings.top", "pageSettings.right",
                                  "pageSettings.bottom"};
    for (int i = 0; i < 4; ++i) {
        // Margins may be zero or negative, so only the number itself is checked. The caption in
        // the message joins the side to the word for margins.
        edges[i] = ReadMm(edits[i], ReportCaption(sides[i]) + margins, false);
        if (!edges[i])
            return;
    }
    // Only once every field has been read, so a mistake leaves the page as it was.
    FPage->orientation = rbLandscape->isChecked() ? report::Orientation::Landscape
                                                  : report::Orientation::Portrait;
    FPage->paperWidth = *width;
    FPage->paperHeight = *height;
    // A printer paper without a code of its own stores the custom code as well, so the next time
    // the page is opened it shows as custom with the same size.
    FPage->paperCode = cbPaper->currentIndex() > 0 ? cbPaper->currentData().toInt() : report::kPaperCustom;
    FPage->leftMargin = *edges[0];
    FPage->topMargin = *edges[1];
    FPage->rightMargin = *edges[2];
    FPage->bottomMargin = *edges[3];
    SetModalResult(mrOk);
}

void TFRPageSettingsForm_f::btHelpClick() { ShowHelpDoc(QStringLiteral("G_PageSet.doc")); }

// The custom entry must be added first, since the rest of the form treats index 0 as custom and
// anything above it as a listed paper. It carries no size in kPaperSizeRole. Adding it to the
// empty box also selects it, so callers choose the paper again afterwards.
void TFRPageSettingsForm_f::FillPapers()
{
    cbPaper->clear();
    cbPaper->addItem(ReportCaption("pageSettings.custom"), report::kPaperCustom);
    for (const report::PrinterPaper& paper : report::PrinterPapers(PrintersCB->currentText())) {
        cbPaper->addItem(paper.name, paper.code);
        cbPaper->setItemData(cbPaper->count() - 1, paper.sizeMm, kPaperSizeRole);
    }
}

void TFRPageSettingsForm_f::SelectPaperCode(int code)
{
    // Papers without a code of their own share the custom code; only a real code picks a paper.
    const int found = code == report::kPaperCustom ? -1 : cbPaper->findData(code);
    // An unknown code gives -1, which qMax turns into 0, the custom entry.
    cbPaper->setCurrentIndex(qMax(0, found));
}

void TFRPageSettingsForm_f::SelectPaperName(const QString& name)
{
    cbPaper->setCurrentIndex(qMax(0, cbPaper->findText(name, Qt::MatchExactly)));
}

void TFRPageSettingsForm_f::ShowOrientation(bool landscape)
{
    imPortrait->SetChosen(!landscape);
    imLandscape->SetChosen(landscape);
}

void TFRPageSettingsForm_f::ShowPaperSize()
{
    // The custom entry has no size to show, so the fields keep what they hold; -1, no selection,
    // is covered too.
    if (cbPaper->currentIndex() <= 0)
        return;
    QSizeF size = cbPaper->currentData(kPaperSizeRole).toSizeF();
    // Listed sizes are kept in portrait, so landscape swaps them: 210 x 297 is shown as 297 x 210.
    if (rbLandscape->isChecked())
        size.transpose();
    edWidth->setText(MmText(size.width()));
    edHeight->setText(MmText(size.height()));
}

// Runs the dialog on the caller's page, which is changed in place and only on OK. asUserDefault
// may be null and is written only when the dialog was confirmed, so a caller should give it a
// value beforehand.
bool ExecPageSettingsDialog(report::ReportPage& page, report::Report& report, bool* asUserDefault)
{
    std::unique_ptr<TFRPageSettingsForm_f> form(Form::Create<TFRPageSettingsForm_f>());
    form->SetPage(&page);
    form->SetReport(&report);
    const bool confirmed = form->ShowModal() == mrOk;
    if (confirmed && asUserDefault)
        *asUserDefault = form->ckUserDefault->isChecked();
    return confirmed;
}

} // namespace kx
