/*
 * Hashes files and signs the digests with OpenSSL. SignFile chains FileSha512 and SignDigest, and
 * whatever needs the private key gets it through LoadPrivateKey, which admits only Ed25519.
 * OpenSSL objects sit in unique_ptrs, so they are freed on the throwing paths too. Failed OpenSSL
 * calls go through ThrowOpenSsl, which adds the library's own reason to the message.
 */
#include "support_server/file_signing.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kx {
namespace {

struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct BioFree {
    void operator()(BIO* p) const { BIO_free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;
using BioPtr = std::unique_ptr<BIO, BioFree>;

[[noreturn]] void ThrowOpenSsl(const std::string& what)
{
    // Only the first queued error is worth showing; drop the rest so it does not leak into
    // the next failure's message.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string text = what;
    // The code is 0 when nothing was queued, for instance when a caller's length check failed
    // rather than the call itself; the message is then just what.
    if (code != 0) {
        char buf[256];
        ERR_error_string_n(code, buf, sizeof buf);
        text += ": ";
        text += buf;
    }
    throw std::runtime_error(text);
}

PkeyPtr LoadPrivateKey(std::string_view pem)
{
    // The BIO reads straight from the caller's bytes without copying them, so pem must stay valid
    // until the key is parsed.
    BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio)
        ThrowOpenSsl("cannot read the signing key");
    PkeyPtr key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key)
        ThrowOpenSsl("the signing key is not a PEM private key");
    // PEM can hold other key types, such as RSA, which parse well but do not fit the fixed 64-byte
    // signature and 32-byte public key used here.
    if (EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        throw std::runtime_error("the signing key is not an Ed25519 key");
    return key;
}

} // namespace

FileDigest FileSha512(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    MdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha512(), nullptr) != 1)
        ThrowOpenSsl("cannot start SHA-512");
    std::vector<char> buf(1 << 20);
    // The last read usually comes up short and sets the fail state, yet its bytes still count. A
    // file of 2.5 MiB is hashed as 1, 1 and 0.5 MiB, and then the loop ends. An empty file adds
    // nothing and gives the digest of no data.
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const auto got = in.gcount();
        if (got > 0 && EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<size_t>(got)) != 1)
            ThrowOpenSsl("SHA-512 failed");
    }
    // Reaching the end also stops the loop; only bad() tells a real read error from it, and
    // without this test a partial digest would be returned.
    if (in.bad())
        throw std::runtime_error("read error in " + file.string());
    FileDigest digest{};
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &len) != 1 || len != digest.size())
        ThrowOpenSsl("SHA-512 failed");
    return digest;
}

FileSignature SignDigest(const FileDigest& digest, std::string_view privateKeyPem)
{
    PkeyPtr key = LoadPrivateKey(privateKeyPem);
    MdCtxPtr ctx(EVP_MD_CTX_new());
    // Ed25519 is one-shot and takes no separate digest algorithm.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        ThrowOpenSsl("cannot start signing");
    FileSignature sig{};
    // Goes in as the room available and comes back as the bytes written, which must be the full
    // 64.
    size_t len = sig.size();
    if (EVP_DigestSign(ctx.get(), sig.data(), &len, digest.data(), digest.size()) != 1 || len != sig.size())
        ThrowOpenSsl("signing failed");
    return sig;
}

FileSignature SignFile(const std::filesystem::path& file, std::string_view privateKeyPem)
{
    // Check the key before reading a possibly large file.
    LoadPrivateKey(privateKeyPem);
    // The key is parsed a second time inside SignDigest; the check above only serves to fail
    // early.
    return SignDigest(FileSha512(file), privateKeyPem);
}

std::string PublicKeyBase64(std::string_view privateKeyPem)
{
    PkeyPtr key = LoadPrivateKey(privateKeyPem);
    unsigned char raw[32];
    size_t len = sizeof raw;
    if (EVP_PKEY_get_raw_public_key(key.get(), raw, &len) != 1 || len != sizeof raw)
        ThrowOpenSsl("cannot read the public key");
    // 32 raw bytes encode to 44 characters, and EVP_EncodeBlock adds a terminating zero that its
    // return value leaves out, so 64 bytes are enough.
    unsigned char b64[64] = {};
    const int n = EVP_EncodeBlock(b64, raw, static_cast<int>(len));
    return std::string(reinterpret_cast<const char*>(b64), static_cast<size_t>(n));
}

std::string GeneratePrivateKeyPem()
{
    PkeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!key)
        ThrowOpenSsl("cannot generate an Ed25519 key");
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1)
        ThrowOpenSsl("cannot write the key");
    char* data = nullptr;
    // data points into memory owned by the BIO and is not zero-terminated, so the string is copied
    // by length before bio is freed.
    const long n = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(n));
}

} // namespace kx
