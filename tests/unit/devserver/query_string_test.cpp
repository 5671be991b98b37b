// The account server's query-string parser: percent-decoding of names and
// values, "+" as a plus sign, and what it refuses.

#include <gtest/gtest.h>

#include <map>

#include "devserver/QueryString.h"

namespace devserver {
namespace {

// Inputs that parse, with every parameter they must give.
TEST(QueryString, DecodesNamesAndValues) {
    struct Case {
        std::string raw;
        std::map<std::string, std::string> expected;
    };
    // Splitting comes before decoding: %26 and %3D can end up inside a value, and %3D alone is a
    // name, "=". The first plain = divides name from value, so v=a=b=c keeps a=b=c. The value with
    // a zero byte needs its explicit length of 2, since a string built from the bare literal would
    // end at that byte.
    const Case cases[] = {
        {"", {}},
        {"&&&", {}},
        {"a=reg", {{"a", "reg"}}},
        {"a=reg&user=", {{"a", "reg"}, {"user", ""}}},
        {"flag", {{"flag", ""}}},
        {"user=a%26b%3Dc%2Bd%20e", {{"user", "a&b=c+d e"}}},
        {"user=a+b", {{"user", "a+b"}}},
        {"user=%E5%90%8D%e5%ad%97", {{"user", "名字"}}},
        {"v=a=b=c", {{"v", "a=b=c"}}},
        {"%61=1&b%5B%5D=2", {{"a", "1"}, {"b[]", "2"}}},
        {"v=%00x", {{"v", std::string("\0x", 2)}}},
        {"v=%25", {{"v", "%"}}},
        {"%3D", {{"=", ""}}},
        {"x=1&&y=2&", {{"x", "1"}, {"y", "2"}}},
    };
    for (const Case& c : cases) {
        QueryString query;
        std::string problem;
        ASSERT_TRUE(QueryString::parse(c.raw, query, problem)) << c.raw << ": " << problem;
        // The size catches extra parameters, which the loop over the expected names cannot see.
        EXPECT_EQ(query.size(), c.expected.size()) << c.raw;
        for (const auto& [name, value] : c.expected) {
            // Asserted, because the next line dereferences what find returns.
            ASSERT_TRUE(query.has(name)) << c.raw << ": " << name;
            EXPECT_EQ(*query.find(name), value) << c.raw;
        }
    }
}

// Inputs that are refused, with the reason (which quotes nothing of them).
TEST(QueryString, RefusesMalformedInput) {
    std::string many;
    // Runs from p0 to p64, 65 names and so one past the limit; the closing & adds none.
    for (int i = 0; i <= 64; ++i)
        many += "p" + std::to_string(i) + "=&";
    struct Case {
        std::string raw;
        const char* problem;
    };
    // Duplicates are judged on decoded names: %61 is a.
    const Case cases[] = {
        {"v=%", "a bad percent escape"},          {"v=%4", "a bad percent escape"},
        {"v=%4g", "a bad percent escape"},        {"v=%%41", "a bad percent escape"},
        {"%zz=1", "a bad percent escape"},        {"=1", "a parameter without a name"},
        {"a=1&=2", "a parameter without a name"}, {"a=1&a=2", "a parameter given twice"},
        {"a=1&%61=2", "a parameter given twice"}, {many, "more than 64 parameters"},
    };
    for (const Case& c : cases) {
        QueryString query;
        std::string problem;
        EXPECT_FALSE(QueryString::parse(c.raw, query, problem)) << c.raw;
        // rfind from position 0 tests for a prefix, so the message may go on after the given
        // reason.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.raw << ": " << problem;
    }
}

} // namespace
} // namespace devserver
