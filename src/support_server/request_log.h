#pragma once
// One line per request: time, client address, method, path, status, bytes sent.
// Header values never reach the log: the API key travels in one of them.
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace kx::support_server {

class RequestLog {
public:
    // Writes to file (appending), or to stderr when file is empty. Throws std::runtime_error
    // when the file cannot be opened.
    explicit RequestLog(const std::string& file);
    ~RequestLog();
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void Write(const httplib::Request& req, const httplib::Response& res);
    // A free-form line (start-up, errors of the catalogue).
    void Note(const std::string& text);

    // Streamed bodies are counted as they go out, on the worker thread that serves the request.
    static void BeginRequest();
    static void CountSent(std::uint64_t bytes);
    // The client closed the connection before the whole body went out.
    static void ClientLeft();

private:
    void WriteLine(const std::string& line);

    std::FILE* out_;
    bool own_;
    std::mutex mutex_;
};

} // namespace kx::support_server
