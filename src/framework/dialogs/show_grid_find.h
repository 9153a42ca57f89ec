#pragma once
// Opening the grid find dialog for a grid, and its place in the framework's grid hooks (Ctrl+F
// in a grid, the grid menu's "快速搜尋字串").
class QObject;

namespace kx {

class DataGrid;
class Field;

// Opens the dialog modally for grid. opener: the menu item it was chosen from (a QAction; the
// field under the mouse is preselected) or null. False at once when the grid has no data
// source or its dataset is not open; false as well after the dialog closes, as it has no
// confirming button.
bool ShowGridFind(DataGrid& grid, QObject* opener);
// The same, opened from one of the grid dataset's fields, which is preselected.
bool ShowGridFindForField(DataGrid& grid, const Field& opener);

// Fills the core's grid find hook with ShowGridFind.
void InstallGridFind();

} // namespace kx
