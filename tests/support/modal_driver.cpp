/*
 * Polls for the dialog from a 20 ms timer owned by qApp, since the caller is blocked in the
 * dialog's nested event loop, which still delivers timer events. WhenModalShown passes a match
 * that accepts whatever is active, so both entry points share one timer setup. The timer's object
 * name is how CancelModalActions finds those still waiting.
 */
#include "modal_driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace kx::test {

void WhenModalShown(std::function<void(QWidget*)> action, int timeoutMs)
{
    WhenModalShownMatching([](QWidget*) { return true; }, std::move(action), timeoutMs);
}

void WhenModalShownMatching(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> action,
                            int timeoutMs)
{
    auto timer = new QTimer(qApp);
    timer->setObjectName(QStringLiteral("kxModalDriver"));
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, clock, timeoutMs, match = std::move(match), action = std::move(action)] {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal && modal->isVisible() && match(modal)) {
                             // Stopped before the action runs: an action that spins an event loop
                             // would otherwise let the next tick run it again.
                             timer->stop();
                             timer->deleteLater();
                             action(modal);
                         } else if (clock->elapsed() > timeoutMs) {
                             // A dialog that comes later waits for a user: say why the test hangs.
                             qWarning("no modal dialog to answer within %d ms", timeoutMs);
                             timer->stop();
                             timer->deleteLater();
                         }
                     });
    timer->start();
}

} // namespace kx::test

namespace kx::test {

void CancelModalActions()
{
    for (QTimer* timer :
         qApp->findChildren<QTimer*>(QStringLiteral("kxModalDriver"), Qt::FindDirectChildrenOnly)) {
        timer->stop();
        // Deleted directly, not with deleteLater, so the captured action is gone on return.
        delete timer;
    }
}

} // namespace kx::test
