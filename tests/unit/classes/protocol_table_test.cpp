/*
 * Checks the network protocol table in two stages: reducing a quoted list to blank-separated
 * tokens, and loading an XML file whose element names carry two numbers and whose children hold a
 * first and a second layout. The fixture writes each file into a temporary directory on the
 * engine's search paths, loads it while capturing the log, and compares lookups with one shared
 * list of expected answers, which serves the plain and the packed file alike. The failure cases
 * load a good file first, so that entries surviving a failed load would show.
 */
#include "Classes/network/ProtocolTable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "Classes/PackedData.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::CapturedOutput;
using mobrel_test::TempDir;

// text is a bare pointer so that a case can pass null, which has to give an empty layout like the
// empty text.
struct LayoutCase {
    const char* text;
    std::string layout;
};

class DecodeNetConfStrTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DecodeNetConfStrTest, ReducesTheQuotedListToTokens) {
    EXPECT_EQ(DecodeNetConfStr(GetParam().text), GetParam().layout) << GetParam().text;
}

// Blanks, tabs and commas only separate; brackets become tokens of their own, and single blanks
// join the tokens. A word needs no opening quote: in [[x']] the x runs up to the quote after it.
// In ['id', level] no quote follows level, so that word and the closing bracket are both lost.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeNetConfStrTest,
    ::testing::Values(LayoutCase{"['id', 'name', 'level']", "[ id name level ]"},
                      LayoutCase{"[ \t'id' ,,'name',\t 'level' ]  ", "[ id name level ]"},
                      LayoutCase{" , ,, \t ", ""}, LayoutCase{"", ""}, LayoutCase{nullptr, ""},
                      // the words between quotes are kept whole, spaces and all
                      LayoutCase{"['a b', 'c']", "[ a b c ]"},
                      // a word without a closing quote ends the scan
                      LayoutCase{"['id', level]", "[ id"}, LayoutCase{"[[x']]", "[ [ x ] ]"}));

TEST(DecodeNetConfStrLimitTest, CutsALongLayoutTo1023Characters) {
    std::string words;
    // With a blank after each word, 10 words of two characters, 90 of three and 200 of four take
    // 30 + 360 + 1000 = 1390 characters, well past the limit.
    for (int i = 0; i < 300; ++i)
        words += "'w" + std::to_string(i) + "',";
    std::string layout = DecodeNetConfStr(words.c_str());
    ASSERT_EQ(layout.size(), 1023u);
    EXPECT_EQ(layout.substr(0, 12), "w0 w1 w2 w3 ");

    // A single word longer than the limit is cut inside the word, not dropped whole.
    std::string oneWord = "'" + std::string(5000, 'x') + "'";
    EXPECT_EQ(DecodeNetConfStr(oneWord.c_str()), std::string(1023, 'x'));
}

// Each entry exercises one rule of the loader. The third child of _12_3 is ignored, the missing
// second child of _5_1 gives an empty layout, and the entities in _0_2 become quotes before the
// list is read. Text between the children of _255_255 does not shift the second one. _7_7 has no
// child element and makes no entry. The later _9_9 replaces the earlier one whole, second layout
// included. In _4_4 the text behind a nested element is not used.
const char kProtocol[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<protocol>
  <_12_3>
    <req>['id', 'count']</req>
    <resp>[ 'ok' , 'items' ]</resp>
    <extra>['ignored']</extra>
  </_12_3>
  <_5_1><req>['only']</req></_5_1>
  <_0_2><req>[&apos;zero&apos;]</req><resp/></_0_2>
  <_255_255><req>['last']</req>text<resp>['second']</resp></_255_255>
  <_7_7>no child element</_7_7>
  <_9_9><req>['early']</req><resp>['early']</resp></_9_9>
  <_9_9><req>['late']</req></_9_9>
  <_4_4><req><inner/>['not text']</req><resp>['b']</resp></_4_4>
</protocol>
)";

struct LookupCase {
    unsigned char mode;
    unsigned char action;
    bool first;
    const char* layout; // null: no entry
};

// Null and the empty string differ: _5_1 exists without a second child and gives "", while _7_7
// gives null. The pair 3, 12 shows that the two numbers cannot be swapped, since the file has only
// _12_3.
const LookupCase kLookups[] = {
    {12, 3, true, "[ id count ]"},
    {12, 3, false, "[ ok items ]"},
    {5, 1, true, "[ only ]"},
    {5, 1, false, ""},
    {0, 2, true, "[ zero ]"},
    {0, 2, false, ""},
    {255, 255, false, "[ second ]"},
    {7, 7, true, nullptr},
    {9, 9, true, "[ late ]"},
    {9, 9, false, ""},
    {4, 4, true, ""},
    {4, 4, false, "[ b ]"},
    {3, 12, true, nullptr},
    {1, 2, true, nullptr},
};

