/*
 * Tests of the key-value settings store behind UserDefault, run against a real UserDefault.xml in
 * a temporary directory. The helpers before the fixture carry a typed Value through the setter and
 * getter of its type and compare results bit by bit. The fixture resets the FileUtils and
 * UserDefault singletons around each test, and restart() drops the store so that the next access
 * has to load from disk. Later tests damage the file, replace it with a directory, or fork
 * processes that are killed or have ended, to check loading and the removal of leftover temporary
 * files.
 */
#include "engine/platform/UserDefault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>
#include <variant>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using eng::FileUtils;
using eng::UserDefault;
using mobrel_test::CapturedOutput;
using mobrel_test::readFile;
using mobrel_test::TempDir;
using mobrel_test::writeFile;

using Value = std::variant<bool, int, float, double, std::string>;

void store(UserDefault* settings, const std::string& key, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branches need if constexpr: with a plain if, all five calls would have to
            // compile for each T, including a std::string passed to the bool setter.
            if constexpr (std::is_same_v<T, bool>)
                settings->setBoolForKey(key, v);
            else if constexpr (std::is_same_v<T, int>)
                settings->setIntegerForKey(key, v);
            else if constexpr (std::is_same_v<T, float>)
                settings->setFloatForKey(key, v);
            else if constexpr (std::is_same_v<T, double>)
                settings->setDoubleForKey(key, v);
            else
                settings->setStringForKey(key, v);
        },
        value);
}

// Reads key with the getter of defaultValue's type, defaultValue as default.
Value load(UserDefault* settings, const std::string& key, const Value& defaultValue) {
    // The lambda names Value as its return type because std::visit requires one common type, while
    // the getters return different ones. The alternative in the result therefore shows which type
    // came back, and sameBits checks it.
    return std::visit(
        [&](const auto& v) -> Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return settings->getBoolForKey(key, v);
            else if constexpr (std::is_same_v<T, int>)
                return settings->getIntegerForKey(key, v);
            else if constexpr (std::is_same_v<T, float>)
                return settings->getFloatForKey(key, v);
            else if constexpr (std::is_same_v<T, double>)
                return settings->getDoubleForKey(key, v);
            else
                return settings->getStringForKey(key, v);
        },
        defaultValue);
}

// A default of the same type that differs from value, so a lost value shows.
Value otherThan(const Value& value) {
    // Examples: true gives false, 0.1 gives 0.0, and 0 gives 1. Since -0.0 == 0, negative zero
    // gives 1 too. Text gains a "?", so even the empty string gets a different default.
    return std::visit(
        [](const auto& v) -> Value {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return !v;
            else if constexpr (std::is_same_v<T, std::string>)
                return v + "?";
            else
                return v == 0 ? T(1) : T(0);
        },
        value);
}

// Same type and same bits: -0.0 differs from 0.0, as a lost sign should.
bool sameBits(const Value& a, const Value& b) {
    // Has to come first: std::get<T>(b) below throws when b holds another alternative.
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            const T& w = std::get<T>(b);
            if constexpr (std::is_floating_point_v<T>)
                return memcmp(&v, &w, sizeof v) == 0;
            else
                return v == w;
        },
        a);
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both singletons outlive a single test, so they are dropped here. The writable path must
        // be set before any key is used, because the store settles on its file at that moment.
        FileUtils::destroyInstance();
        UserDefault::destroyInstance();
        ASSERT_TRUE(FileUtils::getInstance()->setWritablePath(temp.path()));
    }
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    static UserDefault* settings() { return UserDefault::getInstance(); }
    // The names in the writable directory, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        DIR* listing = opendir(temp.path().c_str());
        // A directory that cannot be opened gives a null entry at once, and so an empty list.
        // Skipping names that start with a dot drops "." and "..", and hidden files with them.
        while (const dirent* entry = listing ? readdir(listing) : nullptr)
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        if (listing) closedir(listing);
        // readdir promises no order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // As a restarted host would: the next use reads the file again.
    static void restart() { UserDefault::destroyInstance(); }
    std::string settingsFile() const { return temp.file("UserDefault.xml"); }

    TempDir temp;
};

