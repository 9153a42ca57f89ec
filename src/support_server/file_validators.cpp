/*
 * Derives an ETag and an HTTP date from a file's size and modification time, without reading its
 * content. IfRangeMatches then compares a client's value with both texts as they stand, so any
 * change to either format makes values handed out earlier stop matching.
 */
#include "support_server/file_validators.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace kx::support_server {

namespace {

std::string HttpDate(std::time_t t)
{
    // The fields count from zero and from 1900: tm_wday 0 is Sunday, tm_mon 11 is December and
    // tm_year 126 is 2026.
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[64];
    // The C locale's names, as HTTP wants them, whatever the server's locale is.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

} // namespace

std::optional<FileValidators> ValidatorsOf(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return std::nullopt;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec)
        return std::nullopt;
    // The file clock may count from another epoch, so its time is converted before being used as a
    // Unix time.
    const auto system = std::chrono::file_clock::to_sys(written);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(system.time_since_epoch()).count();
    char tag[64];
    // The quotes are part of the tag. A size of 4096 and a time of 255 ns would give "1000-ff" in
    // quotes.
    std::snprintf(tag, sizeof tag, "\"%llx-%llx\"", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(ns));
    return FileValidators{tag, HttpDate(std::chrono::system_clock::to_time_t(system))};
}

bool IfRangeMatches(const std::string& ifRange, const FileValidators& validators)
{
    // A weak tag never matches; a date matches only the exact Last-Modified text.
    return ifRange == validators.etag || ifRange == validators.lastModified;
}

} // namespace kx::support_server
