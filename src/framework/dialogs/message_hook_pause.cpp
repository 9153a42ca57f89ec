#include "framework/dialogs/message_hook_pause.h"

#include "platform/widgets/forms/form.h"

#include <QApplication>
#include <QWindow>

namespace kx {

std::function<void()> AppMessageHandler;

namespace {

void RunAppMessageHandler()
{
    // A copy: the handler may install another one while it runs.
    if (const std::function<void()> handler = AppMessageHandler)
        handler();
}

} // namespace

void WatchAppMessages()
{
    static bool watching = false;
    if (watching || !qApp)
        return;
    watching = true;
    // Widget focus moves and window activation between them cover what the handler follows.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [] { RunAppMessageHandler(); });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [] { RunAppMessageHandler(); });
}

MessageHandlerSwap::MessageHandlerSwap(std::function<void()> handler) : saved_(std::move(AppMessageHandler))
{
    AppMessageHandler = std::move(handler);
}

MessageHandlerSwap::~MessageHandlerSwap() { AppMessageHandler = std::move(saved_); }

int ShowModalWithoutMessageHook(Form& form)
{
    MessageHandlerSwap off({});
    return form.ShowModal();
}

} // namespace kx
