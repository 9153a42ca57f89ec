#pragma once
// The replies of the web API are flat JSON objects of text members; this writes them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx::support_server {

using JsonMembers = std::vector<std::pair<std::string_view, std::string_view>>;

// {"name":"value",...} in the given order; values are UTF-8 and escaped as JSON needs.
std::string JsonObject(const JsonMembers& members);

// Appends text as a quoted, escaped JSON string.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace kx::support_server