// The name becomes the suffix of the generated test's name, so it must be unique and made of
// letters, digits or underscores.
struct RoundTrip {
    const char* name;
    Value value;
};

class UserDefaultRoundTrip : public UserDefaultTest,
                             public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(UserDefaultRoundTrip, ValueComesBackBeforeAndAfterARestart) {
    const Value& value = GetParam().value;
    store(settings(), "key", value);
    // This read comes before the restart and the next one after it, so the second depends on what
    // reached the file. The default differs from the value, so falling back to it fails the check.
    EXPECT_TRUE(sameBits(load(settings(), "key", otherThan(value)), value));
    restart();
    EXPECT_TRUE(sameBits(load(settings(), "key", otherThan(value)), value));
}

// The C++ type of each literal picks the alternative, and with it the setter: INFINITY is a float,
// HUGE_VAL a double. StringBinary passes its length, 5, because its first byte is a NUL that would
// otherwise end the text.
INSTANTIATE_TEST_SUITE_P(
    EveryType, UserDefaultRoundTrip,
    ::testing::Values(RoundTrip{"BoolTrue", true}, RoundTrip{"BoolFalse", false},
                      RoundTrip{"IntMax", INT_MAX}, RoundTrip{"IntMin", INT_MIN},
                      RoundTrip{"FloatTenth", 0.1f}, RoundTrip{"FloatNegativeZero", -0.0f},
                      RoundTrip{"FloatMax", FLT_MAX}, RoundTrip{"FloatDenormal", FLT_TRUE_MIN},
                      RoundTrip{"FloatInfinity", INFINITY}, RoundTrip{"DoubleTenth", 0.1},
                      RoundTrip{"DoublePi", M_PI}, RoundTrip{"DoubleMax", DBL_MAX},
                      RoundTrip{"DoubleDenormal", DBL_TRUE_MIN},
                      RoundTrip{"DoubleMinusInfinity", -HUGE_VAL},
                      RoundTrip{"StringPlain", std::string("plain text")},
                      RoundTrip{"StringEmpty", std::string()},
                      RoundTrip{"StringPadded", std::string("  padded  ")},
                      RoundTrip{"StringLineEnds", std::string("a\r\nb\rc\td\n")},
                      RoundTrip{"StringMarkup", std::string("<a href=\"x\">&amp;'</a>")},
                      RoundTrip{"StringUtf8", std::string("\xe5\xaf\x86\xe7\xa0\x81 \xe2\x9c\x93")},
                      RoundTrip{"StringBinary", std::string("\0\x01\xff\x80z", 5)}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// Values read with another type's getter convert, or give the default.
TEST_F(UserDefaultTest, ValuesConvertAcrossTypes) {
    // The type of stored picks the setter, that of defaultValue the getter. Fractions are cut
    // toward zero (-2.75 gives -2), numbers out of range give the default (1e10 as int gives 7),
    // and text must be a number as a whole ("12" gives 12, "12abc" gives 7).
    struct Case {
        const char* name;
        Value stored;
        Value defaultValue;
        Value expected;
    } cases[] = {
        {"int 5 as bool", 5, false, true},
        {"int 0 as bool", 0, true, false},
        {"double 0.5 as bool", 0.5, false, true},
        {"true as int", true, 7, 1},
        {"false as double", false, 7.0, 0.0},
        {"float 2.75 as int", 2.75f, 7, 2},
        {"double -2.75 as int", -2.75, 7, -2},
        {"double 1e10 as int", 1e10, 7, 7},
        {"double 1e300 as float", 1e300, 7.0f, 7.0f},
        {"double 0.1 as float", 0.1, 7.0f, 0.1f},
        {"int 42 as double", 42, 7.0, 42.0},
        {"int -42 as string", -42, std::string(), std::string("-42")},
        {"true as string", true, std::string(), std::string("true")},
        {"text 12 as int", std::string("12"), 7, 12},
        {"text 12abc as int", std::string("12abc"), 7, 7},
        {"text abc as bool", std::string("abc"), true, true},
        {"text abc as float", std::string("abc"), 7.0f, 7.0f},
        {"empty text as int", std::string(), 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one key, so each store also replaces a value that may have had another
        // type.
        store(settings(), "key", c.stored);
        EXPECT_TRUE(sameBits(load(settings(), "key", c.defaultValue), c.expected));
    }
}

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    EXPECT_FALSE(settings()->getBoolForKey("absent"));
    EXPECT_TRUE(settings()->getBoolForKey("absent", true));
    EXPECT_EQ(settings()->getIntegerForKey("absent"), 0);
    EXPECT_EQ(settings()->getIntegerForKey("absent", -3), -3);
    EXPECT_EQ(settings()->getFloatForKey("absent", 1.5f), 1.5f);
    EXPECT_EQ(settings()->getDoubleForKey("absent", 2.5), 2.5);
    EXPECT_EQ(settings()->getStringForKey("absent"), "");
    EXPECT_EQ(settings()->getStringForKey("absent", "fallback"), "fallback");
}

TEST_F(UserDefaultTest, AnyTextIsAKey) {
    const std::string keys[] = {
        "system_var2", "with space", "quote\"and'apostrophe",    "<tag>&amp;",
        "new\nline",   "",           "\xe8\xb4\xa6\xe5\x8f\xb7", std::string("nul\0inside", 10),
    };
    // Each key gets its own nonzero number. A lost key would read as the default 0, and two keys
    // merged into one would show the later number for both.
    for (size_t i = 0; i < std::size(keys); ++i)
        settings()->setIntegerForKey(keys[i], int(i) + 1);
    restart();
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(settings()->getIntegerForKey(keys[i]), int(i) + 1);
    }
}

TEST_F(UserDefaultTest, DeletedKeysStayDeletedAfterARestart) {
    settings()->setStringForKey("gone", "x");
    settings()->setStringForKey("kept", "y");
    settings()->deleteValueForKey("gone");
    EXPECT_EQ(settings()->getStringForKey("gone", "default"), "default");

    // Deleting a key that was never set must leave the file's bytes unchanged.
    std::string before = readFile(settingsFile());
    settings()->deleteValueForKey("never-set");
    EXPECT_EQ(readFile(settingsFile()), before);

    restart();
    EXPECT_EQ(settings()->getStringForKey("gone", "default"), "default");
    EXPECT_EQ(settings()->getStringForKey("kept"), "y");
}

// The file is the one in the writable directory when the store is first used.
TEST_F(UserDefaultTest, LoadsFromTheWritableDirectoryOfItsFirstUse) {
    // Only creates the object. The directory changes before the first key is touched, so the file
    // belongs in first/, and the later move to second/ no longer matters.
    UserDefault* created = settings();
    std::string first = temp.file("first/");
    ASSERT_TRUE(FileUtils::getInstance()->setWritablePath(first));
    created->setBoolForKey("key", true);
    ASSERT_TRUE(FileUtils::getInstance()->setWritablePath(temp.file("second/")));
    created->setBoolForKey("other", true);

    EXPECT_NE(readFile(first + "UserDefault.xml").find("other"), std::string::npos);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(temp.file("second/UserDefault.xml")));
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(settingsFile()));
}

