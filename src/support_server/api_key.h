#pragma once
// Checks the "WebAPIKey" header of a web-API call.
#include <string_view>

namespace kx::support_server {

// True when given equals expected. Compares SHA-256 digests in constant time, so neither the
// content nor the length of the key shows in the answer time.
bool ApiKeyMatches(std::string_view given, std::string_view expected);

} // namespace kx::support_server
