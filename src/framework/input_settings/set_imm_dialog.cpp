/*
 * Shows one modal dialog with two pages: the input settings of the control or grid column in
 * focus, and a table of symbols to pick from. RunSetIMM hands the form's settings to the shared
 * dialog and shows it; FormShow resets the pages and fills them from the stored record. Confirming
 * sets Tag to 1 or 2 by page, and on the first page also stores the settings and applies them at
 * once. RunSetIMM then turns Tag into DlgResult, with 0 meaning that nothing was chosen.
 */
#include "framework/input_settings/set_imm_dialog.h"

#include "framework/core/form_place.h"
#include "framework/core/help_doc.h"
#include "framework/core/layout_store.h"
#include "framework/core/main_window.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/core/text.h"
#include "framework/dialogs/dialog_setup.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/input_settings/color_button.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/owner_drawn_tabs.h"
#include "framework/input_settings/symbol_grid.h"
#include "platform/data/dataset.h"
#include "platform/data/field.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/controls/control_hint.h"
#include "platform/widgets/grid/data_grid.h"
#include "platform/widgets/pixel_font.h"
#include "platform/widgets/status_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kx {

namespace {

constexpr int kClientWidth = 688;
constexpr int kClientHeight = 359;
constexpr int kButtonRowHeight = 44;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 40;
constexpr int kLabelLeft = 24;
constexpr int kFieldLeft = 170;
constexpr int kRowHeight = 34;
constexpr int kMainFormPlace = 5;
constexpr int kDefaultHintWidth = 100;
constexpr int kStatusHintLength = 255;
const QColor kNavy(0x00, 0x00, 0x80);

// QPointer goes back to null when the dialog is deleted elsewhere, so SetIMM_f can then build a
// new one.
QPointer<TSetIMM_f> g_form;

void ReleaseForm() { delete g_form.data(); }

QLabel* MakeLabel(Form& form, const QString& name, const QString& text, QWidget* parent, int left, int top)
{
    auto* label = form.Own(name, new QLabel(text, parent));
    // Labels sit four pixels lower than the row's top, which brings their text closer to the
    // middle of the 26-pixel fields beside them.
    label->move(left, top + 4);
    label->adjustSize();
    return label;
}

QComboBox* MakeList(Form& form, const QString& name, const QList<std::pair<QString, QString>>& entries,
                    QWidget* parent, int top)
{
    auto* list = form.Own(name, new QComboBox(parent));
    // The value is stored as item data, apart from the caption, so wording and order can change
    // without touching stored records.
    for (const auto& [caption, value] : entries)
        list->addItem(caption, value);
    list->setGeometry(kFieldLeft, top, 140, 26);
    return list;
}

QPushButton* MakeButton(Form& form, const QString& name, const QString& text, QWidget* parent)
{
    auto* button = form.Own(name, new QPushButton(text, parent));
    button->resize(kButtonWidth, kButtonHeight);
    return button;
}

ColorButton* MakeColorButton(Form& form, const QString& name, QWidget* parent, int left, int top)
{
    auto* button = form.Own(name, new ColorButton(parent));
    button->setGeometry(left, top, 36, 26);
    return button;
}

// A new row can take the previous row's value only in a column the user can write: neither the
// column nor its field read-only, and a data or lookup field.
bool TakesPreviousValue(const DataGrid& grid, const QString& fieldName)
{
    const Field* field = grid.DataSet() ? grid.DataSet()->FindField(fieldName) : nullptr;
    if (!field || field->ReadOnly() || field->Kind() == FieldKind::Calculated)
        return false;
    const int column = grid.ColumnOfField(fieldName);
    // A field that has no column in the grid is judged by the field alone.
    return column < 0 || !grid.Column(column).readOnly;
}

QColor TextColorOf(const QWidget* control) { return control->palette().color(QPalette::Text); }

void SetTextColor(QWidget* control, const QColor& color)
{
    QPalette p = control->palette();
    // An invalid colour brings back the application's default text colour, which clears a colour
    // set for an earlier control.
    p.setColor(QPalette::Text,
               color.isValid() ? color : QApplication::palette(control).color(QPalette::Text));
    control->setPalette(p);
}

} // namespace

