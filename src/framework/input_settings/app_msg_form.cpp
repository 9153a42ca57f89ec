/*
 * Follows the active form and its focused control, and applies the input settings recorded for
 * that control. AppMessage2 runs from the application's message hook, finds the form and its
 * settings component, and hands the control to TrackFocus, which compares it with what the
 * component last saw and acts on a difference. Input method switches that need a second step are
 * finished by timers through FinishSwitch. ShowSetIMM and the grid menu first bring this tracking
 * up to date, then work on the tracked form.
 */
#include "framework/input_settings/app_msg_form.h"

#include "framework/core/form_hooks.h"
#include "framework/core/notice_window.h"
#include "framework/core/session.h"
#include "framework/dialogs/message_hook_pause.h"
#include "framework/input_settings/form_imm.h"
#include "framework/input_settings/grid_menu.h"
#include "framework/input_settings/input_method_hint.h"
#include "framework/input_settings/symbol_paste.h"
#include "platform/data/field.h"
#include "platform/widgets/controls/control_hint.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QTimer>

namespace kx {

// Empty until other code fills it; ShowSetIMM does nothing as long as it is.
std::function<bool(Form& form, TKXFormImm& formImm)> RunSetIMMDialog;

namespace {

// Becomes null by itself when the application deletes the form, which is why the hooks test it at
// each call.
QPointer<TAppMsg_f> g_appMsg;

// The grid's own description, taken before any column description replaces its hint.
constexpr char kOwnDescription[] = "kxOwnDescription";

QTimer* SingleShot(QObject* owner, const QString& name, int ms)
{
    auto* timer = new QTimer(owner);
    timer->setObjectName(name);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    return timer;
}

// The control the focus is in, as the form knows it: the form's component that holds the
// focused widget (a combo box for its line edit, a date picker for its field).
QWidget* ActiveControl(Form& form, QWidget* focused)
{
    // Inner widgets such as a combo box's line edit have no settings of their own, so the search
    // climbs to the first widget the form owns. If there is none below the form, the focused
    // widget itself is returned.
    for (QWidget* w = focused; w && w != &form; w = w->parentWidget()) {
        if (OwnerOf(w) == &form)
            return w;
    }
    return focused;
}

QString FieldNameOf(const DataGrid& grid)
{
    const Field* field = grid.SelectedField();
    return field ? field->FieldName() : QString();
}

void SetPanelColor(QLabel* panel, int color)
{
    QPalette palette = panel->palette();
    palette.setColor(QPalette::WindowText, ColorFromValue(color));
    panel->setPalette(palette);
}

ImeChange FromOutcome(os::ImeSwitch::Outcome outcome)
{
    switch (outcome) {
    case os::ImeSwitch::Outcome::Unchanged:
        return ImeChange::Unchanged;
    case os::ImeSwitch::Outcome::Sent:
        return ImeChange::Sent;
    case os::ImeSwitch::Outcome::Pending:
        return ImeChange::Pending;
    case os::ImeSwitch::Outcome::Unavailable:
        break;
    }
    return ImeChange::Unavailable;
}

} // namespace

TAppMsg_f::TAppMsg_f(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("AppMsg_f"));
    tmToCn = SingleShot(this, QStringLiteral("tmToCn"), os::ImeToCnDelayMs);
    tmFastActive = SingleShot(this, QStringLiteral("tmFastActive"), 500);
    tmToCnWin8 = SingleShot(this, QStringLiteral("tmToCnWin8"), os::ImeToCnWin8DelayMs);
    // The menu gets a function instead of a pointer because xAtFormImm changes with the active
    // form.
    pmGrid = new GridMenu([this] { return xAtFormImm.data(); });
    connect(tmToCn, &QTimer::timeout, this, [this] { FinishSwitch(tmToCn, toCn_); });
    connect(tmToCnWin8, &QTimer::timeout, this, [this] { FinishSwitch(tmToCnWin8, toCnWin8_); });
    // Forgetting the control makes one outside a grid count as newly entered, so its settings are
    // applied again. In a grid only the tab stops are set again, because TrackFocus judges a grid
    // by its column.
    connect(tmFastActive, &QTimer::timeout, this, [this] {
        if (xAtFormImm)
            xAtFormImm->xAtControl = nullptr;
        // Qt sends no further message by itself: what the next one would do happens now.
        AppMessage2();
    });

