#pragma once
// Checking a downloaded file against the publisher's signature: Ed25519 over the SHA-512
// digest (64 bytes) of the file's content.
#include "platform/net/verify_result.h"

#include <QByteArray>
#include <QString>

namespace kx {

// signature: the 64 raw bytes published beside the file (its address + ".sig");
// publicKeyBase64: base64 of the publisher's raw 32-byte Ed25519 public key.
// Refuses with a reason for an unreadable file, a bad key or signature size, or a mismatch.
VerifyResult VerifyFileSignature(const QString& filePath, const QByteArray& signature,
                                 const QByteArray& publicKeyBase64);

// The same check for content held in memory (a small signed document).
VerifyResult VerifyDataSignature(const QByteArray& data, const QByteArray& signature,
                                 const QByteArray& publicKeyBase64);

} // namespace kx