TSetIMM_f::TSetIMM_f(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("SetIMM_f"));
    setWindowTitle(QStringLiteral(u"欄位參數作業"));
    setFont(PixelFont(QStringLiteral(u"細明體"), 16));
    resize(kClientWidth, kClientHeight);
    SetBorder(BorderStyle::Single);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    sbMsg = EnsureStatusBar(QStringLiteral("sbMsg"));
    sbMsg->AddPanel(kClientWidth, Qt::AlignLeft);
    QPalette panelColors = sbMsg->Panel(0)->palette();
    panelColors.setColor(QPalette::WindowText, kNavy);
    sbMsg->Panel(0)->setPalette(panelColors);

    auto* plButtons = Own(QStringLiteral("plButtons"), new QWidget(this));
    plButtons->resize(kClientWidth, kButtonRowHeight);
    SetControlAlign(plButtons, Align::Bottom);
    btPost = MakeButton(*this, QStringLiteral("btPost"), QStringLiteral(u"確定"), plButtons);
    btExit = MakeButton(*this, QStringLiteral("btExit"), QStringLiteral(u"離開"), plButtons);
    btHelp = MakeButton(*this, QStringLiteral("btHelp"), QStringLiteral(u"說明"), plButtons);
    btPost->setDefault(true);
    PlaceButtons();

    auto* pages = Own(QStringLiteral("pc1"), new OwnerDrawnTabWidget(this));
    pc1 = pages;
    // pc1 is kept as a plain tab widget, so the owner-drawn bar needs a pointer of its own for
    // SetActiveColor.
    pc1Tabs = pages->Tabs();
    SetControlAlign(pc1, Align::Client);
    ts1 = Own(QStringLiteral("ts1"), new QWidget);
    ts2 = Own(QStringLiteral("ts2"), new QWidget);
    pc1->addTab(ts1, QStringLiteral(u"欄位控管設定"));
    pc1->addTab(ts2, QStringLiteral(u"特殊符號取值"));
    BuildSettingsPage();
    BuildSymbolPage();

    connect(btPost, &QPushButton::clicked, this, &TSetIMM_f::btPostClick);
    // The exit button closes with a result and leaves Tag as RunSetIMM set it, at 0.
    SetButtonModalResult(btExit, mrCancel);
    connect(btHelp, &QPushButton::clicked, this, &TSetIMM_f::btHelpClick);
    connect(pc1, &QTabWidget::currentChanged, this, &TSetIMM_f::UpdatePostEnabled);

    // The handler returns true for a key it has dealt with and false for the others.
    SetUpFrameworkDialog(*this, [this](int key, Qt::KeyboardModifiers shift) {
        // The dialog does not open itself again.
        if (key == Qt::Key_F5)
            return true;
        // Enter picks a symbol only while the table has the focus, as a double click on a cell
        // does.
        if (IsPlainEnter(key, shift) && sg1->hasFocus()) {
            btPostClick();
            return true;
        }
        return false;
    });
    pc1Tabs->SetActiveColor(palette().color(QPalette::Window));
    pc1->setCurrentWidget(ts1);

    OnCreate = [](Form& form) { PlaceForm(form, AppMainWindow(), kMainFormPlace); };
    OnShow = [this](Form&) { FormShow(); };
    OnClose = [](Form& form) { SaveFormSet(form, false); };
}

