/*
 * Shows a report in a window while it is still being made, and lets the user page, zoom, search,
 * print and change page settings. The constructor builds and wires the controls; showing the form
 * starts PrepareReport through a timer, which fills prepared_ and updates page view and status bar
 * as pages arrive. Events are handled during that run, so commands can come in the middle of it:
 * some ask ISRunning first, and closing only requests a stop and sets closeAfterPreparing_. An
 * application-wide event filter, installed on show and removed on close, drives the cross-hair.
 */
#include "framework/reports/preview_form.h"

#include "framework/core/key_upsert.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/reports/report_output.h"
#include "platform/data/query.h"
#include "platform/report/engine/report_engine.h"
#include "platform/report/model/report_page.h"
#include "platform/report/preview/report_preview.h"
#include "platform/report/print/printer_list.h"
#include "platform/report/texts/report_texts.h"
#include "platform/widgets/color_dialog.h"
#include "platform/widgets/color_value.h"
#include "platform/widgets/controls/control_align.h"
#include "platform/widgets/status_bar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace kx {

namespace {

// Indexes of the status bar panels. The order must match the widths in BuildControls, which adds
// one panel for each entry.
enum Panel {
    PanelPages = 0,
    PanelPageLabel,
    PanelPage,
    PanelZoomLabel,
    PanelZoom,
    PanelCopiesLabel,
    PanelCopies,
    PanelPrinterLabel,
    PanelPrinter,
};

// Shortest time between two updates of the window during a run. With a page every 30 ms, page 1 is
// shown, pages 2 to 4 are skipped and page 5, at 120 ms, is shown.
constexpr qint64 kShowPagesEveryMs = 100;

QString T(const char* key) { return report::ReportText(QString::fromLatin1(key)); }

// The zoom is a factor, so 0.75 becomes "75%".
QString ZoomText(double zoom) { return QString::number(std::round(zoom * 100)) + u'%'; }

// Rounded half away from zero to 2 decimals, as the zoom is kept.
double Round2(double value) { return std::round(value * 100.0) / 100.0; }

} // namespace

// Places both lines inside p, clear of its edges. For p at (0, 68) sized 800 x 500 and the point
// (0, 0), top becomes 73 and left 5; the horizontal line is 775 long and the vertical one 475.
CrossLines CrossLinesAt(const QRect& p, int x, int y)
{
    // The inner max keeps the upper bound from falling below the lower one when p is very small,
    // which std::clamp does not allow.
    const int top = std::clamp(y, p.top() + 5, std::max(p.top() + 5, p.top() + p.height() - 20));
    const int left = std::clamp(x, p.left() + 5, std::max(p.left() + 5, p.left() + p.width() - 20));
    CrossLines lines;
    lines.horizontal = QRect(p.left() + 5, top, std::max(0, p.width() - 25), 1);
    lines.vertical = QRect(left, p.top() + 5, 1, std::max(0, p.height() - 25));
    return lines;
}

