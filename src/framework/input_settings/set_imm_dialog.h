#pragma once
// The control settings dialog (F5): the input settings of the control or grid column that had
// the focus, the reset of the form's stored layout, and the special symbols of table KXB to paste
// into that control. Made on first use, owned by the application, reused afterwards.
#include "platform/data/query.h"
#include "platform/widgets/forms/form.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kx {

class ColorButton;
class OwnerDrawnTabBar;
class StatusBar;
class SymbolGrid;
class TKXFormImm;
struct TKXControlIMM;

class TSetIMM_f : public Form {
    Q_OBJECT
public:
    explicit TSetIMM_f(QWidget* parent = nullptr);

    QTabWidget* pc1;
    OwnerDrawnTabBar* pc1Tabs;
    QWidget* ts1;
    QWidget* ts2;
    // ts1 "欄位控管設定"
    QLabel* lbIMM;
    QComboBox* edIMM;
    QLabel* lbTabStop;
    QComboBox* edTabStop;
    QLabel* lbNextRow;
    QCheckBox* ckNextRow;
    QCheckBox* ckDefGetPrev;
    QLabel* lbLongHint;
    QLineEdit* edLongHint;
    ColorButton* btLongColor;
    QLabel* lbFontColor;
    QRadioButton* rbFontColorDef;
    QRadioButton* rbFontColorUser;
    ColorButton* btFontColor;
    QPushButton* btClearSet;
    QLabel* lbClearSet;
    QLineEdit* edID;
    // ts2 "特殊符號取值"
    SymbolGrid* sg1;
    QLabel* pnW;
    StatusBar* sbMsg;
    QPushButton* btPost;
    QPushButton* btExit;
    QPushButton* btHelp;

    Query qyKXB;

    // The form being set up and its settings.
    QPointer<Form> xSetFrom;
    QPointer<TKXFormImm> xSetFormImm;
    // The control's own description, shown while no description is set.
    QString cDefLongHint;
    // 0 nothing chosen, 1 settings saved, 2 symbol chosen.
    int Tag = 0;

    // The values of the two lists' entries.
    QString IMMValue() const;
    QString TabStopValue() const;

    // While the dialog is up: the focused control's description in the status panel.
    void AppMessage();
    // Fills the symbol table with the company's symbols.
    void ShowKXB();
    // "確定": saves the settings (settings page) or takes the symbol (symbol page).
    void btPostClick();
    void btClearSetClick();
    void btHelpClick();

private:
    void BuildSettingsPage();
    void BuildSymbolPage();
    void PlaceButtons();
    // Sets every control from the focused control and its record.
    void FormShow();
    void ShowDefaults(int defaultLongColor);
    void ShowRecord(const TKXControlIMM& record, int defaultLongColor);
    void SelectValue(QComboBox* list, const QString& value);
    void SetDescriptionColor(int color);
    void UpdatePostEnabled();
    void SaveSettings();
};

// The dialog, made (owned by the application) on first call and reused afterwards.
TSetIMM_f& SetIMM_f();

// Whether the dialog is up (F5 does nothing then).
bool SetIMMShowing();

// Shows the dialog for form and its settings with the dialog's own message handler in place of
// the application's. True when something was chosen: DlgResult then holds (1, "") after the
// settings were saved or (2, symbol) after a symbol was chosen; false (DlgResult empty) otherwise.
bool RunSetIMM(Form* form, TKXFormImm* formImm);

} // namespace kx
