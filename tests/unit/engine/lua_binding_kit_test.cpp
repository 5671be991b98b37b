// The binding kit's shapes, checks, messages and conversions, on small
// classes bound only for this test.
#include "engine/script/LuaBindingKit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/script/LuaApiReference.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaStackCheck.h"
#include "tests/support/CapturedOutput.h"

namespace {

using eng::BindingClass;

// Destructor counts shared by the fixture and the lifetime tests: SetUp zeroes them, and the tests
// read them while the engine still lives, so only deaths within the test body are seen.
int g_counterDestroyed = 0;
int g_plainDestroyed = 0;

// Reference-counted sample. Its members mix arities, text, flags, object pointers and a null
// result, and nearly all act on one total, so a script can tell from that number which overload
// ran.
class Counter : public eng::Ref {
public:
    ~Counter() override { ++g_counterDestroyed; }
    void add(int amount) { m_total += amount; }
    void addTwice(int first, int second) { m_total += first + second; }
    int total() const { return m_total; }
    // Two overloads of one count: another counter's total, or a text's length.
    void grow(Counter* other) { m_total += other->total(); }
    void growByText(const std::string& text) { m_total += static_cast<int>(text.size()); }
    std::string describe(const std::string& prefix, bool loud) const {
        return prefix + std::to_string(m_total) + (loud ? "!" : "");
    }
    Counter* self() { return this; }
    Counter* none() { return nullptr; }
    // The pool takes over the reference made by new, so the caller gets a pointer it does not own.
    // The object dies when the pool is cleared unless someone retained it.
    static Counter* create() {
        auto* counter = new Counter();
        counter->autorelease();
        return counter;
    }

private:
    int m_total = 0;
};

// Seen by scripts under its own type although functions return Counter*.
class LoudCounter : public Counter {
public:
    bool isLoud() const { return true; }
};

// The declared return type hides the subclass on purpose: the binding has to look at the object
// itself to give scripts a test.LoudCounter.
Counter* createLoud() {
    auto* counter = new LoudCounter();
    counter->autorelease();
    return counter;
}

// Has no Ref base and so no reference count. A script that creates one owns it, and the destructor
// count shows when the collector lets it go.
struct Plain {
    ~Plain() { ++g_plainDestroyed; }
    int answer() const { return 42; }
};

double half(double value) { return value / 2; }
// An object function written beside the class: it takes the object first.
void addScaled(Counter* counter, int amount, int factor) { counter->add(amount * factor); }
eng::Vec2 mirror(eng::Vec2 point) { return {-point.x, -point.y}; }
// The origin moves by one and the size grows by two, since both opposite sides move outwards: (0,
// 0, 2, 3) becomes (-1, -1, 4, 5).
eng::Rect grow(const eng::Rect& rect) {
    return eng::Rect(rect.origin.x - 1, rect.origin.y - 1, rect.size.width + 2,
                     rect.size.height + 2);
}
eng::Color4B opaque(eng::Color3B color) { return eng::Color4B(color, 255); }
// Every element is dereferenced, so the list must hold real counters. A script table with any
// other value in it has to be refused before this runs.
int totalOf(std::vector<Counter*> counters) {
    int total = 0;
    for (Counter* counter : counters)
        total += counter->total();
    return total;
}
std::vector<Counter*> pair() { return {Counter::create(), Counter::create()}; }
int g_lastHandler = 0;
// Records the handler number and also returns it, so a test can compare what the script received
// with what the C++ side was given.
int keep(eng::LuaFunction function) { return g_lastHandler = function.handler; }
int twice(int value) { return 2 * value; }
// The function comes before the integer, so a call can still be refused at a later argument after
// the function slot has been accepted. A zero result means times was not positive.
int keepEvery(eng::LuaFunction function, int times) { return times > 0 ? function.handler : 0; }
// A null text comes back to the script as nil, not as an empty string.
const char* noText() { return nullptr; }
// Builds the result from iterators, not from a C string, so zero bytes inside the text are copied
// like any others.
std::string reversed(const std::string& bytes) { return std::string(bytes.rbegin(), bytes.rend()); }
const char* orDefault(const char* text) { return text ? text : "default"; }

// The description is built on the first call and kept in a static, so its address stays valid for
// every later registration. The order inside grow matters, because both overloads take one
// argument and the counter version is tried first. addScaled joins a member function and a free
// function under one script name: there the Counter* parameter is the object before the colon, not
// a counted argument.
const BindingClass& counterClass() {
    static const BindingClass binding =
        eng::ClassBinding<Counter>("Counter")
            .scriptType("test.Counter")
            .base("eng.Ref")
            .prefix("lua_test_")
            .doc("A counter.")
            .constructor("a new counter")
            .function<&Counter::create>("create", "a new counter")
            .function<&createLoud>("createLoud", "a loud counter")
            .function<&Counter::add, &Counter::addTwice>("add", "add")
            .function<&Counter::total>("total", "the total")
            .function<&Counter::grow, &Counter::growByText>(
                "grow", "by a counter's total or a text's length")
            .function<&Counter::describe>("describe", "text")
            .function<&Counter::self>("self", "itself")
            .function<&Counter::none>("none", "nil")
            .objectFunction<&Counter::add, &addScaled>("addScaled", "amount [, factor]")
            .build();
    return binding;
}

// The base is named by script type, so this text must match the scriptType given in counterClass
// for inherited functions to be found.
const BindingClass& loudClass() {
    static const BindingClass binding = eng::ClassBinding<LoudCounter>("LoudCounter")
                                            .scriptType("test.LoudCounter")
                                            .base("test.Counter")
                                            .prefix("lua_test_")
                                            .function<&LoudCounter::isLoud>("isLoud", "true")
                                            .build();
    return binding;
}

const BindingClass& plainClass() {
    static const BindingClass binding = eng::ClassBinding<Plain>("Plain")
                                            .prefix("lua_test_")
                                            .constructor("a plain object")
                                            .function<&Plain::answer>("answer", "42")
                                            .build();
    return binding;
}

// Module functions are called with a dot and have no object in slot 1, so the first script
// argument is the first C++ parameter. orDefault is wrapped in nilTexts, which is what lets nil
// reach it as a null pointer.
const BindingClass& mathModule() {
    static const BindingClass binding =
        eng::ModuleBinding("testmath")
            .prefix("lua_test_")
            .function<&half>("half", "half of it")
            .function<&noText>("noText", "nil")
            .function<&mirror>("mirror", "-point")
            .function<&grow>("grow", "one more on each side")
            .function<&opaque>("opaque", "with alpha 255")
            .function<&totalOf>("totalOf", "sum of totals")
            .function<&pair>("pair", "two counters")
            .function<&reversed>("reversed", "bytes backwards")
            .function<eng::nilTexts<&orDefault>>("orDefault", "the text, or \"default\" for nil")
            .build();
    return binding;
}

// Every slot checked: wrong counts and types are script errors.
struct Strict {};
// No script type is given, so the class name serves as one, and errors say 'Strict' expected.
// Plain binding names drop the prefix, so errors say 'keep' or 'twice' alone.
const BindingClass& strictClass() {
    static const BindingClass binding =
        eng::ClassBinding<Strict>("Strict")
            .strictArguments()
            .plainBindingNames()
            .function<&keep>("keep", "store a function")
            .function<&twice>("twice", "2 * value")
            .function<&keepEvery>("keepEvery", "store a function, times")
            .build();
    return binding;
}

// A binding that pushes one value more than it returns.
const BindingClass& leakyClass() {
    // The lambda lets the built description be altered before it becomes the const static.
    static const BindingClass binding = [] {
        BindingClass leaky = eng::ModuleBinding("leaky")
                                 .prefix("lua_test_")
                                 .function<&half>("leak", "pushes too much")
                                 .build();
        // Only the call itself is replaced. The signature of half stays, so one number still
        // passes the argument checks and this code is reached. With that argument in slot 1, two
        // nils bring the top to 3, while one announced result allows only 2.
        leaky.functions[0].overloads[0].invoke = [](lua_State* state, void*, int) {
            lua_pushnil(state);
            lua_pushnil(state);
            return 1;
        };
        return leaky;
    }();
    return binding;
}

class LuaBindingKitTest : public ::testing::Test {
protected:
    // The engine is new for each test, so every class is registered again. The counts are zeroed
    // last, which leaves out anything destroyed during the preparation.
    void SetUp() override {
        L = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
        eng::registerEngineExtensions(L);
        eng::registerBindingClasses(L, {&counterClass(), &loudClass(), &plainClass(), &mathModule(),
                                        &strictClass(), &leakyClass()});
        g_counterDestroyed = g_plainDestroyed = 0;
    }
    // The order matters: the stack is checked and the pool cleared while the Lua state still
    // exists. Destroying a counter also empties its script handle, which lives in that state.
    void TearDown() override {
        EXPECT_EQ(lua_gettop(L), 0);
        eng::AutoreleasePool::getInstance()->clear();
        eng::LuaEngine::destroyInstance();
    }