// Protocol files in a temporary directory on the engine's search paths.
class ProtocolTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->addSearchPath(dir.path());
        ASSERT_TRUE(eng::FileUtils::createDirectory(dir.file("network")));
    }
    void TearDown() override { eng::FileUtils::destroyInstance(); }

    void WriteProtocol(const std::string& bytes) {
        mobrel_test::writeFile(dir.file(ProtocolTable::kFileName), bytes);
    }

    // What loading the current file logs.
    std::string Load() {
        CapturedOutput out(1);
        table.LoadNetConf();
        return out.text();
    }

    void ExpectLookups() {
        for (const LookupCase& c : kLookups) {
            const char* layout = table.GetNetProtocol(c.mode, c.action, c.first);
            // int{} makes the unsigned char print as a number instead of a character.
            SCOPED_TRACE(testing::Message() << "_" << int{c.mode} << "_" << int{c.action}
                                            << (c.first ? " first" : " second"));
            if (!c.layout)
                EXPECT_EQ(layout, nullptr);
            else
                EXPECT_STREQ(layout, c.layout);
        }
    }

    TempDir dir;
    ProtocolTable table;
};

TEST_F(ProtocolTableTest, ServesTheLayoutsOfAPlainFile) {
    WriteProtocol(kProtocol);
    EXPECT_EQ(Load(), "");
    ExpectLookups();
}

TEST_F(ProtocolTableTest, LoadsAPackedFileAsThePlainOne) {
    for (bool gzip : {false, true}) {
        SCOPED_TRACE(gzip ? "gzip" : "zlib");
        std::string packed = encodeFileData(ProtocolTable::kFileName, kProtocol, gzip);
        // Without this check a file left unpacked would pass as well, and the test would only
        // repeat the plain case.
        ASSERT_EQ(packed[0], '~');
        WriteProtocol(packed);
        EXPECT_EQ(Load(), "");
        ExpectLookups();
    }
}

TEST_F(ProtocolTableTest, ReloadingDropsEntriesNoLongerInTheFile) {
    WriteProtocol(kProtocol);
    Load();
    // The child is called a here, not req: a layout is found by its position, not by its element
    // name.
    WriteProtocol("<p><_1_1><a>['new']</a></_1_1></p>");
    Load();
    EXPECT_EQ(table.size(), 1u);
    EXPECT_STREQ(table.GetNetProtocol(1, 1, true), "[ new ]");
    EXPECT_EQ(table.GetNetProtocol(12, 3, true), nullptr);
}

// A missing table is followed by where it was looked for: every search path,
// in the order tried. A table that is there but empty has nothing to add.
TEST_F(ProtocolTableTest, AMissingFileNamesEveryPathTried) {
    const std::string failed = "[QVR]:Load protocol failed\n";
    const std::string missing =
        "[qvr]LoadNetConf: network/Protocol.xml not found in the search paths";
    TempDir first;
    eng::FileUtils::getInstance()->setSearchPaths({first.path(), dir.path()});
    EXPECT_EQ(Load(), failed + missing + "; tried " + first.file(ProtocolTable::kFileName) + ", " +
                          dir.file(ProtocolTable::kFileName) + "\n");

    eng::FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(Load(), failed + missing + "; none are set\n");

    eng::FileUtils::getInstance()->setSearchPaths({first.path(), dir.path()});
    WriteProtocol("");
    EXPECT_EQ(Load(), failed);
}

struct FailureCase {
    const char* what;
    std::string bytes;
    const char* log;
};

class ProtocolTableFailureTest : public ProtocolTableTest,
                                 public ::testing::WithParamInterface<FailureCase> {};

// A failed load follows a good one: the table must not keep the old entries.
TEST_P(ProtocolTableFailureTest, LeavesAnEmptyTableAndLogs) {
    WriteProtocol(kProtocol);
    Load();
    ASSERT_GT(table.size(), 0u);
    if (std::string(GetParam().what) == "missing")
        ASSERT_TRUE(eng::FileUtils::getInstance()->removeFile(dir.file(ProtocolTable::kFileName)));
    else
        WriteProtocol(GetParam().bytes);
    // A substring is enough because a missing file logs a second line with the paths tried.
    EXPECT_THAT(Load(), testing::HasSubstr(std::string(GetParam().log) + "\n"));
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.GetNetProtocol(12, 3, true), nullptr);
}

const char kLoadFailed[] = "[QVR]:Load protocol failed";
const char kNoRoot[] = "read root node error";

// The first three cases fail before there is any XML to parse, a leading ~ marking the data as
// packed; the others reach the parser and yield no root. The binary case passes its length of 5
// because its first byte is zero, where a C string would end.
INSTANTIATE_TEST_SUITE_P(
    Files, ProtocolTableFailureTest,
    ::testing::Values(FailureCase{"missing", "", kLoadFailed},
                      FailureCase{"empty", "", kLoadFailed},
                      FailureCase{"broken_stream", "~not a zlib stream", kLoadFailed},
                      FailureCase{"unclosed_root", "<p><_1_1><a>['x']</a></_1_1>", kNoRoot},
                      FailureCase{"mismatched_tags", "<p><_1_1><a>x</b></_1_1></p>", kNoRoot},
                      FailureCase{"text_only", "just some words", kNoRoot},
                      FailureCase{"declaration_only", "<?xml version=\"1.0\"?>", kNoRoot},
                      FailureCase{"binary", std::string("\0\xff<\x01>", 5), kNoRoot}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.what; });

} // namespace
