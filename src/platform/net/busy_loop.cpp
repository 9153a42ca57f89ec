/*
 * Runs a nested event loop under an application-wide event filter that swallows user input while
 * that loop is the innermost one. RunBusyLoop keeps the filter installed for the length of exec;
 * BusyWait adds a timer that ends the loop.
 */
#include "platform/net/busy_loop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <QTimer>

namespace kx {

namespace {

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

// Drops what the user sends while the loop it guards is the innermost one.
class InputDrop : public QObject {
public:
    explicit InputDrop(int level) : level_(level) { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDrop() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // Spontaneous events come from the window system; input events the program sends itself
        // pass.
        return event->spontaneous() && IsUserInput(event->type())
            && QThread::currentThread()->loopLevel() == level_;
    }

private:
    int level_;
};

} // namespace

void RunBusyLoop(QEventLoop& loop)
{
    // exec adds one to loopLevel, hence + 1: called at level 1, the filter acts at level 2. drop
    // must live until exec returns.
    InputDrop drop(QThread::currentThread()->loopLevel() + 1);
    loop.exec();
}

void BusyWait(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    RunBusyLoop(loop);
}

} // namespace kx
