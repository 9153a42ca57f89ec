#pragma once
// The framework's handlers around every form and data grid, installed at start-up, and the slots
// through which libraries above the core (grid find, control settings) join in.
#include <Qt>
#include <functional>

class QObject;
class QWidget;

namespace kx {

class DataGrid;
class Form;

// Opens the grid find dialog for grid; opener is the field or menu item it was opened from, or
// null. Filled by the dialogs library; empty means grids cannot be searched.
extern std::function<bool(DataGrid& grid, QObject* opener)> ShowGridFindHook;

// Opens the control settings dialog for the active control (F5). Filled by the control
// settings library; empty until then.
extern std::function<void(QWidget* activeControl)> ShowSetIMMHook;

// Form creation and show hooks (the after-show one zooms), the grid key hook (Ctrl+F opens the
// grid find dialog) and the grid's discard question.
void InstallFormHooks();

// The after-show hook: zooms the form by ZoomFactor unless it is 1.0, the form is a report
// window or it is zoomed already.
void ZoomShownForm(Form& form);

// The grid key hook on its own: Ctrl+F (or Ctrl with the keypad's *) in a grid that allows
// searching opens the grid find dialog; the key is then handled.
void GridFindKey(DataGrid& grid, int& key, Qt::KeyboardModifiers shift);

// Escape in a grid whose dataset holds changes: "是否放棄資料異動？"; true on yes.
bool AskDiscardChanges(DataGrid& grid);

} // namespace kx