// Lays out the page row by row from a running top, so a row put in between moves those below it by
// itself. The lists hold the very strings that go into the record, and the colour controls are
// tied together at the end.
void TSetIMM_f::BuildSettingsPage()
{
    int top = 14;
    lbIMM = MakeLabel(*this, QStringLiteral("lbIMM"), QStringLiteral(u"預設輸入法"), ts1, kLabelLeft, top);
    // The list runs "0", "2", "1", so the index is not the value: English is at index 1 but is
    // stored as "2".
    edIMM = MakeList(*this, QStringLiteral("edIMM"),
                     {{QStringLiteral(u"不變更"), QStringLiteral("0")},
                      {QStringLiteral(u"英文"), QStringLiteral("2")},
                      {QStringLiteral(u"中文"), QStringLiteral("1")}},
                     ts1, top);
    top += kRowHeight;
    lbTabStop = MakeLabel(*this, QStringLiteral("lbTabStop"), QStringLiteral(u"欄位停留設定"), ts1,
                          kLabelLeft, top);
    edTabStop = MakeList(*this, QStringLiteral("edTabStop"),
                         {{QStringLiteral(u"預設"), QStringLiteral("0")},
                          {QStringLiteral(u"停留"), QStringLiteral("1")},
                          {QStringLiteral(u"略過"), QStringLiteral("2")}},
                         ts1, top);
    top += kRowHeight;
    lbNextRow = MakeLabel(*this, QStringLiteral("lbNextRow"), QStringLiteral(u"單身控管:"), ts1, kLabelLeft,
                          top);
    ckNextRow = Own(QStringLiteral("ckNextRow"), new QCheckBox(QStringLiteral(u"本欄登錄後自動換行"), ts1));
    ckNextRow->move(kFieldLeft, top + 2);
    ckNextRow->adjustSize();
    ckDefGetPrev = Own(QStringLiteral("ckDefGetPrev"),
                       new QCheckBox(QStringLiteral(u"初始值取上一筆資料"), ts1));
    ckDefGetPrev->move(kFieldLeft + 210, top + 2);
    ckDefGetPrev->adjustSize();
    top += kRowHeight;
    lbLongHint = MakeLabel(*this, QStringLiteral("lbLongHint"), QStringLiteral(u"底行欄位說明"), ts1,
                           kLabelLeft, top);
    edLongHint = Own(QStringLiteral("edLongHint"), new QLineEdit(ts1));
    edLongHint->setGeometry(kFieldLeft, top, 420, 26);
    SetControlHint(edLongHint, QStringLiteral(u"|空白時為取預設值"));
    btLongColor = MakeColorButton(*this, QStringLiteral("btLongColor"), ts1, kFieldLeft + 428, top);
    top += kRowHeight;
    lbFontColor = MakeLabel(*this, QStringLiteral("lbFontColor"), QStringLiteral(u"欄位內容顏色"), ts1,
                            kLabelLeft, top);
    rbFontColorDef = Own(QStringLiteral("rbFontColorDef"), new QRadioButton(QStringLiteral(u"預設值"), ts1));
    rbFontColorDef->move(kFieldLeft, top + 2);
    rbFontColorDef->adjustSize();
    rbFontColorUser = Own(QStringLiteral("rbFontColorUser"), new QRadioButton(QStringLiteral(u"自定"), ts1));
    rbFontColorUser->move(kFieldLeft + 100, top + 2);
    rbFontColorUser->adjustSize();
    btFontColor = MakeColorButton(*this, QStringLiteral("btFontColor"), ts1, kFieldLeft + 170, top);
    top += kRowHeight + 12;
    btClearSet = Own(QStringLiteral("btClearSet"),
                     new QPushButton(QStringLiteral(u"視窗回復原廠設定值"), ts1));
    btClearSet->setGeometry(kFieldLeft, top, 220, kButtonHeight);
    lbClearSet = MakeLabel(*this, QStringLiteral("lbClearSet"),
                           QStringLiteral(u"(視窗大小位置、Grid、輸入法、顯示格式等)"), ts1, kFieldLeft,
                           top + kButtonHeight + 2);
    // Holds the ID of the control being set; it is filled on each show but stays hidden.
    edID = Own(QStringLiteral("edID"), new QLineEdit(ts1));
    edID->setGeometry(kFieldLeft + 230, top, 190, 26);
    edID->setReadOnly(true);
    edID->hide();

    // toggled is also sent when the button is switched off, and the colour must then stay as
    // chosen.
    connect(rbFontColorDef, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            btFontColor->SetColor(0);
    });
    // Choosing a colour switches to the custom option, since SaveSettings stores clNone as long as
    // the default option is checked.
    connect(btFontColor, &ColorButton::colorChosen, this, [this] { rbFontColorUser->setChecked(true); });
    connect(btLongColor, &ColorButton::colorChosen, this, &TSetIMM_f::SetDescriptionColor);
    connect(btClearSet, &QPushButton::clicked, this, &TSetIMM_f::btClearSetClick);
}