TFRPreview_f::TFRPreview_f(report::Report& report, QWidget* parent) : Form(parent), FReport(&report)
{
    setObjectName(QStringLiteral("FRPreview_f"));
    setWindowTitle(T("preview.caption"));
    BuildControls();
    OnCreate = [this](Form&) { FormCreate(); };
    OnShow = [this](Form&) { FormShow(); };
    OnClose = [this](Form&) { FormClose(); };
    OnKeyDown = [this](Form&, int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    SetKeyPreview(true);
}

// Covers a form destroyed without being closed: the event filter and the saved message handler
// must not outlive it. After a normal close hooked_ is false and the call does nothing.
TFRPreview_f::~TFRPreview_f() { FormClose(); }

QToolButton* TFRPreview_f::AddButton(QToolBar* bar, const QString& name, const QString& textKey)
{
    auto* button = Own(name, new QToolButton(bar));
    button->setText(report::ReportText(textKey));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    // A click on a button leaves the focus where it was, so the keys that FormKeyDown handles keep
    // their meaning.
    button->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(button);
    return button;
}

void TFRPreview_f::BuildControls()
{
    plTool1 = Own(QStringLiteral("plTool1"), new QToolBar(this));
    plTool2 = Own(QStringLiteral("plTool2"), new QToolBar(this));
    for (QToolBar* bar : {plTool1, plTool2}) {
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setAutoFillBackground(true);
        // The two bars are 34 high and stacked, which is why the preview below starts at 68.
        bar->setGeometry(0, bar == plTool1 ? 0 : 34, 1000, 34);
        SetControlAlign(bar, Align::Top);
    }

    btPrint = AddButton(plTool1, QStringLiteral("btPrint"), QStringLiteral("preview.print"));
    btOpen = AddButton(plTool1, QStringLiteral("btOpen"), QStringLiteral("preview.open"));
    btSave = AddButton(plTool1, QStringLiteral("btSave"), QStringLiteral("preview.save"));
    btExport = AddButton(plTool1, QStringLiteral("btExport"), QStringLiteral("preview.export"));
    btFind = AddButton(plTool1, QStringLiteral("btFind"), QStringLiteral("preview.find"));
    btFind->setToolTip(T("preview.findHint"));
    btZoomIn = AddButton(plTool1, QStringLiteral("btZoomIn"), QStringLiteral("preview.zoomIn"));
    cbZoom = Own(QStringLiteral("cbZoom"), new QComboBox(plTool1));
    cbZoom->setEditable(true);
    // ApplyZoomBox recognises the last two entries by their positions 6 and 7, so a new entry
    // before them must be matched there.
    cbZoom->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"),
                      QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
                      T("preview.pageWidth"), T("preview.wholePage")});
    // Typed text is not added to the list, which keeps those positions fixed.
    cbZoom->setInsertPolicy(QComboBox::NoInsert);
    cbZoom->setCurrentText(QStringLiteral("100%"));
    cbZoom->setMinimumContentsLength(6);
    plTool1->addWidget(cbZoom);
    btZoomOut = AddButton(plTool1, QStringLiteral("btZoomOut"), QStringLiteral("preview.zoomOut"));
    btOutline = AddButton(plTool1, QStringLiteral("btOutline"), QStringLiteral("preview.outline"));
    btThumbnail = AddButton(plTool1, QStringLiteral("btThumbnail"), QStringLiteral("preview.thumbnails"));
    btCross = AddButton(plTool1, QStringLiteral("btCross"), QStringLiteral("preview.cross"));
    btCross->setToolTip(T("preview.crossHint"));
    btPageSet = AddButton(plTool1, QStringLiteral("btPageSet"), QStringLiteral("preview.pageSettings"));
    btEdit = AddButton(plTool1, QStringLiteral("btEdit"), QStringLiteral("preview.edit"));
    for (QToolButton* b : {btOutline, btThumbnail, btCross})
        b->setCheckable(true);
    BuildExportMenu();
    // Open, save and edit have no command. A tool bar shows its widgets through actions: hiding
    // the button alone would not do.
    for (QToolButton* b : {btOpen, btSave, btEdit}) {
        for (QAction* action : plTool1->actions()) {
            if (plTool1->widgetForAction(action) == b)
                action->setVisible(false);
        }
    }

    btFirst = AddButton(plTool2, QStringLiteral("btFirst"), QStringLiteral("preview.first"));
    btPrior = AddButton(plTool2, QStringLiteral("btPrior"), QStringLiteral("preview.prior"));
    edPageNo = Own(QStringLiteral("edPageNo"), new QLineEdit(QStringLiteral("1"), plTool2));
    edPageNo->setMaximumWidth(60);
    edPageNo->setAlignment(Qt::AlignRight);
    plTool2->addWidget(edPageNo);
    btNext = AddButton(plTool2, QStringLiteral("btNext"), QStringLiteral("preview.next"));
    btLast = AddButton(plTool2, QStringLiteral("btLast"), QStringLiteral("preview.last"));
    btExit = AddButton(plTool2, QStringLiteral("btExit"), QStringLiteral("preview.exit"));

    StatusBar* bar = EnsureStatusBar();
    // One width per Panel entry, in the same order.
    const int widths[] = {130, 45, 50, 65, 55, 65, 35, 50, 260};
    for (int w : widths)
        bar->AddPanel(w, Qt::AlignLeft | Qt::AlignVCenter);
    bar->SetText(PanelPageLabel, T("preview.pageNo"));
    bar->SetText(PanelZoomLabel, T("preview.zoomRatio"));
    bar->SetText(PanelCopiesLabel, T("preview.copies"));
    bar->SetText(PanelPrinterLabel, T("preview.printer"));

    FPreview = Own(QStringLiteral("FPreview"), new report::ReportPreview(this));
    FPreview->setGeometry(0, 68, 800, 500);
    SetControlAlign(FPreview, Align::Client);
    // The view gets a pointer to the member itself, so pages added to prepared_ during a run are
    // there when PagesAppended is called.
    FPreview->SetReport(&prepared_);

    plCrossH = Own(QStringLiteral("plCrossH"), new QWidget(this));
    plCrossV = Own(QStringLiteral("plCrossV"), new QWidget(this));
    for (QWidget* line : {plCrossH, plCrossV}) {
        // The lines follow the pointer closely; without this they could catch clicks meant for the
        // preview.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The line is nothing but its background, and btCrossClick colours it through the Window
        // role, which is painted because of this setting.
        line->setAutoFillBackground(true);
        line->hide();
    }

    connect(btPrint, &QToolButton::clicked, this, [this] { btPrintClick(); });
    connect(btFind, &QToolButton::clicked, this, [this] {
        if (!ISRunning(true))
            FPreview->Find();
    });
    connect(btZoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
    connect(btZoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
    // The activated signal comes from the user's choice only, so ShowZoom can set the text without
    // starting ApplyZoomBox again.
    connect(cbZoom, &QComboBox::activated, this, [this] { ApplyZoomBox(); });
    // Outline and thumbnails exclude each other. Unchecking the other button fires its own
    // toggled(false), which hides its pane before this one is shown.
    connect(btOutline, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            btThumbnail->setChecked(false);
        FPreview->SetOutlineVisible(on);
    });
    connect(btThumbnail, &QToolButton::toggled, this, [this](bool on) {
        if (on)
            btOutline->setChecked(false);
        FPreview->SetThumbnailsVisible(on);
    });
    // By the time clicked arrives the button has already changed its checked state, so
    // btCrossClick reads the new one.
    connect(btCross, &QToolButton::clicked, this, [this] { btCrossClick(); });
    btCross->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btCross, &QToolButton::customContextMenuRequested, this, [this] { btCrossRightClick(); });
    connect(btPageSet, &QToolButton::clicked, this, [this] { btPageSetClick(); });
    // The paging buttons do not ask ISRunning, so the pages made so far can be browsed during a
    // run.
    connect(btFirst, &QToolButton::clicked, FPreview, &report::ReportPreview::FirstPage);
    connect(btPrior, &QToolButton::clicked, FPreview, &report::ReportPreview::PriorPage);
    connect(btNext, &QToolButton::clicked, FPreview, &report::ReportPreview::NextPage);
    connect(btLast, &QToolButton::clicked, FPreview, &report::ReportPreview::LastPage);
    connect(edPageNo, &QLineEdit::returnPressed, this, [this] { GoToTypedPage(); });
    connect(btExit, &QToolButton::clicked, this, [this] { btExitClick(); });
    connect(FPreview, &report::ReportPreview::PageChanged, this, [this](int n) { FPreviewPageChanged(n); });
    connect(FPreview, &report::ReportPreview::ZoomChanged, this, [this] { ShowZoom(); });
}