    // Runs the chunk; returns its first result as text, or "error: <message>".
    std::string run(const std::string& code) {
        // A load failure skips the call, and either failure leaves its message on top of the
        // stack. Exactly one result is requested, so a chunk that returns nothing yields nil and
        // extra results are dropped.
        if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
            // The message is copied before the stack is emptied, because Lua may free the string
            // once it is popped.
            std::string message = std::string("error: ") + lua_tostring(L, -1);
            lua_settop(L, 0);
            return message;
        }
        const char* text = luaL_tolstring_compat();
        std::string result = text ? text : "nil";
        lua_settop(L, 0);
        return result;
    }

    // Turns the value on top into its tostring text. The function is pushed above the value and
    // then moved below it, since a call needs the function under its argument. The text replaces
    // the value, so the stack height is unchanged and the returned pointer holds until the caller
    // pops it.
    const char* luaL_tolstring_compat() {
        lua_getglobal(L, "tostring");
        lua_insert(L, -2);
        lua_call(L, 1, 1);
        return lua_tostring(L, -1);
    }

    lua_State* L = nullptr;
};

TEST_F(LuaBindingKitTest, FunctionsRunByShape) {
    // The argument count picks the overload: add(2) gives 2, then add(3, 4) runs addTwice and
    // brings the total to 9.
    EXPECT_EQ(run("local c = Counter:new() c:add(2) c:add(3, 4) return c:total()"), "9");
    EXPECT_EQ(run("return Counter:create():describe('n=', true)"), "n=0!");
    EXPECT_EQ(run("return testmath.half(5)"), "2.5");
    EXPECT_EQ(run("return testmath.noText()"), "nil");
    EXPECT_EQ(run("return Plain:new():answer()"), "42");
    // The first call adds 2 through the member function, the second adds 2 * 3 through the free
    // one, which makes 8.
    EXPECT_EQ(run("local c = Counter:new() c:addScaled(2) c:addScaled(2, 3) return c:total()"),
              "8");
    // Passes the class table where an object is needed. Searching backwards from position 0 can
    // match only at the start, so a result of 0 means the text begins with this message.
    EXPECT_EQ(run("return Counter.addScaled(Counter, 1, 1)")
                  .rfind("error: error in function 'lua_test_Counter_addScaled'.", 0),
              0u);
}

