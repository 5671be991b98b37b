/*
 * Drives the CallLuaFun overloads and GetReturnValue against a real Lua state and checks three
 * things: the returned word, the exact standard output and the height of the Lua stack. A test
 * usually defines a global Lua function through the fixture, calls it by name with a result kind,
 * then compares the word directly or through a LuaWordTo decoder. Tables of cases cover the result
 * kinds and the argument overloads, while single tests cover errors, nested calls, stack limits
 * and typed objects. The engine's Lua state is shared between the fixture and the bridge, so
 * globals set by one step are visible to the next.
 */
#include "Classes/CallLuaFun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <lua.hpp>
#include <string>
#include <tolua++.h>
#include <vector>

#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "tests/unit/classes/ClassesTesting.h"

namespace {

using mobrel_test::StdoutOf;

// Builds the expected word for a float by copying its bits, not its value: 2.5f becomes
// 0x40200000. Going through uint32_t zero-extends the pattern, so a negative float does not fill
// higher bits with ones.
LuaWord FloatWord(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return static_cast<LuaWord>(bits);
}

// A fresh engine state per test; every test ends with the stack checked empty.
class CallLuaFunTest : public ::testing::Test {
protected:
    // Globals such as f, args and held live in the engine's state, so destroying it here keeps one
    // test's definitions from reaching the next.
    void TearDown() override { eng::LuaEngine::destroyInstance(); }

    lua_State* L() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

    // Loads and runs a chunk, failing with Lua's own message if either step fails. ASSERT_EQ
    // returns from Run alone, so the calling test continues after such a failure.
    void Run(const std::string& code) {
        ASSERT_EQ(luaL_dostring(L(), code.c_str()), 0) << lua_tostring(L(), -1);
        // Drops whatever the chunk returned, so that the later checks for an empty stack measure
        // the bridge and not this helper.
        lua_settop(L(), 0);
    }

    // Defines the global function f with the given body.
    void DefineF(const std::string& body) { Run("function f(...) " + body + " end"); }

