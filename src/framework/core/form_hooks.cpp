#include "framework/core/form_hooks.h"

#include "framework/core/msg_dialog.h"
#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

namespace kx {

std::function<bool(DataGrid& grid, QObject* opener)> ShowGridFindHook;
std::function<void(QWidget* activeControl)> ShowSetIMMHook;

void GridFindKey(DataGrid& grid, int& key, Qt::KeyboardModifiers shift)
{
    if (!shift.testFlag(Qt::ControlModifier) || !grid.CanGridFind())
        return;
    const bool findKey = key == Qt::Key_F || (key == Qt::Key_Asterisk && shift.testFlag(Qt::KeypadModifier));
    if (!findKey || !ShowGridFindHook)
        return;
    key = 0;
    ShowGridFindHook(grid, nullptr);
}

bool AskDiscardChanges(DataGrid&)
{
    return ShowMsg(QStringLiteral("C"), QStringLiteral(u"是否放棄資料異動？"), QString(),
                   QStringLiteral("034"))
        == 6;
}

void InstallFormHooks()
{
    Form::FormCreateHook = [](Form&) {};
    Form::FormShowHook = [](Form&) {};
    Form::FormShownHook = [](Form&) {};
    DataGrid::GridKeyHook = GridFindKey;
    DataGrid::DiscardHook = AskDiscardChanges;
}

} // namespace kx
