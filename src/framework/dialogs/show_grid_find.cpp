/*
 * Keeps a single find dialog and opens it for whichever grid asks. Both entry points end in Open,
 * which turns away a grid without a data source or an active dataset, makes the form when there is
 * none and hands it the grid and opener; InstallGridFind leads the framework hook into the same
 * path.
 */
#include "framework/dialogs/show_grid_find.h"

#include "framework/core/form_hooks.h"
#include "framework/dialogs/grid_find_dialog.h"
#include "platform/widgets/grid/data_grid.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace kx {

namespace {

QPointer<TGridFind_f>& FindForm()
{
    static QPointer<TGridFind_f> form;
    return form;
}

// The form lives for the process and goes with the application object.
void DeleteFindForm() { delete FindForm().data(); }

bool Open(DataGrid& grid, const TGridFind_f::Opener& opener)
{
    const Dataset* dataset = grid.DataSet();
    if (!grid.GetDataSource() || !dataset || !dataset->Active())
        return false;
    QPointer<TGridFind_f>& form = FindForm();
    // The guarded pointer goes null once the form is destroyed, so a later call makes a new one.
    if (!form) {
        form = Form::Create<TGridFind_f>();
        qAddPostRoutine(DeleteFindForm);
    }
    form->ShowFor(grid, opener);
    return false;
}

} // namespace

bool ShowGridFind(DataGrid& grid, QObject* opener)
{
    const bool menuItem = qobject_cast<QAction*>(opener) || qobject_cast<QMenu*>(opener);
    return Open(grid, {nullptr, menuItem});
}

bool ShowGridFindForField(DataGrid& grid, const Field& opener) { return Open(grid, {&opener, false}); }

void InstallGridFind()
{
    ShowGridFindHook = [](DataGrid& grid, QObject* opener) { return ShowGridFind(grid, opener); };
}

} // namespace kx