// Geometry and colours travel as tables with named fields, object vectors as
// arrays; a table missing a field does not convert.
TEST_F(LuaBindingKitTest, TablesConvertByFieldNames) {
    // A nil result stands for a call that was not made. Colour parts outside 0 to 255 are clamped,
    // not wrapped or refused: 300 arrives as 255 and -5 as 0.
    struct Case {
        const char* code;
        const char* result;
    } cases[] = {
        {"local p = testmath.mirror({x = 1, y = -2}) return p.x .. ',' .. p.y", "-1,2"},
        {"return testmath.mirror({x = 1})", "nil"},
        {"return testmath.mirror(5)", "nil"},
        {"local r = testmath.grow({x = 0, y = 0, width = 2, height = 3}) "
         "return r.x .. ',' .. r.y .. ',' .. r.width .. ',' .. r.height",
         "-1,-1,4,5"},
        {"local c = testmath.opaque({r = 300, g = -5, b = 7}) "
         "return c.r .. ',' .. c.g .. ',' .. c.b .. ',' .. c.a",
         "255,0,7,255"},
        {"local a, b = Counter:new(), Counter:new() a:add(2) b:add(5) "
         "return testmath.totalOf({a, b})",
         "7"},
        {"return testmath.totalOf({Counter:new(), 5})", "nil"},
        {"return #testmath.pair()", "2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.code), c.result) << c.code;
}

// Texts are bytes: zero bytes travel both ways. A nilTexts function gets nil
// as a null text; other values still do not convert.
TEST_F(LuaBindingKitTest, TextsKeepZeroBytesAndNilTextsReachAsNull) {
    // The doubled backslash leaves the escape for Lua to read. A real zero byte in the source
    // would end the chunk early, as run passes it on as a C string. The length alone would not
    // show that the bytes are right, so the script compares them too.
    EXPECT_EQ(run("local r = testmath.reversed('a\\0b\\0\\0c') "
                  "return #r .. (r == 'c\\0\\0b\\0a' and ' same' or ' cut')"),
              "6 same");
    EXPECT_EQ(run("return #testmath.reversed(string.rep('\\0', 300))"), "300");
    EXPECT_EQ(run("return testmath.orDefault(nil)"), "default");
    EXPECT_EQ(run("return testmath.orDefault('given')"), "given");
    // A table is refused before the call, so the result is nil and not the "default" that a null
    // text would give.
    EXPECT_EQ(run("return testmath.orDefault({})"), "nil");
}

// Slot-1 checks raise the script errors scripts and tools look for.
TEST_F(LuaBindingKitTest, WrongSelfRaisesTheBindingError) {
    // Slot 1 is given the class table, a number, an object where a static function wants the
    // class, and an object of an unrelated class.
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"return Counter.total(Counter)", "error in function 'lua_test_Counter_total'."},
        {"return Counter.total(42)", "error in function 'lua_test_Counter_total'."},
        {"return Counter.create(Counter:new())", "error in function 'lua_test_Counter_create'."},
        {"return Counter.total(Plain:new())", "error in function 'lua_test_Counter_total'."},
    };
    for (const Case& c : cases) {
        std::string result = run(c.code);
        EXPECT_EQ(result.rfind("error: ", 0), 0u) << c.code << " -> " << result;
        EXPECT_NE(result.find(c.message), std::string::npos) << c.code << " -> " << result;
        EXPECT_NE(result.find("argument #1 is"), std::string::npos) << result;
    }
}

