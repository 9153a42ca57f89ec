#pragma once
// What lets a client resume a download safely: an ETag and a Last-Modified date that change
// whenever the file does, and the If-Range test against them.
#include <filesystem>
#include <optional>
#include <string>

namespace kx::support_server {

struct FileValidators {
    std::string etag; // strong: "<size hex>-<mtime ns hex>"
    std::string lastModified; // HTTP date, "Tue, 15 Dec 2026 03:12:13 GMT"
};

// nullopt when the file's size or time cannot be read.
std::optional<FileValidators> ValidatorsOf(const std::filesystem::path& file);

// True when an If-Range value still names this version of the file: the same ETag, or the
// same Last-Modified date.
bool IfRangeMatches(const std::string& ifRange, const FileValidators& validators);

} // namespace kx::support_server
