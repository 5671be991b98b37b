#pragma once

// The digests and random values the account server is made of, on OpenSSL:
// the client's MD5 signatures, SHA-256 for what is stored in place of a
// bearer secret, and random hashcodes, tokens and salts from the system's
// generator.

#include <string>
#include <string_view>

namespace devserver {

// The 32 lower-case hex digits of the MD5 of text.
std::string md5Hex(std::string_view text);
// The 32 raw bytes of the SHA-256 of text.
std::string sha256(std::string_view text);
// count random bytes from OpenSSL's generator; false when it fails.
bool randomBytes(size_t count, std::string& out);
// count random bytes as 2 * count lower-case hex digits; false on failure.
bool randomHex(size_t count, std::string& out);
// The lower-case hex digits of bytes.
std::string hexOf(std::string_view bytes);
// Whether a and b are equal, in a time that tells nothing of where they
// differ (only whether their lengths do).
bool sameSecret(std::string_view a, std::string_view b);

} // namespace devserver
