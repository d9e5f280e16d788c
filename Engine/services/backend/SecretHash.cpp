/*
 * Makes random secrets, hashes them with a salt and compares the results, with OpenSSL doing the
 * cryptography. Bytes leave as lower-case hex, and a failing library call throws rather than
 * returning a weak or empty value.
 */
#include "Engine/services/backend/SecretHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace Engine::Backend {

namespace {
std::string Hex(const unsigned char* data, std::size_t size) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}
} // namespace

// The text is twice as long as the byte count: 16 bytes give 32 characters.
std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1)
        throw std::runtime_error("no random bytes from the system");
    return Hex(buffer.data(), buffer.size());
}

std::string HashSecret(std::string_view salt, std::string_view secret) {
    // The colon marks where the salt ends: "ab" with "c" and "a" with "bc" would otherwise hash
    // the same text.
    const std::string input = std::string(salt) + ":" + std::string(secret);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("hashing failed");
    return Hex(digest, length);
}

bool SameSecret(std::string_view a, std::string_view b) {
    // The sizes must match first, since the comparison reads `a.size()` bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace Engine::Backend
