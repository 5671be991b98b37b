#include "engine/script/LuaModuleLoader.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <sys/stat.h>

#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/TempDir.h"

namespace {

using eng::luaModulePath;

// ---- Module names as paths ---------------------------------------------------

TEST(LuaModulePathTest, NamesBecomeRelativeLuaFilePaths) {
    const struct {
        const char* name;
        const char* path;
    } kCases[] = {
        {"a.b", "a/b.lua"},     {"a/b", "a/b.lua"},         {"a/b.lua", "a/b.lua"},
        {"a.b.lua", "a/b.lua"}, {"x.lua.lua", "x/lua.lua"}, {"", ".lua"},
        {"main", "main.lua"},   {"lua", "lua.lua"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(luaModulePath(c.name), c.path) << '"' << c.name << '"';
}

// ---- require through the search paths ----------------------------------------

// Script files in a temporary directory that is the only search path, and a
// fresh script engine per test.
class LuaModuleLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance()->setSearchPaths({dir.path()});
        L = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    }

    void TearDown() override {
        EXPECT_EQ(lua_gettop(L), 0) << "the test left values on the Lua stack";
        eng::LuaEngine::destroyInstance();
        eng::FileUtils::destroyInstance();
    }

    // Writes a script at a path relative to the search path.
    void writeScript(const std::string& relativePath, const std::string& source) {
        for (size_t slash = relativePath.find('/'); slash != std::string::npos;
             slash = relativePath.find('/', slash + 1))
            mkdir(dir.file(relativePath.substr(0, slash)).c_str(), 0755);
        mobrel_test::writeFile(dir.file(relativePath), source);
    }

    // Runs Lua code that returns one value and gives it through tostring.
    std::string eval(const std::string& code) {
        if (luaL_dostring(L, ("return tostring((function() " + code + " end)())").c_str()) != 0)
            ADD_FAILURE() << lua_tostring(L, -1);
        std::string result = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_settop(L, 0);
        return result;
    }

    // The error that require(moduleName) raises ("<no error>" if it loads).
    std::string requireError(const std::string& moduleName) {
        return eval("local ok, err = pcall(require, '" + moduleName +
                    "') if ok then return '<no error>' end return err");
    }

    mobrel_test::TempDir dir;
    lua_State* L = nullptr;
};

class LuaModuleRequireTest : public LuaModuleLoaderTest,
                             public ::testing::WithParamInterface<const char*> {};

// Dotted, slashed and suffixed names all find the file and give the
// module's value.
TEST_P(LuaModuleRequireTest, RequireFindsTheFileInTheSearchPaths) {
    writeScript("game/config.lua", "return { answer = 42 }");
    EXPECT_EQ(eval(std::string("return require('") + GetParam() + "').answer"), "42");
}

INSTANTIATE_TEST_SUITE_P(Names, LuaModuleRequireTest,
                         ::testing::Values("game.config", "game/config", "game/config.lua"));

// executeScriptFile requires the module: 1 when it ran, 0 (and a logged
// error) when it failed.
TEST_F(LuaModuleLoaderTest, ExecuteScriptFileRunsTheModule) {
    writeScript("boot.lua", "booted = (booted or 0) + 1");
    writeScript("broken.lua", "error('refusing to boot')");
    EXPECT_EQ(eng::LuaEngine::getInstance()->executeScriptFile("boot"), 1);
    EXPECT_EQ(eval("return booted"), "1");

    mobrel_test::CapturedOutput out(1);
    EXPECT_EQ(eng::LuaEngine::getInstance()->executeScriptFile("broken"), 0);
    EXPECT_NE(out.text().find("[LUA ERROR] broken.lua:1: refusing to boot"), std::string::npos)
        << out.text();
}

// A module that no search path holds is reported by its path.
TEST_F(LuaModuleLoaderTest, MissingModuleErrorNamesThePathInTheSearchPaths) {
    std::string error = requireError("x.y");
    EXPECT_NE(error.find("module 'x.y' not found"), std::string::npos) << error;
    EXPECT_NE(error.find("\n\tno file 'x/y.lua' in the search paths"), std::string::npos) << error;
}

// An empty file is a module that runs nothing, not a missing one.
TEST_F(LuaModuleLoaderTest, EmptyFileIsAModule) {
    writeScript("empty.lua", "");
    EXPECT_EQ(eval("return require('empty')"), "true");
}

// A file that does not compile raises "error loading module" with the name,
// the path and the compiler's message, which names the file by its path.
TEST_F(LuaModuleLoaderTest, SyntaxErrorNamesTheModuleAndTheFile) {
    writeScript("bad/mod.lua", "local ok = 1\nlocal x = = 2\n");
    std::string error = requireError("bad.mod");
    const std::string expectedStart =
        "error loading module bad.mod from file bad/mod.lua :\n\tbad/mod.lua:2: ";
    EXPECT_EQ(error.substr(0, expectedStart.size()), expectedStart) << error;
    EXPECT_NE(error.find("near '='"), std::string::npos) << error;
}

// Runtime errors in a module give positions as "<path>:<line>:".
TEST_F(LuaModuleLoaderTest, ChunkIsNamedByItsPath) {
    writeScript("a/b.lua", "local t = {}\n\nerror('deliberate')\n");
    EXPECT_EQ(requireError("a.b"), "a/b.lua:3: deliberate");
}

// package.preload is searched before the files.
TEST_F(LuaModuleLoaderTest, PreloadedModulesStillWin) {
    writeScript("game/config.lua", "return 'from file'");
    EXPECT_EQ(eval("package.preload['game.config'] = function() return 'preloaded' end\n"
                   "return require('game.config')"),
              "preloaded");
}

} // namespace
