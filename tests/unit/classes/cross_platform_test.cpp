// The platform facade as scripts reach it through the binding module, with no
// Java side (its calls do nothing here; tests/jni has them): the keyed loading
// indicator, the engine version, the script log, the text cipher under the
// configured key, the extraction of the packaged images and the services of
// other platforms that do nothing.
#include "Classes/CCrossPlatform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Classes/GameSettings.h"
#include "Classes/lua/lua_mobrel_auto.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/PackagePath.h"
#include "tests/support/DemoPackage.h"
#include "tests/support/HexText.h"
#include "tests/unit/classes/ClassesTesting.h"

namespace {

using mobrel_test::readFile;
using mobrel_test::StdoutOf;

const char kDesKey[] = "qwertyuiopasdfg";

using mobrel_test::Hex;
using mobrel_test::Unhex;

// Byte i is (13 i + 5) mod 256: zero bytes at 39 and 295, the last one not zero.
std::string Pattern(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 13 + 5) % 256);
    return bytes;
}

size_t Blocked(size_t length) { return (length + 7) / 8 * 8; }

void ConfigureDesKey(const std::string& key) {
    GameSettings settings;
    ASSERT_EQ(GameSettings::Parse("{\"signing_key\": \"0123456789abcdef0123456789abcdef\", "
                                  "\"default_appid\": \"1234567\", \"des_key\": \"" +
                                      key + "\"}",
                                  settings),
              "");
    GameSettings::Set(settings);
}

// The facade on a Global with the recording scripts and the binding module.
class CrossPlatformTest : public mobrel_test::ScriptedGlobalTest {
protected:
    void SetUp() override {
        ScriptedGlobalTest::SetUp();
        register_all_mobrel(L());
        lua_settop(L(), 0);
    }
    void TearDown() override {
        GameSettings::Set(GameSettings());
        eng::setPackagePath("");
        ScriptedGlobalTest::TearDown();
    }

    // Runs code with `text` set to bytes; the globals it sets are read with Bytes().
    void RunWith(const std::string& bytes, const std::string& code) {
        lua_pushlstring(L(), bytes.data(), bytes.size());
        lua_setglobal(L(), "text");
        Run(code);
    }

    // A Lua global's bytes, zero bytes included; "<nil>" for nil.
    std::string Bytes(const char* name) {
        lua_getglobal(L(), name);
        size_t length = 0;
        const char* bytes = lua_tolstring(L(), -1, &length);
        std::string result = bytes ? std::string(bytes, length) : "<nil>";
        lua_pop(L(), 1);
        return result;
    }
};

// StopIdxLoading closes only the indicator of the current key, once; a
// second StartIdxLoading replaces the key.
TEST_F(CrossPlatformTest, TheKeyedIndicatorClosesOnlyForTheCurrentKey) {
    const struct {
        const char* code;
        const char* log;
    } kSteps[] = {
        {"CCrossPlatform:StartIdxLoading('bag', 'loading the bag')", "[qvr] start loading\n"},
        {"CCrossPlatform:StopIdxLoading('shop')", ""},
        {"CCrossPlatform:StopIdxLoading('ba')", ""},
        {"CCrossPlatform:StopIdxLoading('bag')", "[qvr] stop loading\n"},
        {"CCrossPlatform:StopIdxLoading('bag')", ""},
        {"CCrossPlatform:StartIdxLoading('bag', 'again')", "[qvr] start loading\n"},
        {"CCrossPlatform:StartIdxLoading('shop', 'the shop')", "[qvr] start loading\n"},
        {"CCrossPlatform:StopIdxLoading('bag')", ""},
        {"CCrossPlatform:StopIdxLoading('shop')", "[qvr] stop loading\n"},
    };
    for (const auto& step : kSteps)
        EXPECT_EQ(StdoutOf([&] { Run(step.code); }), step.log) << step.code;
}

TEST_F(CrossPlatformTest, FixedResultsOfThisPlatform) {
    Run("version = CCrossPlatform:GetEngineVersion() "
        "CCrossPlatform:SetGDeviceName('phone') CCrossPlatform:SetGIosVersion(7.1) "
        "fixed = CCrossPlatform:GetGDeviceName() .. CCrossPlatform:GetMemoryInfo() "
        "  .. CCrossPlatform:GetGIosVersion() .. tostring(CCrossPlatform:HadUpdated()) "
        "  .. tostring(CCrossPlatform:IsYDLogin())");
    EXPECT_EQ(Bytes("version"), "38");
    EXPECT_EQ(Bytes("fixed"), "0falsefalse");
}

// The text goes to the engine log and error.log, and the call stack follows
// it; with nil only the call stack is written.
TEST_F(CrossPlatformTest, WriteLuaLogAppendsTheCallStackEvenForNil) {
    EXPECT_EQ(StdoutOf([&] { Run("CCrossPlatform:WriteLuaLog('bag is full')"); }),
              "bag is full\n[qvr]Call lua fun:_G_GET_CALLSTACK\n");
    EXPECT_EQ(ErrorLog(), "bag is full \nSTACK TEXT \n");
    Calls();
    std::string log = StdoutOf([&] { Run("CCrossPlatform:WriteLuaLog(nil)"); });
    EXPECT_EQ(log, "[qvr]Call lua fun:_G_GET_CALLSTACK\n");
    EXPECT_EQ(ErrorLog(), "bag is full \nSTACK TEXT \nSTACK TEXT \n");
    EXPECT_EQ(Calls(), std::vector<std::string>{"_G_GET_CALLSTACK"});
}

