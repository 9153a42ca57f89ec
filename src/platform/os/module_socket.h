#pragma once
// POSIX only: the local socket on which a module main window is found and handed its text, where
// it lies and what goes over it. The finder (module_window_posix.cpp) and the listening window
// in the framework share these definitions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx::os {

// A request: one kind byte, the payload's length (4 bytes, most significant first), the payload
// in UTF-8. A reply has the kind 'R' and the payload "<process id>\n<caption>".
enum class ModuleRequestKind : char {
    Query = 'Q', // who is there: only the reply
    Show = 'S', // restore and bring the window to the front
    Text = 'T', // hand the window the payload
};

struct ModuleRequest {
    ModuleRequestKind kind = ModuleRequestKind::Query;
    std::wstring text;
};

struct ModuleReply {
    long long processId = 0;
    std::wstring caption;
};

// Payloads above this are taken for damage, not read.
inline constexpr std::uint32_t ModuleMessageLimit = 1u << 20;

enum class DecodeStatus { Incomplete, Complete, Damaged };

std::string EncodeModuleRequest(const ModuleRequest& request);
std::string EncodeModuleReply(const ModuleReply& reply);

// Reads one message from the front of buffer; on Complete, used tells how many bytes it took.
DecodeStatus DecodeModuleRequest(std::string_view buffer, ModuleRequest& request, std::size_t& used);
DecodeStatus DecodeModuleReply(std::string_view buffer, ModuleReply& reply, std::size_t& used);

// The socket of the window with this caption: in $XDG_RUNTIME_DIR/kx-modules, or without a
// private runtime folder in /tmp/kx-modules-<uid>; its name is a hash of the caption, so any
// caption fits. Creates the folder (0700). Throws std::runtime_error when the folder is not a
// folder of this user that only he may enter.
std::string ModuleSocketPath(const std::wstring& caption);

// Whether a module listens on path. A socket file nobody listens on any more (its module ended
// without closing it) is removed.
bool ModuleSocketLive(const std::string& path);

// Whether the process at the other end of a connected local socket runs as this user.
bool PeerIsCurrentUser(std::intptr_t socketDescriptor);

} // namespace kx::os
