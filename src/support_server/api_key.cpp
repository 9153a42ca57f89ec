/*
 * Compares two keys through their SHA-256 digests: a 5-byte and a 40-byte key both become 32
 * bytes, so CRYPTO_memcmp gets inputs of equal size.
 */
#include "support_server/api_key.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace kx::support_server {

bool ApiKeyMatches(std::string_view given, std::string_view expected)
{
    unsigned char a[SHA256_DIGEST_LENGTH];
    unsigned char b[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(given.data()), given.size(), a);
    SHA256(reinterpret_cast<const unsigned char*>(expected.data()), expected.size(), b);
    return CRYPTO_memcmp(a, b, sizeof a) == 0;
}

} // namespace kx::support_server
