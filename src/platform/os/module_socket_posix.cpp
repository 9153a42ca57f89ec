/*
 * Carries the module messages between their structs and raw bytes, and finds the place in the file
 * system where a caption's socket lies. The encoders turn text into UTF-8 and put a five-byte
 * header in front; the decoders undo this in the same order and can be called again on a growing
 * buffer until the message is complete. The path functions derive a stable file name from the
 * caption inside a folder that is checked on each call. The last two functions probe a socket:
 * whether anyone accepts on it, and which user is at the other end.
 */
#include "platform/os/module_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace kx::os {

namespace {

// Takes each wchar_t as one whole code point. Surrogates and values above U+10FFFF become U+FFFD,
// so the result is well-formed UTF-8 that FromUtf8 accepts.
std::string Utf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t wc : text) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Strict: a peer that sends broken UTF-8 sends nothing we should act on.
std::optional<std::wstring> FromUtf8(std::string_view bytes)
{
    std::wstring out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The lead byte's top bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a character, such as a stray 0x80.
        const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // The sequence must fit in what is left: E2 82 at the end needs two more bytes after E2
        // but has one, so it is refused before the loop below could read past the view.
        if (extra < 0 || bytes.size() - i <= static_cast<std::size_t>(extra))
            return std::nullopt;
        // The mask drops the length bits of the lead byte. For E2 82 AC, c goes from 0x2 to 0x82
        // to 0x20AC.
        std::uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(bytes[i + k]);
            if ((n & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (n & 0x3F);
        }
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms too: C0 80 decodes to 0, below the 0x80 that two bytes must at
        // least reach.
        if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out += static_cast<wchar_t>(c);
        i += extra + 1;
    }
    return out;
}

std::string Frame(char kind, const std::string& payload)
{
    const auto n = static_cast<std::uint32_t>(payload.size());
    // A payload of 300 bytes gets the length bytes 00 00 01 2C.
    std::string out{kind, static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                    static_cast<char>(n)};
    return out + payload;
}

// The frame at the front of buffer: its kind and payload.
DecodeStatus Unframe(std::string_view buffer, char& kind, std::string_view& payload, std::size_t& used)
{
    // The outputs are written only on Complete. The payload is a view into buffer, so it must be
    // used before the buffer changes.
    if (buffer.size() < 5)
        return DecodeStatus::Incomplete;
    std::uint32_t n = 0;
    for (int i = 1; i <= 4; ++i)
        n = (n << 8) | static_cast<unsigned char>(buffer[i]);
    // Checked before the wait for more bytes, so a damaged length ends the reading at once and
    // does not make the caller collect up to 4 GB.
    if (n > ModuleMessageLimit)
        return DecodeStatus::Damaged;
    if (buffer.size() < 5 + std::size_t{n})
        return DecodeStatus::Incomplete;
    kind = buffer[0];
    payload = buffer.substr(5, n);
    used = 5 + std::size_t{n};
    return DecodeStatus::Complete;
}

// FNV-1a: stable across builds and machines, which std::hash is not.
std::string CaptionHash(const std::string& utf8)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : utf8) {
        // The order matters: XOR first, then multiply modulo 2^64. A change here gives another
        // file name, and modules built before and after it would no longer find each other.
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits, zero-padded, and the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool PrivateFolder(const std::string& dir)
{
    // lstat does not follow a link, so a symbolic link to a suitable folder is refused as well.
    struct stat st { };
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()
        && (st.st_mode & 077) == 0;
}

std::string SocketFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The runtime folder is used only when it is an absolute path and itself private; otherwise
    // the user id in the name keeps the users apart in the shared /tmp.
    const std::string dir = runtime && runtime[0] == '/' && PrivateFolder(runtime)
        ? std::string(runtime) + "/kx-modules"
        : "/tmp/kx-modules-" + std::to_string(getuid());
    // An existing folder is no error here. It may have another owner or mode, so the check has to
    // come after mkdir and covers both cases.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::runtime_error("無法建立模組通訊資料夾 (mkdir " + dir + ": " + std::strerror(errno) + ")");
    // Someone else's folder, or one others may enter, could hand our texts to a stranger.
    if (!PrivateFolder(dir))
        throw std::runtime_error("模組通訊資料夾不安全 (" + dir
                                 + " is not a folder of this user closed to others)");
    return dir;
}

} // namespace

