#pragma once
// The web API's request bodies: application/x-www-form-urlencoded name=value pairs.
#include <optional>
#include <string>
#include <string_view>

namespace kx::support_server {

// Value of the first field called name, decoded; nullopt when the body has no such field.
// Parsed from the body itself, so a client that forgets the content type still gets through.
std::optional<std::string> FormField(std::string_view body, std::string_view name);

} // namespace kx::support_server
