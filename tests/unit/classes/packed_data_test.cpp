/*
 * Checks that scripts packed by encodeFileData come back unchanged through getDataFromFile,
 * decodeFileData and Lua's require(). Packed data starts with a marker byte and is unpacked with a
 * key derived from the file name, so packing and reading must use names that give the same key.
 * The fixtures build on each other: one makes a temporary directory the only search path, and the
 * loader fixture adds a fresh Lua state with the game's searcher. Data without the marker passes
 * through as it is, and a damaged stream gives an empty result and a log line.
 */
#include "Classes/PackedData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <lua.hpp>
#include <string>

#include "Classes/lua/ScriptModuleLoader.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using mobrel_test::CapturedOutput;
using mobrel_test::TempDir;

// Builds script-like text of exactly the given length by adding whole lines and cutting the last
// one. The numbers jump (0, 7919, 5831, ...) and repeat only after 10,007 lines, so the text does
// not shrink to almost nothing when packed.
std::string Content(size_t length) {
    std::string text;
    for (size_t line = 0; text.size() < length; ++line)
        text += "print('line " + std::to_string(line * 7919 % 10007) + "')\n";
    text.resize(length);
    return text;
}

std::string AsText(const eng::Data& data) {
    return std::string(reinterpret_cast<const char*>(data.bytes()), data.size());
}

struct KeyCase {
    const char* name;
    uint32_t key;
};

class EncodeDictionaryTest : public ::testing::TestWithParam<KeyCase> {};

// A null name, an empty one and the four characters of "a.lu" give key 0, while "x.lua" with five
// already gets a real key. The path is not split first: in "lib.d/main" the last dot is the
// directory's, so the byte that counts is the 'b' before it.
TEST_P(EncodeDictionaryTest, DerivesTheKeyFromTheByteBeforeTheLastDot) {
    EXPECT_EQ(getEncodeDictionary(GetParam().name), GetParam().key) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, EncodeDictionaryTest,
                         ::testing::Values(KeyCase{nullptr, 0}, KeyCase{"", 0}, KeyCase{"a.lu", 0},
                                           KeyCase{"x.lua", 0x4453425d},
                                           // the only dot belongs to a directory name
                                           KeyCase{"lib.d/main", 0x5e796473},
                                           // no dot, and a dot at position 0 only: the default seed
                                           KeyCase{"noext", 0x69746372},
                                           KeyCase{".hidden", 0x69746372},
                                           KeyCase{"publicscript/gameconfig.lua", 0x53425d78}));

// Packed files in a temporary directory that is the only search path.
class PackedFileTest : public ::testing::Test {
protected:
    void SetUp() override { eng::FileUtils::getInstance()->setSearchPaths({dir.path()}); }
    // Destroying the instance drops the search path, which would otherwise still name the deleted
    // directory in the next test.
    void TearDown() override { eng::FileUtils::destroyInstance(); }

    void Write(const std::string& name, const std::string& bytes) {
        mobrel_test::writeFile(dir.file(name), bytes);
    }

    TempDir dir;
};

// The hint is a starting size for unpacking and not a limit: "above_hint" unpacks 300,000 bytes
// with a hint of 1024.
struct RoundTrip {
    const char* label;
    size_t length;
    bool gzip;
    unsigned int hint;
};

class PackedRoundTripTest : public PackedFileTest,
                            public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(PackedRoundTripTest, UnpacksWhatWasPackedUnderTheSameName) {
    const RoundTrip& trip = GetParam();
    std::string content = Content(trip.length);
    std::string packed = encodeFileData("scripts/m.lua", content, trip.gzip);
    ASSERT_EQ(static_cast<unsigned char>(packed[0]), kPackMarker);
    Write("m.lua", packed);

    eng::Data data = getDataFromFile(dir.file("m.lua"), true, trip.hint);
    // The key comes from the name read, and both names end in "m.lua".
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(AsText(data), content);
    // One zero byte follows the data and is not counted in its size.
    EXPECT_EQ(data.bytes()[data.size()], 0);

    std::unique_ptr<char[]> copy(new char[packed.size()]);
    memcpy(copy.get(), packed.data(), packed.size());
    // Starts at a wrong value so that the check fails if the call leaves it unset, above all for
    // the empty content.
    unsigned long length = 99;
    std::unique_ptr<char[]> decoded(
        decodeFileData("m.lua", copy.release(), packed.size(), length, true));
    EXPECT_EQ(std::string(decoded.get(), length), content);
    EXPECT_EQ(decoded[length], 0);
}

