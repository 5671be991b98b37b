/*
 * Checks the reading of XML property lists, first from text in memory and then from files. The
 * text tests cover the value kinds, deep nesting and malformed input, which must give an empty
 * result plus a log line. The file tests write into a temporary directory that serves as the only
 * search path, and expect an array back even when the file is missing, broken or of another kind.
 */
#include "engine/platform/PlistReader.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileUtils.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using eng::PlistValue;
using Type = PlistValue::Type;

// Puts the usual header and root element around a body. The body is inserted as it is, so the
// caller must escape it.
std::string Plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

// Searches linearly because entries are kept as a list of pairs in file order. Gives null for a
// missing key; the pointer is valid only while the dictionary lives unchanged.
const PlistValue* Find(const PlistValue& dictionary, const std::string& key) {
    for (const auto& entry : dictionary.dictionary)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

TEST(PlistReaderTest, ReadsEveryValueKind) {
    // The data element is split over indented lines on purpose: white space inside base64 must be
    // skipped. The `&amp;` checks that entities are decoded.
    PlistValue root = eng::readPlist(Plist(R"(<dict>
        <key>name</key><string>hero &amp; co</string>
        <key>level</key><integer>-12</integer>
        <key>speed</key><real>1.5</real>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>born</key><date>2013-05-01T12:00:00Z</date>
        <key>blob</key><data>
            AAEC
            /w==</data>
        <key>empty</key><string></string>
        <key>list</key><array><integer>1</integer><string>two</string></array>
    </dict>)"));
    ASSERT_EQ(root.type, Type::Dictionary);
    ASSERT_EQ(root.dictionary.size(), 9u);
    EXPECT_EQ(root.dictionary[0].first, "name"); // file order is kept
    EXPECT_EQ(Find(root, "name")->text, "hero & co");
    EXPECT_EQ(Find(root, "level")->integer, -12);
    EXPECT_DOUBLE_EQ(Find(root, "speed")->real, 1.5);
    EXPECT_TRUE(Find(root, "on")->boolean);
    EXPECT_EQ(Find(root, "off")->type, Type::Boolean);
    EXPECT_FALSE(Find(root, "off")->boolean);
    EXPECT_EQ(Find(root, "born")->type, Type::Date);
    EXPECT_EQ(Find(root, "born")->text, "2013-05-01T12:00:00Z");
    EXPECT_EQ(Find(root, "blob")->type, Type::Data);
    // The length is given because the first byte is zero, which would otherwise end the string at
    // once.
    EXPECT_EQ(Find(root, "blob")->text, std::string("\x00\x01\x02\xff", 4));
    EXPECT_EQ(Find(root, "empty")->text, "");
    const PlistValue& list = *Find(root, "list");
    ASSERT_EQ(list.array.size(), 2u);
    EXPECT_EQ(list.array[0].integer, 1);
    EXPECT_EQ(list.array[1].text, "two");
}

// 90 levels of containers: nearly as deep as the XML parser goes.
TEST(PlistReaderTest, ReadsDeepNesting) {
    // Each round opens an array and a dictionary, so 45 rounds make 90 levels.
    const int depth = 45;
    std::string body;
    for (int i = 0; i < depth; ++i)
        body += "<array><dict><key>k</key>";
    body += "<string>deep</string>";
    for (int i = 0; i < depth; ++i)
        body += "</dict></array>";
    PlistValue value = eng::readPlist(Plist(body));
    for (int i = 0; i < depth; ++i) {
        // Stops the test before the lines below index into a value of the wrong kind.
        ASSERT_EQ(value.type, Type::Array) << i;
        ASSERT_EQ(value.array.size(), 1u);
        // The inner value lives inside `value`, so it is moved out first; assigning it directly
        // would overwrite the container that still holds it.
        PlistValue inner = std::move(value.array[0].dictionary.at(0).second);
        value = std::move(inner);
    }
    EXPECT_EQ(value.text, "deep");
}

TEST(PlistReaderTest, MalformedTextGivesNothingAndALogLine) {
    std::string tooDeep = "<plist>";
    for (int i = 0; i < 120; ++i)
        tooDeep += "<array>";
    // Some of these are well-formed XML and fail only on the property list rules, such as an
    // unknown element or a number that does not parse.
    const std::string cases[] = {
        tooDeep,
        "<plist><dict><key>a</key>",                             // not well formed
        "<plist><dict><key>a</key></dict></plist>",              // a key without its value
        "<plist><dict><string>a</string><true/></dict></plist>", // a value where a key belongs
        "<plist><integer>twelve</integer></plist>",
        "<plist><data>not base64!</data></plist>",
        "<plist><color>red</color></plist>",
        "<plist></plist>",
        "",
    };
    for (const std::string& text : cases) {
        // Starts before the read, so the text searched below comes from this case alone.
        mobrel_test::CapturedOutput out(1);
        PlistValue value = eng::readPlist(text);
        std::string log = out.text();
        EXPECT_EQ(value.type, Type::None) << text;
        EXPECT_NE(log.find("is not a valid property list"), std::string::npos) << text;
    }
}

class PlistFileTest : public ::testing::Test {
protected:
    // File names in the tests are relative and resolve against this directory only.
    void SetUp() override { eng::FileUtils::getInstance()->setSearchPaths({dir.path()}); }
    // Drops the shared instance so that the search path of a deleted directory does not reach a
    // later test.
    void TearDown() override { eng::FileUtils::destroyInstance(); }
    mobrel_test::TempDir dir;
};

TEST_F(PlistFileTest, ArrayFilesResolveThroughTheSearchPaths) {
    mobrel_test::writeFile(dir.file("items.plist"),
                           Plist("<array><dict><key>id</key><integer>7</integer></dict></array>"));
    PlistValue items = eng::readPlistArrayFile("items.plist");
    ASSERT_EQ(items.array.size(), 1u);
    EXPECT_EQ(items.array[0].dictionary.at(0).second.integer, 7);
}

// The three names stand for three failures: a valid list of the wrong kind, malformed text, and a
// file that was never written.
TEST_F(PlistFileTest, AnythingButAnArrayGivesAnEmptyArray) {
    mobrel_test::writeFile(dir.file("dict.plist"), Plist("<dict/>"));
    mobrel_test::writeFile(dir.file("broken.plist"), "<plist><array>");
    for (const char* name : {"dict.plist", "broken.plist", "absent.plist"}) {
        mobrel_test::CapturedOutput out(1);
        PlistValue value = eng::readPlistArrayFile(name);
        std::string log = out.text();
        // Unlike readPlist, which gives type None on failure, this gives an empty array, so a
        // caller can loop over the result without checking its type.
        EXPECT_EQ(value.type, Type::Array) << name;
        EXPECT_TRUE(value.array.empty()) << name;
        // The log must name the file, as the returned value does not tell a failure from an empty
        // list.
        EXPECT_NE(log.find(name), std::string::npos) << log;
    }
}

} // namespace