// A damaged file costs the stored values but never the process; one log line
// names the file, and the next change writes a valid file again.
TEST_F(UserDefaultTest, CorruptFilesGiveDefaultsAndAreRepairedByTheNextSet) {
    // The third and fourth texts contain a = 1, yet 3 is expected: entries under another root
    // element, or ahead of a missing end tag, do not count.
    const std::string contents[] = {
        "not xml at all",
        "",
        "<other><entry key=\"a\" value=\"1\"/></other>",
        "<userDefault><entry key=\"a\" value=\"1\"/>",
        std::string("\0\xff\xfe", 3),
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        // Drops the store left by the previous round, so that the next read loads the content
        // written below.
        restart();
        writeFile(settingsFile(), content);

        std::string logged;
        {
            CapturedOutput output(1);
            EXPECT_EQ(settings()->getIntegerForKey("a", 3), 3);
            // The second read shows that the log line comes once per load, not once per read.
            EXPECT_EQ(settings()->getIntegerForKey("a", 3), 3);
            logged = output.text();
        }
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find(settingsFile()), std::string::npos) << logged;

        settings()->setIntegerForKey("a", 1);
        restart();
        {
            CapturedOutput output(1);
            EXPECT_EQ(settings()->getIntegerForKey("a", 3), 1);
            logged = output.text();
        }
        EXPECT_EQ(logged, "");
    }
}