    WatchAppMessages();
    AppMessageHandler = [self = QPointer<TAppMsg_f>(this)] {
        if (self)
            self->AppMessage2();
    };
}

TAppMsg_f::~TAppMsg_f()
{
    AppMessageHandler = nullptr;
    // The menu was created without a parent, so it is deleted here.
    delete pmGrid;
}

void TAppMsg_f::AppMessage2()
{
    QWidget* active = QApplication::activeWindow();
    if (qobject_cast<TMsgBox_f*>(active)) {
        // The notice window is nobody's form: tracking waits for a real form.
        xAtForm = nullptr;
        xAtFormImm = nullptr;
        nAtFormHandle = 0;
        return;
    }
    // With another kind of window active, or none, the last form stays tracked, and returning to
    // it is no change of form.
    auto* form = qobject_cast<Form*>(active);
    if (!form)
        return;
    const quintptr handle = form->effectiveWinId();
    // Name and handle are compared too, so a form that was renamed or got a new native window is
    // treated as newly active.
    if (form != xAtForm || form->objectName() != cAtFormName || handle != nAtFormHandle) {
        xAtForm = form;
        cAtFormName = form->objectName();
        nAtFormHandle = handle;
        xAtFormImm = FindFormImm(form);
        if (xAtFormImm) {
            xAtFormImm->xAtControl = nullptr;
            // The flag starts out true in a new settings component and is cleared here, so the
            // timer is started this way once per component.
            if (xAtFormImm->bFastActive) {
                tmFastActive->start();
                xAtFormImm->bFastActive = false;
            }
        }
    }
    QWidget* focused = form->focusWidget();
    if (!xAtFormImm || !focused)
        return;
    try {
        // The focused control as last seen needs no look-up of its owner: the common case.
        TrackFocus(*form, focused == xAtFormImm->xAtControl ? focused : ActiveControl(*form, focused));
    } catch (...) {
        // Following the focus must never disturb the user's work.
    }
}

