#include "platform/os/module_window.h"

#include "platform/os/module_socket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kx::os {

namespace {

// How long a module may take to say who it is; one whose event loop is busy longer still
// counts as found, since it holds the socket.
constexpr int QueryTimeoutMs = 1000;
constexpr int ShowTimeoutMs = 5000;

class Connection {
public:
    explicit Connection(const std::string& path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || !PeerIsCurrentUser(fd_)) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~Connection()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Connected() const { return fd_ >= 0; }

    // Sends the request and reads the reply, within timeoutMs for each step.
    std::optional<ModuleReply> Ask(const ModuleRequest& request, int timeoutMs)
    {
        if (fd_ < 0)
            return std::nullopt;
        timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        const std::string bytes = EncodeModuleRequest(request);
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return std::nullopt;
            sent += static_cast<std::size_t>(n);
        }
        std::string buffer;
        char chunk[4096];
        for (;;) {
            ModuleReply reply;
            std::size_t used = 0;
            const DecodeStatus status = DecodeModuleReply(buffer, reply, used);
            if (status == DecodeStatus::Complete)
                return reply;
            if (status == DecodeStatus::Damaged)
                return std::nullopt;
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return std::nullopt; // closed, or the time is up
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    }

private:
    int fd_ = -1;
};

} // namespace

std::optional<ModuleWindow> FindModuleWindow(const std::wstring& caption)
{
    const std::string path = ModuleSocketPath(caption);
    Connection connection(path);
    if (!connection.Connected()) {
        ModuleSocketLive(path); // removes the socket of a module that ended without closing it
        return std::nullopt;
    }
    ModuleWindow window{0, 0, path};
    if (const auto reply = connection.Ask({ModuleRequestKind::Query, {}}, QueryTimeoutMs)) {
        // Names are hashes: a window answering for another caption is not the one looked for.
        if (reply->caption != caption)
            return std::nullopt;
        window.processId = reply->processId;
    }
    return window;
}

bool ShowModuleWindow(const ModuleWindow& window)
{
    Connection connection(window.socketPath);
    return connection.Ask({ModuleRequestKind::Show, {}}, ShowTimeoutMs).has_value();
}

bool RaiseModuleWindow(const ModuleWindow& window) { return ShowModuleWindow(window); }

bool SendModuleText(const ModuleWindow& window, const std::wstring& text, int timeoutMs)
{
    Connection connection(window.socketPath);
    return connection.Ask({ModuleRequestKind::Text, text}, timeoutMs).has_value();
}

void DiscardPendingInput() { }

std::optional<ModuleCopyData> ReadModuleCopyData(const void*) { return std::nullopt; }

} // namespace kx::os
