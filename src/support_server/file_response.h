#pragma once
// Sends a catalogue file as the body of a reply, read from disk in chunks.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace httplib {
struct Response;
}

namespace kx::support_server {

// Announces the file's full size in Content-Length and streams it; the file is never held
// in memory as a whole. With cutAfter (a test hook) the connection is dropped once that
// many bytes of this reply have gone out, as a failing network would; a range request for the
// rest is cut again after as many. Returns false when the file cannot
// be opened.
bool SendFile(httplib::Response& res, const std::filesystem::path& file,
              std::optional<std::uint64_t> cutAfter = std::nullopt,
              const char* contentType = "application/octet-stream");

} // namespace kx::support_server
