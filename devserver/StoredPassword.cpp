/*
 * Turns a password into a salted PBKDF2 hash and checks later attempts by deriving again with the
 * stored salt and iteration count. Making and matching share one derive function, so the two
 * cannot drift apart.
 */
#include "devserver/StoredPassword.h"

#include <openssl/evp.h>

#include "devserver/Crypto.h"

namespace devserver {

namespace {

bool derive(std::string_view password, const std::string& salt, int iterations, std::string& out) {
    // The string is sized first because OpenSSL writes straight into its buffer, and out.size() is
    // the length asked for.
    out.assign(StoredPassword::kHashBytes, '\0');
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                             reinterpret_cast<const unsigned char*>(salt.data()),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(),
                             static_cast<int>(out.size()),
                             reinterpret_cast<unsigned char*>(out.data())) == 1;
}

} // namespace

bool StoredPassword::make(std::string_view password, StoredPassword& out) {
    StoredPassword made;
    made.iterations = kIterations;
    if (!randomBytes(kSaltBytes, made.salt) ||
        !derive(password, made.salt, made.iterations, made.hash))
        return false;
    out = std::move(made);
    return true;
}

bool StoredPassword::matches(std::string_view password) const {
    std::string candidate;
    // A record never filled in, with 0 iterations and no salt, matches no password.
    if (iterations < 1 || salt.empty() || !derive(password, salt, iterations, candidate))
        return false;
    return sameSecret(candidate, hash);
}

} // namespace devserver
