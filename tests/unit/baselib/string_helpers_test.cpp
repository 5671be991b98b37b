#include "BaseLib/VQByteOrder.h"
#include "BaseLib/VQRandom.h"
#include "BaseLib/VQString.h"

#include "LogSink.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using namespace VQBaseLib;

namespace {

struct ItoaCase {
    int value;
    int base;
    const char* text;
};

class Itoa : public ::testing::TestWithParam<ItoaCase> {};

} // namespace

// Digits in bases 2-36, a sign before the magnitude, and "" for a base without digits.
TEST_P(Itoa, FormatsInBase) {
    char out[40];
    std::memset(out, '?', sizeof out);
    EXPECT_EQ(out, VQ_API_ITOA(GetParam().value, out, GetParam().base));
    EXPECT_STREQ(GetParam().text, out);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Itoa,
    ::testing::Values(ItoaCase{-255, 16, "-FF"}, ItoaCase{0, 10, "0"}, ItoaCase{35, 36, "Z"},
                      ItoaCase{7000, 10, "7000"}, ItoaCase{5, 2, "101"},
                      ItoaCase{INT_MIN, 10, "-2147483648"},
                      ItoaCase{INT_MIN, 2, "-10000000000000000000000000000000"},
                      ItoaCase{INT_MAX, 36, "ZIK0ZJ"}, ItoaCase{5, 1, ""}, ItoaCase{5, 37, ""}));

namespace {

class NullComparison : public ::testing::Test {
protected:
    void SetUp() override {
        sink.take();
        Log::SetLogLevel(kLogDetail);
    }
    baselib_test::LogSink& sink = baselib_test::LogSink::install();
};

} // namespace

// Two nulls compare equal; one null compares unequal (1) and is logged at level 5, naming the
// comparison; two texts compare as the C library does.
TEST_F(NullComparison, NullPointersHaveAnAnswerAndOneNullIsLogged) {
    struct Comparison {
        const char* name;
        int (*compare)(const char*, const char*);
    };
    const Comparison comparisons[] = {
        {"VQ_API_STRCMP", VQ_API_STRCMP},
        {"VQ_API_STRCASECMP", VQ_API_STRCASECMP},
        {"VQ_API_STRNCMP", [](const char* a, const char* b) { return VQ_API_STRNCMP(a, b, 8); }},
    };
    for (const Comparison& c : comparisons) {
        EXPECT_EQ(0, c.compare(nullptr, nullptr)) << c.name;
        EXPECT_TRUE(sink.take().empty()) << c.name;
        EXPECT_EQ(1, c.compare(nullptr, "a")) << c.name;
        EXPECT_EQ(1, c.compare("", nullptr)) << c.name;
        auto lines = sink.take();
        ASSERT_EQ(2u, lines.size()) << c.name;
        EXPECT_EQ("string pointer param is null", lines[0].message);
        EXPECT_EQ(kLogDetail, lines[0].level);
        EXPECT_EQ(0u, lines[0].sender.rfind(std::string(c.name) + "[LINE:", 0)) << lines[0].sender;
        EXPECT_EQ(0, c.compare("abc", "abc")) << c.name;
        EXPECT_GT(0, c.compare("abc", "abd")) << c.name;
    }
    EXPECT_EQ(0, VQ_API_STRCASECMP("Host", "hOST"));
    EXPECT_EQ(0, VQ_API_STRNCMP("abcX", "abcY", 3));
}

// The copy is a new zero-terminated array; null stays null.
TEST(StringCopy, NewCopyAndLengthTakeNull) {
    std::unique_ptr<char[]> copy(VQ_API_STRNEW("abc"));
    ASSERT_NE(nullptr, copy);
    EXPECT_STREQ("abc", copy.get());
    EXPECT_EQ(nullptr, VQ_API_STRNEW(nullptr));
    EXPECT_EQ(3u, VQ_API_STRLEN("abc"));
    EXPECT_EQ(0u, VQ_API_STRLEN(nullptr));
    EXPECT_EQ(0, VQ_API_ATOI(nullptr));
    EXPECT_EQ(0.0, VQ_API_ATOF(nullptr));
    char buffer[4];
    EXPECT_EQ(buffer, VQ_API_MEMCPY(buffer, "xyz", 4));
}

// Each nibble value has its upper-case digit; only the low four bits count.
TEST(StringHex, NibbleDigits) {
    const char digits[] = "0123456789ABCDEF";
    for (unsigned value = 0; value < 16; ++value) {
        unsigned char nibble = static_cast<unsigned char>(value);
        EXPECT_EQ(digits[value], VQ_API_TOHEX(nibble)) << value;
    }
    unsigned char high = 0xFA;
    EXPECT_EQ('A', VQ_API_TOHEX(high));
}

// Only A-Z change; the result is terminated; null on either side does nothing.
TEST(StringCase, ToLowerTouchesOnlyCapitals) {
    char out[16];
    VQ_API_TOLOWER("AbZ-9 \xC4", out);
    EXPECT_STREQ("abz-9 \xC4", out);
    std::strcpy(out, "keep");
    VQ_API_TOLOWER(nullptr, out);
    EXPECT_STREQ("keep", out);
    VQ_API_TOLOWER("X", nullptr);
}

