#include "framework/dialogs/message_hook_pause.h"

#include "platform/widgets/forms/form.h"
#include "platform/widgets/grid/data_grid.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>

namespace kx {

std::function<void()> AppMessageHandler;

namespace {

bool g_running = false;
QPointer<DataGrid> g_watchedGrid;
QMetaObject::Connection g_cellConnection;

// A column or row change inside the focused grid moves no focus; its current cell is watched.
void FollowGridOf(QWidget* focused)
{
    DataGrid* grid = focused ? OwningGrid(focused) : nullptr;
    if (grid == g_watchedGrid)
        return;
    QObject::disconnect(g_cellConnection);
    g_watchedGrid = grid;
    if (grid && grid->selectionModel())
        g_cellConnection = QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged,
                                            grid, [] { RunAppMessageHandler(); });
}

} // namespace

void RunAppMessageHandler()
{
    if (!AppMessageHandler || g_running)
        return;
    g_running = true;
    // A copy: the handler may install another one while it runs.
    const std::function<void()> handler = AppMessageHandler;
    try {
        handler();
    } catch (...) {
        // The handler only follows the focus; a failure there must not reach the event loop.
    }
    g_running = false;
}

void WatchAppMessages()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    // Widget focus moves and window activation between them cover what the handler follows.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        FollowGridOf(now);
        RunAppMessageHandler();
    });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] { RunAppMessageHandler(); });
}

MessageHandlerSwap::MessageHandlerSwap(std::function<void()> handler) : saved_(std::move(AppMessageHandler))
{
    AppMessageHandler = std::move(handler);
}

MessageHandlerSwap::~MessageHandlerSwap() { AppMessageHandler = std::move(saved_); }

int ShowModalWithoutMessageHook(Form& form)
{
    int result = 0;
    {
        MessageHandlerSwap off({});
        result = form.ShowModal();
    }
    RunAppMessageHandler();
    return result;
}

} // namespace kx
