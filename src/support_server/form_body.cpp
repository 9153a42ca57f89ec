/*
 * Goes through the body pair by pair, decoding each name until one matches, and decodes just that
 * pair's value.
 */
#include "support_server/form_body.h"

#include "support_server/url_text.h"

namespace kx::support_server {

std::optional<std::string> FormField(std::string_view body, std::string_view name)
{
    while (!body.empty()) {
        const size_t amp = body.find('&');
        const std::string_view pair = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        const size_t eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        if (PercentDecode(key, true) != name)
            continue;
        // A bare name without '=' counts as present with an empty value, unlike a missing field.
        if (eq == std::string_view::npos)
            return std::string{};
        return PercentDecode(pair.substr(eq + 1), true);
    }
    return std::nullopt;
}

} // namespace kx::support_server
