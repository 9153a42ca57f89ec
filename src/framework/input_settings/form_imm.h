#pragma once
// Per-control input settings of a form: one record per control, grid column or whole grid
// (input method, tab stop, colours, status-bar description, next-row and previous-value entry),
// kept by the form's "_KXFormImm" component and stored with the form's layout as a text.
#include "platform/widgets/color_value.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QWidget;

namespace kx {

class DataGrid;
class Form;

// clNone: no colour set.
inline constexpr int clNone = 0x1FFFFFFF;

struct TKXControlIMM {
    QString ID; // control name; grid name + "." + field name; grid name alone for the whole grid
    QString IMM; // "" or "0" no change, "1" Chinese, "2" English
    QString TabStop; // "" or "0" the control's own, "1" stop, "2" skip
    int FontColor = clNone;
    QString LongHint;
    bool NextRow = false;
    bool DefGetPrev = false;
    int LongColor = clNone;
    int Color1 = clNone; // whole grid: title background
    int Color2 = clNone; // whole grid: alternating rows

    // Nothing set: left out of the settings text.
    bool Empty() const;
};

enum class TKXFormMode { kxFM_None, kxFM_ReportFrom, kxFM_BillForm };

class TKXFormImm : public QObject {
    Q_OBJECT
public:
    // Owned by form (named "_KXFormImm"); takes the form's "sbMsg" status bar panel as MsgObject.
    explicit TKXFormImm(Form* owner);

    // The record with this ID (exact); a new one when bAutoNew, else null.
    TKXControlIMM* GetControlIMM(const QString& cID, bool bAutoNew);
    // Applies a record to a control, or to a whole grid.
    void SetControl(TKXControlIMM* xCIm, QWidget* xCtl);
    // Applies a record to one column of a grid.
    void SetGridColumn(TKXControlIMM* xCIm, DataGrid* xGrid, const QString& cField);
    // Shows the focused control's description settings (xAtControlIMM, xAtGrid, xAtControl).
    void SetControlLongHint();

    bool IMM_Enabled() const { return FIMM_Enabled; }
    void SetIMM_Enabled(bool on) { FIMM_Enabled = on; }
    bool MustSetGridTab() const { return FMustSetGridTab; }
    void SetMustSetGridTab(bool on) { FMustSetGridTab = on; }
    QLabel* MsgObject() const;
    void SetMsgObject(QLabel* panel); // DefaultLongColor := the panel's text colour
    TKXFormMode KXFormMode() const { return FKXFormMode; }
    void SetKXFormMode(TKXFormMode mode) { FKXFormMode = mode; }
    int LGID() const { return FLGID; }
    bool ClearFormSet() const { return FClearFormSet; }
    void SetClearFormSet(bool on) { FClearFormSet = on; }

    const std::vector<std::unique_ptr<TKXControlIMM>>& ImmList() const { return ImmList_; }

    // Focus as the message hook last saw it.
    QPointer<QWidget> xAtControl;
    QPointer<DataGrid> xAtGrid;
    QString cAtGridFieldName;
    TKXControlIMM* xAtControlIMM = nullptr;
    QString cAtControlID;
    int nAtGridActiveRow = 0;
    bool bIsChangLongColor = false;
    bool bFastActive = true;
    int DefaultLongColor = clNone;

private:
    bool FIMM_Enabled = false;
    int FLastIMMIndex = -1;
    bool FMustSetGridTab = false;
    QPointer<QLabel> FMsgObject;
    TKXFormMode FKXFormMode = TKXFormMode::kxFM_None;
    int FLGID = -1;
    bool FClearFormSet = false;
    std::vector<std::unique_ptr<TKXControlIMM>> ImmList_;
};

// The form's settings component, made on first use; null for no form.
TKXFormImm* FindFormImm(Form* form);

// The settings text of a form: one line per record that holds something, ten TAB-separated
// fields, lines joined by CR LF.
QString GetImmOfString(Form* xForm);
// Reads a settings text into the form's records and applies every record to its control.
// Broken lines are skipped; what a line set before its error stays.
void SetImmOfString(Form* xForm, const QString& cImStr);
// Applies the column tab stops of one grid from the form's records.
void SetGridTabStop(TKXFormImm* xFImm, DataGrid* xG);

// Whether the control is an edit control, whose text colour FontColor sets.
bool IsEditControl(QWidget* control);
// The custom edit control a grid uses for a field (its ControlType "field;CustomEdit;name").
QWidget* FindGridCustomEdit(DataGrid* grid, const QString& fieldName);

// The grid menu switch: when set, SetImmOfString makes GridMenuHandler the indicator-button
// click of every grid of the form.
extern bool GridMenuEnabled;
extern std::function<void(DataGrid&)> GridMenuHandler;

} // namespace kx
