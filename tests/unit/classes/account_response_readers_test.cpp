// The account answers' readers and the request text helpers on their own:
// what each reader takes from a body, what makes a body unreadable (outputs
// then untouched), the one log line per reading that never shows the body,
// percent-encoding, query forms and URLs as the log shows them.

#include "Classes/AccountQuery.h"
#include "Classes/AccountResponseReaders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineLogLines.h"

namespace {

using mobrel_test::expectOneLine;
using mobrel_test::logOf;

// Each field differs from a cleared one and from the values in the bodies below, so both a reader
// that stores too early and one that forgets a field show up as a difference.
AccountAnswer Sentinel() { return {"old-guid", 77, "old-platform", "old-uid"}; }

// Bodies no reader accepts; the account reader is the witness that its
// outputs stay as they were.
TEST(AccountReaders, UnreadableBodiesLeaveTheAnswerUnchanged) {
    // Four groups: text that is not JSON, JSON whose top level is not an object, cut or trailing
    // text, and objects with a field of the wrong kind. 4294967296 is 2^32 and would turn into 0
    // if it were cut to 32 bits. In the last three bodies errorcode is a good 1, yet the code must
    // stay 77: a reader has to check its fields before it stores one.
    const char* const kUnreadable[] = {
        "",
        "not json",
        "[1, 2]",
        "\"text\"",
        "12",
        "null",
        "{\"errorcode\": 1",
        "{\"errorcode\": 1} trailing",
        "{\"errorcode\": \"1\"}",
        "{\"errorcode\": 1.5}",
        "{\"errorcode\": true}",
        "{\"errorcode\": 4294967296}",
        "{\"errorcode\": [1]}",
        "{\"errorcode\": 1, \"guid\": [\"a\"]}",
        "{\"errorcode\": 1, \"uid\": {\"x\": 1}}",
        "{\"errorcode\": 1, \"platform\": 2.5}",
    };
    for (const char* body : kUnreadable) {
        AccountAnswer answer = Sentinel();
        // Starts as true, so the false expected below can only come from the reader.
        bool read = true;
        std::string log = logOf([&] { read = ParseResponse(body, answer); });
        EXPECT_FALSE(read) << body;
        EXPECT_EQ(answer.hashcode, "old-guid") << body;
        EXPECT_EQ(answer.code, 77) << body;
        EXPECT_EQ(answer.uid, "old-uid") << body;
        expectOneLine(log, "[qvr]account reader: answer unreadable", body);
    }
}

// Texts are strings as they are, integers as decimal text, booleans as
// words; missing keys and nulls are empty or 0.
TEST(AccountReaders, TheAccountReaderTakesItsFourKeys) {
    // 12345678901 does not fit 32 bits but is kept whole, because guid is a text field and takes
    // the digits as they are. An array under a key the reader does not use, such as "other", does
    // no harm, while the same under guid makes the body unreadable.
    const struct {
        const char* body;
        AccountAnswer expected;
    } kCases[] = {
        {R"({"guid":"g1","errorcode":1,"platform":"p","uid":"u"})", {"g1", 1, "p", "u"}},
        {R"({"guid":12345678901,"errorcode":-3,"platform":true,"uid":false})",
         {"12345678901", -3, "true", "false"}},
        {R"({"errorcode":100104})", {"", 100104, "", ""}},
        {R"({})", {"", 0, "", ""}},
        {R"({"guid":null,"errorcode":null,"uid":"\u4e2d"})", {"", 0, "", "\xe4\xb8\xad"}},
        {R"({"guid":"x","other":[1,{"deep":2.5}],"errorcode":2})", {"x", 2, "", ""}},
    };
    for (const auto& c : kCases) {
        // Starting from old values shows that a successful reading also resets fields the body
        // lacks: for {} the code goes from 77 to 0.
        AccountAnswer answer = Sentinel();
        std::string log = logOf([&] { EXPECT_TRUE(ParseResponse(c.body, answer)) << c.body; });
        EXPECT_EQ(answer.hashcode, c.expected.hashcode) << c.body;
        EXPECT_EQ(answer.code, c.expected.code) << c.body;
        EXPECT_EQ(answer.platform, c.expected.platform) << c.body;
        EXPECT_EQ(answer.uid, c.expected.uid) << c.body;
        expectOneLine(log, "[qvr]account reader: answer read", c.body);
    }
}

TEST(AccountReaders, EachReaderTakesItsKeysAndNamesItself) {
    // One body serves all the readers here. errorcode is 3 and error is 0, so a reader that took
    // the other one's key would return the wrong code.
    const std::string body =
        R"({"guid":"G","errorcode":3,"platform":"P","uid":"U","error":0,)"
        R"("access_token":"AT","guest":"1","bind_uname":"B","uname":"free01"})";
    ShortAccountAnswer shortAnswer;
    std::string log = logOf([&] { EXPECT_TRUE(ParseResponse(body, shortAnswer)); });
    EXPECT_EQ(shortAnswer.hashcode, "G");
    EXPECT_EQ(shortAnswer.code, 3);
    EXPECT_EQ(shortAnswer.platform, "P");
    expectOneLine(log, "[qvr]short account reader: answer read", "short");

    ApiAnswer api;
    log = logOf([&] { EXPECT_TRUE(ParseResponse(body, api)); });
    EXPECT_EQ(api.code, 0);
    EXPECT_EQ(api.accessToken, "AT");
    EXPECT_EQ(api.uid, "U");
    EXPECT_EQ(api.guest, "1");
    expectOneLine(log, "[qvr]API reader: answer read", "API");

    ApiGuestAnswer guest;
    log = logOf([&] { EXPECT_TRUE(ParseResponse(body, guest)); });
    EXPECT_EQ(guest.bindUname, "B");
    EXPECT_EQ(guest.accessToken, "AT");
    expectOneLine(log, "[qvr]API guest reader: answer read", "API guest");

    // The old entry must go: the result has one text per requested key, in the order of the keys.
    // The missing key keeps its place as an empty text, and the integer 3 arrives as "3".
    std::vector<std::string> values = {"stale"};
    log = logOf([&] {
        EXPECT_TRUE(ParseResponse(body, {"uname", "missing", "errorcode"}, values));
    });
    EXPECT_EQ(values, (std::vector<std::string>{"free01", "", "3"}));
    expectOneLine(log, "[qvr]keyed reader: answer read", "keyed");

    int code = 9;
    log = logOf([&] { EXPECT_TRUE(ParseReturnCode(body, code)); });
    EXPECT_EQ(code, 3);
    expectOneLine(log, "[qvr]game login reader: answer read", "game login");
}

// "error" of the API answers is an integer field like "errorcode".
TEST(AccountReaders, IntegerFieldsOfAnotherKindMakeTheAnswerUnreadable) {
    ApiAnswer api{5, "keep", "", ""};
    // The token alone would be readable, but "0" is a text and not an integer, so "new" must not
    // be stored either.
    EXPECT_FALSE(ParseResponse(R"({"error":"0","access_token":"new"})", api));
    EXPECT_EQ(api.code, 5);
    EXPECT_EQ(api.accessToken, "keep");
    std::vector<std::string> values = {"keep"};
    EXPECT_FALSE(ParseResponse(R"({"access_token":[]})", {"access_token"}, values));
    EXPECT_EQ(values, std::vector<std::string>{"keep"});
    int code = 4;
    // An HTML error page, as a web server may send in place of JSON.
    EXPECT_FALSE(ParseReturnCode("<html>502</html>", code));
    EXPECT_EQ(code, 4);
}

TEST(AccountReaders, TheTableReaderKeepsTextsBooleansAndIntegers) {
    // 18446744073709551615 is 2^64 - 1, too large for int64_t, so it is kept as uint64_t. The
    // fraction, the list, the object and the null are left out without failing the reading, unlike
    // a wrong kind in a field the other readers use.
    LuaTableFields fields = ParseResponseTable(
        R"({"guid":"g","errorcode":1,"vip":true,"big":18446744073709551615,"neg":-5,)"
        R"("ratio":0.5,"list":[1],"obj":{},"none":null})");
    LuaTableFields expected = {{"guid", std::string("g")},
                               {"errorcode", int64_t(1)},
                               {"vip", true},
                               {"big", uint64_t(18446744073709551615ull)},
                               {"neg", int64_t(-5)}};
    EXPECT_EQ(fields, expected);
    std::string log;
    // This reader returns the fields themselves, so an unreadable body shows as an empty table
    // together with the log line.
    log = logOf([&] { EXPECT_TRUE(ParseResponseTable("[1]").empty()); });
    expectOneLine(log, "[qvr]table reader: answer unreadable", "table");
}

// Nothing of the body reaches the log, whatever it holds.
TEST(AccountReaders, TheLogLineNeverShowsTheBody) {
    const std::string body =
        R"({"guid":"SECRET-HASH","errorcode":1,"access_token":"SECRET-TOKEN"})";
    AccountAnswer answer;
    ApiAnswer api;
    std::string log = logOf([&] {
        ParseResponse(body, answer);
        ParseResponse(body, api);
        ParseResponseTable(body);
        // The extra character makes the body unreadable, so the failure line is searched too, not
        // only the lines of successful readings.
        ParseResponse(body + "x", answer);
    });
    EXPECT_EQ(log.find("SECRET"), std::string::npos) << log;
}

TEST(AccountReaders, DecimalValueReadsTheLeadingNumber) {
    // Reading skips a leading space, accepts a sign and stops at the first character that is no
    // digit, so "+12x" gives 12. Numbers out of range stop at the limits of int. The lowest one is
    // written as a subtraction because 2147483648 does not fit an int.
    const struct {
        const char* text;
        int value;
    } kCases[] = {{"7200", 7200},
                  {"-1", -1},
                  {"+12x", 12},
                  {"", 0},
                  {"abc", 0},
                  {" 42", 42},
                  {"99999999999", 2147483647},
                  {"-99999999999", -2147483647 - 1}};
    for (const auto& c : kCases)
        EXPECT_EQ(DecimalValue(c.text), c.value) << c.text;
}

// Every byte outside A-Z a-z 0-9 - . _ ~ is %XX in upper-case hex.
TEST(AccountQuery, PercentEncodingLeavesOnlyUnreservedBytes) {
    EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
    // The percent sign is encoded as well, so text that is already encoded would be encoded a
    // second time. A space becomes %20, not a plus.
    EXPECT_EQ(PercentEncode("a b&c=d+e/f?g#h%i"), "a%20b%26c%3Dd%2Be%2Ff%3Fg%23h%25i");
    EXPECT_EQ(PercentEncode("\xe4\xb8\xad\xe6\x96\x87"), "%E4%B8%AD%E6%96%87");
    // The length is given because a string built from the bare pointer would end at the leading
    // zero byte.
    EXPECT_EQ(PercentEncode(std::string("\0\x7f\xff", 3)), "%00%7F%FF");
    EXPECT_EQ(PercentEncode(""), "");
}

TEST(AccountQuery, FormsAreFilledWithEncodedValuesBehindTheAddressAsItIs) {
    // Values fill the placeholders from left to right, and %d takes a text just as %s does.
    EXPECT_EQ(FillQueryForm("?a=%s&time=%d&key=%s", {"x y", "17", "k"}), "?a=x%20y&time=17&key=k");
    EXPECT_EQ(FillQueryForm("?a=%s&b=%s", {"only"}), "?a=only&b=");
    // Only %s and %d are placeholders here; the percent sign before & stays as it is.
    EXPECT_EQ(FillQueryForm("?p=100%&q=%s", {"v"}), "?p=100%&q=v");
    // A '%s' in the address is no placeholder.
    EXPECT_EQ(FillAddressedForm("http://h/%s/x?a=%s", "?a=%s", {"v&w"}), "http://h/%s/x?a=v%26w");
    EXPECT_EQ(FillAddressedForm("", "?a=%s", {"v"}), "?a=v");
}

TEST(AccountQuery, Md5HexIsLowerCase) {
    // The well-known MD5 test value for "abc"; the comparison is by text, so upper-case digits
    // would fail.
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(AccountQuery, TheLoggedUrlLeavesSecretsOut) {
    // With an empty secrets list the parameter names alone decide what is masked, and a name
    // without a value, like flag, passes unchanged. Listed secrets are masked wherever they stand:
    // user=ann stays visible, but user=a%2Bb is hidden because it is the encoded form of the
    // listed "a+b".
    const struct {
        std::string url;
        std::vector<std::string> secrets;
        const char* shown;
    } kCases[] = {
        {"http://h/acc?a=login&hashcode=H&appid=1&user=ann&pwd=P&time=5&key=K",
         {},
         "http://h/acc?a=login&hashcode=***&appid=1&user=ann&pwd=***&time=5&key=***"},
        {"http://h/g?a=loginserver&platform=p&server=s1&user=u&hash=H&key=K",
         {},
         "http://h/g?a=loginserver&platform=p&server=s1&user=u&hash=***&key=***"},
        {"http://h/x?token=T&usertoken=U&sessionid=S&access_token=A&code=C&flag&uid=9",
         {},
         "http://h/x?token=***&usertoken=***&sessionid=***&access_token=***&code=***&flag&uid=9"},
        // A script's address with the key in its path, as it is and encoded.
        {"http://h/sign/KEY123/x?user=a%2Bb", {"KEY123", "a+b"}, "http://h/sign/***/x?user=***"},
        {"http://h/plain", {"", "absent"}, "http://h/plain"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(UrlForLog(c.url, c.secrets), c.shown) << c.url;
}

} // namespace
