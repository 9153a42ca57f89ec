/*
 * Builds a flat JSON object as text, with names and values going through the same escaping routine
 * that appends to the caller's string.
 */
#include "support_server/json_text.h"

#include <cstdio>

namespace kx::support_server {

void AppendJsonString(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (const char ch : text) {
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(ch) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(ch));
                out += buf;
            } else {
                out.push_back(ch);
            }
        }
    }
    out.push_back('"');
}

std::string JsonObject(const JsonMembers& members)
{
    std::string out = "{";
    for (size_t i = 0; i < members.size(); ++i) {
        // The comma goes before a member, so an empty list gives {}.
        if (i > 0)
            out.push_back(',');
        AppendJsonString(out, members[i].first);
        out.push_back(':');
        AppendJsonString(out, members[i].second);
    }
    out.push_back('}');
    return out;
}

} // namespace kx::support_server
