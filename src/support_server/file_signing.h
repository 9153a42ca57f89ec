#pragma once
// Detached Ed25519 signatures for downloadable files.
//
// The signature covers the 64-byte SHA-512 digest of the file, not the file itself, so
// neither the signer nor the verifier ever holds a large file in memory. Verifiers use the
// same scheme: SHA-512 of the file, Ed25519 verify of that digest with the raw public key.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kx {

using FileDigest = std::array<std::uint8_t, 64>;
using FileSignature = std::array<std::uint8_t, 64>;

// SHA-512 of the file, read in chunks. Throws std::runtime_error when it cannot be read.
FileDigest FileSha512(const std::filesystem::path& file);

// Signature of the file's SHA-512 digest with the PEM-encoded Ed25519 private key.
// Throws std::runtime_error on an unreadable file or a key that is not Ed25519.
FileSignature SignFile(const std::filesystem::path& file, std::string_view privateKeyPem);

// Same, for a digest already computed.
FileSignature SignDigest(const FileDigest& digest, std::string_view privateKeyPem);

// Base64 of the raw 32-byte public key that belongs to the private key.
std::string PublicKeyBase64(std::string_view privateKeyPem);

// A fresh Ed25519 private key in PEM form, for tests and first-time setups.
std::string GeneratePrivateKeyPem();

} // namespace kx
