#pragma once
// Percent-encoding as the support server needs it: decoding form bodies and building
// download addresses.
#include <string>
#include <string_view>

namespace kx::support_server {

// Decodes %XX escapes; with plusIsSpace (form bodies) a '+' becomes a blank.
// A malformed escape is kept as it stands.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

// Encodes one path segment: everything but unreserved characters becomes %XX.
std::string EncodePathSegment(std::string_view segment);

} // namespace kx::support_server