TEST_F(LuaBindingKitTest, WrongCountsLogTheirLineAndReturnNothing) {
    // The object or class in slot 1 is not counted. For add the expected number is 2, that of its
    // last overload, and the constructor is reported under the class name. The lines are matched
    // exactly, and the one for create ends in a newline and a space, the reverse of the others.
    struct Case {
        const char* code;
        const char* line;
    } cases[] = {
        {"return Counter:new():total(1)",
         "total has wrong number of arguments: 1, was expecting 0 \n"},
        {"return Counter:new():add()", "add has wrong number of arguments: 0, was expecting 2 \n"},
        {"return Counter:create(1)", "create has wrong number of arguments: 1, was expecting 0\n "},
        {"return Counter:new(1)", "Counter has wrong number of arguments: 1, was expecting 0 \n"},
        {"return testmath.half()", "half has wrong number of arguments: 0, was expecting 1 \n"},
    };
    for (const Case& c : cases) {
        // A new capture for each call, so a line logged by an earlier one cannot satisfy this
        // check.
        mobrel_test::CapturedOutput out(1);
        EXPECT_EQ(run(c.code), "nil") << c.code;
        EXPECT_NE(out.text().find(c.line), std::string::npos) << c.code << " -> " << out.text();
    }
}

// An argument that does not convert makes no call and no error.
TEST_F(LuaBindingKitTest, UnconvertibleArgumentsCallNothing) {
    EXPECT_EQ(run("local c = Counter:new() c:add('many') c:add({}) c:add(nil) return c:total()"),
              "0");
    EXPECT_EQ(run("return Counter:new():describe({}, true)"), "nil");
}

