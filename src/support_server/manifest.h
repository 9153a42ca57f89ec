#pragma once
// The signed manifest: what the catalogue holds right now, so a launcher can tell a fresh
// answer from a replayed one and check each file before its signature:
//   {"Issued":"2026-12-15T03:00:00Z","Expires":"2026-12-22T03:00:00Z",
//    "Program":{"Version":"1.5","Files":[{"Name":"KXRemote","Size":123,"SHA256":"<hex>"}]},
//    "Tools":{"AnyDesk6":[{"Name":"AnyDesk6.exe","Size":456,"SHA256":"<hex>"}]}}
// Served as manifest.json with manifest.json.sig beside it (the files' signature scheme).
#include "support_server/catalogue.h"
#include "support_server/file_signing.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace kx::support_server {

struct SignedManifest {
    std::string json;
    FileSignature signature;
};

// Lower-case hex SHA-256 of the file. Throws std::runtime_error when it cannot be read.
std::string FileSha256Hex(const std::filesystem::path& file);

// ISO 8601 UTC with seconds: "2026-12-15T03:00:00Z".
std::string IsoUtc(std::chrono::system_clock::time_point time);

class ManifestPublisher {
public:
    ManifestPublisher(std::string privateKeyPem, std::chrono::seconds validity)
        : pem_(std::move(privateKeyPem)), validity_(validity)
    {
    }

    // The manifest of the catalogue, issued anew when the catalogue changed or half its validity
    // has passed; otherwise the same bytes as before, so the manifest and its signature fetched
    // one after the other belong together. Throws CatalogueError like the catalogue does.
    SignedManifest Get(const Catalogue& catalogue);

    // Signs an arbitrary manifest text (the test hooks' canned manifests).
    FileSignature Sign(const std::string& json) const;

private:
    using FileKey = std::tuple<std::string, std::uintmax_t, std::int64_t>;
    std::string Hash(const std::filesystem::path& file, std::string& fingerprint);

    const std::string pem_;
    const std::chrono::seconds validity_;
    std::mutex mutex_;
    std::map<FileKey, std::string> hashes_;
    std::string fingerprint_; // of the catalogue the current manifest describes
    std::chrono::system_clock::time_point issued_;
    SignedManifest current_;
};

} // namespace kx::support_server