    // Reads a global as text with its full length, so zero bytes survive. A number is converted,
    // so 21 reads as "21", while nil or a table gives the marker "<not text>".
    std::string GlobalText(const char* name) {
        lua_getglobal(L(), name);
        size_t length = 0;
        const char* text = lua_tolstring(L(), -1, &length);
        // The copy has to come before the pop, because Lua guarantees the pointer only while the
        // value is on the stack.
        std::string result = text ? std::string(text, length) : "<not text>";
        lua_pop(L(), 1);
        return result;
    }
};

// One row: the body of f, the kind asked for, and the word that must come back.
struct WordCase {
    const char* body;
    LuaFunReturnType type;
    LuaWord expected;
};

class ReturnWordTest : public CallLuaFunTest, public ::testing::WithParamInterface<WordCase> {};

// Each row runs as a test of its own with its own f. The stack must be empty even where f returns
// several values or none.
TEST_P(ReturnWordTest, ConvertsTheResultAndEmptiesTheStack) {
    DefineF(GetParam().body);
    EXPECT_EQ(CallLuaFun("f", GetParam().type), GetParam().expected) << GetParam().body;
    EXPECT_EQ(lua_gettop(L()), 0);
}

// Integers truncate toward zero, so -2.7 gives -2, and numeric strings convert first. Booleans
// follow Lua's truth, where 0 counts as true. A value of the wrong type for an identity kind gives
// 0.
const WordCase kWordCases[] = {
    // The number narrows to a float whose 32 bits are the whole word.
    {"return 2.5", LUA_RET_NUMBER, FloatWord(2.5f)},
    {"return -0.1", LUA_RET_NUMBER, FloatWord(-0.1f)},
    {"return '3.5'", LUA_RET_NUMBER, FloatWord(3.5f)},
    {"return nil", LUA_RET_NUMBER, FloatWord(0.0f)},
    {"return 2.5", LUA_RET_INTEGER, 2},
    {"return -2.7", LUA_RET_INTEGER, -2},
    {"return '12'", LUA_RET_INTEGER, 12},
    {"return 'x'", LUA_RET_INTEGER, 0},
    // Out of 32 bits the value wraps as a C cast of the 64-bit integer does;
    // NaN and values past 64 bits give 0.
    {"return 2^32 + 5", LUA_RET_INTEGER, 5},
    {"return 2^31", LUA_RET_INTEGER, INT32_MIN},
    {"return 0/0", LUA_RET_INTEGER, 0},
    {"return 1e300", LUA_RET_INTEGER, 0},
    {"return true", LUA_RET_BOOLEAN, 1},
    {"return 0", LUA_RET_BOOLEAN, 1},
    {"return false", LUA_RET_BOOLEAN, 0},
    {"return nil", LUA_RET_BOOLEAN, 0},
    {"return", LUA_RET_BOOLEAN, 0},
    {"return {1, 2, 3}", LUA_RET_LENGTH, 3},
    {"return 'hello'", LUA_RET_LENGTH, 5},
    {"return nil", LUA_RET_LENGTH, 0},
    {"return 1", LUA_RET_USERDATA, 0},
    {"return {}", LUA_RET_CFUNCTION, 0},
    {"return 1", LUA_RET_THREAD, 0},
    {"return 1", LUA_RET_POINTER, 0},
    // Nothing is read: the function's results are dropped.
    {"return 5, 6, 7", LUA_RET_NONE, 1},
    {"return", LUA_RET_NONE, 1},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ReturnWordTest, ::testing::ValuesIn(kWordCases));

struct StringCase {
    const char* body;
    const char* expected; // null: no string
};

class ReturnStringTest : public CallLuaFunTest, public ::testing::WithParamInterface<StringCase> {};

// Goes through LuaWordToString, which hands the text over as an owned string, or null where the
// result was neither text nor a number.
TEST_P(ReturnStringTest, CopiesTextAndNumbersOnly) {
    DefineF(GetParam().body);
    std::unique_ptr<std::string> text = LuaWordToString(CallLuaFun("f", LUA_RET_STRING));
    if (GetParam().expected) {
        ASSERT_NE(text, nullptr) << GetParam().body;
        EXPECT_EQ(*text, GetParam().expected);
    } else {
        EXPECT_EQ(text, nullptr) << GetParam().body;
    }
    EXPECT_EQ(lua_gettop(L()), 0);
}

// The empty string must arrive as a real, empty string, so that a caller can tell it from a
// missing result.
const StringCase kStringCases[] = {
    {"return 'text'", "text"}, {"return 42", "42"},      {"return 2.5", "2.5"},
    {"return ''", ""},         {"return nil", nullptr},  {"return", nullptr},
    {"return {}", nullptr},    {"return true", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ReturnStringTest, ::testing::ValuesIn(kStringCases));

TEST_F(CallLuaFunTest, StringResultKeepsEmbeddedZeros) {
    // The doubled backslash leaves the escape for Lua to decode, which makes the zero byte inside
    // the script's string.
    DefineF("return 'a\\0b'");
    std::unique_ptr<std::string> text = LuaWordToString(CallLuaFun("f", LUA_RET_STRING));
    ASSERT_NE(text, nullptr);
    // The explicit length 3 is needed, since building from the bare literal would stop at the zero
    // byte and compare against "a".
    EXPECT_EQ(*text, std::string("a\0b", 3));
}

// The identity kinds give the very object the function returned, read back
// from where the script keeps it.
TEST_F(CallLuaFunTest, IdentityKindsReturnTheObject) {
    // Keeping the objects in globals protects them from garbage collection, so each address is
    // still valid when it is read again after the call.
    Run("held_table = {} held_thread = coroutine.create(function() end) held_userdata = io.stdout");
    struct {
        const char* global;
        LuaFunReturnType type;
        std::function<LuaWord(lua_State*)> read;
    } cases[] = {
        {"held_table", LUA_RET_POINTER,
         [](lua_State* s) { return reinterpret_cast<LuaWord>(lua_topointer(s, -1)); }},
        {"held_thread", LUA_RET_THREAD,
         [](lua_State* s) { return reinterpret_cast<LuaWord>(lua_tothread(s, -1)); }},
        {"held_userdata", LUA_RET_USERDATA,
         [](lua_State* s) { return reinterpret_cast<LuaWord>(lua_touserdata(s, -1)); }},
        {"print", LUA_RET_CFUNCTION,
         [](lua_State* s) { return reinterpret_cast<LuaWord>(lua_tocfunction(s, -1)); }},
    };
    for (const auto& c : cases) {
        DefineF(std::string("return ") + c.global);
        LuaWord word = CallLuaFun("f", c.type);
        EXPECT_EQ(lua_gettop(L()), 0) << c.global;
        lua_getglobal(L(), c.global);
        LuaWord expected = c.read(L());
        lua_settop(L(), 0);
        // Without this check a reader that yields null would match a call that yields 0, and the
        // row would pass without proving anything.
        EXPECT_NE(expected, 0) << c.global;
        EXPECT_EQ(word, expected) << c.global;
    }
}

TEST_F(CallLuaFunTest, LengthOfATableIsTheLengthOperator) {
    DefineF("local t = {} for i = 1, 40 do t[i] = i end return t");
    EXPECT_EQ(CallLuaFun("f", LUA_RET_LENGTH), 40);
}

// The error line names the missing function and ends its line, so what is
// written next starts a line of its own.
TEST_F(CallLuaFunTest, UndefinedGlobalIsNamedInTheErrorLine) {
    LuaWord word = 0;
    // StdoutOf runs the callback and gives back what it printed. The comparison below is exact, so
    // it also shows that no traceback follows when the global is missing.
    std::string text = StdoutOf([&] { word = CallLuaFun("no_such_function", LUA_RET_NONE); });
    EXPECT_EQ(word, 1);
    EXPECT_EQ(text, "[qvr]Call lua fun:no_such_function\n"
                    "error running function:attempt to call global 'no_such_function' (a nil "
                    "value)\n");
    EXPECT_EQ(lua_gettop(L()), 0);
}

// A script error is the fixed line with the message, then the traceback with
// file:line for the Lua frames.
TEST_F(CallLuaFunTest, ScriptErrorsComeWithTheirTraceback) {
    Run("function inner() error('deep failure') end\n"
        "function outer() inner() end");
    std::string text = StdoutOf([&] { CallLuaFun("outer", LUA_RET_NONE); });
    // The chunk is named after its source, which Lua shortens to the first line followed by dots.
    const std::string line = "error running function:[string \"function inner() error('deep "
                             "failure') end...\"]:1: deep failure\nstack traceback:\n";
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_NE(text.find("]:1: in function 'inner'"), std::string::npos) << text;
    // The function called from C has no name in the traceback, so outer shows up only by where it
    // was defined.
    EXPECT_NE(text.find("]:2: in function <"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(lua_gettop(L()), 0);
}

// A failed call gives the neutral word of the asked kind, never a conversion
// of the error message (which would be text, true, or its length).
TEST_F(CallLuaFunTest, FailedCallsReturnNeutralWords) {
    DefineF("error('broken script')");
    const LuaFunReturnType kinds[] = {
        LUA_RET_NUMBER,    LUA_RET_BOOLEAN, LUA_RET_USERDATA, LUA_RET_INTEGER, LUA_RET_LENGTH,
        LUA_RET_CFUNCTION, LUA_RET_THREAD,  LUA_RET_POINTER,  LUA_RET_STRING,  LUA_RET_NONE};
    for (LuaFunReturnType kind : kinds) {
        // Starts at -1, which is neither neutral value, so a word left unassigned cannot pass.
        LuaWord word = -1;
        std::string log = StdoutOf([&] { word = CallLuaFun("f", kind); });
        EXPECT_EQ(word, kind == LUA_RET_NONE ? 1 : 0) << "kind " << kind;
        EXPECT_NE(log.find("error running function:"), std::string::npos) << log;
        EXPECT_NE(log.find("broken script"), std::string::npos) << log;
        EXPECT_EQ(lua_gettop(L()), 0) << "kind " << kind;
    }
}

TEST_F(CallLuaFunTest, NonStringErrorObjectIsReported) {
    // A table does not convert to text, so the fixed phrase has to stand in for the message.
    DefineF("error({})");
    LuaWord word = -1;
    std::string log = StdoutOf([&] { word = CallLuaFun("f", LUA_RET_INTEGER); });
    EXPECT_EQ(word, 0);
    EXPECT_NE(log.find("error running function:(error object is not a string)"), std::string::npos)
        << log;
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(CallLuaFunTest, StaleStackValuesAreClearedBeforeTheCall) {
    // Returns the number of arguments received, so a leftover value passed along by mistake would
    // make the result 1 or 2 instead of 0.
    DefineF("return select('#', ...)");
    lua_pushinteger(L(), 1);
    lua_pushstring(L(), "left over");
    EXPECT_EQ(CallLuaFun("f", LUA_RET_INTEGER), 0);
    EXPECT_EQ(lua_gettop(L()), 0);
}

// A native function that scripts call and that calls back into scripts, as
// a binding reaching a script callback does: true when its own slots (the
// text argument) survived the bridge's call.
int CallsBackIntoScripts(lua_State* state) {
    int top = lua_gettop(state);
    // Copied into a C++ string, so the comparison after the call does not depend on the Lua slot
    // it is meant to check.
    std::string before = lua_tostring(state, 1);
    LuaWord word = CallLuaFun("f", LUA_RET_INTEGER, 20);
    // The height is read before the boolean is pushed, so it still has to equal top, which is 1
    // for a call with one argument.
    lua_pushboolean(state, lua_gettop(state) == top && before == lua_tostring(state, 1));
    lua_pushinteger(state, LuaWordToInt(word));
    // Two results go back to the script: whether the slots survived, and the number that f gave.
    return 2;
}

// From inside a running native function the bridge keeps that function's
// slots, and a failure there drops only what the call pushed.
TEST_F(CallLuaFunTest, NestedCallsKeepTheRunningFunctionsSlots) {
    lua_register(L(), "probe", CallsBackIntoScripts);
    DefineF("return ... + 1");
    // The bridge passes 20 to f, which adds 1, so result must be 21. Joining the text at run time
    // makes a string that is not a plain constant of the chunk.
    Run("kept, result = probe('an argument ' .. 'built at run time')");
    lua_getglobal(L(), "kept");
    EXPECT_TRUE(lua_toboolean(L(), -1));
    lua_settop(L(), 0);
    EXPECT_EQ(GlobalText("result"), "21");
    // Replaces f, so the second probe takes the failure path while its own argument slot must
    // still be intact.
    DefineF("error('broken')");
    std::string log = StdoutOf([&] { Run("kept = probe('x')"); });
    EXPECT_NE(log.find("error running function:"), std::string::npos) << log;
    lua_getglobal(L(), "kept");
    EXPECT_TRUE(lua_toboolean(L(), -1));
    lua_settop(L(), 0);
}

TEST_F(CallLuaFunTest, GetReturnValueTakesOnlyTheTop) {
    lua_pushinteger(L(), 1);
    lua_pushnumber(L(), 7.9);
    // The NONE kind reads and pops nothing, so both values remain. The INTEGER kind then takes 7.9
    // as 7 and leaves the 1 below it.
    EXPECT_EQ(GetReturnValue(LUA_RET_NONE), 1);
    EXPECT_EQ(lua_gettop(L()), 2);
    EXPECT_EQ(GetReturnValue(LUA_RET_INTEGER), 7);
    EXPECT_EQ(lua_gettop(L()), 1);
    lua_settop(L(), 0);
}

TEST(LuaWordDecoders, ReadTheirKind) {
    EXPECT_EQ(LuaWordToFloat(FloatWord(-3.25f)), -3.25f);
    // Only the lowest eight bits decide: 0x101 ends in 01 and is true, while 0x100 ends in 00 and
    // is false.
    EXPECT_TRUE(LuaWordToBool(0x101));
    EXPECT_FALSE(LuaWordToBool(0x100)); // callers keep the low byte
    EXPECT_EQ(LuaWordToInt(static_cast<LuaWord>(-5)), -5);
    EXPECT_EQ(LuaWordToString(0), nullptr);
}

// The recorder: "args" holds the count and each argument as type:value; the
// result is the argument count.
const char kRecorder[] = R"(
function record(...)
    local n = select('#', ...)
    local parts = {tostring(n)}
    for i = 1, n do
        local v = select(i, ...)
        parts[#parts + 1] = type(v) .. ':' .. tostring(v)
    end
    args = table.concat(parts, ' ')
    return n
end)";

struct OverloadCase {
    const char* what;
    // Wrapped in a lambda because the overload is picked at compile time from the argument types.
    std::function<LuaWord()> call;
    std::string arguments; // as the recorder writes them
    std::string log;       // the whole standard output of the call
};

// The expected logs show integers, as in record(-3,4), but no text argument; a vector shows just
// its size.
TEST_F(CallLuaFunTest, OverloadsPushTheirArgumentsInOrderAndLogWithoutStrings) {
    Run(kRecorder);
    // Typed as const char*, so that a null argument still selects the text overloads. It must
    // reach Lua as nil and keep its place among the arguments.
    const char* none = nullptr;
    const OverloadCase cases[] = {
        {"none", [] { return CallLuaFun("record", LUA_RET_INTEGER); }, "0",
         "[qvr]Call lua fun:record\n"},
        {"bool, text", [] { return CallLuaFun("record", LUA_RET_INTEGER, true, "hunter2"); },
         "2 boolean:true string:hunter2", "[qvr]Call lua fun:record\n"},
        {"bool, null", [=] { return CallLuaFun("record", LUA_RET_INTEGER, false, none); },
         "2 boolean:false nil:nil", "[qvr]Call lua fun:record\n"},
        {"vector",
         [] {
             // The elements arrive as three separate arguments, not as one table.
             return CallLuaFun("record", LUA_RET_INTEGER,
                               std::vector<std::string>{"user", "hunter2", "token"});
         },
         "3 string:user string:hunter2 string:token",
         "[qvr]Call lua fun:record(string array)\n[qvr] arrlen size 3\n"},
        {"empty vector",
         [] { return CallLuaFun("record", LUA_RET_INTEGER, std::vector<std::string>{}); }, "0",
         "[qvr]Call lua fun:record(string array)\n[qvr] arrlen size 0\n"},
        {"vector with a zero byte",
         [] {
             return CallLuaFun("record", LUA_RET_INTEGER,
                               std::vector<std::string>{std::string("a\0b", 3)});
         },
         std::string("1 string:a\0b", 12),
         "[qvr]Call lua fun:record(string array)\n[qvr] arrlen size 1\n"},
        {"text", [] { return CallLuaFun("record", LUA_RET_INTEGER, "hunter2"); },
         "1 string:hunter2", "[qvr]Call lua fun:record\n"},
        {"null text", [=] { return CallLuaFun("record", LUA_RET_INTEGER, none); }, "1 nil:nil",
         "[qvr]Call lua fun:record\n"},
        {"three texts",
         [=] { return CallLuaFun("record", LUA_RET_INTEGER, "user", "hunter2", none); },
         "3 string:user string:hunter2 nil:nil", "[qvr]Call lua fun:record\n"},
        {"two texts", [] { return CallLuaFun("record", LUA_RET_INTEGER, "user", "hunter2"); },
         "2 string:user string:hunter2", "[qvr] call lua fun vsss\n[qvr]Call lua fun:record\n"},
        {"two texts, first null",
         [=] { return CallLuaFun("record", LUA_RET_INTEGER, none, "hunter2"); },
         "2 nil:nil string:hunter2", "[qvr] call lua fun vsss\n[qvr]Call lua fun:record\n"},
        {"int", [] { return CallLuaFun("record", LUA_RET_INTEGER, 7); }, "1 number:7",
         "[qvr]Call lua fun:record(7)\n"},
        {"two ints", [] { return CallLuaFun("record", LUA_RET_INTEGER, -3, 4); },
         "2 number:-3 number:4", "[qvr]Call lua fun:record(-3,4)\n"},
        {"object, null",
         [] { return CallLuaFun("record", LUA_RET_INTEGER, 1, 2, nullptr, "TestObject"); },
         "3 number:1 number:2 nil:nil", ""},
    };
    for (const OverloadCase& c : cases) {
        // Clears the previous row's record, so a call that never reaches the function cannot pass
        // on old text.
        Run("args = nil");
        LuaWord word = -1;
        std::string log = StdoutOf([&] { word = c.call(); });
        // Parsing stops at the first space, so "3 string:user ..." gives 3, which is also what
        // record returns.
        int count = std::stoi(c.arguments);
        EXPECT_EQ(word, count) << c.what;
        EXPECT_EQ(GlobalText("args"), c.arguments) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
        EXPECT_EQ(lua_gettop(L()), 0) << c.what;
    }
}

// A vector longer than the Lua stack can take fails like a script error,
// without calling the function.
TEST_F(CallLuaFunTest, VectorBeyondTheStackLimitFailsWithoutCalling) {
    Run(kRecorder);
    Run("args = nil");
    // A large vector that still fits, which shows that the refusal below comes from the size and
    // not from vectors as such.
    std::vector<std::string> fits(5000, "x");
    LuaWord count = 0;
    EXPECT_EQ(StdoutOf([&] { count = CallLuaFun("record", LUA_RET_INTEGER, fits); }),
              "[qvr]Call lua fun:record(string array)\n[qvr] arrlen size 5000\n");
    EXPECT_EQ(count, 5000);

    Run("args = nil");
    std::vector<std::string> tooMany(100000, "x");
    LuaWord word = -1;
    std::string log = StdoutOf([&] { word = CallLuaFun("record", LUA_RET_STRING, tooMany); });
    EXPECT_EQ(word, 0);
    EXPECT_EQ(log, "[qvr]Call lua fun:record(string array)\n[qvr] arrlen size 100000\n"
                   "error running function:too many arguments\n");
    // args is still nil, so record did not run.
    EXPECT_EQ(GlobalText("args"), "<not text>");
    EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(CallLuaFunTest, ObjectArrivesAsATypedObjectOfItsType) {
    tolua_open(L());
    // The type is registered before the call, so that its metatable is already in the registry for
    // the bridge to attach.
    tolua_usertype(L(), "TestObject");
    // Checks the type name and that the metatable is the registered one, then holds the object so
    // its pointer can be compared afterwards.
    Run(R"(
        function take(a, b, object)
            got = a .. ',' .. b .. ',' .. tolua.type(object)
            same_metatable = getmetatable(object) == debug.getregistry()['TestObject']
            held = object
        end)");
    int object = 0;
    LuaWord word = 0;
    EXPECT_EQ(
        StdoutOf([&] { word = CallLuaFun("take", LUA_RET_NONE, 5, 6, &object, "TestObject"); }),
        "");
    EXPECT_EQ(word, 1);
    EXPECT_EQ(lua_gettop(L()), 0);
    EXPECT_EQ(GlobalText("got"), "5,6,TestObject");
    lua_getglobal(L(), "same_metatable");
    EXPECT_TRUE(lua_toboolean(L(), -1));
    lua_getglobal(L(), "held");
    // Unwraps the held object, which must carry the very address that was passed in.
    EXPECT_EQ(tolua_tousertype(L(), -1, nullptr), &object);
    lua_settop(L(), 0);
}

} // namespace
