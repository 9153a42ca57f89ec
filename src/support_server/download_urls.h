#pragma once
// Where the catalogue's files are downloaded from, and the absolute addresses the web API
// hands out for them.
#include <string>

namespace httplib {
struct Request;
}

namespace kx::support_server {

// Server-relative paths: /CS/files/program/<name>, /CS/files/tools/<key>/<name>.
std::string ProgramFilePath(const std::string& name);
std::string ToolFilePath(const std::string& key, const std::string& name);

// "http://" + the host the client asked for (its Host header), so that whatever address the
// client reached us by also works for the downloads. Falls back to the address the request
// came in on when the header is missing or not a plain host[:port].
std::string ServerOrigin(const httplib::Request& req);

} // namespace kx::support_server