void TSetIMM_f::BuildSymbolPage()
{
    sg1 = Own(QStringLiteral("sg1"), new SymbolGrid(ts2));
    sg1->setFont(PixelFont(QStringLiteral(u"細明體-ExtB"), 24));
    SetControlHint(sg1, QStringLiteral(u"|連點二下或按 Enter 選取"));
    SetControlAlign(sg1, Align::Client);
    pnW = Own(QStringLiteral("pnW"), new QLabel(ts2));
    pnW->setFont(PixelFont(QStringLiteral(u"細明體"), 24));
    QPalette white = pnW->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnW->setPalette(white);
    pnW->hide();
    // The hidden label gives the table a font and a white background to draw with, so it has to
    // live as long as the table.
    sg1->SetDrawPanel(pnW);

    connect(sg1, &QTableWidget::currentCellChanged, this, &TSetIMM_f::UpdatePostEnabled);
    connect(sg1, &QTableWidget::cellDoubleClicked, this, [this] { btPostClick(); });
}

void TSetIMM_f::PlaceButtons()
{
    // Three buttons and two gaps are centred in the row: (688 - 240 - 80) / 2 = 184, so the
    // buttons start at 184, 304 and 424, and their top is (44 - 28) / 2 = 8.
    const int left = (kClientWidth - 3 * kButtonWidth - 2 * kButtonGap) / 2;
    const int top = (kButtonRowHeight - kButtonHeight) / 2;
    btPost->move(left, top);
    btExit->move(left + kButtonWidth + kButtonGap, top);
    btHelp->move(left + 2 * (kButtonWidth + kButtonGap), top);
}

QString TSetIMM_f::IMMValue() const { return edIMM->currentData().toString(); }

QString TSetIMM_f::TabStopValue() const { return edTabStop->currentData().toString(); }

void TSetIMM_f::SelectValue(QComboBox* list, const QString& value)
{
    // A stored value that is not in the list leaves the selection alone, which on showing is the
    // first entry set by ShowDefaults.
    const int index = list->findData(value);
    if (index >= 0)
        list->setCurrentIndex(index);
}

void TSetIMM_f::SetDescriptionColor(int color) { SetTextColor(edLongHint, ColorFromValue(color)); }

// The same dialog object serves one control after another, so everything is reset before the new
// control's values go in. The order matters: defaults first, then the stored record, then the
// fallbacks for whatever is still unset.
void TSetIMM_f::FormShow()
{
    TKXFormImm* formImm = xSetFormImm;
    const int defaultLongColor = formImm ? formImm->DefaultLongColor : clNone;
    ShowDefaults(defaultLongColor);
    QWidget* control = formImm ? formImm->xAtControl.data() : nullptr;
    DataGrid* grid = formImm ? formImm->xAtGrid.data() : nullptr;
    // This must follow ShowDefaults, which empties cDefLongHint. SaveSettings later compares the
    // edited text with it.
    if (control)
        cDefLongHint = CopyCols(GetLongHint(ControlHint(control)), 1, kDefaultHintWidth);
    ckNextRow->setEnabled(grid != nullptr);
    // A grid can only come from a formImm that is not null, so the right-hand side may read it.
    ckDefGetPrev->setEnabled(grid && TakesPreviousValue(*grid, formImm->cAtGridFieldName));

    const QString controlID = formImm ? formImm->cAtControlID : QString();
    // Passing false means a missing record may come back as null; just looking at the settings
    // should not create one.
    if (TKXControlIMM* record = formImm ? formImm->GetControlIMM(controlID, false) : nullptr)
        ShowRecord(*record, defaultLongColor);
    // With no colour of its own, an edit control shows its present text colour on the button while
    // the default option stays checked.
    if (rbFontColorDef->isChecked() && !grid && control && IsEditControl(control))
        btFontColor->SetColor(ColorToValue(TextColorOf(control)));
    if (edLongHint->text().isEmpty())
        edLongHint->setText(cDefLongHint);
    edID->setText(controlID);

    ShowKXB();
    UpdatePostEnabled();
    sbMsg->SetText(0, QString());
    LoadFormSet(*this, false);
}

