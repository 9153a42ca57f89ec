#pragma once
// A real HTTP server on 127.0.0.1 for the client tests: cpp-httplib in its own thread, with
// routes set by each test before the first request.
#include <httplib.h>

#include <QByteArray>
#include <QUrl>

#include <string>
#include <thread>

namespace kx::test {

class LocalHttpServer {
public:
    LocalHttpServer() = default;
    ~LocalHttpServer() { Stop(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    httplib::Server& Routes() { return server_; }

    // Binds a free port and serves in the background; requests queue until the thread accepts.
    void Start()
    {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }

    void Stop()
    {
        if (!thread_.joinable())
            return;
        server_.stop();
        thread_.join();
    }

    int Port() const { return port_; }
    QUrl Url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
};

inline std::string ToStd(const QByteArray& bytes) { return bytes.toStdString(); }

// Body bytes that differ at every position, so a lost or repeated chunk shows.
inline QByteArray PatternBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

} // namespace kx::test
