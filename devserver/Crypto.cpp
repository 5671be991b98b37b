/*
 * Puts OpenSSL's digests, random generator and constant-time comparison behind string functions.
 * The raw bytes of digest() and randomBytes() pass through hexOf() where text is wanted.
 */
#include "devserver/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace devserver {

namespace {

std::string digest(std::string_view text, const EVP_MD* type) {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A failed digest comes back as an empty string, which md5Hex() and sha256() pass on.
    if (!EVP_Digest(text.data(), text.size(), bytes, &size, type, nullptr)) return {};
    return std::string(reinterpret_cast<const char*>(bytes), size);
}

} // namespace

std::string md5Hex(std::string_view text) { return hexOf(digest(text, EVP_md5())); }

std::string sha256(std::string_view text) { return digest(text, EVP_sha256()); }

bool randomBytes(size_t count, std::string& out) {
    out.assign(count, '\0');
    return RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) == 1;
}

bool randomHex(size_t count, std::string& out) {
    std::string bytes;
    if (!randomBytes(count, bytes)) return false;
    out = hexOf(bytes);
    return true;
}

std::string hexOf(std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Unsigned, so that the shift stays within 0 to 15: 0xaf gives "a", then "f".
    for (unsigned char byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0f];
    }
    return hex;
}

bool sameSecret(std::string_view a, std::string_view b) {
    // The sizes must match first, since CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace devserver