void TSetIMM_f::ShowDefaults(int defaultLongColor)
{
    edIMM->setCurrentIndex(0);
    edTabStop->setCurrentIndex(0);
    edLongHint->clear();
    ckNextRow->setChecked(false);
    ckDefGetPrev->setChecked(false);
    rbFontColorDef->setChecked(true);
    // Checking an option that is already checked sends no signal, so the colour is reset here as
    // well.
    btFontColor->SetColor(0);
    cDefLongHint.clear();
    btLongColor->SetColor(defaultLongColor);
    // Colours the description field's own text, so the user sees the description as it will look.
    SetDescriptionColor(defaultLongColor);
}

void TSetIMM_f::ShowRecord(const TKXControlIMM& record, int defaultLongColor)
{
    if (!record.IMM.isEmpty())
        SelectValue(edIMM, record.IMM);
    if (!record.TabStop.isEmpty())
        SelectValue(edTabStop, record.TabStop);
    if (!record.LongHint.isEmpty())
        edLongHint->setText(record.LongHint);
    btLongColor->SetColor(record.LongColor != clNone ? record.LongColor : defaultLongColor);
    // Read back from the button, so the sample text follows the record's colour or the default,
    // whichever was used.
    SetDescriptionColor(btLongColor->Color());
    ckNextRow->setChecked(record.NextRow);
    ckDefGetPrev->setChecked(record.DefGetPrev);
    if (record.FontColor == clNone) {
        rbFontColorDef->setChecked(true);
    } else {
        // The option is switched before the colour is set, so no change of option can put the
        // colour back to 0 afterwards.
        rbFontColorUser->setChecked(true);
        btFontColor->SetColor(record.FontColor);
    }
}

// Fills the symbol table from the rows of the current company, where SC_SB gives the column and
// SR_SB the row, both counted from 0. It runs on each show, so changed data appears without
// building the dialog again.
void TSetIMM_f::ShowKXB()
{
    qyKXB.SetConnection(xDB);
    qyKXB.SetSQL(QStringLiteral("Select * From KXB where COMP_SB=:COMP_SB order by SC_SB ,SR_SB"));
    qyKXB.ParamByName(QStringLiteral("COMP_SB")).SetAsWideString(CompCode);
    // Cells without a row in the result must be blank, not keep what an earlier show put there.
    sg1->ClearCells();
    qyKXB.Open();
    for (qyKXB.First(); !qyKXB.Eof(); qyKXB.Next()) {
        // Kept at 64 bits until the range test is done, so a very large number is not cut down to
        // one that looks valid.
        const qint64 column = qyKXB.FieldByName(QStringLiteral("SC_SB")).AsInteger();
        const qint64 row = qyKXB.FieldByName(QStringLiteral("SR_SB")).AsInteger();
        // A place outside the table is a data error of that row only.
        if (column < 0 || column >= SymbolGrid::kColumns || row < 0 || row >= SymbolGrid::kRows)
            continue;
        sg1->SetCellText(int(column), int(row), qyKXB.FieldByName(QStringLiteral("TX_SB")).AsString());
    }
    qyKXB.Close();
}

void TSetIMM_f::UpdatePostEnabled()
{
    // The settings page can be confirmed at any time, the symbol page only with a cell that holds
    // text. Showing the dialog, changing the page and moving in the table each lead here.
    btPost->setEnabled(pc1->currentWidget() != ts2 || !sg1->CurrentText().isEmpty());
}

// Keeps the status bar in step with the focused control; RunSetIMM installs it as the message
// handler while the dialog is open.
void TSetIMM_f::AppMessage()
{
    const QString hint = ControlHint(QApplication::focusWidget());
    // A hint without "|" has no description for the status bar.
    if (hint.contains(u'|'))
        sbMsg->SetText(0, QStringLiteral(" ") + GetLongHint(hint).left(kStatusHintLength));
    else
        sbMsg->SetText(0, QString());
}

void TSetIMM_f::btPostClick()
{
    // Enter and double click in the table call this directly, past the button, so its disabled
    // state has to be tested here too.
    if (!btPost->isEnabled())
        return;
    // Tag tells RunSetIMM which page was confirmed, and it is set before the modal result ends the
    // dialog.
    Tag = pc1->currentWidget() == ts1 ? 1 : 2;
    if (Tag == 1)
        SaveSettings();
    SetModalResult(mrOk);
}