INSTANTIATE_TEST_SUITE_P(Streams, PackedRoundTripTest,
                         ::testing::Values(RoundTrip{"zlib", 5000, false, kPackedFileSizeHint},
                                           RoundTrip{"gzip", 5000, true, kPackedFileSizeHint},
                                           RoundTrip{"above_hint", 300000, false, 1024},
                                           RoundTrip{"empty_content", 0, true, 16}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PackedFileTest, ALoneMarkerIsAnEmptyContent) {
    Write("one.lua", "~");
    eng::Data data = getDataFromFile("one.lua", true, kPackedFileSizeHint);
    // Empty content is not the same as a failure: it has size 0 but is not null, while an absent
    // file or a broken stream gives null data.
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(data.size(), 0u);
    EXPECT_EQ(data.bytes()[0], 0);
}

TEST_F(PackedFileTest, PlainFilesAndUnpackOffReturnTheBytesRead) {
    std::string packed = encodeFileData("p.lua", "return 1", false);
    Write("p.lua", packed);
    // The marker counts only as the first byte, so a '~' in second place leaves the file plain.
    Write("plain.lua", "}~ not packed");
    EXPECT_EQ(AsText(getDataFromFile("p.lua", false, 16)), packed);
    EXPECT_EQ(AsText(getDataFromFile("plain.lua", true, 16)), "}~ not packed");
    EXPECT_TRUE(getDataFromFile("absent.lua", true, 16).isNull());
}

TEST_F(PackedFileTest, AStreamThatDoesNotInflateIsLoggedAndEmpty) {
    std::string packed = encodeFileData("bad.lua", Content(2000), false);
    // Half of the stream is missing, so it starts well but never reaches its end.
    packed.resize(packed.size() / 2);
    Write("bad.lua", packed);
    CapturedOutput out(1);
    EXPECT_TRUE(getDataFromFile("bad.lua", true, 64).isNull());

    std::string copy = packed;
    unsigned long length = 99;
    // Here false keeps the buffer with its owner, the string. Failure also looks different from
    // getDataFromFile: the result is a buffer holding just a zero byte, with length 0, and not
    // null.
    std::unique_ptr<char[]> decoded(
        decodeFileData("bad.lua", &copy[0], copy.size(), length, false));
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(decoded[0], 0);
    std::string log = out.text();
    EXPECT_NE(
        log.find("cannot unpack bad.lua (" + std::to_string(packed.size()) + " packed bytes)"),
        std::string::npos)
        << log;
}

TEST(DecodeFileDataTest, CopiesPlainDataAndLeavesItWhenNotFreed) {
    char plain[] = "abc";
    unsigned long length = 0;
    std::unique_ptr<char[]> copy(decodeFileData("x.lua", plain, 3, length, false));
    EXPECT_EQ(length, 3u);
    EXPECT_STREQ(copy.get(), "abc");
    EXPECT_STREQ(plain, "abc");
}

// require() through the game's searcher on a plain Lua state.
class ScriptModuleLoaderTest : public PackedFileTest {
protected:
    void SetUp() override {
        PackedFileTest::SetUp();
        // require() and the package library come from luaL_openlibs, so it runs before the
        // searcher is installed.
        luaL_openlibs(L);
        installScriptModuleLoader(L);
    }
    void TearDown() override {
        lua_close(L);
        PackedFileTest::TearDown();
    }

    // The error message of require(name), "" when it succeeded.
    std::string Require(const std::string& name) {
        lua_getglobal(L, "require");
        lua_pushstring(L, name.c_str());
        if (lua_pcall(L, 1, 1, 0) == 0) {
            lua_pop(L, 1);
            return "";
        }
        // Copied before the pop, because Lua may free the string once it is off the stack. Both
        // paths pop one value and leave the stack as it was.
        std::string message = lua_tostring(L, -1);
        lua_pop(L, 1);
        return message;
    }

    std::string Global(const char* name) {
        lua_getglobal(L, name);
        // lua_isstring also accepts numbers, so a counter comes back as text; a global that is not
        // set gives "".
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return value;
    }

    void WritePacked(const std::string& path, const std::string& source) {
        mobrel_test::writeFile(dir.file(path), encodeFileData(path.c_str(), source, false));
    }

    lua_State* L = luaL_newstate();
};

TEST_F(ScriptModuleLoaderTest, RequiresPackedAndPlainModulesByEitherNameForm) {
    ASSERT_TRUE(eng::FileUtils::createDirectory(dir.file("a")));
    WritePacked("a/b.lua", "loaded_b = (loaded_b or 0) + 1");
    mobrel_test::writeFile(dir.file("a/plain.lua"), "loaded_plain = 'yes'");
    EXPECT_EQ(Require("a.b"), "");
    EXPECT_EQ(Require("a/b.lua"), ""); // the same module path, run once more
    EXPECT_EQ(Require("a.plain"), "");
    // Lua remembers loaded modules by the exact name given, so "a.b" and "a/b.lua" count as two
    // modules. The file runs for each: 0 + 1 = 1, then 1 + 1 = 2.
    EXPECT_EQ(Global("loaded_b"), "2");
    EXPECT_EQ(Global("loaded_plain"), "yes");
}

TEST_F(ScriptModuleLoaderTest, AMissingModuleIsLoggedAndNotFound) {
    CapturedOutput out(1);
    std::string message = Require("no.such");
    std::string log = out.text();
    EXPECT_NE(message.find("module 'no.such' not found"), std::string::npos) << message;
    // The searcher turns the dots of the name into slashes and adds ".lua", while Lua's own
    // message keeps the name as it was given.
    EXPECT_NE(log.find("can not get file data of no/such.lua"), std::string::npos) << log;
}

TEST_F(ScriptModuleLoaderTest, ACompileErrorNamesModuleAndFile) {
    WritePacked("broken.lua", "local x = = 1");
    std::string message = Require("broken");
    // rfind with position 0 can match only at the start, so the message has to begin with this
    // text; what the Lua compiler adds after the line number is left open.
    EXPECT_EQ(
        message.rfind("error loading module broken from file broken.lua :\n\tbroken.lua:1:", 0), 0u)
        << message;
}

} // namespace