void TFRPreview_f::FormCreate()
{
    // An invalid PreviewColor means none was chosen, and the form keeps its usual colours.
    if (PreviewColor.isValid()) {
        SetColor(ColorToValue(PreviewColor));
        for (QToolBar* bar : {plTool1, plTool2}) {
            QPalette pal = bar->palette();
            pal.setColor(QPalette::Window, PreviewColor);
            bar->setPalette(pal);
        }
    }
    FillTFMSGL();
    SetMaximized(true);
}

void TFRPreview_f::FormShow()
{
    // The focus hook follows the module's own controls, not the preview's.
    if (!hooked_) {
        // The handler is parked in FoldAppMessage until FormClose puts it back. Without the
        // hooked_ test a second show would park the emptied handler and lose the real one.
        FoldAppMessage = AppMessageHandler;
        AppMessageHandler = {};
        // Installed on the application, because mouse moves go to whichever child widget is under
        // the pointer and the form itself would miss them.
        qApp->installEventFilter(this);
        hooked_ = true;
    }
    // The mode is set after the factor, so a report that asks for page width or whole page is not
    // left at the plain zoom.
    FPreview->SetZoom(Round2(FReport->previewOptions.zoom * ZoomFactor));
    if (FReport->previewOptions.zoomMode != report::ZoomMode::Default)
        FPreview->SetZoomMode(FReport->previewOptions.zoomMode);
    ShowZoom();
    LoadCrossColor();
    FPreview->setFocus();
    // Prepared once the window is up, so it can show the first pages while the rest are made.
    QTimer::singleShot(0, this, [this] { PrepareReport(); });
}

