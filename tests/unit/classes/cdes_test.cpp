#include "Classes/CDes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/support/HexText.h"

namespace {

long Blocked(long length) { return (length + 7) / 8 * 8; }

// The cipher output for input under key (keyLength = key.size()), or
// "failed" when DES_Act refuses. The output buffer is exactly as long as the
// blocks (one byte for the empty input, so that it is not null), so a write
// past them shows in the sanitizer build.
std::string Cipher(const std::string& key, bool decrypt, const std::string& input) {
    std::vector<char> out(std::max(1L, Blocked(static_cast<long>(input.size()))));
    if (!CDes::DES_Act(out.data(), input.data(), static_cast<long>(input.size()), key.c_str(),
                       static_cast<int>(key.size()), decrypt)) {
        return "failed";
    }
    return std::string(out.begin(), out.end());
}

using mobrel_test::Hex;
using mobrel_test::Unhex;

// Byte i is (13 i + 5) mod 256: zero bytes and high bytes included.
std::string Pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 13 + 5) % 256);
    return bytes;
}

std::string Padded(const std::string& input) {
    return input + std::string(Blocked(static_cast<long>(input.size())) - input.size(), '\0');
}

const std::string kKeys[] = {
    "",                    // all-zero key, single mode
    "k",                   // short key, zero-extended, single mode
    "abcdefgh",            // the longest single-mode key
    "abcdefghi",           // the shortest triple-mode key
    "qwertyuiopasdfg",     // 15 letters, like the platform key: triple mode
    "0123456789abcdef",    // a full two-key key
    "0123456789abcdefXYZ", // bytes beyond 16 are ignored
};

TEST(CDes, DecryptingTheCiphertextRestoresTheBlockedInput) {
    for (const std::string& key : kKeys) {
        for (std::size_t length : {1, 7, 8, 9, 15, 16, 17, 100}) {
            const std::string input = Pattern(length);
            const std::string cipherText = Cipher(key, false, input);
            ASSERT_EQ(cipherText.size(), Padded(input).size()) << key << ", " << length;
            EXPECT_NE(cipherText, Padded(input)) << key << ", " << length;
            EXPECT_EQ(Cipher(key, true, cipherText), Padded(input)) << key << ", " << length;
        }
    }
}

TEST(CDes, RefusesMissingBuffersAndEmptyInput) {
    char out[8] = {'u', 'n', 't', 'o', 'u', 'c', 'h', 'd'};
    const std::string untouched(out, sizeof out);
    const char in[8] = {};
    const struct {
        const char* what;
        char* out;
        const char* in;
        long length;
        const char* key;
        int keyLength;
    } refusals[] = {
        {"null out", nullptr, in, 8, "key", 3},     {"null in", out, nullptr, 8, "key", 3},
        {"null key", out, in, 8, nullptr, 3},       {"empty input", out, in, 0, "key", 3},
        {"negative length", out, in, -8, "key", 3}, {"negative key length", out, in, 8, "key", -1},
    };
    for (const auto& call : refusals) {
        for (bool decrypt : {false, true}) {
            EXPECT_FALSE(
                CDes::DES_Act(call.out, call.in, call.length, call.key, call.keyLength, decrypt))
                << call.what;
        }
    }
    EXPECT_EQ(std::string(out, sizeof out), untouched);
}

// Keys that the cipher must treat alike: the zero extension of short keys,
// the cut at 16 bytes and at the terminator, and the two-key mode whose
// halves are equal, where encrypt-decrypt-encrypt collapses to one encryption.
TEST(CDes, EquivalentKeysGiveTheSameCiphertext) {
    const struct {
        std::string key;
        int keyLength;
        std::string sameAs;
    } equivalents[] = {
        {"abc", 8, "abc"},
        {std::string("ab\0cd", 5), 5, "ab"},
        {"qwertyuiopasdfg", 16, "qwertyuiopasdfg"},
        {"0123456789abcdef", 16, "0123456789abcdefXYZ"},
        {"abcdefghabcdefgh", 16, "abcdefgh"},
    };
    const std::string input = Pattern(24);
    for (const auto& pair : equivalents) {
        for (bool decrypt : {false, true}) {
            std::string out(input.size(), '\0');
            ASSERT_TRUE(CDes::DES_Act(&out[0], input.data(), static_cast<long>(input.size()),
                                      pair.key.c_str(), pair.keyLength, decrypt));
            EXPECT_EQ(Hex(out), Hex(Cipher(pair.sameAs, decrypt, input)))
                << Hex(pair.key) << " (" << pair.keyLength << ") vs " << pair.sameAs;
        }
    }
}

