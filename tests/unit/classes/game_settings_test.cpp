/*
 * Checks how GameSettings turns JSON text into secrets and HTTP limits, first through Parse on a
 * string and then through Load on a file. Parse answers with an empty string on success or with
 * the text of one problem, and fills the settings object passed to it. Load works on the
 * process-wide settings that Get returns and Set replaces, so the file fixture resets them after
 * each test. The file tests write into a temporary directory that is the sole search path while
 * they run.
 */
#include "Classes/GameSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "Classes/PackedData.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineLogLines.h"
#include "tests/support/TempDir.h"

namespace {

// These three values meet the formats that Parse demands: 32 ASCII letters or digits, 7 decimal
// digits and 15 lower-case letters. Changing a length or character class here makes the tests that
// start from good settings fail.
constexpr char kSigningKey[] = "0123456789abcdefABCDEF0123456789";
constexpr char kAppId[] = "1000001";
constexpr char kDesKey[] = "abcdefghijklmno";

// Builds the JSON by joining strings, without escaping, so the values must hold no quotes or
// backslashes. The extra text lands just before the closing brace and therefore has to start with
// its own comma, as in ", \"http\": 5".
std::string settingsText(const std::string& signingKey, const std::string& appId,
                         const std::string& desKey, const std::string& extra = "") {
    return "{\"signing_key\": \"" + signingKey + "\", \"default_appid\": \"" + appId +
           "\", \"des_key\": \"" + desKey + "\"" + extra + "}";
}

struct ProblemCase {
    const char* what;
    std::string text;
    const char* problem;
};

// Each malformed file names the key at fault (never its value) and changes nothing.
TEST(GameSettings, ReportsTheFirstProblemAndKeepsTheSettings) {
    // Apart from the first two, each text breaks the key named in its message. Two of them also
    // lack "des_key", yet the expected message names the signing key or the app id, which pins the
    // order in which the keys are checked.
    const ProblemCase cases[] = {
        {"not JSON", "{\"signing_key\": ", "not valid JSON"},
        {"a list", "[1, 2]", "the top level is not an object"},
        {"no signing key", "{\"default_appid\": \"1000001\"}",
         "\"signing_key\" is missing or not a text"},
        {"short signing key", settingsText("abc", kAppId, kDesKey),
         "\"signing_key\" must be 32 ASCII letters or digits"},
        {"signing key with a dash",
         settingsText("0123456789abcdef-BCDEF0123456789", kAppId, kDesKey),
         "\"signing_key\" must be 32 ASCII letters or digits"},
        {"app id with a letter", settingsText(kSigningKey, "100000a", kDesKey),
         "\"default_appid\" must be 7 decimal digits"},
        {"app id as a number",
         "{\"signing_key\": \"" + std::string(kSigningKey) + "\", \"default_appid\": 1000001}",
         "\"default_appid\" is missing or not a text"},
        {"upper-case cipher key", settingsText(kSigningKey, kAppId, "ABCDEFGHIJKLMNO"),
         "\"des_key\" must be 15 lower-case ASCII letters"},
        {"16-letter cipher key", settingsText(kSigningKey, kAppId, "abcdefghijklmnop"),
         "\"des_key\" must be 15 lower-case ASCII letters"},
        {"http not an object", settingsText(kSigningKey, kAppId, kDesKey, ", \"http\": 5"),
         "\"http\" must be an object"},
        {"zero timeout",
         settingsText(kSigningKey, kAppId, kDesKey, ", \"http\": {\"timeout_seconds\": 0}"),
         "\"http\".\"timeout_seconds\" must be a whole number of seconds, 1 to 86400"},
        {"fractional connect timeout",
         settingsText(kSigningKey, kAppId, kDesKey,
                      ", \"http\": {\"connect_timeout_seconds\": 1.5}"),
         "\"http\".\"connect_timeout_seconds\" must be a whole number of seconds, 1 to 86400"},
        {"negative body limit",
         settingsText(kSigningKey, kAppId, kDesKey, ", \"http\": {\"max_body_bytes\": -1}"),
         "\"http\".\"max_body_bytes\" must be a positive whole number"},
    };
    for (const ProblemCase& c : cases) {
        GameSettings settings;
        // Good settings go in first; otherwise the check after the failed parse could not tell
        // kept values from ones that were never set.
        ASSERT_EQ("", GameSettings::Parse(settingsText(kSigningKey, kAppId, kDesKey), settings));
        EXPECT_EQ(c.problem, GameSettings::Parse(c.text, settings)) << c.what;
        EXPECT_EQ(kSigningKey, settings.SigningKey()) << c.what;
    }
}

TEST(GameSettings, ReadsSecretsAndHttpLimits) {
    GameSettings settings;
    // The three limits differ from one another, so a value stored in the wrong field would show
    // up.
    std::string text = settingsText(kSigningKey, kAppId, kDesKey,
                                    ", \"http\": {\"connect_timeout_seconds\": 3, "
                                    "\"timeout_seconds\": 7, \"max_body_bytes\": 1000, "
                                    "\"ca_file\": \"/etc/test-ca.pem\"}");
    ASSERT_EQ("", GameSettings::Parse(text, settings));
    EXPECT_EQ(kSigningKey, settings.SigningKey());
    EXPECT_EQ(kAppId, settings.DefaultAppId());
    EXPECT_EQ(kDesKey, settings.DesKey());
    EXPECT_EQ(3, settings.Http().connectTimeoutSeconds);
    EXPECT_EQ(7, settings.Http().totalTimeoutSeconds);
    EXPECT_EQ(1000u, settings.Http().maxBodyBytes);
    EXPECT_EQ("/etc/test-ca.pem", settings.Http().caFile);
}

TEST(GameSettings, HttpDefaultsWhenLeftOut) {
    GameSettings settings;
    ASSERT_EQ("", GameSettings::Parse(settingsText(kSigningKey, kAppId, kDesKey), settings));
    // The expected limits come from a default-constructed struct instead of literals, so this test
    // still holds when the engine's defaults change.
    eng::HttpClientSettings defaults;
    EXPECT_EQ(defaults.connectTimeoutSeconds, settings.Http().connectTimeoutSeconds);
    EXPECT_EQ(defaults.totalTimeoutSeconds, settings.Http().totalTimeoutSeconds);
    EXPECT_EQ(defaults.maxBodyBytes, settings.Http().maxBodyBytes);
    EXPECT_EQ("", settings.Http().caFile);
}

class GameSettingsFile : public ::testing::Test {
protected:
    // With the temporary directory as the only search path, Load cannot pick up a settings file
    // from elsewhere.
    void SetUp() override { eng::FileUtils::getInstance()->setSearchPaths({m_root.path()}); }
    void TearDown() override {
        eng::FileUtils::getInstance()->setSearchPaths({});
        // The loaded settings outlive the fixture, so they are replaced by empty ones to keep
        // these secrets out of later tests.
        GameSettings::Set(GameSettings());
    }
    void write(const std::string& bytes) {
        // Binary mode keeps packed bytes unchanged on platforms that translate line ends. The
        // stream is a temporary, so it is closed, and its bytes are written out, before the next
        // statement calls Load.
        std::ofstream(m_root.file(GameSettings::kFileName), std::ios::binary) << bytes;
    }