void TFRPreview_f::FormClose()
{
    if (!hooked_)
        return;
    qApp->removeEventFilter(this);
    AppMessageHandler = FoldAppMessage;
    FoldAppMessage = {};
    hooked_ = false;
}

// Runs the report into prepared_ and returns whether it completed; false also means that a run was
// already going on. An exception from the engine is passed on, but only after the window has been
// brought up to date. Called once after showing and again by btPageSetClick for each new choice of
// settings.
bool TFRPreview_f::PrepareReport()
{
    // The events handled inside a run can lead back here; a second run would empty prepared_ while
    // the first is still filling it.
    if (FReport->IsRunning())
        return false;
    prepared_ = {};
    // Set again after emptying, so the view drops what it showed of the old pages.
    FPreview->SetReport(&prepared_);
    report::PrepareOptions options;
    QElapsedTimer sinceShown;
    sinceShown.start();
    options.onPage = [this, &sinceShown](const report::PreparedReport&, int pageCount) {
        // The first page at once, then a few times a second: often enough to keep paging,
        // zooming and closing answering, rarely enough not to slow the run down.
        if (pageCount > 1 && sinceShown.elapsed() < kShowPagesEveryMs)
            return;
        FPreview->PagesAppended();
        // This is where clicks, keys and close requests get through during a run. The limit of 20
        // ms keeps a busy event queue from holding up the next page.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asking the print system for the printer takes a few milliseconds: after the first page.
        if (pageCount == 1)
            ShowPrinterPanels();
        // Restarted after the events, so the time spent on them does not count towards the next
        // interval.
        sinceShown.restart();
    };
    // Whether the run ends or fails, the window shows what was made and closes when asked to.
    const auto finish = [this] {
        // Brings in the pages that the interval held back since the last update.
        FPreview->PagesAppended();
        FPreviewPageChanged(FPreview->CurrentPage());
        // With no page made, the callback never reached its first-page branch, so the panels are
        // filled here.
        if (prepared_.pages.empty())
            ShowPrinterPanels();
        if (closeAfterPreparing_)
            QTimer::singleShot(0, this, [this] { done(mrCancel); });
    };
    bool complete = false;
    try {
        report::ReportEngine engine(*FReport);
        complete = engine.Prepare(prepared_, options);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return complete;
}

// Called by the view when its page changes and by PrepareReport when a run is over. The total is
// read from the view each time, and the first panel's text tells a growing count from a final one.
void TFRPreview_f::FPreviewPageChanged(int pageNo)
{
    StatusBar* bar = FormStatusBar();
    // Painted with the window: a forced repaint for every page would slow long reports down.
    const auto setPanel = [bar](int index, const QString& text) {
        bar->Panel(index)->setText(text);
        bar->Panel(index)->setToolTip(text);
    };
    const int count = FPreview->PageCount();
    if (FReport->IsRunning()) {
        setPanel(PanelPages, TFMSGL.Processing + QStringLiteral(": ") + QString::number(count));
        bRepaint = true;
    } else {
        setPanel(PanelPages, TFMSGL.AllPages + QStringLiteral(": ") + QString::number(count));
        // bRepaint was set by a call during the run, so the view is redrawn once at the first call
        // after it and not at every later page change.
        if (bRepaint)
            FPreview->update();
        bRepaint = false;
    }
    setPanel(PanelPage, QString::number(pageNo));
    // A number the user is just typing is left alone.
    if (!edPageNo->hasFocus())
        edPageNo->setText(QString::number(pageNo));
    // Tells the report which page is being viewed.
    FReport->SetPreviewPage(pageNo);
}

// The box names a fitting mode if one is active, while the status bar gives the percentage in
// every case.
void TFRPreview_f::ShowZoom()
{
    QString text;
    switch (FPreview->CurrentZoomMode()) {
    case report::ZoomMode::PageWidth:
        text = T("preview.pageWidth");
        break;
    case report::ZoomMode::WholePage:
        text = T("preview.wholePage");
        break;
    default:
        text = ZoomText(FPreview->Zoom());
    }
    cbZoom->setCurrentText(text);
    FormStatusBar()->SetText(PanelZoom, ZoomText(FPreview->Zoom()));
}

void TFRPreview_f::ShowPrinterPanels()
{
    FormStatusBar()->SetText(PanelCopies, QString::number(FReport->printOptions.copies));
    FormStatusBar()->SetText(PanelPrinter, report::CurrentPrinterName());
}

// Steps are a quarter of full size, so 100% goes to 125%. ShowZoom then reads the zoom back from
// the view and so shows what the view has really set.
void TFRPreview_f::ZoomIn()
{
    FPreview->SetZoom(FPreview->Zoom() + 0.25);
    ShowZoom();
}

void TFRPreview_f::ZoomOut()
{
    FPreview->SetZoom(FPreview->Zoom() - 0.25);
    ShowZoom();
}

// Takes a picked entry as well as typed text. "150 %" loses its sign and space, becomes 150 and
// sets the factor 1.5; zero and negative numbers leave the zoom unchanged.
void TFRPreview_f::ApplyZoomBox()
{
    const int index = cbZoom->findText(cbZoom->currentText());
    if (index == 6) {
        FPreview->SetZoomMode(report::ZoomMode::PageWidth);
    } else if (index == 7) {
        FPreview->SetZoomMode(report::ZoomMode::WholePage);
    } else {
        QString text = cbZoom->currentText();
        text.remove(u'%').remove(u' ');
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok && number > 0)
            FPreview->SetZoom(number / 100.0);
    }
    // A text that is no number shows the zoom as it is.
    ShowZoom();
}

