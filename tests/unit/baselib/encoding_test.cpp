/*
 * Checks the SSEncDec text encoding in both directions, from single symbols up to whole byte
 * arrays and C strings. Two helpers turn the library's raw arrays into strings and vectors, so the
 * tests can compare values without freeing memory themselves. The alphabet tests come first
 * because the later ones build or judge their texts with the same symbols. Refused input is tested
 * against the library calls directly, since the decode helper treats a negative count as a
 * failure.
 */
#include "BaseLib/SSEncDec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace VQBaseLib;

namespace {

using Bytes = std::vector<unsigned char>;

std::string encode(const Bytes& bytes) {
    std::unique_ptr<char[]> blob(
        SSEncDec_ByteArray2Blob(bytes.data(), static_cast<int>(bytes.size())));
    return blob.get();
}

// raw starts as null so that owned has nothing to free if the call leaves it untouched. A negative
// count fails the test but still returns an empty vector, so raw is not used as a range.
Bytes decode(const std::string& blob) {
    unsigned char* raw = nullptr;
    int count = SSEncDec_Blob2ByteArray(&raw, blob.c_str());
    std::unique_ptr<unsigned char[]> owned(raw);
    EXPECT_GE(count, 0) << blob;
    return count < 0 ? Bytes() : Bytes(raw, raw + count);
}

} // namespace

// The 64 indices map to 64 distinct letters, digits, '_' and '-', and back.
TEST(SSEncDec, AlphabetMapsBothWays) {
    std::set<char> symbols;
    for (int index = 0; index < 64; ++index) {
        char symbol = SSEncDec_GetCharFromKeyByIndex(index);
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(symbol)) || symbol == '_' ||
                    symbol == '-')
            << index;
        EXPECT_EQ(index, SSEncDec_GetKeyFromChar(symbol));
        symbols.insert(symbol);
    }
    // A set drops duplicates, so 64 entries prove that no two indices share a symbol.
    EXPECT_EQ(64u, symbols.size());
    EXPECT_EQ('\0', SSEncDec_GetCharFromKeyByIndex(64));
    EXPECT_EQ('\0', SSEncDec_GetCharFromKeyByIndex(-1));
    EXPECT_EQ(-1, SSEncDec_GetKeyFromChar('+'));
    // The '\0' returned for an index out of range does not map back to an index.
    EXPECT_EQ(-1, SSEncDec_GetKeyFromChar('\0'));
}

// Bits are taken least significant first, six at a time.
TEST(SSEncDec, TakesBitsLeastSignificantFirst) {
    auto symbolsOf = [](std::initializer_list<int> keys) {
        std::string text;
        for (int key : keys)
            text += SSEncDec_GetCharFromKeyByIndex(key);
        return text;
    };
    // 0x3F fills the first symbol with six one bits (63); the two bits left over are 0. In 0xC0
    // the low six bits are 0 and the top two give 3.
    EXPECT_EQ(symbolsOf({63, 0}), encode({0x3F}));
    EXPECT_EQ(symbolsOf({0, 3}), encode({0xC0}));
    // 0x01 0x02 0x03: bits 0-5 = 1, then 0 | 2 << 2 = 8, then 0 | 3 << 4 = 48, then 0.
    EXPECT_EQ(symbolsOf({1, 8, 48, 0}), encode({0x01, 0x02, 0x03}));
}

// Every length decodes back to the same bytes, zero and 0xFF bytes included.
TEST(SSEncDec, ByteArraysRoundTrip) {
    for (size_t length = 0; length <= 10; ++length) {
        Bytes bytes(length);
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<unsigned char>(i % 2 == 0 ? 0xFF - i : i);
        std::string blob = encode(bytes);
        // The bit count divided by six, rounded up: 1 byte gives 13 / 6 = 2 symbols, 3 bytes give
        // 29 / 6 = 4.
        EXPECT_EQ((length * 8 + 5) / 6, blob.size()) << length;
        EXPECT_EQ(bytes, decode(blob)) << length;
    }
}

// Texts round trip; a foreign character or null refuses with no array.
TEST(SSEncDec, TextsRoundTripAndForeignCharactersAreRefused) {
    std::unique_ptr<char[]> blob(SSEncDec_String2Blob("hello, world"));
    std::unique_ptr<char[]> text(SSEncDec_Blob2String(blob.get()));
    EXPECT_STREQ("hello, world", text.get());

    // A non-null start value, not to be dereferenced, shows that the refusal itself sets the
    // pointer to null.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    EXPECT_EQ(-1, SSEncDec_Blob2ByteArray(&out, "ab+c"));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(nullptr, SSEncDec_Blob2String("a b"));
    EXPECT_EQ(nullptr, SSEncDec_Blob2String(nullptr));
    EXPECT_EQ(nullptr, SSEncDec_String2Blob(nullptr));
}