// Every length, and zero bytes anywhere but at the end, come back; the
// cipher travels to the script whole, as a string with its zero bytes.
TEST_F(CrossPlatformTest, CipherRoundTripsKeepEveryByte) {
    ConfigureDesKey(kDesKey);
    std::vector<std::string> texts;
    for (size_t length : {0, 1, 7, 8, 9, 300})
        texts.push_back(Pattern(length));
    texts.push_back(std::string("a\0b", 3));
    texts.push_back(std::string("\0\0\0\0\0\0\0\0x", 9));
    texts.push_back(std::string("名字\0等级", 13));
    for (const std::string& text : texts) {
        RunWith(text, "cipher = CCrossPlatform:DESEncrypt(text) "
                      "plain = CCrossPlatform:DESDecipher(cipher)");
        std::string cipher = Bytes("cipher");
        EXPECT_EQ(cipher.size(), Blocked(text.size())) << Hex(text);
        EXPECT_EQ(cipher, CCrossPlatform::DESEncrypt(text)) << Hex(text);
        EXPECT_EQ(Hex(Bytes("plain")), Hex(text));
    }
}

// A cipher with a zero byte inside is returned and deciphered whole.
TEST_F(CrossPlatformTest, ACipherWithAZeroByteIsNotCut) {
    ConfigureDesKey(kDesKey);
    std::string text, cipher;
    for (int i = 0; i < 2000 && cipher.find('\0') == std::string::npos; ++i) {
        text = "player-" + std::to_string(i);
        cipher = CCrossPlatform::DESEncrypt(text);
    }
    ASSERT_NE(cipher.find('\0'), std::string::npos) << "no candidate ciphers to a zero byte";
    RunWith(text, "cipher = CCrossPlatform:DESEncrypt(text) "
                  "plain = CCrossPlatform:DESDecipher(cipher)");
    EXPECT_EQ(Hex(Bytes("cipher")), Hex(cipher));
    EXPECT_EQ(Bytes("plain"), text);
}

// Zero bytes that end a text cannot be told from the padding: they go.
TEST_F(CrossPlatformTest, TrailingZeroBytesGoWithThePadding) {
    ConfigureDesKey(kDesKey);
    for (const std::string& text : {std::string("ab\0", 3), std::string("abcdefgh\0", 9)}) {
        std::string plain = CCrossPlatform::DESDecipher(CCrossPlatform::DESEncrypt(text));
        EXPECT_EQ(Hex(plain), Hex(text.substr(0, text.find('\0'))));
    }
}

std::string ShellQuoted(const std::string& text) { return "'" + text + "'"; }

// The cipher of tests/support/cdes_reference.py, an independent model.
std::string ReferenceCipher(const std::string& key, const std::string& text) {
    std::string command = ShellQuoted(MOBREL_PYTHON) + " " + ShellQuoted(MOBREL_CDES_REFERENCE) +
                          " " + Hex(key) + " encrypt " + Hex(text);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "cannot run the reference";
    std::string line;
    for (int c; (c = fgetc(pipe)) != EOF && c != '\n';)
        line += static_cast<char>(c);
    pclose(pipe);
    return Unhex(line);
}

// The earlier form read the cipher as a zero-terminated text from a 255-byte
// buffer. For a text without zero bytes whose cipher has none either, it gave
// exactly these bytes, and its deciphering (up to the first zero byte) the
// same text as now.
TEST_F(CrossPlatformTest, TextsWithoutZeroBytesCipherAsBefore) {
    ASSERT_EQ(access(MOBREL_CDES_REFERENCE, R_OK), 0) << MOBREL_CDES_REFERENCE;
    ConfigureDesKey(kDesKey);
    for (const std::string& text : {std::string("account:player1"),
                                    std::string("一个中文名字 and 38 more letters, 64 bytes")}) {
        std::string reference = ReferenceCipher(kDesKey, text);
        ASSERT_EQ(reference.size(), Blocked(text.size()));
        ASSERT_EQ(reference.find('\0'), std::string::npos) << "pick a text whose cipher has no 0";
        std::string earlierForm(reference.c_str());
        EXPECT_EQ(Hex(CCrossPlatform::DESEncrypt(text)), Hex(earlierForm)) << text;
        EXPECT_EQ(CCrossPlatform::DESDecipher(earlierForm), text);
    }
}

// Without a configured key nothing is ciphered, and the one log line names
// neither the text nor a key.
TEST_F(CrossPlatformTest, NoConfiguredKeyGivesEmptyTexts) {
    std::string log = StdoutOf([&] {
        RunWith("secret text", "cipher = CCrossPlatform:DESEncrypt(text) "
                               "plain = CCrossPlatform:DESDecipher(text)");
    });
    EXPECT_EQ(Bytes("cipher"), "");
    EXPECT_EQ(Bytes("plain"), "");
    EXPECT_EQ(log, "[qvr] DESEncrypt: no DES key is configured (gamesettings.json), nothing "
                   "ciphered\n[qvr] DESDecipher: no DES key is configured (gamesettings.json), "
                   "nothing ciphered\n");
}

