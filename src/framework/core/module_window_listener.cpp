/*
 * Makes a window reachable under its current title and turns incoming requests into ShowWindow or
 * Receive, which emit signals for the program. Listen ties title and Channel together: it runs at
 * construction, on each title change and from the retry timer, and caption_ is filled only while
 * the Channel accepts the title. Requests come in through the Channel, a native event filter on
 * Windows and a local socket server elsewhere. Calls from within the process skip it and find
 * their listener through a shared list.
 */
#include "framework/core/module_window_listener.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <exception>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#else
#include "platform/os/module_socket.h"

#include <QLocalServer>
#include <QLocalSocket>
#endif

namespace kx {

namespace {

// Holds plain pointers without owning them: the constructor adds, the destructor removes. There is
// no lock, so it belongs to the thread of the widgets.
QList<ModuleWindowListener*>& Listeners()
{
    static QList<ModuleWindowListener*> listeners;
    return listeners;
}

} // namespace

#ifdef Q_OS_WIN

// The window's title is what FindWindowW finds; the texts arrive as WM_COPYDATA.
class ModuleWindowListener::Channel : public QAbstractNativeEventFilter {
public:
    explicit Channel(ModuleWindowListener& owner) : owner_(owner)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Channel() override
    {
        if (auto* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }
    // Nothing to open here, as the window title itself is what gets found; Listen therefore
    // succeeds with every title and the retry timer stays idle.
    bool Listen(const QString&) { return true; }
    std::string Path() const { return {}; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override
    {
        // Tested first, because message may only be read as a Windows MSG for this event type.
        if (type != "windows_generic_MSG")
            return false;
        const auto data = os::ReadModuleCopyData(message);
        const QWidget* window = owner_.Window();
        // The filter sees messages for all windows of the thread, so one meant for another window
        // is passed on to its own listener.
        if (!data || !window || data->window != static_cast<std::uintptr_t>(window->winId()))
            return false;
        owner_.Receive(QString::fromStdWString(data->text));
        *result = 1;
        return true;
    }

private:
    ModuleWindowListener& owner_;
};

#else

// A local socket named from the caption; module_socket.h says where it lies and what it carries.
class ModuleWindowListener::Channel {
public:
    explicit Channel(ModuleWindowListener& owner) : owner_(owner) { }

    // Listens under caption (nothing for an empty one); false while another window holds it.
    bool Listen(const QString& caption)
    {
        // The old server goes first, so the window stops answering under its former caption even
        // if the new one cannot be taken.
        server_.reset();
        path_.clear();
        // An empty title counts as success, which keeps Listen from retrying every second for a
        // window without a caption.
        if (caption.isEmpty())
            return true;
        const std::string path = os::ModuleSocketPath(caption.toStdWString());
        if (os::ModuleSocketLive(path)) // also clears a socket left by a module that crashed
            return false;
        auto server = std::make_unique<QLocalServer>();
        if (!server->listen(QString::fromStdString(path)))
            return false;
        QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [this] { Accept(); });
        server_ = std::move(server);
        // Set only after listening succeeded; an empty path keeps ForWindow from matching this
        // window.
        path_ = path;
        return true;
    }
    std::string Path() const { return path_; }

private:
    void Accept()
    {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            // The server owns its sockets, so without this each finished connection would stay
            // until the server goes.
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Refused before readyRead is connected, so nothing such a peer sends reaches the
            // handlers.
            if (!os::PeerIsCurrentUser(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
            // Each connection has its own buffer, kept alive by the lambda that holds it.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QLocalSocket::readyRead, socket,
                             [this, socket, buffer] { Read(socket, *buffer); });
        }
    }

    void Read(QLocalSocket* socket, QByteArray& buffer)
    {
        // Data arrives in arbitrary pieces. With one and a half requests in the buffer, the first
        // is handled and removed, the half stays, and the next readyRead completes it.
        buffer += socket->readAll();
        // A handler may change the window title, and Listen then resets the server together with
        // this socket. The guard turns null in that case, so neither the reply nor another pass
        // touches the socket.
        QPointer<QLocalSocket> guard(socket);
        while (guard) {
            os::ModuleRequest request;
            std::size_t used = 0;
            const auto status = os::DecodeModuleRequest(std::string_view(buffer.constData(), buffer.size()),
                                                        request, used);
            if (status == os::DecodeStatus::Incomplete)
                return;
            if (status == os::DecodeStatus::Damaged) {
                socket->abort();
                return;
            }
            // Taken out before the handler runs, or a handler that fails or lets events run would
            // leave the same request to be handled twice.
            buffer.remove(0, static_cast<qsizetype>(used));
            // The reply says the request was handled, so it goes out even when the program's
            // handler fails; the failure itself goes on to the application's exception event.
            std::exception_ptr failure;
            try {
                if (request.kind == os::ModuleRequestKind::Show)
                    owner_.ShowWindow();
                else if (request.kind == os::ModuleRequestKind::Text)
                    owner_.Receive(QString::fromStdWString(request.text));
            } catch (...) {
                failure = std::current_exception();
            }
            if (guard) {
                // A request that is neither Show nor Text runs no handler and gets just this reply
                // with process id and caption.
                const std::string reply = os::EncodeModuleReply(
                    {QCoreApplication::applicationPid(), owner_.Caption().toStdWString()});
                socket->write(reply.data(), static_cast<qint64>(reply.size()));
                socket->flush();
            }
            if (failure)
                std::rethrow_exception(failure);
        }
    }

    ModuleWindowListener& owner_;
    std::unique_ptr<QLocalServer> server_;
    std::string path_;
};

#endif

ModuleWindowListener::ModuleWindowListener(QWidget* window)
    : QObject(window), window_(window), channel_(std::make_unique<Channel>(*this))
{
    // The timer must exist before Listen is called below, since a refused title starts it.
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(1000);
    connect(retry_, &QTimer::timeout, this, &ModuleWindowListener::Listen);
    Listeners().append(this);
    window->installEventFilter(this);
    Listen();
}

ModuleWindowListener::~ModuleWindowListener() { Listeners().removeAll(this); }

ModuleWindowListener* ModuleWindowListener::ForCaption(const QString& caption)
{
    // Listeners that cannot be found have an empty caption_, so an empty search text must not
    // match them.
    for (ModuleWindowListener* listener : Listeners())
        if (!caption.isEmpty() && listener->caption_ == caption)
            return listener;
    return nullptr;
}

ModuleWindowListener* ModuleWindowListener::ForWindow(const os::ModuleWindow& window)
{
    for (ModuleWindowListener* listener : Listeners()) {
        const os::ModuleWindow own = listener->AsModuleWindow();
        // Only filled values are compared. Off Windows the handles are 0 and on Windows the paths
        // are empty, so comparing them blindly would match the first listener.
        if ((window.handle && own.handle == window.handle)
            || (!window.socketPath.empty() && own.socketPath == window.socketPath))
            return listener;
    }
    return nullptr;
}

os::ModuleWindow ModuleWindowListener::AsModuleWindow() const
{
    os::ModuleWindow own{0, QCoreApplication::applicationPid(), channel_->Path()};
#ifdef Q_OS_WIN
    if (window_)
        own.handle = static_cast<std::uintptr_t>(window_->winId());
#endif
    return own;
}

void ModuleWindowListener::ShowWindow()
{
    if (!window_)
        return;
    // Clears just the minimised flag, so a window that was maximised before comes back maximised.
    if (window_->isMinimized())
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
    emit ShowRequested();
}

void ModuleWindowListener::Receive(const QString& text)
{
    // "A63;x;y" gives program "A63" and data "x;y".
    const qsizetype semicolon = text.indexOf(u';');
    if (semicolon < 0)
        emit TextReceived(text, QString());
    else
        emit TextReceived(text.left(semicolon), text.mid(semicolon + 1));
}

bool ModuleWindowListener::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches: the event goes on to the window as usual.
    if (watched == window_ && event->type() == QEvent::WindowTitleChange)
        Listen();
    return QObject::eventFilter(watched, event);
}

void ModuleWindowListener::Listen()
{
    const QString title = window_ ? window_->windowTitle() : QString();
    // Also ends a late retry when a title change has succeeded in the meantime.
    if (listening_ && title == caption_)
        return;
    // Reset before the attempt, so a refusal or an exception leaves the window marked as not
    // findable.
    caption_.clear();
    listening_ = false;
    try {
        listening_ = channel_->Listen(title);
    } catch (const std::exception& e) {
        // The starting module meets the same reason when it looks for us, and shows it there.
        qWarning("module window %s cannot be found by other modules: %s", qUtf8Printable(title), e.what());
        // An exception starts no retry; the next attempt comes with the next title change. A title
        // held by another window is tried again after 1000 ms.
        return;
    }
    if (listening_)
        caption_ = title;
    else
        retry_->start();
}

} // namespace kx
