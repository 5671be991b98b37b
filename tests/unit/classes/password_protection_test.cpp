// Saved-account passwords at rest under a key given as bytes (the device key
// from the Java side is tested in tests/jni): the stored form is the marker
// and base64 of nonce, AES-256-GCM cipher text and tag, checked here with
// OpenSSL independently of the code under test; every changed or cut value
// reads as nothing; plain values of earlier versions read as they are.

#include "Classes/PasswordProtection.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

namespace {

const std::string kMarker = kPasswordMarker;
constexpr size_t kNonce = 12;
constexpr size_t kTag = 16;

std::string KeyBytes(char fill) { return std::string(CPasswordKey::kSize, fill); }

// The bytes of the base64 text after the marker ("" and a failure when the
// text is not base64).
std::string SealedBytes(const std::string& stored) {
    std::string text = stored.substr(kMarker.size());
    std::string bytes(text.size() / 4 * 3, '\0');
    int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&bytes[0]),
                                 reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    EXPECT_GE(length, 0) << stored;
    size_t padding = text.size() - text.find_last_not_of('=') - 1;
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

std::string Stored(const std::string& sealed) {
    std::string text(4 * ((sealed.size() + 2) / 3) + 1, '\0');
    int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]),
                                 reinterpret_cast<const unsigned char*>(sealed.data()),
                                 static_cast<int>(sealed.size()));
    text.resize(static_cast<size_t>(length));
    return kMarker + text;
}

// AES-256-GCM decryption written out here, so the stored form is checked
// against the cipher itself and not against the reader under test.
bool OpenWithOpenSsl(const std::string& key, const std::string& sealed, std::string& plain) {
    if (sealed.size() < kNonce + kTag) return false;
    auto bytes = [](const std::string& s) {
        return reinterpret_cast<const unsigned char*>(s.data());
    };
    size_t cipherSize = sealed.size() - kNonce - kTag;
    plain.assign(cipherSize, '\0');
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int length = 0;
    std::string tag = sealed.substr(kNonce + cipherSize);
    bool opened =
        EVP_DecryptInit_ex(context, EVP_aes_256_gcm(), nullptr, bytes(key), bytes(sealed)) == 1 &&
        EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(&plain[0]), &length,
                          bytes(sealed) + kNonce, static_cast<int>(cipherSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_GCM_SET_TAG, kTag, &tag[0]) == 1 &&
        EVP_DecryptFinal_ex(context, reinterpret_cast<unsigned char*>(&plain[0]) + length,
                            &length) == 1;
    EVP_CIPHER_CTX_free(context);
    return opened;
}

class PasswordProtectionTest : public ::testing::TestWithParam<std::string> {
protected:
    CPasswordKey key{KeyBytes('k')};
};

// Each password comes back from its protected form, which is the marker and
// base64 of nonce | AES-256-GCM cipher text | tag under the key, and never
// holds the password itself.
TEST_P(PasswordProtectionTest, RoundTripsThroughAesGcm) {
    const std::string& password = GetParam();
    std::string stored = ProtectPassword(password, key);
    ASSERT_EQ(stored.compare(0, kMarker.size(), kMarker), 0) << stored;
    EXPECT_TRUE(IsProtectedPassword(stored));
    if (password.size() >= 4) {
        EXPECT_EQ(stored.find(password), std::string::npos);
    }

    std::string sealed = SealedBytes(stored);
    EXPECT_EQ(sealed.size(), kNonce + password.size() + kTag);
    std::string independent;
    EXPECT_TRUE(OpenWithOpenSsl(KeyBytes('k'), sealed, independent));
    EXPECT_EQ(independent, password);

    std::string plain = "left over";
    EXPECT_TRUE(UnprotectPassword(stored, key, plain));
    EXPECT_EQ(plain, password);
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, PasswordProtectionTest,
    ::testing::Values(std::string(), std::string("secret"),
                      // UTF-8: Chinese, an emoji outside the BMP, a Latin-1 letter.
                      std::string("\xe5\xaf\x86\xe7\xa0\x81\xf0\x9f\x94\x91\xc3\xa9"),
                      std::string("with\0zero", 9), std::string(10000, 'p')));