// Text that is not a whole number is replaced by the current page. A number is passed on without a
// range check here, and the focus returns to the view in both cases.
void TFRPreview_f::GoToTypedPage()
{
    bool ok = false;
    const int page = edPageNo->text().trimmed().toInt(&ok);
    if (ok)
        FPreview->GoToPage(page);
    else
        edPageNo->setText(QString::number(FPreview->CurrentPage()));
    FPreview->setFocus();
}

// Key handling for the whole form; a key dealt with here is set to 0. Return is left alone unless
// one of the two input boxes has the focus.
void TFRPreview_f::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // An editable combo box has an inner line edit that may hold the focus itself, so both are
        // asked.
        if (cbZoom->hasFocus() || (cbZoom->lineEdit() && cbZoom->lineEdit()->hasFocus())) {
            ApplyZoomBox();
            key = 0;
        } else if (edPageNo->hasFocus()) {
            GoToTypedPage();
            key = 0;
        }
        return;
    }
    // In the input boxes plus and minus are ordinary characters and must not zoom.
    const bool inText = edPageNo->hasFocus() || cbZoom->hasFocus()
        || (cbZoom->lineEdit() && cbZoom->lineEdit()->hasFocus());
    if (key == Qt::Key_Escape) {
        btExitClick();
        key = 0;
    } else if (!inText && (key == Qt::Key_Plus || (key == Qt::Key_Equal && (shift & Qt::ShiftModifier)))) {
        ZoomIn();
        key = 0;
    } else if (!inText && key == Qt::Key_Minus) {
        ZoomOut();
        key = 0;
    } else if (key == Qt::Key_F3) {
        if (!ISRunning(true))
            FPreview->FindNext();
        // Cleared during a run as well, when only the message appears.
        key = 0;
    }
}