// Only the leading spaces go.
TEST(StringTrim, RemovesLeadingSpacesOnly) {
    const char* cases[][2] = {{"  a b  ", "a b  "}, {"a", "a"}, {"   ", ""}, {"", ""}};
    for (const auto& c : cases) {
        char text[16];
        std::strcpy(text, c[0]);
        EXPECT_EQ(text, VQ_API_STRTRIM(text));
        EXPECT_STREQ(c[1], text) << '"' << c[0] << '"';
    }
    EXPECT_EQ(nullptr, VQ_API_STRTRIM(nullptr));
}

// Mode 1 finds the first occurrence, any other mode the last; STRCHRFIND skips n occurrences.
TEST(StringSearch, FirstLastAndNthOccurrence) {
    const char* text = "a.b.c";
    EXPECT_EQ(text + 1, VQ_API_STRCHR(text, '.', 1));
    EXPECT_EQ(text + 3, VQ_API_STRCHR(text, '.', 0));
    EXPECT_EQ(text + 3, VQ_API_STRCHR(text, '.', 2));
    EXPECT_EQ(nullptr, VQ_API_STRCHR(text, '#', 1));
    EXPECT_EQ(nullptr, VQ_API_STRCHR(nullptr, '.', 1));

    struct NthCase {
        int n;
        const char* expected;
    };
    const NthCase cases[] = {{0, text}, {1, text + 2}, {2, text + 4}, {3, nullptr}, {-1, nullptr}};
    for (const NthCase& c : cases)
        EXPECT_EQ(c.expected, VQ_API_STRCHRFIND(text, '.', c.n)) << "n " << c.n;
    EXPECT_EQ(nullptr, VQ_API_STRCHRFIND(text, '\0', 1));
    EXPECT_STREQ("c", VQ_API_STRSTR(text, "c"));
}

// "%f" formatting; the widest float fits the documented 48 bytes.
TEST(StringFloat, FormatsWithPercentF) {
    char out[48];
    EXPECT_STREQ("1.500000", VQ_API_FTOA(1.5f, out, 0));
    VQ_API_FTOA(-FLT_MAX, out, 0);
    EXPECT_EQ(47u, std::strlen(out));
}

// The conversions put the most significant byte first in memory.
TEST(ByteOrder, NetworkOrderIsBigEndian) {
    unsigned short shortValue = XP_HTONS(0x1234);
    unsigned int longValue = XP_HTONL(0x01020304);
    const auto* shortBytes = reinterpret_cast<const unsigned char*>(&shortValue);
    const auto* longBytes = reinterpret_cast<const unsigned char*>(&longValue);
    EXPECT_EQ(0x12, shortBytes[0]);
    EXPECT_EQ(0x34, shortBytes[1]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i + 1, longBytes[i]) << i;
    EXPECT_EQ(0x1234, XP_NTOHS(shortValue));
    EXPECT_EQ(0x01020304u, XP_NTOHL(longValue));
}

namespace {

struct AddressCase {
    const char* text;
    unsigned int address;
};

class AddressText : public ::testing::TestWithParam<AddressCase> {};

} // namespace

// The first part lands in the least significant byte; parts keep their low 8 bits, a non-number
// reads as 0, parts beyond the fourth and characters beyond the fifteenth are ignored.
TEST_P(AddressText, ParsesDottedQuad) {
    EXPECT_EQ(GetParam().address, VQ_API_IP_STR2INT(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressText,
    ::testing::Values(AddressCase{"1.2.3.4", 67305985u}, AddressCase{"127.0.0.1", 0x0100007Fu},
                      AddressCase{"255.255.255.255", 0xFFFFFFFFu},
                      AddressCase{"257.1.0.0", 0x0101u}, AddressCase{"a.2.b.4", 0x04000200u},
                      AddressCase{"1.2", 0x0201u}, AddressCase{"1.2.3.4.5", 67305985u},
                      AddressCase{"", 0u}, AddressCase{nullptr, 0u},
                      AddressCase{"0000000000000019.1", 0x0101u}, // the 16th character is cut off
                      AddressCase{"99999999999999999999.1", 0x01FFu}));

// Bytes from the least significant up, so an address survives the round trip.
TEST(AddressText, FormatsDottedQuadAndRoundTrips) {
    char out[16];
    EXPECT_STREQ("1.2.3.4", VQ_API_IP_INT2STR(67305985u, out));
    EXPECT_STREQ("255.255.255.255", VQ_API_IP_INT2STR(0xFFFFFFFFu, out));
    EXPECT_EQ(0x0100007Fu, VQ_API_IP_STR2INT(VQ_API_IP_INT2STR(0x0100007Fu, out)));
}

// The result is the text's character sum plus the generator's next value.
TEST(Random, AddsCharacterSumToTheNextGeneratorValue) {
    VQ_API_GET_RANDOM(nullptr); // the first call seeds; reseed afterwards to know the sequence
    srand48(42);
    long withText = VQ_API_GET_RANDOM("ab\xFF");
    long withNull = VQ_API_GET_RANDOM(nullptr);
    srand48(42);
    long first = lrand48();
    EXPECT_EQ('a' + 'b' + 0xFF + first, withText);
    EXPECT_EQ(lrand48(), withNull);
}