TEST(CDes, CiphersInPlace) {
    const std::string input = Pattern(20);
    std::string buffer = Padded(input);
    ASSERT_TRUE(CDes::DES_Act(&buffer[0], buffer.data(), static_cast<long>(input.size()),
                              "qwertyuiopasdfg", 15, false));
    EXPECT_EQ(buffer, Cipher("qwertyuiopasdfg", false, input));
}

// Stored texts must stay readable: fixed ciphertexts of both modes, and the
// published standard DES vector (FIPS 46 worked example), which this cipher
// must not reproduce.
TEST(CDes, KeepsItsOwnCiphertexts) {
    EXPECT_EQ(Hex(Cipher("abcdefgh", false, "12345678")), "1dbe5e98200b9dbd");
    EXPECT_EQ(Hex(Cipher("qwertyuiopasdfg", false, "account:player1")),
              "7053ce2bc04dcb1d8aafc97e8a8b580a");
    const std::string standardKey = Unhex("133457799bbcdff1");
    const std::string standardBlock = Unhex("0123456789abcdef");
    EXPECT_EQ(Hex(Cipher(standardKey, false, standardBlock)), "d172a2135bdccb97");
    EXPECT_NE(Hex(Cipher(standardKey, false, standardBlock)), "85e813540f0ab405");
}

struct CipherCase {
    std::string key;
    bool decrypt;
    std::string input;
};

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The independent model in tests/support/cdes_reference.py, run once for all
// cases; its answers in case order, "failed" where it refuses.
class CDesReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(access(MOBREL_PYTHON, X_OK), 0)
            << "the Python 3 interpreter \"" MOBREL_PYTHON "\" cannot be run, so the reference "
               "cipher cannot check CDes";
        ASSERT_EQ(access(MOBREL_CDES_REFERENCE, R_OK), 0)
            << "the reference cipher \"" MOBREL_CDES_REFERENCE "\" is missing";
    }

    static std::vector<std::string> ReferenceOutputs(const std::vector<CipherCase>& cases) {
        std::string command = ShellQuoted(MOBREL_PYTHON) + " " + ShellQuoted(MOBREL_CDES_REFERENCE);
        for (const CipherCase& test : cases) {
            command += " " + ShellQuoted(Hex(test.key)) +
                       (test.decrypt ? " decrypt " : " encrypt ") + ShellQuoted(Hex(test.input));
        }
        std::vector<std::string> outputs;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            ADD_FAILURE() << "cannot start the reference cipher";
            return outputs;
        }
        std::string line;
        for (int c; (c = std::fgetc(pipe)) != EOF;) {
            if (c != '\n') {
                line += static_cast<char>(c);
                continue;
            }
            outputs.push_back(line == "fail" ? "failed" : Unhex(line));
            line.clear();
        }
        EXPECT_EQ(pclose(pipe), 0) << "the reference cipher failed (its message is above)";
        return outputs;
    }

    static void ExpectAgreement(const std::vector<CipherCase>& cases) {
        const std::vector<std::string> expected = ReferenceOutputs(cases);
        ASSERT_EQ(expected.size(), cases.size()) << "the reference answered too few cases";
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const CipherCase& test = cases[i];
            EXPECT_EQ(Hex(Cipher(test.key, test.decrypt, test.input)), Hex(expected[i]))
                << "case " << i << ": key " << Hex(test.key)
                << (test.decrypt ? ", decrypt " : ", encrypt ") << Hex(test.input);
        }
    }
};

TEST_F(CDesReferenceTest, AgreesOnChosenKeysAndLengths) {
    std::vector<CipherCase> cases;
    for (const std::string& key : kKeys) {
        for (std::size_t length : {0, 1, 8, 9, 24}) {
            for (bool decrypt : {false, true})
                cases.push_back({key, decrypt, Pattern(length)});
        }
    }
    ExpectAgreement(cases);
}

// Seeded, so a failing case comes back on every run; mt19937's sequence is
// the same in every standard library.
TEST_F(CDesReferenceTest, AgreesOnRandomKeysModesAndInputs) {
    std::mt19937 random(53121);
    auto bytes = [&random](std::size_t length, int lowest) {
        std::string text(length, '\0');
        for (char& c : text)
            c = static_cast<char>(lowest + random() % (256 - lowest));
        return text;
    };
    std::vector<CipherCase> cases;
    for (int i = 0; i < 300; ++i) {
        std::string key = bytes(random() % 21, 1);
        bool decrypt = random() % 2 == 1;
        std::string input = bytes(1 + random() % 48, 0);
        cases.push_back({key, decrypt, input});
    }
    ExpectAgreement(cases);
}

} // namespace
