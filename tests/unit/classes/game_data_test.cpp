/*
 * Checks the key-value store CBaseData, its owner CGameData, and the static sBaseFun functions
 * that reach the same store through Global. Values are kept as text whatever setter wrote them,
 * and the numeric getters parse that text on reading. The remaining cases cover sBaseFun's text
 * conversion, printing, random strings and clocks. Several of those functions return pointers into
 * storage they reuse, so a test that needs a result beyond the next call copies it first.
 */
#include "Classes/CBaseData.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <sys/time.h>

#include "Classes/CGameData.h"
#include "Classes/Global.h"
#include "Classes/sBaseFun.h"
#include "tests/unit/classes/ClassesTesting.h"

namespace {

using mobrel_test::StdoutOf;

// The order matters as well as the content: DrawsEachCharacterWithLrand48 indexes this string to
// predict the exact text.
const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kDigits[] = "0123456789";

TEST(CBaseData, NumbersAreStoredAsTheirText) {
    // Doubles are stored with six decimals, so 0.1 becomes "0.100000". Reading that as an int
    // stops at the point and gives 0, just as "12ab" gives 12.
    CBaseData store;
    store.setD("a", 0.1);
    store.setI("n", -5);
    store.setD("big", 1e20);
    store.setD("tiny", 1e-7);
    store.setI("min", INT_MIN);
    store.setS("word", "abc");
    store.setS("lead", "12ab");
    const struct {
        const char* key;
        const char* text;
        int asInt;
        double asDouble;
    } cases[] = {
        {"a", "0.100000", 0, 0.1},
        {"n", "-5", -5, -5.0},
        {"big", "100000000000000000000.000000", INT_MAX, 1e20}, // beyond int: clamped
        {"tiny", "0.000000", 0, 0.0},                           // beyond six decimals: lost
        {"min", "-2147483648", INT_MIN, -2147483648.0},
        {"word", "abc", 0, 0.0}, // no number reads as 0
        {"lead", "12ab", 12, 12.0},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(store.getValueForKey(c.key), c.text) << c.key;
        EXPECT_EQ(store.getS(c.key, "def"), c.text) << c.key;
        // The default 9 must not appear here: it stands in for a missing key, while a present text
        // that is no number reads as 0.
        EXPECT_EQ(store.getI(c.key, 9), c.asInt) << c.key;
        EXPECT_DOUBLE_EQ(store.getD(c.key, 9.0), c.asDouble) << c.key;
    }
}

TEST(CBaseData, AbsentAndNullKeysYieldTheDefaults) {
    CBaseData store;
    store.setS("present", "x");
    for (const char* key : {"absent", static_cast<const char*>(nullptr)}) {
        // The raw lookup is the one getter that tells an absent key (nullptr) from a stored empty
        // text ("").
        EXPECT_EQ(store.getValueForKey(key), nullptr);
        EXPECT_EQ(store.getI(key, 7), 7);
        EXPECT_DOUBLE_EQ(store.getD(key, 2.5), 2.5);
        EXPECT_EQ(store.getS(key, "def"), "def");
        // A null default is turned into an empty string, since a std::string cannot be built from
        // a null pointer.
        EXPECT_EQ(store.getS(key, nullptr), "");
    }
}

TEST(CBaseData, NullKeysAreIgnoredBySetters) {
    CBaseData store;
    store.setValueForKey(nullptr, "v");
    store.setI(nullptr, 1);
    store.setD(nullptr, 1.0);
    store.setS(nullptr, "v");
    store.setS(nullptr, std::string("v"));
    // A null key must not be stored as the empty key, which is a valid key of its own.
    EXPECT_EQ(store.getValueForKey(""), nullptr);
}

TEST(CBaseData, TextsAreReplacedAndKeysComparedAsBytes) {
    CBaseData store;
    store.setS("k", "first");
    store.setS("k", std::string("second"));
    store.setS("K", "upper");
    store.setS("\xC3\xA9", "accented");
    // A null value is stored as empty text, so the key counts as present afterwards and the lookup
    // returns "" instead of nullptr.
    store.setValueForKey("null value", nullptr);
    store.setI("", 4);
    EXPECT_EQ(store.getS("k", nullptr), "second");
    EXPECT_EQ(store.getS("K", nullptr), "upper");
    EXPECT_EQ(store.getS("\xC3\xA9", nullptr), "accented");
    EXPECT_EQ(store.getS("e", "absent"), "absent");
    EXPECT_STREQ(store.getValueForKey("null value"), "");
    EXPECT_EQ(store.getI("", 0), 4);

    store.clear();
    for (const char* key : {"k", "K", "\xC3\xA9", "null value", ""})
        EXPECT_EQ(store.getValueForKey(key), nullptr) << key;
    store.setI("k", 1);
    EXPECT_EQ(store.getI("k", 0), 1);
}

TEST(CGameData, ClearBaseDataAndDestroyEmptyTheStore) {
    CGameData data;
    // Both member functions have the same signature, so one loop runs them through a member
    // pointer. The second round also shows that the object can be filled again after being
    // emptied.
    for (void (CGameData::*empty)() : {&CGameData::ClearBaseData, &CGameData::Destroy}) {
        data.GetBaseData()->setI("k", 1);
        (data.*empty)();
        EXPECT_EQ(data.GetBaseData()->getValueForKey("k"), nullptr);
    }
}

class GameDataGlobalTest : public mobrel_test::ScriptedGlobalTest {
protected:
    // Looks the store up through global on each call, so it stays right after a test has replaced
    // global.
    CBaseData* Store() { return global->GetGameData()->GetBaseData(); }
};

TEST_F(GameDataGlobalTest, GetGameDataMakesOneStoreThatGoesWithGlobal) {
    CGameData* data = global->GetGameData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(global->GetGameData(), data);
    sBaseFun::setS("k", "v");
    EXPECT_EQ(data->GetBaseData()->getS("k", nullptr), "v");

    Global::Destroy();
    // The fixture's pointer refers to the destroyed object until it is fetched again. data is
    // stale from here on too, which is why the checks below go through Store() and sBaseFun.
    global = sGlobal();
    EXPECT_EQ(Store()->getValueForKey("k"), nullptr);
    EXPECT_STREQ(sBaseFun::getS("k"), "");
}

TEST_F(GameDataGlobalTest, ScriptAccessReadsAndWritesTheStore) {
    sBaseFun::setD("a", 0.1);
    EXPECT_STREQ(sBaseFun::getS("a"), "0.100000");
    EXPECT_EQ(sBaseFun::getI("a"), 0);
    sBaseFun::setI("n", -5);
    EXPECT_DOUBLE_EQ(sBaseFun::getD("n"), -5.0);
    sBaseFun::setS("t", "text");
    EXPECT_EQ(Store()->getS("t", nullptr), "text");
    Store()->setI("native", 3);
    EXPECT_EQ(sBaseFun::getI("native"), 3);

    // These getters take no default: a missing key reads as "", 0 or 0.0, so a caller cannot tell
    // it from a stored value of that kind.
    EXPECT_STREQ(sBaseFun::getS("absent"), "");
    EXPECT_EQ(sBaseFun::getI("absent"), 0);
    EXPECT_DOUBLE_EQ(sBaseFun::getD("absent"), 0.0);
    sBaseFun::setI(nullptr, 1);
    EXPECT_EQ(sBaseFun::getI(nullptr), 0);

    sBaseFun::ClearBaseData();
    for (const char* key : {"a", "n", "t", "native"}) {
        EXPECT_STREQ(sBaseFun::getS(key), "") << key;
        EXPECT_EQ(sBaseFun::getI(key), 0) << key;
        EXPECT_DOUBLE_EQ(sBaseFun::getD(key), 0.0) << key;
    }
    EXPECT_EQ(global->GetGameData()->GetBaseData(), Store()); // cleared, not replaced
}

// A text result stays valid until the same function is called again, which
// reuses its string (a shorter text fits the same storage).
TEST_F(GameDataGlobalTest, TextResultsAreOverwrittenByTheNextCall) {
    // The long text has to be read first: it makes the reused string grow, so the short one fits
    // without moving the storage. In the opposite order the growth could leave the first pointer
    // dangling.
    sBaseFun::setS("long", "a rather long value, longer than any small-string buffer");
    sBaseFun::setS("short", "s");
    const char* first = sBaseFun::getS("long");
    const char* converted =
        sBaseFun::utoa("\xE4\xB8\xAD\xE6\x96\x87 and a long tail of ASCII text");
    const char* back = sBaseFun::atou("\xD6\xD0 and a long tail of ASCII text, twice as long");
    // Still intact after utoa and atou have run, so the three functions do not share one string.
    EXPECT_STREQ(first, "a rather long value, longer than any small-string buffer");

    EXPECT_EQ(sBaseFun::getS("short"), first);
    EXPECT_STREQ(first, "s");
    EXPECT_EQ(sBaseFun::utoa("x"), converted);
    EXPECT_STREQ(converted, "x");
    EXPECT_EQ(sBaseFun::atou("y"), back);
    EXPECT_STREQ(back, "y");
}

TEST_F(GameDataGlobalTest, UtoaAndAtouRoundTrip) {
    const char* texts[] = {
        "plain ASCII 123",
        "\xE4\xB8\xAD\xE6\x96\x87",                // 中文
        "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8Cxyz", // 你好，xyz
        "",
    };
    for (const char* text : texts) {
        // Copied into a std::string, because the returned pointer refers to storage that the next
        // utoa call overwrites.
        std::string gb = sBaseFun::utoa(text);
        // An empty result also stands for a failed conversion, so it is accepted here just for the
        // empty input.
        EXPECT_EQ(gb.empty(), *text == '\0') << text;
        EXPECT_STREQ(sBaseFun::atou(gb.c_str()), text) << text;
    }
    EXPECT_STREQ(sBaseFun::utoa("\xE2\x82\xAC"), ""); // no euro sign in GB2312
    EXPECT_STREQ(sBaseFun::utoa("\xE9\xAB\x94"), ""); // 體: GBK only
    // A lone lead byte of a two-byte character (D6 D0 is a whole one) cannot be converted and
    // yields an empty text.
    EXPECT_STREQ(sBaseFun::atou("\xD6"), "");
    EXPECT_STREQ(sBaseFun::atou(nullptr), "");
}

TEST_F(GameDataGlobalTest, LuaLogWritesTheTextAsItStands) {
    EXPECT_EQ(StdoutOf([] { sBaseFun::LuaLog("hello"); }), "hello\n");
    EXPECT_EQ(StdoutOf([] { sBaseFun::LuaLog("50% %s %n"); }), "50% %s %n\n");
    // Null prints nothing at all, not even the newline that follows other texts.
    EXPECT_EQ(StdoutOf([] { sBaseFun::LuaLog(nullptr); }), "");
}

TEST(SimpleRandomStr, HasTheAskedLengthUpTo63FromItsAlphabet) {
    const struct {
        int length;
        bool digitsOnly;
        size_t produced;
    } cases[] = {
        {0, false, 0},   {0, true, 0},    {1, false, 1},    {8, true, 8},   {62, false, 62},
        {63, false, 63}, {64, false, 63}, {1000, true, 63}, {-3, false, 0}, {INT_MIN, true, 0},
    };
    // Lengths are clamped to 0..63: 64 and 1000 both give 63 characters, -3 and INT_MIN give none.
    for (const auto& c : cases) {
        std::string text = sBaseFun::GetSimpleRandomStr(c.length, c.digitsOnly);
        EXPECT_EQ(text.size(), c.produced) << c.length;
        EXPECT_EQ(text.find_first_not_of(c.digitsOnly ? kDigits : kAlphabet), std::string::npos)
            << text;
    }
    EXPECT_EQ(strlen(sBaseFun::GetSimpleRandomStr(5)), 5u); // digits-only is off by default
}

// lrand48, never reseeded: the same seed gives the same text, character i
// being alphabet[lrand48() % n].
TEST(SimpleRandomStr, DrawsEachCharacterWithLrand48) {
    for (bool digitsOnly : {false, true}) {
        srand48(20240601);
        std::string expected;
        for (int i = 0; i < 40; ++i)
            expected += (digitsOnly ? kDigits : kAlphabet)[lrand48() % (digitsOnly ? 10 : 62)];
        // Seeding again replays the sequence used for expected. The texts match only if the
        // function takes one lrand48 value per character, in order, and does not seed the
        // generator itself.
        srand48(20240601);
        EXPECT_EQ(sBaseFun::GetSimpleRandomStr(40, digitsOnly), expected) << digitsOnly;
    }
}

TEST(SimpleRandomStr, EveryCharacterOfTheAlphabetTurnsUp) {
    for (bool digitsOnly : {false, true}) {
        std::set<char> seen;
        // 300 texts of 63 characters make 18900 draws, about 305 for each of the 62 letters and
        // digits, so a missing one by mere chance is practically impossible.
        for (int i = 0; i < 300; ++i)
            for (const char* c = sBaseFun::GetSimpleRandomStr(63, digitsOnly); *c; ++c)
                seen.insert(*c);
        EXPECT_EQ(seen.size(), digitsOnly ? 10u : 62u) << digitsOnly;
    }
}

TEST(SimpleRandomStr, LivesInOneStaticBuffer) {
    const char* first = sBaseFun::GetSimpleRandomStr(10);
    // first points into the static buffer that the next call rewrites, so the text is copied for
    // the comparison after the release.
    std::string kept = first;
    sBaseFun::ReleaseSimpleRandomStr();
    EXPECT_EQ(first, kept); // releasing frees nothing
    const char* second = sBaseFun::GetSimpleRandomStr(3, true);
    // Compares addresses, not texts: the second call has overwritten the first result, which is
    // now three characters long.
    EXPECT_EQ(second, first);
    EXPECT_EQ(strlen(first), 3u);
}

// Both clocks read the wall clock and wrap modulo 2^32; a reading lies
// between two gettimeofday readings taken around it.
TEST(Clocks, ReadTheWallClockModulo2To32) {
    const struct {
        const char* name;
        unsigned int (*clock)();
        uint32_t (*fromTimeval)(const timeval&);
    } clocks[] = {
        {"getTime", sBaseFun::getTime,
         [](const timeval& t) {
             // Unsigned 32-bit arithmetic drops the high bits at each step, which gives the same
             // remainder as reducing the full millisecond count at the end.
             return static_cast<uint32_t>(t.tv_sec) * 1000u +
                    static_cast<uint32_t>(t.tv_usec) / 1000u;
         }},
        {"getsTime", sBaseFun::getsTime,
         [](const timeval& t) {
             return static_cast<uint32_t>(t.tv_sec) * 1000000u + static_cast<uint32_t>(t.tv_usec);
         }},
    };
    for (const auto& c : clocks) {
        timeval before, after;
        gettimeofday(&before, nullptr);
        uint32_t reading = c.clock();
        gettimeofday(&after, nullptr);
        uint32_t from = c.fromTimeval(before);
        // Distances from the first reading are compared because the counter may wrap in between.
        // With before 4294967290, reading 4 and after 10, the differences are 10 and 16 and the
        // check holds, whereas comparing the raw values would fail.
        EXPECT_LE(reading - from, c.fromTimeval(after) - from) << c.name;
    }
}

} // namespace
