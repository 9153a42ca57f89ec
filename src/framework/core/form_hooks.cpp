/*
 * Connects the framework to the static hooks of Form and DataGrid, through which one
 * InstallFormHooks call covers all forms and grids. The handlers zoom a form after it is shown,
 * open the grid find dialog and ask before changes are discarded.
 */
#include "framework/core/form_hooks.h"

#include "framework/core/form_zoom.h"
#include "framework/core/msg_dialog.h"
#include "framework/core/session.h"
#include "platform/widgets/controls/control_extras.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

namespace kx {

std::function<bool(DataGrid& grid, QObject* opener)> ShowGridFindHook;
std::function<void(QWidget* activeControl)> ShowSetIMMHook;

void GridFindKey(DataGrid& grid, int& key, Qt::KeyboardModifiers shift)
{
    if (!shift.testFlag(Qt::ControlModifier) || !grid.CanGridFind())
        return;
    // The asterisk counts just from the keypad.
    const bool findKey = key == Qt::Key_F || (key == Qt::Key_Asterisk && shift.testFlag(Qt::KeypadModifier));
    if (!findKey || !ShowGridFindHook)
        return;
    // Cleared only once a dialog can open; without a hook the key passes on unchanged.
    key = 0;
    ShowGridFindHook(grid, nullptr);
}

bool AskDiscardChanges(DataGrid&)
{
    return ShowMsg(QStringLiteral("C"), QStringLiteral(u"是否放棄資料異動？"), QString(),
                   QStringLiteral("034"))
        == 6;
}

// The last test prevents a second zoom when a form is shown again: at 1.25 a width of 400 would
// become 500, then 625.
void ZoomShownForm(Form& form)
{
    // Report windows size themselves.
    if (ZoomFactor == 1.0
        || QString::fromLatin1(form.metaObject()->className()).contains(QLatin1String("Tfrx"))
        || KXZoom(&form).Zoom)
        return;
    ZoomForm(form, false, -1);
}

void InstallFormHooks()
{
    Form::FormCreateHook = [](Form&) {};
    Form::FormShowHook = [](Form&) {};
    Form::FormShownHook = ZoomShownForm;
    DataGrid::GridKeyHook = GridFindKey;
    DataGrid::DiscardHook = AskDiscardChanges;
}

} // namespace kx
