#pragma once
// The folder the support server serves from:
//   version.txt            current program version
//   program/<file>         the new program (exactly one file)
//   tools/<ToolKey>/<...>  the files of each remote-support tool
// Read on every request, so a changed catalogue is served at once without a restart.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kx::support_server {

// The catalogue is missing something it must hold (version.txt, the program file).
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A single file or folder name that cannot leave its folder: not empty, not "." or "..",
// no "/", "\", drive colon or control character, valid UTF-8.
bool IsPlainName(std::string_view name);

class Catalogue {
public:
    // Throws CatalogueError when root is not a folder.
    explicit Catalogue(const std::filesystem::path& root);

    const std::filesystem::path& Root() const { return root_; }

    // version.txt without surrounding blanks, line breaks and byte-order mark.
    std::string Version() const;
    // Name of the one file in program/.
    std::string ProgramFileName() const;
    // Names of the tool's files, sorted; empty for a key without a folder.
    std::vector<std::string> ToolFiles(const std::string& key) const;
    // Every tool folder's key, sorted.
    std::vector<std::string> ToolKeys() const;

    // The file on disk, or nullopt when it does not exist, is not a plain name or would lead
    // (through a link) outside the catalogue.
    std::optional<std::filesystem::path> ProgramFile(const std::string& name) const;
    std::optional<std::filesystem::path> ToolFile(const std::string& key, const std::string& name) const;

    // A file the test hooks serve in place of a web-API reply, when present.
    std::optional<std::filesystem::path> TestReply(const std::string& route) const;

private:
    std::optional<std::filesystem::path> ServableFile(const std::filesystem::path& rel) const;
    std::vector<std::string> ServableNames(const std::filesystem::path& folder) const;

    std::filesystem::path root_; // canonical
};

} // namespace kx::support_server
