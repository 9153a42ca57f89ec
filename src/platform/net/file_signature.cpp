/*
 * Checks an Ed25519 signature made over a SHA-512 digest. VerifyFileSignature hashes a file and
 * VerifyDataSignature a byte array; both pass the digest to VerifyDigestSignature, which checks
 * the form of key and signature before it asks OpenSSL. A step that fails refuses at once with its
 * own reason, and acceptance is reached only at the end.
 */
#include "platform/net/file_signature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

namespace kx {

namespace {

// Byte sizes of a raw Ed25519 public key and signature.
constexpr qsizetype kKeySize = 32;
constexpr qsizetype kSignatureSize = 64;

// With these deleters unique_ptr frees the OpenSSL objects on every return path.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// SHA-512 of the file's content, read in pieces; empty when the file cannot be read.
QByteArray ContentSha512(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha512);
    // addData reports a read error part way through, so the hash of a truncated read is not
    // returned.
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// Declared ahead for the two public functions; the unnamed namespace further down is the same one,
// so the definition there matches.
VerifyResult VerifyDigestSignature(const QByteArray& digest, const QByteArray& signature,
                                   const QByteArray& publicKeyBase64);

} // namespace

VerifyResult VerifyFileSignature(const QString& filePath, const QByteArray& signature,
                                 const QByteArray& publicKeyBase64)
{
    const QByteArray digest = ContentSha512(filePath);
    // Empty can only mean a failed read: even an empty file has a 64-byte digest.
    if (digest.isEmpty())
        return VerifyResult::Refused(
            QStringLiteral("cannot read %1").arg(QDir::toNativeSeparators(filePath)));
    return VerifyDigestSignature(digest, signature, publicKeyBase64);
}

VerifyResult VerifyDataSignature(const QByteArray& data, const QByteArray& signature,
                                 const QByteArray& publicKeyBase64)
{
    return VerifyDigestSignature(QCryptographicHash::hash(data, QCryptographicHash::Sha512), signature,
                                 publicKeyBase64);
}

namespace {

VerifyResult VerifyDigestSignature(const QByteArray& digest, const QByteArray& signature,
                                   const QByteArray& publicKeyBase64)
{
    // Trimming allows a line break around the key text. The abort option makes a stray character
    // inside it an error, where the default would skip it.
    const auto decoded = QByteArray::fromBase64Encoding(publicKeyBase64.trimmed(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return VerifyResult::Refused(QStringLiteral("the public key is not valid base64"));
    const QByteArray& key = *decoded;
    if (key.size() != kKeySize)
        return VerifyResult::Refused(
            QStringLiteral("the public key has %1 bytes instead of %2").arg(key.size()).arg(kKeySize));
    if (signature.size() != kSignatureSize)
        return VerifyResult::Refused(QStringLiteral("the signature has %1 bytes instead of %2")
                                         .arg(signature.size())
                                         .arg(kSignatureSize));

    std::unique_ptr<EVP_PKEY, KeyFree> publicKey(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(key.constData()), key.size()));
    if (!publicKey)
        return VerifyResult::Refused(QStringLiteral("the public key is not an Ed25519 key"));
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // The digest type is null because Ed25519 does its own hashing and OpenSSL accepts no other
    // digest with it.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) != 1)
        return VerifyResult::Refused(QStringLiteral("the signature check cannot start"));
    // Ed25519 works only with this one-shot call, not with piecewise updates. The digest itself is
    // the signed message, so a signature made directly over the file's content does not match.
    const int verdict = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char*>(signature.constData()), signature.size(),
        reinterpret_cast<const unsigned char*>(digest.constData()), digest.size());
    // A refusal leaves its reason in OpenSSL's per-thread queue; nothing else reads it.
    ERR_clear_error();
    // OpenSSL returns 1 for a match, 0 for a mismatch and possibly other values for errors, so a
    // test for non-zero would be wrong.
    if (verdict != 1)
        return VerifyResult::Refused(QStringLiteral("the signature does not match the file"));
    return VerifyResult::Accepted();
}

} // namespace

} // namespace kx