    mobrel_test::TempDir m_root;
};

// The file is packed like the scripts; a packed copy reads as the plain one.
TEST_F(GameSettingsFile, LoadsPlainAndPackedFiles) {
    std::string text = settingsText(kSigningKey, kAppId, kDesKey);
    for (bool packed : {false, true}) {
        // Without this reset the packed pass could succeed on values left over from the plain
        // pass.
        GameSettings::Set(GameSettings());
        write(packed ? encodeFileData(GameSettings::kFileName, text, false) : text);
        EXPECT_TRUE(GameSettings::Load()) << packed;
        EXPECT_EQ(kSigningKey, GameSettings::Get().SigningKey()) << packed;
        EXPECT_EQ(kDesKey, GameSettings::Get().DesKey()) << packed;
    }
}

// A missing or bad file leaves every secret empty and says so in one line
// that never quotes a value.
TEST_F(GameSettingsFile, MissingOrBadFileTurnsTheSecretsOff) {
    // A successful load comes first, so the empty secrets seen later prove that a failing Load
    // clears what was there. This differs from Parse, which leaves its settings object as it was.
    write(settingsText(kSigningKey, kAppId, kDesKey));
    ASSERT_TRUE(GameSettings::Load());

    // Only the app id is wrong here, two digits instead of seven, yet the valid signing key beside
    // it must not be kept either.
    write(settingsText(kSigningKey, "12", kDesKey));
    std::string log = mobrel_test::logOf([] { EXPECT_FALSE(GameSettings::Load()); });
    mobrel_test::expectOneLine(log,
                               "[mobrel] gamesettings.json: \"default_appid\" must be 7 decimal "
                               "digits; account requests and the text cipher are off",
                               "bad app id");
    EXPECT_EQ(log.find(kSigningKey), std::string::npos);
    EXPECT_EQ("", GameSettings::Get().SigningKey());

    std::remove(m_root.file(GameSettings::kFileName).c_str());
    log = mobrel_test::logOf([] { EXPECT_FALSE(GameSettings::Load()); });
    mobrel_test::expectOneLine(
        log, "[mobrel] gamesettings.json not found: account requests and the text cipher are off",
        "missing file");
    EXPECT_EQ("", GameSettings::Get().DesKey());
}

} // namespace