void TFRPreview_f::btExitClick()
{
    // Tested before IsRunning, since a run is normally going on at this point too and the second
    // branch would close the window.
    if (pageSetTag_ == 1) {
        // The preparation after new page settings stops; the dialog comes back.
        FReport->PaperSizeErr = true;
        FReport->Terminate();
        return;
    }
    if (FReport->IsRunning()) {
        FReport->Terminate();
        // PrepareReport closes the window from its finish step, once the engine has returned.
        closeAfterPreparing_ = true;
        return;
    }
    done(mrCancel);
}

void TFRPreview_f::closeEvent(QCloseEvent* event)
{
    if (FReport->IsRunning()) {
        // The window goes once the preparation has noticed the stop.
        FReport->Terminate();
        // During a run for new page settings only that run is stopped and the window stays open.
        closeAfterPreparing_ = pageSetTag_ != 1;
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

// --- Cross-hair.

void TFRPreview_f::SetCross(int x, int y)
{
    const CrossLines lines = CrossLinesAt(FPreview->geometry(), x, y);
    plCrossH->setGeometry(lines.horizontal);
    plCrossV->setGeometry(lines.vertical);
}

void TFRPreview_f::btCrossClick()
{
    // Puts the lines in the top left corner of the preview until the next mouse move places them.
    SetCross(0, 0);
    const bool down = btCross->isChecked();
    for (QWidget* line : {plCrossH, plCrossV}) {
        if (down) {
            QPalette pal = line->palette();
            pal.setColor(QPalette::Window, FCrossColor);
            line->setPalette(pal);
            line->show();
            line->raise();
        } else {
            line->hide();
        }
    }
}

void TFRPreview_f::btCrossRightClick()
{
    // The dialog belongs to the form and could be deleted with it while exec runs. The QPointer is
    // then null, so neither the test nor the delete touches a dead object.
    QPointer<QColorDialog> dialog = MakeColorDialog(FCrossColor, this);
    const int result = dialog->exec();
    if (dialog && result == QDialog::Accepted) {
        FCrossColor = dialog->currentColor();
        // Run again to give the lines their new colour; if the button is up, they just stay
        // hidden.
        btCrossClick();
        StoreCrossColor();
    }
    delete dialog;
}

// The default is set first, so no database, no row, a NULL value or a failed query all end with a
// usable colour.
void TFRPreview_f::LoadCrossColor()
{
    FCrossColor = ColorFromValue(kDefaultCrossColor);
    if (!xDB)
        return;
    // A user setting: failing to read it keeps the default.
    try {
        Query q(xDB);
        q.SetSQL(QStringLiteral("select RPTRSCR_SO from SETUSOPT where COMP_SO=:COMP and USER_SO=:USER"));
        q.ParamByName(QStringLiteral("COMP")).SetValue(CompCode);
        q.ParamByName(QStringLiteral("USER")).SetValue(UserNo);
        q.Open();
        if (!q.IsEmpty() && !q.Fields(0).IsNull())
            FCrossColor = ColorFromValue(int(q.Fields(0).AsInteger()));
    } catch (...) {
    }
}

void TFRPreview_f::StoreCrossColor()
{
    if (!xDB)
        return;
    // Uses the same company and user row of SETUSOPT as the margin defaults in SavePageSettings,
    // but names only the colour column.
    KeyUpsert(QStringLiteral("SETUSOPT"), QStringLiteral("COMP_SO,USER_SO"), QStringLiteral("RPTRSCR_SO"),
              false, true, {CompCode, UserNo, ColorToValue(FCrossColor)});
}

// Sees every event of the application's main thread, hence the cheap type test first. The event is
// passed on to Form in any case, so the cross-hair does not use up mouse moves.
bool TFRPreview_f::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove)
        ApplicationEvents1Message(event, watched);
    return Form::eventFilter(watched, event);
}