// Overloads of one count are tried in order: the first that converts runs,
// and a value none converts still calls nothing.
TEST_F(LuaBindingKitTest, OverloadsOfOneCountTakeTheFirstThatConverts) {
    // The counter adds its total of 5. The text fails as a counter and falls through to
    // growByText, which adds 3. The table fits neither, so the total stays at 8.
    EXPECT_EQ(run("local c = Counter:new() local d = Counter:new() d:add(5) c:grow(d) "
                  "c:grow('abc') c:grow({}) return c:total()"),
              "8");
}

// A strict class raises the binding error naming the first wrong slot, with
// the function's name alone; numbers no integer holds do not convert.
TEST_F(LuaBindingKitTest, StrictClassesRaiseForEveryWrongSlot) {
    // Slot 1 holds Strict itself, so the first written argument is #2; calling with a dot leaves
    // it out and shifts the numbers. A missing argument reads '[no object]' while a given nil
    // reads 'nil', and for a surplus argument '[no object]' is what was expected. Not-a-number and
    // 1e300 are Lua numbers, so only the range check refuses them.
    struct Case {
        const char* code;
        const char* details;
    } cases[] = {
        {"return Strict:keep()", "argument #2 is '[no object]'; 'function' expected."},
        {"return Strict:keep(nil)", "argument #2 is 'nil'; 'function' expected."},
        {"return Strict:keep(print, 1)", "argument #3 is 'number'; '[no object]' expected."},
        {"return Strict:twice('x')", "argument #2 is 'string'; 'integer' expected."},
        {"return Strict:twice(0/0)", "argument #2 is 'number'; 'integer' expected."},
        {"return Strict:twice(1e300)", "argument #2 is 'number'; 'integer' expected."},
        {"return Strict.twice(1, 2)", "argument #1 is 'number'; 'Strict' expected."},
    };
    for (const Case& c : cases) {
        std::string result = run(c.code);
        EXPECT_EQ(result.rfind("error: ", 0), 0u) << c.code << " -> " << result;
        // The function name is taken from the script text. The quotes around it are part of the
        // match, so a prefixed name would fail.
        EXPECT_NE(result.find(std::string("error in function '") +
                              (strstr(c.code, "keep") ? "keep" : "twice") + "'."),
                  std::string::npos)
            << c.code << " -> " << result;
        EXPECT_NE(result.find(c.details), std::string::npos) << c.code << " -> " << result;
    }
    EXPECT_EQ(run("return Strict:twice(21)"), "42");
    // Must run before g_lastHandler is read, since the call is what sets it.
    std::string handler = run("return Strict:keep(print)");
    EXPECT_GT(g_lastHandler, 0);
    EXPECT_EQ(handler, std::to_string(g_lastHandler));
}

// A function argument is stored only for a call that is made: a call refused
// for a later argument leaves nothing in the handler registry.
TEST_F(LuaBindingKitTest, RefusedCallStoresNoFunction) {
    // Counts with pairs because the keys need not form a sequence. A registry table that does not
    // exist yet counts as zero.
    const std::string count = R"(
        local n = 0
        for _ in pairs(debug.getregistry()["eng.handlers"] or {}) do n = n + 1 end
        return n)";
    run("return Strict:keep(print)");
    const std::string before = run(count);
    // In both calls print is valid in slot 2 and slot 3 is at fault, once by type and once by
    // absence.
    EXPECT_NE(run("return Strict:keepEvery(print, 'often')").find("error"), std::string::npos);
    EXPECT_NE(run("return Strict:keepEvery(print)").find("error"), std::string::npos);
    EXPECT_EQ(before, run(count));
    EXPECT_NE(run("return Strict:keepEvery(print, 2)"), "0");
    // The accepted call adds exactly one entry, although print was already stored by the first
    // call: the same function gets a new entry each time.
    EXPECT_EQ(std::to_string(std::stoi(before) + 1), run(count));
}

// Checked builds stop at a binding that leaves the stack unbalanced and name
// it; other builds have no check to run.
TEST_F(LuaBindingKitTest, UnbalancedBindingIsNamed) {
    // The skip returns from the test, so the death check below runs only where the stack check
    // exists.
    if (!eng::kLuaStackChecked) GTEST_SKIP() << "stack checks are compiled out in this build";
    // In this style the child process starts the test program again and runs this test from its
    // beginning, SetUp included, instead of continuing from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        run("return leaky.leak(1)"),
        "\\[LUA STACK\\] lua_test_leaky_leak left the stack unbalanced: top 3, expected 2");
}

