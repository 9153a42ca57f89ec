#pragma once
// Signatures of served files, computed on first request and kept while the file is unchanged.
#include "support_server/file_signing.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace kx::support_server {

class SignatureCache {
public:
    explicit SignatureCache(std::string privateKeyPem) : pem_(std::move(privateKeyPem)) { }

    // The file's signature; a changed size or modification time signs it anew.
    // Throws std::runtime_error when the file cannot be read.
    FileSignature Get(const std::filesystem::path& file);

private:
    using Key = std::tuple<std::string, std::uintmax_t, std::int64_t>;

    const std::string pem_;
    std::mutex mutex_;
    std::map<Key, FileSignature> signatures_;
};

} // namespace kx::support_server
