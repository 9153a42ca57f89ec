/*
 * Builds download paths and the origin to put before them. Names are encoded one segment at a
 * time, so the slashes between segments stay separators.
 */
#include "support_server/download_urls.h"

#include "support_server/url_text.h"

#include <httplib.h>

namespace kx::support_server {
namespace {

bool IsPlainHost(const std::string& host)
{
    if (host.empty() || host.size() > 255)
        return false;
    for (const char c : host) {
        // Colon and brackets let through a port and IPv6 forms such as "[::1]:8080"; a slash,
        // space or "@" sends ServerOrigin to its fallback.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-' || c == ':' || c == '[' || c == ']';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

std::string ProgramFilePath(const std::string& name)
{
    return "/CS/files/program/" + EncodePathSegment(name);
}

std::string ToolFilePath(const std::string& key, const std::string& name)
{
    return "/CS/files/tools/" + EncodePathSegment(key) + '/' + EncodePathSegment(name);
}

std::string ServerOrigin(const httplib::Request& req)
{
    const std::string host = req.get_header_value("Host");
    if (IsPlainHost(host))
        return "http://" + host;
    const bool v6 = req.local_addr.find(':') != std::string::npos;
    return "http://" + (v6 ? '[' + req.local_addr + ']' : req.local_addr) + ':'
        + std::to_string(req.local_port);
}

} // namespace kx::support_server
