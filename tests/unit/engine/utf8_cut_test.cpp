#include "engine/base/Utf8Cut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts are cut before a character that would straddle the limit, never
// inside it; text with no character start near the limit is cut at it.
TEST(Utf8CutLength, CutsBeforeAWholeCharacter) {
    const struct {
        std::string text;
        size_t room;
        size_t length;
    } cases[] = {
        {"abc", 5, 3},
        {"abcdef", 3, 3},
        {"", 0, 0},
        {"ab\xC3\xA9", 3, 2},
        {"ab\xC3\xA9", 4, 4},
        {"\xE4\xB8\xAD\xE6\x96\x87", 4, 3},
        {"\xE4\xB8\xAD\xE6\x96\x87", 5, 3},
        {"\xE4\xB8\xAD", 0, 0},
        {"\xE4\xB8\xAD", 2, 0},
        {"a\xF0\x9F\x98\x80", 4, 1},
        // GBK text: no UTF-8 character start near the cut, so it is cut at room.
        {"\xB0\xA1\xB0\xA1\xB0\xA1", 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eng::utf8CutLength(c.text, c.room), c.length) << c.text << " in " << c.room;
}

} // namespace