TEST_F(UserDefaultTest, AnUnreadableFileGivesDefaultsAndALogLine) {
    // A directory in the file's place cannot be read as a file, even by a root user whom
    // permission bits would not stop.
    ASSERT_TRUE(FileUtils::createDirectory(settingsFile()));
    std::string logged;
    {
        CapturedOutput output(1);
        EXPECT_EQ(settings()->getStringForKey("a", "default"), "default");
        logged = output.text();
    }
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(logged.find(settingsFile()), std::string::npos) << logged;
}

// A host killed in the middle of writing its settings (SIGKILL while the
// temporary file is written or synced) leaves that file behind; the next
// start removes it, so kills do not pile them up, and the settings load as
// the last whole write left them.
TEST_F(UserDefaultTest, TemporaryFilesOfKilledHostsAreRemovedAtTheNextStart) {
    // Each round waits for one more finished write before the kill, which varies the moment it
    // strikes.
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE(round);
        int written[2];
        ASSERT_EQ(pipe(written), 0);
        pid_t host = fork();
        ASSERT_GE(host, 0);
        if (host == 0) {
            for (int value = round * 1000;; ++value) {
                settings()->setIntegerForKey("value", value);
                // The byte is sent after the setter returns, so each one received stands for a
                // finished write. _exit keeps the child from running the test program's exit
                // handlers.
                if (write(written[1], "w", 1) != 1) _exit(1);
            }
        }
        // With the parent's write end closed, the read below sees end of file if the child dies
        // early, instead of blocking forever.
        close(written[1]);
        char done;
        for (int writes = 0; writes < round && read(written[0], &done, 1) == 1; ++writes) {
        }
        kill(host, SIGKILL);
        // Until it is reaped, a killed child still holds its process id.
        waitpid(host, nullptr, 0);
        close(written[0]);

        restart();
        int value = settings()->getIntegerForKey("value", -1);
        // In round 3 the bytes stand for 3000, 3001 and 3002, so at least 3002 is stored. The
        // child may have got further before the kill.
        EXPECT_GE(value, round * 1000 + round - 1);
        EXPECT_EQ(files(), std::vector<std::string>{"UserDefault.xml"});
    }
}

// Only the temporary files of processes that are gone are removed: a running
// host's (one sharing the directory, in the middle of a write) and files
// that merely look alike stay.
TEST_F(UserDefaultTest, OnlyTemporaryFilesOfEndedProcessesAreRemoved) {
    // A child that exits and is reaped supplies the id of a process that is gone.
    pid_t ended = fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string gone = std::to_string(ended);
    // The parent process is alive and is not the test itself, so it stands in for another running
    // host.
    const std::string running = std::to_string(getppid());
    const std::vector<std::string> removed = {"UserDefault.xml.tmp" + gone + "-0",
                                              "UserDefault.xml.tmp" + gone + "-17"};
    // Each name breaks one condition: another base name, no dash, no number after it, a trailing
    // letter, a live process, or a dash before the id.
    const std::vector<std::string> kept = {
        "Other.xml.tmp" + gone + "-0",          "UserDefault.xml.tmp" + gone,
        "UserDefault.xml.tmp" + gone + "-",     "UserDefault.xml.tmp" + gone + "-1x",
        "UserDefault.xml.tmp" + running + "-3", "UserDefault.xml.tmp-" + gone + "-0",
    };
    for (const std::string& name : removed)
        writeFile(temp.file(name), "partial");
    for (const std::string& name : kept)
        writeFile(temp.file(name), "partial");

    // This first read triggers the load, and the cleanup with it. The expected list has no
    // UserDefault.xml, so reading must not create one.
    EXPECT_EQ(settings()->getStringForKey("a", "default"), "default");
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files(), expected);
}

} // namespace
