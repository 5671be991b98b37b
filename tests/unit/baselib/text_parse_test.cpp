/*
 * Table-driven checks of text helpers that pick one field by index, strip HTML and split on a
 * separator. Each field case runs through three extractors, which must agree on the text but
 * report an absent field differently. The HTML and split cases compare whole results.
 */
#include "BaseLib/VQTextParse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace VQBaseLib;

namespace {

struct FieldCase {
    const char* text;
    int index;
    char separator;
    const char* field;
    int offset;
};

class ParseData : public ::testing::TestWithParam<FieldCase> {};

} // namespace

// The field's text and its offset; an empty or absent field gives "" and -1.
TEST_P(ParseData, ExtractsFieldAndOffset) {
    const FieldCase& c = GetParam();
    char out[32];
    // The old text proves that an absent field overwrites the buffer with "" rather than leaving
    // it alone.
    std::strcpy(out, "stale");
    EXPECT_EQ(c.offset, VQ_API_PARSE_DATA(c.text, out, c.index, c.separator));
    EXPECT_STREQ(c.field, out);

    // A non-null marker, never dereferenced, so that the nullptr expected for an absent field must
    // have been written by the call.
    char* allocated = reinterpret_cast<char*>(1);
    EXPECT_EQ(c.offset, VQ_API_PARSE_DATA_NEW(c.text, &allocated, c.index, c.separator));
    // The caller owns the returned array and frees it with delete[].
    std::unique_ptr<char[]> owned(allocated);
    if (c.offset < 0)
        EXPECT_EQ(nullptr, allocated);
    else
        EXPECT_STREQ(c.field, allocated);

    std::strcpy(out, "stale");
    // Returns 0 for found and absent fields alike, so only the buffer tells them apart.
    EXPECT_EQ(0, VQ_getValue(c.text, out, c.index, c.separator));
    EXPECT_STREQ(c.field, out);
}

// Offsets count from the start of the text: in "ab,cd,e" field 2 begins at 6. With '\0' as
// separator the whole text is field 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParseData,
    ::testing::Values(FieldCase{"ab,cd,e", 0, ',', "ab", 0}, FieldCase{"ab,cd,e", 1, ',', "cd", 3},
                      FieldCase{"ab,cd,e", 2, ',', "e", 6}, FieldCase{"ab,cd,e", 3, ',', "", -1},
                      FieldCase{"a,,c", 1, ',', "", -1}, FieldCase{",b", 0, ',', "", -1},
                      FieldCase{"a|b", 1, '|', "b", 2}, FieldCase{"abc", 0, '\0', "abc", 0},
                      FieldCase{"abc", 1, '\0', "", -1}, FieldCase{"abc", -1, ',', "", -1},
                      FieldCase{nullptr, 0, ',', "", -1}));

// Entities first, one kind after the other and each until none is left; then every tag.
TEST(TrimHtml, ReplacesEntitiesThenRemovesTags) {
    // "&amp;lt;" ends as "&lt;" because the "&lt;" pass is over before "&amp;" is replaced. An
    // unclosed tag is cut through to the end of the text, while a lone '>' stays.
    const char* cases[][2] = {
        {"&lt;b&gt;x&lt;/b&gt;", "x"},
        {"a&amp;amp;b", "a&b"},
        {"&amp;lt;", "&lt;"},
        {"&quot;q&quot; &apos;s&apos;", "\"q\" 's'"},
        {"<p>hi</p> <br/>there", "hi there"},
        {"cut <b here", "cut "},
        {"a > b", "a > b"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], VQ_API_TRIM_HTML(c[0])) << c[0];
}

// Cut at every separator; an empty piece becomes the third argument.
TEST(StringSplit, CutsAtEverySeparator) {
    struct SplitCase {
        const char* text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    // A trailing separator yields a last empty piece, but an empty text or an empty separator
    // yields no pieces at all.
    const SplitCase cases[] = {
        {"a,,b", ",", {"a", "-", "b"}},
        {",a,", ",", {"-", "a", "-"}},
        {"abc", ",", {"abc"}},
        {"a::b::", "::", {"a", "b", "-"}},
        {"", ",", {}},
        {"a,b", "", {}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(c.pieces, VQ_API_STRINGSPLIT(c.text, c.separator, "-")) << c.text;
}