std::string EncodeModuleRequest(const ModuleRequest& request)
{
    return Frame(static_cast<char>(request.kind), Utf8(request.text));
}

std::string EncodeModuleReply(const ModuleReply& reply)
{
    return Frame('R', std::to_string(reply.processId) + '\n' + Utf8(reply.caption));
}

DecodeStatus DecodeModuleRequest(std::string_view buffer, ModuleRequest& request, std::size_t& used)
{
    char kind = 0;
    std::string_view payload;
    const DecodeStatus status = Unframe(buffer, kind, payload, used);
    if (status != DecodeStatus::Complete)
        return status;
    // Checked before the cast, so the enum only ever holds one of its named values. On Damaged the
    // request stays as it was, though used may already be set.
    if (kind != 'Q' && kind != 'S' && kind != 'T')
        return DecodeStatus::Damaged;
    auto text = FromUtf8(payload);
    if (!text)
        return DecodeStatus::Damaged;
    request = {static_cast<ModuleRequestKind>(kind), std::move(*text)};
    return DecodeStatus::Complete;
}

DecodeStatus DecodeModuleReply(std::string_view buffer, ModuleReply& reply, std::size_t& used)
{
    char kind = 0;
    std::string_view payload;
    const DecodeStatus status = Unframe(buffer, kind, payload, used);
    if (status != DecodeStatus::Complete)
        return status;
    const std::size_t eol = payload.find('\n');
    // The first line break ends the process id; later ones belong to the caption. An empty id is
    // damage.
    if (kind != 'R' || eol == std::string_view::npos || eol == 0 || eol > 19)
        return DecodeStatus::Damaged;
    long long pid = 0;
    for (char c : payload.substr(0, eol)) {
        if (c < '0' || c > '9')
            return DecodeStatus::Damaged;
        // "42\nMain" gives 42 and then the caption from index 3 on. A sign is no digit, so
        // negative ids are refused.
        pid = pid * 10 + (c - '0');
    }
    auto caption = FromUtf8(payload.substr(eol + 1));
    if (!caption)
        return DecodeStatus::Damaged;
    reply = {pid, std::move(*caption)};
    return DecodeStatus::Complete;
}

std::string ModuleSocketPath(const std::wstring& caption)
{
    const std::string path = SocketFolder() + "/m-" + CaptionHash(Utf8(caption)) + ".sock";
    // Equal length is too long already, because sun_path also has to hold the closing zero.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        throw std::runtime_error("模組通訊路徑過長 (" + path + ")");
    return path;
}

bool ModuleSocketLive(const std::string& path)
{
    struct stat st { };
    // With nothing at the path there is nothing to connect to or remove.
    if (lstat(path.c_str(), &st) != 0)
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // cannot tell; never remove what may be alive
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Saved at once, since close may overwrite errno. It is meaningful only when connect failed.
    const int error = errno;
    close(fd);
    if (connected)
        return true;
    // Refused: the file is there but nobody listens; its module ended without removing it.
    if (error == ECONNREFUSED && S_ISSOCK(st.st_mode))
        unlink(path.c_str());
    // Other errors, such as EACCES, do not prove that nobody listens, so the socket counts as live
    // and its file stays.
    return error != ECONNREFUSED && error != ENOENT;
}

bool PeerIsCurrentUser(std::intptr_t socketDescriptor)
{
#if defined(SO_PEERCRED)
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The kernel supplies these credentials, not the peer's messages. A failed call counts as
    // another user.
    return getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == getuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return getpeereid(static_cast<int>(socketDescriptor), &uid, &gid) == 0 && uid == getuid();
#endif
}

} // namespace kx::os