// Works in three stages: decide whether the control or grid column changed, deal with a mere
// change of row, then apply the new control's settings. xAtFormImm must be set, as it is used
// unchecked.
void TAppMsg_f::TrackFocus(Form& form, QWidget* control)
{
    TKXFormImm& imm = *xAtFormImm;
    bool changed = false;
    DataGrid* grid = OwningGrid(control);
    if (grid) {
        if (!grid->property(kOwnDescription).isValid())
            grid->setProperty(kOwnDescription, GetLongHint(ControlHint(grid)));
        if (grid != imm.xAtControl)
            SetGridTabStop(&imm, grid);
        // Within one grid only the field name decides: going from column QTY to PRICE is a change,
        // going down a row in QTY is not.
        if (grid == imm.xAtGrid) {
            changed = FieldNameOf(*grid) != imm.cAtGridFieldName;
        } else {
            changed = true;
            imm.SetMustSetGridTab(true);
        }
        if (changed) {
            imm.xAtGrid = grid;
            imm.cAtGridFieldName = FieldNameOf(*grid);
            imm.xAtControl = grid;
        }
    } else if (control != imm.xAtControl) {
        changed = true;
        // Dropping the grid makes a later return to it a change, even to the same column.
        imm.xAtGrid = nullptr;
        imm.cAtGridFieldName.clear();
        imm.xAtControl = control;
    }

    if (!changed && imm.xAtGrid && imm.xAtGrid->ActiveRow() != imm.nAtGridActiveRow) {
        // Another row of the same column: its description again.
        imm.xAtControlIMM = imm.GetControlIMM(imm.cAtControlID, false);
        imm.nAtGridActiveRow = imm.xAtGrid->ActiveRow();
        RestoreLongColor();
        if (imm.xAtControlIMM)
            imm.SetControlLongHint();
        ShowDescription();
        return;
    }
    if (!changed)
        return;

    if (grid) {
        // Must match the record IDs: a column QTY of grid gdItems is "gdItems.QTY", while other
        // controls go by their object name.
        imm.cAtControlID = grid->objectName() + u'.' + imm.cAtGridFieldName;
        imm.nAtGridActiveRow = grid->ActiveRow();
    } else {
        imm.cAtControlID = control->objectName();
    }
    // False means look up only: a visit by the focus must not create a record.
    imm.xAtControlIMM = imm.GetControlIMM(imm.cAtControlID, false);
    if (grid) {
        // While the grid selects whole rows, the flag stays set and the column tab stops wait. The
        // first column change seen without row selection applies them and clears the flag.
        const bool rowSelect = grid->Options().testFlag(dgRowSelect);
        if (!imm.MustSetGridTab() && rowSelect)
            imm.SetMustSetGridTab(true);
        if (!rowSelect && imm.MustSetGridTab()) {
            SetGridTabStop(&imm, grid);
            imm.SetMustSetGridTab(false);
        }
    }
    if (imm.xAtControlIMM) {
        // Other values, such as empty or "0", leave the input method as it is.
        if (imm.xAtControlIMM->IMM == u"1")
            ChangeIME(&form, true);
        else if (imm.xAtControlIMM->IMM == u"2")
            ChangeIME(&form, false);
    }
    // The previous control's colour is taken back first; done after SetControlLongHint, this could
    // undo the colour of the new control.
    RestoreLongColor();
    if (imm.xAtControlIMM)
        imm.SetControlLongHint();
    ShowDescription();
}

// The flag marks a panel that does not have its default colour. Without a panel it stays set.
void TAppMsg_f::RestoreLongColor()
{
    TKXFormImm& imm = *xAtFormImm;
    if (!imm.bIsChangLongColor || !imm.MsgObject())
        return;
    SetPanelColor(imm.MsgObject(), imm.DefaultLongColor);
    imm.bIsChangLongColor = false;
}

void TAppMsg_f::ShowDescription()
{
    TKXFormImm& imm = *xAtFormImm;
    QLabel* panel = imm.MsgObject();
    if (!panel)
        return;
    QString description;
    // In a grid, the column's own description wins over the one saved from the grid; outside a
    // grid the control's hint is used.
    if (DataGrid* grid = imm.xAtGrid) {
        if (imm.xAtControlIMM && !imm.xAtControlIMM->LongHint.isEmpty())
            description = imm.xAtControlIMM->LongHint;
        else
            description = grid->property(kOwnDescription).toString();
    } else if (imm.xAtControl) {
        const QString hint = ControlHint(imm.xAtControl);
        description = hint.isEmpty() ? QString() : GetLongHint(hint);
    }
    if (!description.isEmpty()) {
        panel->setText(description);
        // Remembered so that a later clear can recognise it: if the form has meanwhile written
        // "Saved" over our text, the comparison fails and "Saved" stays.
        shownDescription_ = description;
    } else if (!shownDescription_.isEmpty() && panel->text() == shownDescription_) {
        // Only what we showed is taken away; the form's own status text stays.
        panel->clear();
        shownDescription_.clear();
    }
}

