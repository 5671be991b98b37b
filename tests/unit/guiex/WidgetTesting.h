#pragma once

// A small frame running one scene, touches through the director's raw input
// and plain-coloured sprites, for the widget tests.

#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>

#include "Classes/lua/MobrelScriptModules.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"
#include "engine/ui/Scale9Sprite.h"
#include "tests/support/ColorSprites.h"
#include "tests/support/GLFrame.h"

namespace mobrel_test {

constexpr int kWidgetFrameSize = 100;

// A w x h nine-part sprite of one colour.
inline eng::Scale9Sprite* plainScale9(eng::Color4B color, int width, int height) {
    eng::Texture2D* texture =
        mobrel::test::makeTexture(width, height, [color](int, int) { return color; });
    return eng::Scale9Sprite::createWithSpriteFrame(eng::SpriteFrame::createWithTexture(
        texture, eng::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))));
}

// A 100 x 100 frame (one point a pixel) running a scene.
class WidgetFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_frame.ready()) GTEST_SKIP() << "no GL context";
        m_scene = eng::Scene::create();
        m_frame.show(m_scene);
        m_frame.step();
    }

    void TearDown() override {
        if (m_scripts) eng::LuaEngine::destroyInstance();
    }

    // Touch phases 'b'egan, 'm'oved, 'e'nded, 'c'ancelled at a point in design
    // points (y up), through the director's raw input (y down).
    void touch(char phase, float x, float y, int id = 1) {
        using Phase = void (eng::Director::*)(size_t, const int[], const float[], const float[]);
        Phase handler = phase == 'b'   ? &eng::Director::handleTouchesBegin
                        : phase == 'm' ? &eng::Director::handleTouchesMove
                        : phase == 'e' ? &eng::Director::handleTouchesEnd
                                       : &eng::Director::handleTouchesCancel;
        const int ids[] = {id};
        const float xs[] = {x};
        const float ys[] = {static_cast<float>(kWidgetFrameSize) - y};
        (eng::Director::getInstance()->*handler)(1, ids, xs, ys);
    }

    void tap(float x, float y) {
        touch('b', x, y);
        touch('e', x, y);
    }

    // The engine's and the module's bindings on a fresh Lua state.
    void openScripts() {
        m_scripts = true;
        // As the launch does: engine assertions during a script raise script errors.
        eng::ScriptEngineManager::setScriptEngine(eng::LuaEngine::getInstance());
        eng::openEngineScriptLibraries();
        OpenMobrelScriptModules();
    }

    // Runs Lua source; a failure fails the test.
    void runLua(const std::string& code) {
        std::string chunk = code + "\nreturn true";
        EXPECT_EQ(eng::LuaEngine::getInstance()->executeString(chunk.c_str()), 1)
            << "script failed: " << code;
    }

    // A global of the script state as text ("<nil>" for none).
    std::string luaGlobal(const char* name) {
        lua_State* state = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
        lua_getglobal(state, name);
        const char* text = lua_tostring(state, -1);
        std::string result = text ? text : "<nil>";
        lua_pop(state, 1);
        return result;
    }

    mobrel::test::GLFrame m_frame{kWidgetFrameSize, kWidgetFrameSize};
    eng::Scene* m_scene = nullptr;
    bool m_scripts = false;
};

} // namespace mobrel_test
