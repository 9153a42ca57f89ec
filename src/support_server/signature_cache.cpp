#include "support_server/signature_cache.h"

namespace kx::support_server {

FileSignature SignatureCache::Get(const std::filesystem::path& file)
{
    const Key key{file.string(), std::filesystem::file_size(file),
                  std::filesystem::last_write_time(file).time_since_epoch().count()};
    {
        std::lock_guard lock(mutex_);
        if (auto it = signatures_.find(key); it != signatures_.end())
            return it->second;
    }
    // Hashing a large file takes a while; other requests must not wait for it. Two first
    // requests at once both sign, which costs time but gives the same bytes.
    const FileSignature sig = SignFile(file, pem_);
    std::lock_guard lock(mutex_);
    // An older version of the same file is of no further use.
    std::erase_if(signatures_,
                  [&](const auto& entry) { return std::get<0>(entry.first) == std::get<0>(key); });
    signatures_[key] = sig;
    return sig;
}

} // namespace kx::support_server
