/*
 * Writes one flushed line per request or note to a file or stderr. While a body is streamed, its
 * byte count and an early disconnect collect in thread-local variables; Write reads them at the
 * end, so it must run on the thread that called BeginRequest.
 */
#include "support_server/request_log.h"

#include <httplib.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace kx::support_server {
namespace {

// Worker threads serve many requests, so BeginRequest has to clear both or one request's count
// would run into the next.
thread_local std::uint64_t tStreamed = 0;
thread_local bool tClientLeft = false;

std::string Timestamp()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count()
        % 1000;
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[40];
    const size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    std::snprintf(buf + n, sizeof buf - n, ".%03d", static_cast<int>(ms));
    return buf;
}

// Paths come from the client: keep a hostile one from forging log lines.
std::string Printable(const std::string& text)
{
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // A space separates the fields of a line, so it is encoded too: "/a b" becomes /a%20b.
        if (c < 0x20 || c == 0x7F || c == ' ') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out.push_back(ch);
        }
    }
    return out.empty() ? "-" : out;
}

} // namespace

// own_ turns true only after a successful open, so the destructor leaves stderr open.
RequestLog::RequestLog(const std::string& file) : out_(stderr), own_(false)
{
    if (file.empty())
        return;
    out_ = std::fopen(file.c_str(), "a");
    if (!out_)
        throw std::runtime_error("cannot open the log file " + file);
    own_ = true;
}

RequestLog::~RequestLog()
{
    if (own_)
        std::fclose(out_);
}

void RequestLog::BeginRequest()
{
    tStreamed = 0;
    tClientLeft = false;
}

void RequestLog::ClientLeft() { tClientLeft = true; }

void RequestLog::CountSent(std::uint64_t bytes) { tStreamed += bytes; }

void RequestLog::Write(const httplib::Request& req, const httplib::Response& res)
{
    std::uint64_t sent = tStreamed;
    // A body held in memory is measured directly; a HEAD reply carries none, so there the counter
    // stands.
    if (!res.content_provider_ && req.method != "HEAD")
        sent = res.body.size();
    std::string path = req.path;
    if (const size_t q = req.target.find('?'); q != std::string::npos)
        path += req.target.substr(q);
    WriteLine(Timestamp() + ' ' + Printable(req.remote_addr) + ' ' + Printable(req.method) + ' '
              + Printable(path) + ' ' + std::to_string(res.status) + ' ' + std::to_string(sent)
              + (tClientLeft ? " client went away" : ""));
}

void RequestLog::Note(const std::string& text) { WriteLine(Timestamp() + ' ' + text); }

void RequestLog::WriteLine(const std::string& line)
{
    // Text, newline and flush share one lock, or lines of different workers could mix.
    std::lock_guard lock(mutex_);
    std::fputs(line.c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

} // namespace kx::support_server
