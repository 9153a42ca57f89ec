/*
 * Builds the JSON manifest of the catalogue and signs it. Each request reassembles the program and
 * tools parts and, on the way, gathers a fingerprint of version, paths, sizes and modification
 * times. If that equals the stored one and the stored manifest is young enough, the stored copy
 * goes out; otherwise the new text is dated, signed and kept. One mutex covers all of it, because
 * requests share the hashes and the stored manifest.
 */
#include "support_server/manifest.h"

#include "support_server/json_text.h"

#include <openssl/evp.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kx::support_server {

namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

FileDigest Sha512Of(const std::string& text)
{
    FileDigest digest{};
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_sha512(), nullptr);
    return digest;
}

// The name needs escaping, while sha256 is plain hex digits and goes in as it is.
void AppendFile(std::string& out, const std::string& name, const std::filesystem::path& file,
                const std::string& sha256)
{
    out += "{\"Name\":";
    AppendJsonString(out, name);
    out += ",\"Size\":" + std::to_string(std::filesystem::file_size(file)) + ",\"SHA256\":\"" + sha256
        + "\"}";
}

} // namespace

std::string FileSha256Hex(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    if (!in || !context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<char> buffer(256 * 1024);
    // The last read comes up short and ends the loop, but gcount still counts its bytes: a 300 KiB
    // file is hashed as 256 and 44 KiB.
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(in.gcount()));
    }
    // End of file stops the loop too; only bad() marks a read error, which must not pass as the
    // hash of half a file.
    if (in.bad())
        throw std::runtime_error("cannot read " + file.string());
    unsigned char digest[32];
    unsigned int size = 0;
    EVP_DigestFinal_ex(context.get(), digest, &size);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

std::string IsoUtc(std::chrono::system_clock::time_point time)
{
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// Needs mutex_ held, as it changes hashes_. The key joins the fingerprint even when the hash is
// known, or an unchanged catalogue would look changed.
std::string ManifestPublisher::Hash(const std::filesystem::path& file, std::string& fingerprint)
{
    const FileKey key{file.string(), std::filesystem::file_size(file),
                      std::filesystem::last_write_time(file).time_since_epoch().count()};
    fingerprint += std::get<0>(key) + '\n' + std::to_string(std::get<1>(key)) + '\n'
        + std::to_string(std::get<2>(key)) + '\n';
    auto it = hashes_.find(key);
    if (it == hashes_.end()) {
        // Drops the file's former size and time, so the map keeps one hash per path.
        std::erase_if(hashes_,
                      [&](const auto& entry) { return std::get<0>(entry.first) == std::get<0>(key); });
        it = hashes_.emplace(key, FileSha256Hex(file)).first;
    }
    return it->second;
}

FileSignature ManifestPublisher::Sign(const std::string& json) const
{
    return SignDigest(Sha512Of(json), pem_);
}

SignedManifest ManifestPublisher::Get(const Catalogue& catalogue)
{
    std::lock_guard lock(mutex_);
    const std::string version = catalogue.Version();
    const std::string programName = catalogue.ProgramFileName();
    std::string fingerprint = version + '\n';
    std::string program = "{\"Version\":";
    AppendJsonString(program, version);
    program += ",\"Files\":[";
    if (const auto file = catalogue.ProgramFile(programName))
        AppendFile(program, programName, *file, Hash(*file, fingerprint));
    program += "]}";

    std::string tools = "{";
    for (const std::string& key : catalogue.ToolKeys()) {
        if (tools.size() > 1)
            tools += ',';
        AppendJsonString(tools, key);
        tools += ":[";
        // A listed file that is not found is skipped, so the comma depends on what was written,
        // not on the position.
        bool first = true;
        for (const std::string& name : catalogue.ToolFiles(key)) {
            const auto file = catalogue.ToolFile(key, name);
            if (!file)
                continue;
            if (!first)
                tools += ',';
            first = false;
            AppendFile(tools, name, *file, Hash(*file, fingerprint));
        }
        tools += ']';
    }
    tools += '}';

    const auto now = std::chrono::system_clock::now();
    // With a validity of 7 days a manifest is reused for 3.5, so a launcher gets one that has more
    // than half its time left.
    if (fingerprint == fingerprint_ && !current_.json.empty() && now - issued_ < validity_ / 2)
        return current_;
    issued_ = now;
    fingerprint_ = fingerprint;
    current_.json = "{\"Issued\":\"" + IsoUtc(now) + "\",\"Expires\":\"" + IsoUtc(now + validity_)
        + "\",\"Program\":" + program + ",\"Tools\":" + tools + "}";
    current_.signature = Sign(current_.json);
    return current_;
}

} // namespace kx::support_server