TEST_F(LuaBindingKitTest, ObjectsTravelUnderTheirDynamicType) {
    EXPECT_EQ(run("return tolua.type(Counter:createLoud())"), "test.LoudCounter");
    EXPECT_EQ(run("return Counter:createLoud():isLoud()"), "true");
    // rawequal ignores metamethods, so this holds only if self() gives back the very same handle
    // and not a second one for the same object.
    EXPECT_EQ(run("local c = Counter:new() return rawequal(c, c:self())"), "true");
    EXPECT_EQ(run("return Counter:new():none()"), "nil");
    // A new counter holds one reference and retain makes it 2. The release restores the balance,
    // so clearing the pool can still destroy the object.
    EXPECT_EQ(run("local c = Counter:new() c:retain() local n = c:getReferenceCount() c:release() "
                  "return n"),
              "2");
}

// A destroyed engine object leaves its script handle empty: using it is a
// script error, not a use of freed memory.
TEST_F(LuaBindingKitTest, DestroyedEngineObjectsGiveInvalidCobj) {
    // kept is a global so that the handle outlives this chunk and the next one can use it.
    EXPECT_EQ(run("kept = Counter:new() return kept:total()"), "0");
    // Drops the only reference. The script handle holds none of its own, so the counter dies
    // although kept still points to its handle.
    eng::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(g_counterDestroyed, 1);
    std::string result = run("return kept:total()");
    EXPECT_NE(result.find("invalid 'cobj' in function 'lua_test_Counter_total'"), std::string::npos)
        << result;
    // A new object at a recycled address gets a fresh handle.
    EXPECT_EQ(run("local c = Counter:new() c:add(1) return c:total()"), "1");
}

// Script-owned plain objects are deleted by the garbage collector.
TEST_F(LuaBindingKitTest, PlainObjectsAreCollected) {
    // The loop keeps no reference to its objects. The count is read before TearDown, so the
    // deletions must come from these collections and not from closing the engine.
    EXPECT_EQ(run("for i = 1, 10 do Plain:new() end collectgarbage() collectgarbage() return 1"),
              "1");
    EXPECT_EQ(g_plainDestroyed, 10);
}

TEST_F(LuaBindingKitTest, ReferenceListsWhatIsRegistered) {
    // Only the descriptions are passed, no Lua state. Each overload gets a row of its own, so
    // obj:add appears once with one integer and once with two.
    std::string reference = eng::luaApiReference("Test API", {&counterClass(), &mathModule()});
    EXPECT_NE(reference.find("## Counter"), std::string::npos);
    EXPECT_NE(reference.find("Script type `test.Counter`, based on `eng.Ref`"), std::string::npos);
    EXPECT_NE(reference.find("| `obj:add` | object | `(integer)` | add |"), std::string::npos);
    EXPECT_NE(reference.find("| `obj:add` | object | `(integer, integer)` | add |"),
              std::string::npos);
    EXPECT_NE(reference.find("| `testmath.half` | function | `(number) -> number` |"),
              std::string::npos);
    std::string stubs = eng::luaLsStubs({&counterClass(), &mathModule()});
    EXPECT_NE(stubs.find("---@class test.Counter : eng.Ref\nCounter = {}"), std::string::npos);
    // Parameters are numbered by position, since a C++ function type carries no parameter names.
    EXPECT_NE(stubs.find("---@param arg1 string\n---@param arg2 boolean\n---@return string\n"
                         "function Counter:describe(arg1, arg2) end"),
              std::string::npos)
        << stubs;
    // The two-argument overload becomes the function line and the shorter one an annotation above
    // it.
    EXPECT_NE(stubs.find("---@overload fun(arg1: integer)\nfunction Counter:add(arg1, arg2) end"),
              std::string::npos)
        << stubs;
    EXPECT_NE(stubs.find("function testmath.half(arg1) end"), std::string::npos);
    // The question mark comes from nilTexts: a parameter that accepts nil is shown as optional.
    EXPECT_NE(stubs.find("---@param arg1 string?\n---@return string\nfunction testmath.orDefault"),
              std::string::npos)
        << stubs;
}

} // namespace
