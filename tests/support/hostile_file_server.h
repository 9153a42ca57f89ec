#pragma once
// A file server on 127.0.0.1 that misbehaves on purpose: it cuts replies after a number of
// bytes, swaps the file between requests, and may ignore If-Range. Ranges are served by
// cpp-httplib; every request's Range and If-Range headers are recorded.
#include "local_http_server.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <mutex>

namespace kx::test {

class HostileFileServer {
public:
    struct Seen {
        QByteArray range;
        QByteArray ifRange;
    };

    // Knobs; set before a download starts.
    qint64 cutEvery = 0; // bytes per reply before the connection drops; 0: never
    bool validators = true; // send ETag, Last-Modified and Accept-Ranges
    bool ignoreIfRange = false; // serve ranges of the current file whatever If-Range says
    std::function<void(int requestNumber)> beforeRequest; // may call SetFile

    HostileFileServer()
    {
        server_.Routes().Get(
            "/file.bin", [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); });
        server_.Start();
    }

    QUrl Url() const { return server_.Url(QStringLiteral("/file.bin")); }

    // The file from now on, with a new ETag.
    void SetFile(const QByteArray& bytes)
    {
        std::lock_guard lock(mutex_);
        file_ = bytes;
        ++version_;
    }

    QList<Seen> Requests() const
    {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void Serve(const httplib::Request& req, httplib::Response& res)
    {
        int number = 0;
        {
            std::lock_guard lock(mutex_);
            seen_.append({QByteArray::fromStdString(req.get_header_value("Range")),
                          QByteArray::fromStdString(req.get_header_value("If-Range"))});
            number = int(seen_.size());
        }
        if (beforeRequest)
            beforeRequest(number);
        std::lock_guard lock(mutex_);
        const auto body = std::make_shared<QByteArray>(file_);
        const std::string etag = "\"v" + std::to_string(version_) + '"';
        if (validators) {
            res.set_header("ETag", etag);
            res.set_header("Accept-Ranges", "bytes");
        }
        if (!ignoreIfRange && req.has_header("If-Range") && req.get_header_value("If-Range") != etag)
            const_cast<httplib::Request&>(req).ranges.clear();
        auto first = std::make_shared<qint64>(-1);
        const qint64 cut = cutEvery;
        res.set_content_provider(size_t(body->size()), "application/octet-stream",
                                 [body, first, cut](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (*first < 0)
                                         *first = qint64(offset);
                                     qint64 n = qint64(std::min<size_t>(length, 64 * 1024));
                                     if (cut > 0) {
                                         const qint64 left = *first + cut - qint64(offset);
                                         if (left <= 0)
                                             return false;
                                         n = std::min(n, left);
                                     }
                                     return sink.write(body->constData() + offset, size_t(n));
                                 });
    }

    mutable std::mutex mutex_;
    QByteArray file_;
    int version_ = 0;
    QList<Seen> seen_;
    LocalHttpServer server_;
};

} // namespace kx::test
