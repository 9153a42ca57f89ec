#pragma once
// The application's message handler and how modal framework dialogs take it off: a dialog runs
// without it (or with one of its own) and gives the one before back when it closes, so the
// handler never acts on a dialog's own controls.
#include <functional>

namespace kx {

class Form;

// The application's message handler: run after every focus or activation change the application
// sees and every move of the focused grid's current cell, once WatchAppMessages has started;
// empty when none is installed.
extern std::function<void()> AppMessageHandler;

// Starts running AppMessageHandler on those changes. Once per process; later calls do nothing.
// Needs the application object.
void WatchAppMessages();

// Runs AppMessageHandler now, when one is installed and it is not running already (a handler
// that moves the focus does not run inside itself); what the next message would do.
void RunAppMessageHandler();

// Puts handler in place of AppMessageHandler while it lives and restores the one before.
class MessageHandlerSwap {
public:
    explicit MessageHandlerSwap(std::function<void()> handler);
    ~MessageHandlerSwap();
    MessageHandlerSwap(const MessageHandlerSwap&) = delete;
    MessageHandlerSwap& operator=(const MessageHandlerSwap&) = delete;

private:
    std::function<void()> saved_;
};

// Shows form modally with the message handler taken off, then gives the one before back and
// runs it once (the focus went back while it was off); returns the modal result.
int ShowModalWithoutMessageHook(Form& form);

} // namespace kx
