// Preloaded into a program by the start-up benchmark: ends the process as soon as its first
// top-level window has been exposed and painted, so the time from start to exit is the time
// until the window is shown. Neither program knows about it.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

namespace {

class ShownProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && !done_) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed() && window->type() == Qt::Window) {
                done_ = true;
                // After this event has been handled, so the window's first paint is included.
                QTimer::singleShot(0, [] {
                    std::fflush(nullptr);
                    _exit(0);
                });
            }
        }
        return false;
    }

private:
    bool done_ = false;
};

void InstallProbe() { QCoreApplication::instance()->installEventFilter(new ShownProbe); }

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