ImeChange TAppMsg_f::ChangeIME(QWidget* xF, bool bOpen)
{
    if (!xF)
        return ImeChange::Unavailable;
    QWidget* window = xF->window();
    const std::unique_ptr<os::InputMethodPort> port = os::SystemInputMethod(window->winId());
    if (!port->Available()) {
        // Without a system interface the wish can only be attached to the focused widget, so one
        // is needed here.
        QWidget* focused = window->focusWidget();
        if (!focused)
            return ImeChange::Unavailable;
        return HintInputMethod(focused, bOpen) ? ImeChange::Hinted : ImeChange::Unchanged;
    }
    const os::ImeSwitch started = os::StartImeSwitch(*port, OsMajor, OsMinor, bOpen);
    // Both timers share this window. Starting a running timer restarts it, so a second switch
    // within the delay replaces the first one's stored state.
    imeWindow_ = window;
    if (started.followUp == os::ImeFollowUp::ToCn) {
        toCn_ = started;
        tmToCn->start();
    } else if (started.followUp == os::ImeFollowUp::ToCnWin8) {
        toCnWin8_ = started;
        tmToCnWin8->start();
    }
    return FromOutcome(started.outcome);
}

void TAppMsg_f::FinishSwitch(QTimer* timer, const os::ImeSwitch& started)
{
    timer->stop();
    // The window may have been closed during the delay; then there is nothing left to finish.
    if (!imeWindow_)
        return;
    const std::unique_ptr<os::InputMethodPort> port = os::SystemInputMethod(imeWindow_->winId());
    os::FinishImeSwitch(*port, started);
}

void TAppMsg_f::ShowSetIMM()
{
    // F5 inside the settings dialog itself does nothing.
    if (settingsShowing_)
        return;
    // Brings xAtForm and xAtFormImm up to the present focus, since the dialog works on them.
    AppMessage2();
    if (!xAtForm || !xAtFormImm || !AppMessageHandler || !RunSetIMMDialog)
        return;
    // A grid without a selected field has no column to hold settings.
    if (xAtFormImm->xAtGrid && !xAtFormImm->xAtGrid->SelectedField())
        return;

    // The form can be destroyed while the dialog is open; these pointers then turn null.
    const QPointer<Form> form = xAtForm;
    const QPointer<TKXFormImm> formImm = xAtFormImm;
    {
        // Focus tracking is off while the dialog runs. The block ends before RunAppMessageHandler
        // below, so that the swap is over by then.
        MessageHandlerSwap off({});
        settingsShowing_ = true;
        // Resets the flag even when the dialog throws; otherwise F5 would stay dead from then on.
        struct Showing {
            bool& flag;
            ~Showing() { flag = false; }
        } showing{settingsShowing_};
        const bool done = RunSetIMMDialog(*form, *formImm);
        if (done && form && DlgResult.value(0).toInt() == 2) {
            try {
                const QString symbol = DlgResult.value(1).toString();
                QWidget* control = form->focusWidget();
                if (!symbol.isEmpty() && control && SymbolFitsField(symbol, GetControlField(control)))
                    PasteSymbol(control, symbol);
            } catch (...) {
                // A symbol that cannot be pasted is simply not pasted.
            }
        }
    }
    RunAppMessageHandler();
    // The dialog may have given the control a new description: show it without waiting for a move.
    if (xAtFormImm && xAtFormImm == formImm)
        ShowDescription();
}

void TAppMsg_f::GridIndicatorButtonClick(QObject* Sender)
{
    auto* grid = qobject_cast<DataGrid*>(Sender);
    if (!grid)
        return;
    // The menu works on the tracked form's settings, so a click on another grid first moves the
    // focus there and updates the tracking.
    if (!xAtFormImm || grid != xAtFormImm->xAtGrid) {
        grid->setFocus();
        AppMessage2();
    }
    pmGrid->popup(QCursor::pos());
}

TAppMsg_f* AppMsg_f() { return g_appMsg.data(); }

void CreateAppMsg_f()
{
    if (!g_appMsg)
        g_appMsg = new TAppMsg_f(qApp);
    // A repeated call keeps the existing form and just fills both slots again.
    ShowSetIMMHook = [](QWidget*) {
        if (g_appMsg)
            g_appMsg->ShowSetIMM();
    };
    GridMenuHandler = [](DataGrid& grid) {
        if (g_appMsg)
            g_appMsg->GridIndicatorButtonClick(&grid);
    };
}

} // namespace kx
