#pragma once

// The script side of the table-view layer tests: the engine's and the
// module's bindings on a fresh Lua state, chunks run with their errors
// reported, function indices of CallFunManager, and the global list "calls"
// that the test's script functions write to. Header-only.

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "Classes/CallFunManager.h"
#include "Classes/lua/lua_mobrel_auto.h"
#include "Classes/lua/lua_mobrel_manual.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"
#include "tests/support/GLFrame.h"
#include "tests/support/KeptRefs.h"
#include "tests/unit/gui/TableTesting.h"

namespace mobrel::test {

class LuaTables {
public:
    LuaTables() {
        eng::openEngineScriptLibraries();
        register_all_mobrel(L());
        tolua_lua_mobrel_manual_open(L());
        lua_settop(L(), 0);
        run("calls = {} function note(text) calls[#calls + 1] = text end");
    }
    ~LuaTables() { eng::LuaEngine::destroyInstance(); }
    LuaTables(const LuaTables&) = delete;
    LuaTables& operator=(const LuaTables&) = delete;

    static lua_State* L() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

    // Runs a chunk; "" or the error it raised. The stack is left empty.
    static std::string run(const std::string& code) {
        std::string error;
        if (luaL_dostring(L(), code.c_str()) != 0) error = lua_tostring(L(), -1);
        lua_settop(L(), 0);
        return error;
    }
    // The CallFunManager index of the function the expression gives.
    static int functionIndex(const std::string& expression) {
        if (luaL_dostring(L(), ("return CallFunManager:setFunction(" + expression + ")").c_str()))
            ADD_FAILURE() << lua_tostring(L(), -1);
        int index = static_cast<int>(lua_tointeger(L(), -1));
        lua_settop(L(), 0);
        return index;
    }
    // The handler id the expression's function is stored under.
    static int handlerOf(const std::string& expression) {
        return CallFunManager::getFunction(functionIndex(expression));
    }
    // The notes written since the last call, oldest first.
    static std::vector<std::string> calls() {
        std::vector<std::string> notes;
        lua_getglobal(L(), "calls");
        int count = static_cast<int>(lua_objlen(L(), -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L(), -1, i);
            notes.emplace_back(lua_tostring(L(), -1));
            lua_pop(L(), 1);
        }
        lua_settop(L(), 0);
        run("calls = {}");
        return notes;
    }
};

// A running scene in a GL frame of width x height pixels, with the script
// side open and a finger: what the layer tests share.
class TableLayerTest : public ::testing::Test {
protected:
    TableLayerTest(int width, int height) : frame(width, height), finger(1, height) {}
    void SetUp() override {
        if (!frame.ready()) GTEST_SKIP() << "no GL context";
        scene = eng::Scene::create();
        frame.show(scene);
    }
    void TearDown() override { eng::AutoreleasePool::getInstance()->clear(); }

    // The layer kept and running in the scene, drawn once.
    template <typename Layer> Layer* show(Layer* layer) {
        scene->addChild(keep(layer));
        frame.step();
        return layer;
    }

    GLFrame frame;
    LuaTables lua;
    KeptRefs keep;
    eng::Scene* scene = nullptr;
    Finger finger;
};

} // namespace mobrel::test
