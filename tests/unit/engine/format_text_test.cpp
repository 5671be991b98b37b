#include "engine/base/FormatText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int formatInto(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

int formatInto(char* buffer, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int length = eng::formatText(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

// The kept length is what the buffer holds: all of a text that fits, the
// first size - 1 bytes of one that does not.
TEST(FormatText, KeepsWhatFitsAndReturnsItsLength) {
    const struct {
        std::string text;
        size_t size;
        std::string kept;
    } cases[] = {
        {"", 8, ""},
        {"abc", 8, "abc"},
        {"1234567", 8, "1234567"},
        {"12345678", 8, "1234567"},
        {std::string(100, 'x'), 8, "xxxxxxx"},
        {"abc", 1, ""},
    };
    for (const auto& c : cases) {
        char buffer[128];
        EXPECT_EQ(formatInto(buffer, c.size, "%s", c.text.c_str()), static_cast<int>(c.kept.size()))
            << c.text << " in " << c.size;
        EXPECT_EQ(std::string(buffer), c.kept) << c.text << " in " << c.size;
    }
}

TEST(FormatText, AppliesTheArguments) {
    char buffer[32];
    EXPECT_EQ(formatInto(buffer, sizeof buffer, "%d-%s %5.2f%%", 7, "x", 1.5), 10);
    EXPECT_STREQ(buffer, "7-x  1.50%");
}

// A wide character the C locale cannot write: the format fails, and the
// buffer is left empty rather than holding a part.
TEST(FormatText, AFormatThatFailsGivesMinusOneAndAnEmptyBuffer) {
    char buffer[32] = "old text";
    EXPECT_EQ(formatInto(buffer, sizeof buffer, "abc %ls", L"\u00e9"), -1);
    EXPECT_STREQ(buffer, "");
}

} // namespace