// A fresh random nonce per value: the same password twice gives two values.
TEST(PasswordProtection, EveryValueHasItsOwnNonce) {
    CPasswordKey key(KeyBytes('k'));
    std::string first = ProtectPassword("secret", key);
    std::string second = ProtectPassword("secret", key);
    EXPECT_NE(first, second);
    EXPECT_NE(SealedBytes(first).substr(0, kNonce), SealedBytes(second).substr(0, kNonce));
}

// A value changed in any part, cut, or not base64 reads as nothing.
TEST(PasswordProtection, ATamperedOrMalformedValueReadsAsNothing) {
    CPasswordKey key(KeyBytes('k'));
    const std::string stored = ProtectPassword("secret", key);
    const std::string sealed = SealedBytes(stored);
    auto flipped = [&](size_t at) {
        std::string bytes = sealed;
        bytes[at] ^= 0x01;
        return Stored(bytes);
    };
    const struct {
        const char* what;
        std::string value;
    } kCases[] = {
        {"nonce byte flipped", flipped(0)},
        {"last nonce byte flipped", flipped(kNonce - 1)},
        {"cipher byte flipped", flipped(kNonce)},
        {"tag byte flipped", flipped(sealed.size() - 1)},
        {"last byte cut", Stored(sealed.substr(0, sealed.size() - 1))},
        {"byte added", Stored(sealed + "x")},
        {"shorter than nonce and tag", Stored(sealed.substr(0, kNonce + kTag - 1))},
        {"marker only", kMarker},
        {"base64 character replaced", kMarker + "@" + stored.substr(kMarker.size() + 1)},
        {"base64 cut by one character", stored.substr(0, stored.size() - 1)},
        {"white space inside", kMarker + " " + stored.substr(kMarker.size())},
        {"padding in the middle", kMarker + "AA==" + stored.substr(kMarker.size())},
        {"too much padding", kMarker + "A==="},
    };
    for (const auto& c : kCases) {
        std::string plain = "left over";
        EXPECT_FALSE(UnprotectPassword(c.value, key, plain)) << c.what;
        EXPECT_EQ(plain, "") << c.what;
    }
}

TEST(PasswordProtection, AnotherKeyReadsNothing) {
    std::string stored = ProtectPassword("secret", CPasswordKey(KeyBytes('k')));
    std::string plain;
    EXPECT_FALSE(UnprotectPassword(stored, CPasswordKey(KeyBytes('K')), plain));
    EXPECT_EQ(plain, "");
}

// Values written in plain by earlier versions read as they are, with or
// without a key.
TEST(PasswordProtection, PlainLegacyValuesReadAsTheyAre) {
    for (const char* legacy : {"hunter2", "", "mpw1", "MPW1:abcd", " mpw1:abcd"}) {
        EXPECT_FALSE(IsProtectedPassword(legacy)) << legacy;
        std::string plain;
        EXPECT_TRUE(UnprotectPassword(legacy, CPasswordKey(KeyBytes('k')), plain)) << legacy;
        EXPECT_EQ(plain, legacy);
        EXPECT_TRUE(UnprotectPassword(legacy, plain)) << legacy;
        EXPECT_EQ(plain, legacy);
    }
}

// Without a usable key nothing is protected (never stored in the clear
// instead) and protected values do not read. This program has no JVM, so
// the device has no key either.
TEST(PasswordProtection, WithoutAKeyNothingIsProtectedOrRead) {
    for (const std::string& raw : {std::string(), KeyBytes('k').substr(1), KeyBytes('k') + "k"}) {
        CPasswordKey key(raw);
        EXPECT_FALSE(key.IsUsable()) << raw.size();
        EXPECT_EQ(ProtectPassword("secret", key), "") << raw.size();
    }
    EXPECT_FALSE(CPasswordKey::FromDevice().IsUsable());
    EXPECT_EQ(ProtectPassword("secret"), "");

    std::string stored = ProtectPassword("secret", CPasswordKey(KeyBytes('k')));
    std::string plain = "left over";
    EXPECT_FALSE(UnprotectPassword(stored, CPasswordKey(""), plain));
    EXPECT_EQ(plain, "");
    EXPECT_FALSE(UnprotectPassword(stored, plain));
}

} // namespace