// The package's assets/Image/ lands in the directory (a '/' added), existing
// files stay, and the progress events come on the main thread.
TEST_F(CrossPlatformTest, ReleaseApkExtractsThePackagedImages) {
    eng::setPackagePath(MOBREL_DEMO_PACKAGE);
    int percentEvents = 0;
    eng::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "set_release_percent", [&](eng::EventCustom*) { ++percentEvents; });
    std::string target = dir.file("sdcard");
    RunWith(target, "CCrossPlatform:ReleaseApk(text)");
    const std::string images = MOBREL_DEMO_IMAGES;
    EXPECT_EQ(readFile(target + "/Image/sheet.png"), readFile(images + "/sheet.png"));
    EXPECT_EQ(readFile(target + "/Image/sheet.plist"), readFile(images + "/sheet.plist"));
    eng::Director::getInstance()->getScheduler()->update(0);
    EXPECT_EQ(percentEvents, mobrel_test::ReleasePercentEventsOfDemoPackage(images));

    mobrel_test::writeFile(target + "/Image/sheet.png", "changed");
    RunWith(target + "/", "CCrossPlatform:ReleaseApk(text)");
    EXPECT_EQ(readFile(target + "/Image/sheet.png"), "changed");
}

TEST_F(CrossPlatformTest, ReleaseApkNeedsADirectoryAndAPackage) {
    EXPECT_EQ(StdoutOf([&] { RunWith(dir.path(), "CCrossPlatform:ReleaseApk(text)"); }),
              "[qvr] ReleaseApk: the application has no package, nothing extracted\n");
    eng::setPackagePath(MOBREL_DEMO_PACKAGE);
    for (const char* code : {"CCrossPlatform:ReleaseApk(nil)", "CCrossPlatform:ReleaseApk('')"})
        EXPECT_EQ(StdoutOf([&] { Run(code); }),
                  "[qvr] ReleaseApk: no target directory given, nothing extracted\n")
            << code;
    eng::setPackagePath(dir.file("missing.zip"));
    EXPECT_EQ(StdoutOf([&] { RunWith(dir.path(), "CCrossPlatform:ReleaseApk(text)"); }),
              "releaseFileDataFromZip: cannot open the package '" + dir.file("missing.zip") +
                  "'\n");
    EXPECT_FALSE(eng::FileUtils::isDirectoryExist(dir.file("Image")));
}

// Other platforms' services take their arguments (texts may be nil) and do
// nothing; a count they do not take is the usual wrong-count line.
TEST_F(CrossPlatformTest, OtherPlatformsServicesAcceptTheirArgumentsAndDoNothing) {
    const char kCalls[] = R"(
        local function count(...) return select('#', ...) end
        results = count(CCrossPlatform:SDKinit91()) + count(CCrossPlatform:AccountLogin91Nd())
            + count(CCrossPlatform:ShowToolBar(true)) + count(CCrossPlatform:SetServerInfo('s1', nil))
            + count(CCrossPlatform:OpenWebPage('http://a', 1, 2, 300, 200))
            + count(CCrossPlatform:YM_logPageView('shop', 3))
            + count(CCrossPlatform:YM_setLogSendInterval(30))
            + count(CCrossPlatform:YM_event_dectionary('buy'))
            + count(CCrossPlatform:YM_event_dectionary('buy', 'a', 'b', 'c', 'd', 'e', 'f'))
            + count(CCrossPlatform:YM_beginEvent_dectionary('buy', 'k', 'a', 'b', 'c', 'd', 'e', 'f'))
            + count(CCrossPlatform:GetEngineVersion())
    )";
    EXPECT_EQ(StdoutOf([&] { Run(kCalls); }), "");
    EXPECT_EQ(Bytes("results"), "1"); // GetEngineVersion's result alone
    const struct {
        const char* code;
        const char* line;
    } kWrongCounts[] = {
        {"CCrossPlatform:YM_event_dectionary()",
         "YM_event_dectionary has wrong number of arguments: 0, was expecting 1\n "},
        {"CCrossPlatform:YM_event_dectionary('a', 'b', 'c', 'd', 'e', 'f', 'g', 'h')",
         "YM_event_dectionary has wrong number of arguments: 8, was expecting 1\n "},
        {"CCrossPlatform:YM_beginEvent_dectionary('a')",
         "YM_beginEvent_dectionary has wrong number of arguments: 1, was expecting 2\n "},
        {"CCrossPlatform:SetRoleInfo('a')",
         "SetRoleInfo has wrong number of arguments: 1, was expecting 2\n "},
    };
    for (const auto& call : kWrongCounts) {
        std::string log = StdoutOf([&] { Run(call.code); });
        EXPECT_NE(log.find(call.line), std::string::npos) << call.code << " -> " << log;
    }
}

} // namespace