void TFRPreview_f::ApplicationEvents1Message(QEvent* event, QObject*)
{
    if (!btCross->isChecked() || event->type() != QEvent::MouseMove)
        return;
    // The cast is valid only because the type was checked above.
    const auto* move = static_cast<QMouseEvent*>(event);
    // The event may belong to any widget, so its global position is converted to the form's
    // coordinates that SetCross expects.
    const QPoint p = mapFromGlobal(move->globalPosition().toPoint());
    // Two pixels up and left of the pointer: at (300, 200) the lines cross at (298, 198), provided
    // that lies inside the preview.
    SetCross(p.x() - 2, p.y() - 2);
}

// --- Checks and report events.

bool TFRPreview_f::ISRunning(bool msg)
{
    const bool running = FReport->IsRunning();
    if (running && msg)
        ShowMsg(QStringLiteral("w"), QStringLiteral(u"報表處理中.."), QStringLiteral(u"請稍後再執行該指令!"),
                QStringLiteral("001"));
    return running;
}

// True means the user may not print and has already been told, so the caller just returns.
bool TFRPreview_f::CannotPrint()
{
    if (RptRights.CanPrint)
        return false;
    ShowMsg(QStringLiteral("E"), QStringLiteral(u"該使用者無權執行"),
            QStringLiteral(u"1.請洽詢相關人員.\r\n2.至Y-3權限設定中設定."), QStringLiteral("001"));
    return true;
}

// Only informs the user. Whether the dialog comes back is decided by PaperSizeErr in
// btPageSetClick.
void TFRPreview_f::OnPaperSizeErr(report::Report&)
{
    ShowMsg(QStringLiteral("E"), QStringLiteral(u"報表紙張尺寸太小或邊界太大\r\n造成報表執行錯誤!"),
            QStringLiteral(u"1.請重新設定報表版面\r\n2.請修改自定報表格式"), QStringLiteral("001"));
}

// --- Recipients and embedded documents.

void TFRPreview_f::FaxItemAdd(const QString& cID, const QString& cName, const QString& cFaxNum,
                              const QString& cMail, int BeginPage, int EndPage, const QString& cPW)
{
    // The namespace must be written out, because the member of the same name hides the free
    // function. The same holds for the two methods below.
    kx::FaxItemAdd(FaxList, cID, cName, cFaxNum, cMail, BeginPage, EndPage, cPW);
}

void TFRPreview_f::FaxItemBody(int nBodyFormat, const QString& cBodyText)
{
    kx::FaxItemBody(FaxList, nBodyFormat, cBodyText);
}

void TFRPreview_f::FaxItemClear() { kx::FaxItemClear(FaxList); }

} // namespace kx
