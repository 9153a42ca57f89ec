/*
 * Wraps event delivery in a catch-all, so an exception thrown by an event handler is reported and
 * the event loop goes on. Both notify and outside callers end in HandleException, which drops
 * EAbort and passes the rest to the installed handler or, without one, to the log. The handler and
 * the terminating flag are shared by the whole process.
 */
#include "platform/widgets/application.h"

#include "platform/base/silent_abort.h"
#include "platform/widgets/drawn_icon_style.h"
#include "platform/widgets/font_substitutions.h"

#include <QDebug>

namespace kx {

namespace {
Application::ExceptionHandler& handler()
{
    static Application::ExceptionHandler h;
    return h;
}
bool g_terminating = false;
} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    InstallFontSubstitutions();
    InstallDrawnIconStyle();
    connect(this, &QCoreApplication::aboutToQuit, this, [] { g_terminating = true; });
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

void Application::SetExceptionHandler(ExceptionHandler h) { handler() = std::move(h); }

bool Application::HasExceptionHandler() { return static_cast<bool>(handler()); }

QString Application::MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

void Application::HandleException(const std::exception_ptr& error)
{
    // Rethrowing is how the type behind the pointer is tested, so error must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return; // already reported by whoever aborted
    } catch (...) {
    }
    const QString message = MessageOf(error);
    if (handler())
        handler()(error, message);
    else
        qWarning().noquote() << "Unhandled exception:" << message;
}

bool Application::Terminating() { return g_terminating; }

void Application::Terminate()
{
    // Set here already, because aboutToQuit comes only when the event loop ends.
    g_terminating = true;
    QCoreApplication::quit();
}

} // namespace kx
