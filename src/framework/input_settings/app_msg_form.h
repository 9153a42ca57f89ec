#pragma once
// The hidden message form: it follows the active form and the focused control or grid column of
// every window, applies that control's input settings as the focus moves (input method, grid
// tab stops, the status-bar description and its colour), opens the control settings dialog on
// F5 and pastes the symbol chosen there, and shows the grid menu.
#include "platform/os/input_method.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;
class QWidget;

namespace kx {

class DataGrid;
class Form;
class GridMenu;
class TKXFormImm;

// What ChangeIME did.
enum class ImeChange {
    Unavailable, // no input method to talk to: nothing changed
    Unchanged, // it was already as asked
    Sent, // the system was told to switch
    Pending, // a timer finishes the switch
    Hinted, // no switching interface: the focused control asks for Latin-only input or not
};

class TAppMsg_f : public QObject {
    Q_OBJECT
public:
    // Installs AppMessage2 as the application's message hook; removes it again when destroyed.
    explicit TAppMsg_f(QObject* parent = nullptr);
    ~TAppMsg_f() override;

    QPointer<Form> xAtForm;
    QString cAtFormName;
    quintptr nAtFormHandle = 0;
    QPointer<TKXFormImm> xAtFormImm;

    QTimer* tmToCn; // 100 ms: second step of switching on (Windows Vista and 7)
    QTimer* tmFastActive; // 500 ms: forgets the focused control after a form's first activation
    QTimer* tmToCnWin8; // 200 ms: the delayed toggle (Windows 8 and later)
    GridMenu* pmGrid;

    // The message hook: follows the active form and its focused control or grid column. Cheap
    // when nothing changed (compares objects and names only).
    void AppMessage2();

    // Switches the input method of form xF on (Chinese) or off (English).
    ImeChange ChangeIME(QWidget* xF, bool bOpen);

    // F5: the settings dialog for the focused control or grid column, then the chosen symbol
    // pasted into it.
    void ShowSetIMM();
    bool SettingsDialogShowing() const { return settingsShowing_; }

    // The grid's indicator button: the grid takes the focus and its menu pops up at the mouse.
    void GridIndicatorButtonClick(QObject* Sender);

    void LoadOption() { }

private:
    void TrackFocus(Form& form, QWidget* control);
    void RestoreLongColor();
    void ShowDescription();
    void FinishSwitch(QTimer* timer, const os::ImeSwitch& started);

    bool settingsShowing_ = false;
    os::ImeSwitch toCn_;
    os::ImeSwitch toCnWin8_;
    QPointer<QWidget> imeWindow_; // the window the pending switch is for
    QString shownDescription_; // what the status panel shows of ours; the form's own text stays
};

// The form, or null before CreateAppMsg_f.
TAppMsg_f* AppMsg_f();

// Start-up: creates the form unless it exists (owned by the application) and fills the F5 slot
// (ShowSetIMMHook) and the grid menu handler (GridMenuHandler).
void CreateAppMsg_f();

// The control settings dialog: shows it modally for form and its settings; true when it ended
// with a result in DlgResult (1: settings saved; 2 and the symbol: a symbol chosen).
extern std::function<bool(Form& form, TKXFormImm& formImm)> RunSetIMMDialog;

} // namespace kx