// Copies the page into the record of the focused control or column, creating the record if needed,
// and then applies it so that the change shows without opening the form again.
void TSetIMM_f::SaveSettings()
{
    TKXFormImm* formImm = xSetFormImm;
    // Without a focused control there is no record to keep the settings in.
    if (!formImm || formImm->cAtControlID.isEmpty())
        return;
    TKXControlIMM* record = formImm->GetControlIMM(formImm->cAtControlID, true);
    // SetControlLongHint at the end works on xAtControlIMM, so it has to point at this record by
    // then.
    formImm->xAtControlIMM = record;
    record->IMM = IMMValue();
    // Switches input method handling on for the form as soon as one control asks for a method;
    // choosing "0" does not switch it off, as other records may still need it.
    if (record->IMM != QStringLiteral("0"))
        formImm->SetIMM_Enabled(true);
    record->TabStop = TabStopValue();
    record->NextRow = ckNextRow->isChecked();
    record->DefGetPrev = ckDefGetPrev->isChecked();
    // FormShow fills an empty field with the control's own description. Text equal to that is not
    // written, so confirming without an edit does not store a copy of it.
    if (edLongHint->text() != cDefLongHint)
        record->LongHint = edLongHint->text();
    record->FontColor = rbFontColorDef->isChecked() ? clNone : btFontColor->Color();
    const int longColor = btLongColor->Color();
    // The form's default colour is stored as clNone, so a record that was given no other colour
    // goes on following the default if that changes.
    record->LongColor = longColor == clNone || longColor == formImm->DefaultLongColor ? clNone : longColor;

    if (DataGrid* grid = formImm->xAtGrid) {
        formImm->SetGridColumn(record, grid, formImm->cAtGridFieldName);
        // The field's new text colour affects cells already on screen, so they are painted again.
        grid->viewport()->update();
    } else {
        formImm->SetControl(record, formImm->xAtControl);
    }
    formImm->SetControlLongHint();
}

void TSetIMM_f::btClearSetClick()
{
    ShowMsg(QStringLiteral("W"), QStringLiteral(u"需重新進入本程式,設定才會生效!"), QString(),
            QStringLiteral("001"));
    // Just a mark: InstallInputSettings lets the layout store ask for it through ClearFormSetHook,
    // and nothing on screen changes here.
    if (xSetFormImm)
        xSetFormImm->SetClearFormSet(true);
    // Together with the cancel result this makes RunSetIMM return false, so edits made on the page
    // are dropped.
    Tag = 0;
    SetModalResult(mrCancel);
}

void TSetIMM_f::btHelpClick() { ShowHelpDoc(QStringLiteral("GASetIMM.doc")); }

// Creates the dialog at first use and returns the same one afterwards.
TSetIMM_f& SetIMM_f()
{
    if (!g_form) {
        static bool releaseRegistered = false;
        if (!releaseRegistered) {
            // Post routines run as the application object is destroyed, and a widget must not
            // outlive it. The static flag keeps this to one registration even if the dialog is
            // created again.
            qAddPostRoutine(ReleaseForm);
            releaseRegistered = true;
        }
        g_form = Form::Create<TSetIMM_f>();
    }
    return *g_form;
}

bool SetIMMShowing() { return g_form && g_form->isVisible(); }

bool RunSetIMM(Form* form, TKXFormImm* formImm)
{
    // A result left from an earlier dialog must not read as this one's choice.
    DlgResult.clear();
    // The dialog is a single object, so a second call while it is on screen is turned down and
    // does not change the settings it is working on.
    if (!formImm || SetIMMShowing())
        return false;
    TSetIMM_f& dialog = SetIMM_f();
    WatchAppMessages();
    // The swap needs a named variable: it has to last through ShowModal, and a temporary would be
    // gone at the end of this line.
    MessageHandlerSwap own([&dialog] { dialog.AppMessage(); });
    dialog.xSetFrom = form;
    dialog.xSetFormImm = formImm;
    // Cleared on each run, because closing the window by its frame does not touch Tag, and an old
    // 1 or 2 would then read as a choice.
    dialog.Tag = 0;
    dialog.ShowModal();
    if (dialog.Tag <= 0)
        return false;
    // The settings page gives 1 with an empty text, the symbol page 2 with the chosen cell's text.
    DlgResult = {dialog.Tag, dialog.Tag == 2 ? dialog.sg1->CurrentText() : QString()};
    return true;
}

} // namespace kx
