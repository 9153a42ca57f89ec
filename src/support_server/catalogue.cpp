/*
 * Looks up files in a folder tree on disk and hands out names and resolved paths. Names coming
 * from callers pass IsPlainName before they are joined to a path. ServableFile then resolves the
 * path and checks that it is a regular file below root_. ServableNames puts its entries through
 * the same two checks, so a listed name could also be fetched when it was listed. Apart from root_
 * nothing is kept between calls.
 */
#include "support_server/catalogue.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace kx::support_server {
namespace {

bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        // The lead byte tells how many continuation bytes follow. 0xC0 and 0xC1 could only begin
        // overlong forms, and leads above 0xF4 lie beyond the Unicode range.
        const auto c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;
        // i + extra is the index of the sequence's last byte. With 6 bytes in all, a three-byte
        // lead at index 4 would need index 6 and is refused before the loop below reads past the
        // end.
        if (i + extra >= s.size())
            return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

// True when path lies below root; both canonical.
bool IsBelow(const fs::path& path, const fs::path& root)
{
    // Compares whole path components, not characters, so /data/cat2 does not count as below
    // /data/cat. A path equal to root is not below it either.
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r)
            return false;
    return p != path.end();
}

std::string ReadWholeFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw CatalogueError("the catalogue has no " + file.filename().string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

bool IsPlainName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return IsValidUtf8(name);
}

Catalogue::Catalogue(const fs::path& root)
{
    std::error_code ec;
    // IsBelow compares resolved paths with root_, so root_ itself must have its links and ".."
    // resolved.
    root_ = fs::canonical(root, ec);
    if (ec || !fs::is_directory(root_))
        throw CatalogueError("catalogue folder not found: " + root.string());
}

std::string Catalogue::Version() const
{
    std::string text = ReadWholeFile(root_ / "version.txt");
    // The byte-order mark goes first: it is not a blank, so the trimming of leading blanks would
    // stop at it.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    text.erase(text.begin(), first);
    return text;
}

std::string Catalogue::ProgramFileName() const
{
    // A missing program folder gives an empty list here and so ends in the same error as an empty
    // one.
    const auto names = ServableNames(root_ / "program");
    if (names.empty())
        throw CatalogueError("the catalogue's program folder holds no file");
    if (names.size() > 1)
        throw CatalogueError("the catalogue's program folder holds more than one file");
    return names.front();
}

std::vector<std::string> Catalogue::ToolFiles(const std::string& key) const
{
    // The key becomes part of a path, so ".." must be refused before the join.
    if (!IsPlainName(key))
        return {};
    return ServableNames(root_ / "tools" / key);
}

std::vector<std::string> Catalogue::ToolKeys() const
{
    std::vector<std::string> keys;
    std::error_code ec;
    // With ec passed, a tools folder that cannot be opened gives no entries instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(root_ / "tools", ec)) {
        const std::string name = entry.path().filename().string();
        if (IsPlainName(name) && !name.starts_with('.') && entry.is_directory(ec))
            keys.push_back(name);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<fs::path> Catalogue::ProgramFile(const std::string& name) const
{
    if (!IsPlainName(name))
        return std::nullopt;
    return ServableFile(fs::path("program") / name);
}

std::optional<fs::path> Catalogue::ToolFile(const std::string& key, const std::string& name) const
{
    if (!IsPlainName(key) || !IsPlainName(name))
        return std::nullopt;
    return ServableFile(fs::path("tools") / key / name);
}

std::optional<fs::path> Catalogue::TestReply(const std::string& route) const
{
    if (!IsPlainName(route))
        return std::nullopt;
    return ServableFile(fs::path("test-replies") / route);
}

std::optional<fs::path> Catalogue::ServableFile(const fs::path& rel) const
{
    // Hidden files are the file system's business, not the catalogue's.
    if (rel.filename().string().starts_with('.'))
        return std::nullopt;
    std::error_code ec;
    // Resolving links before the IsBelow test makes it judge the real target: a link in program/
    // pointing outside root_ is refused. A missing file fails here through ec.
    const fs::path real = fs::canonical(root_ / rel, ec);
    if (ec || !IsBelow(real, root_) || !fs::is_regular_file(real, ec))
        return std::nullopt;
    return real;
}

std::vector<std::string> Catalogue::ServableNames(const fs::path& folder) const
{
    std::vector<std::string> names;
    std::error_code ec;
    // ServableFile expects a path relative to root_, such as "program" or "tools/<key>".
    const fs::path rel = folder.lexically_relative(root_);
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (IsPlainName(name) && ServableFile(rel / name))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting keeps the answer stable between calls.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kx::support_server
