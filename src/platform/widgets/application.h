#pragma once
// The GUI application object. Every exception that escapes an event handler ends up in the
// exception event instead of tearing the process down; EAbort is swallowed silently.
#include <QApplication>
#include <exception>
#include <functional>

namespace kx {

class Application : public QApplication {
    Q_OBJECT
public:
    using ExceptionHandler = std::function<void(const std::exception_ptr&, const QString& message)>;

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The application's exception event. Without one, the message goes to qWarning.
    static void SetExceptionHandler(ExceptionHandler handler);
    static bool HasExceptionHandler();

    // Routes an exception caught elsewhere (timers run outside notify in some loops)
    // through the same event.
    static void HandleException(const std::exception_ptr& error);

    // True once quit/exit has been asked for.
    static bool Terminating();
    static void Terminate();

    // The text of an exception as the error report shows it.
    static QString MessageOf(const std::exception_ptr& error);
};

} // namespace kx
