/*
 * Streams a file through a content provider that httplib calls repeatedly with the offset it wants
 * next. The open stream, its position and the buffer live in an OpenFile that the calls for one
 * reply share. Each call sends at most one chunk, and returning false ends the transfer early.
 */
#include "support_server/file_response.h"

#include "support_server/request_log.h"

#include <httplib.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

namespace kx::support_server {
namespace {

constexpr size_t kChunk = 256 * 1024;

// Held by shared_ptr because the provider runs after SendFile has returned, and because the
// callback must be copyable while a stream is not.
struct OpenFile {
    std::ifstream in;
    std::uint64_t position = 0;
    std::optional<std::uint64_t> first; // offset of the first byte this reply sends
    std::vector<char> buffer = std::vector<char>(kChunk);
};

} // namespace

// A false return leaves res untouched, so the caller can still set another reply.
bool SendFile(httplib::Response& res, const std::filesystem::path& file,
              std::optional<std::uint64_t> cutAfter, const char* contentType)
{
    auto open = std::make_shared<OpenFile>();
    open->in.open(file, std::ios::binary);
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(file, ec);
    if (!open->in || ec)
        return false;

    res.set_content_provider(static_cast<size_t>(size), contentType,
                             [open, cutAfter](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (!open->first)
                                     open->first = offset;
                                 // The cut counts this reply's bytes, so a resumed range is cut again.
                                 const std::uint64_t sent = offset - *open->first;
                                 // With a cut after 300000 bytes, the calls can send 262144 and
                                 // then 37856 bytes; the next one finds sent equal to the cut and
                                 // stops.
                                 if (cutAfter && sent >= *cutAfter)
                                     return false;
                                 size_t n = std::min(length, kChunk);
                                 if (cutAfter)
                                     n = static_cast<size_t>(std::min<std::uint64_t>(n, *cutAfter - sent));
                                 // Range requests may start anywhere; plain downloads read straight on.
                                 if (open->position != offset) {
                                     // A failed state left by an earlier read would make seekg
                                     // fail, so it is cleared first.
                                     open->in.clear();
                                     open->in.seekg(static_cast<std::streamoff>(offset));
                                     open->position = offset;
                                 }
                                 open->in.read(open->buffer.data(), static_cast<std::streamsize>(n));
                                 // A file that shrank under us must not be padded out to the announced size.
                                 if (static_cast<size_t>(open->in.gcount()) != n)
                                     return false;
                                 // Advanced by what was read, so the next call in sequence needs
                                 // no seek.
                                 open->position += n;
                                 if (!sink.write(open->buffer.data(), n)) {
                                     RequestLog::ClientLeft();
                                     return false;
                                 }
                                 // Counted only after the sink took the bytes, so a failed write
                                 // adds nothing.
                                 RequestLog::CountSent(n);
                                 return true;
                             });
    return true;
}

} // namespace kx::support_server
