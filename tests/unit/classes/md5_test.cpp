#include "Classes/MD5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

struct DigestCase {
    std::string input;
    const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const DigestCase kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// Byte i is (7 i + 3) mod 256, so every byte value occurs, the high ones too.
std::string Pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 7 + 3) % 256);
    return bytes;
}

struct LengthCase {
    std::size_t length;
    const char* digest;
};

// Digests of Pattern(length) by Python's hashlib. 55 bytes still fit the
// bit count into their block, 56 to 63 need a second one; the same around
// the second block.
const LengthCase kPaddingBoundaries[] = {
    {0, "d41d8cd98f00b204e9800998ecf8427e"},   {1, "8666683506aacd900bbd5a74ac4edf68"},
    {54, "eb5acae65a800805a13648f23dea0327"},  {55, "52c0e574e1198de5fe3f8f11440dcb1b"},
    {56, "46c9907fc908ee68b1e7b8e71286a518"},  {57, "1c805dd236c35cab25fcb1bc73802c51"},
    {63, "a62f6d59e837867693f042f5b8f5a236"},  {64, "7160b8fb5e9e4023d549c3971fbaeead"},
    {65, "70bd662e7aefbda85a0f7244167b7897"},  {119, "e84905d4214f4d1ca56c2cdcc152b143"},
    {120, "e3eb5a6c8669ea01a8c185b8abc8a5dc"}, {121, "82f02aff7c685d5ef5f6abdfc38fd04f"},
    {127, "acce2474d6cc8302120d09c818d17ef7"}, {128, "10b2da1a82f16d99a81a7203fe9f02cb"},
    {129, "03fefbbcebe2959cf2270241aafe0250"}, {1000, "10046f077f2082ac19676b8079f1cb1a"},
};

TEST(MD5, MeetsTheRfcTestSuite) {
    for (const auto& test : kRfcSuite) {
        EXPECT_EQ(MD5(test.input).hexdigest(), test.digest) << '"' << test.input << '"';
    }
}

TEST(MD5, PadsCorrectlyAroundTheBlockBoundaries) {
    for (const auto& test : kPaddingBoundaries) {
        EXPECT_EQ(MD5(Pattern(test.length)).hexdigest(), test.digest) << test.length << " bytes";
    }
}

// Every byte counts, a zero byte inside the text included.
TEST(MD5, DigestsEmbeddedZeroBytes) {
    EXPECT_EQ(MD5(std::string("a\0b", 3)).hexdigest(), "70350f6027bce3713f6b76473084309b");
}

// Pieces that end inside, at and across block boundaries give the digest of
// the whole input.
TEST(MD5, IncrementalUpdatesMatchTheWholeInput) {
    const std::string input = Pattern(1000);
    for (std::size_t piece : {1, 3, 55, 56, 63, 64, 65, 200}) {
        MD5 md5;
        for (std::size_t at = 0; at < input.size(); at += piece) {
            md5.update(input.data() + at, std::min(piece, input.size() - at));
        }
        EXPECT_EQ(md5.finalize().hexdigest(), "10046f077f2082ac19676b8079f1cb1a") << piece;
    }
}

TEST(MD5, DigestTextExistsOnlyOnceFinalized) {
    MD5 md5;
    md5.update("abc", 3);
    EXPECT_EQ(md5.hexdigest(), "");
    EXPECT_EQ(md5.md5(), "");
    md5.finalize();
    EXPECT_EQ(md5.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5.md5(), md5.hexdigest());
}

// Input after finalize and a second finalize leave the digest as it is;
// init starts a new computation.
TEST(MD5, FinishedDigestIsFixedUntilInit) {
    MD5 md5("abc");
    md5.update("more", 4);
    md5.finalize();
    EXPECT_EQ(md5.hexdigest(), "900150983cd24fb0d6963f7d28e17f72");

    md5.init();
    EXPECT_EQ(md5.hexdigest(), "");
    md5.update(reinterpret_cast<const unsigned char*>("a"), 1);
    EXPECT_EQ(md5.finalize().hexdigest(), "0cc175b9c0f1b6a831c399e269772661");
}

} // namespace
