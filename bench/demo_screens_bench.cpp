// Each screen of the demo game (examples/demo) as its scripts build it, one
// director frame (scheduler, visit, render) per iteration at the size the
// tour runs at, 480 x 320 pixels for the 960 x 640 design. Beside the CPU
// time of a frame it prints the frame's draw calls: the renderer's batches
// plus its custom commands, each of which draws (or sets the clip) on its
// own. The screens are batched: that sum stays within kDrawCallBound
// whatever number of sprites a screen shows (a screen over it is reported
// as an error). The screens run without the platform and the servers:
// the scripts take the paths they take when no server is given.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <string>

#include "Classes/lua/lua_mobrel_auto.h"
#include "Classes/lua/lua_mobrel_manual.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
// Frames a screen runs before it is measured, so that its actions are over.
constexpr int kSettleFrames = 90;
// Draw calls a screen may take whatever it shows: about one per kind of
// picture (a sprite sheet, the labels' page, a panel image, each hue, a
// masked picture) and per clipped area, not one per sprite or label.
constexpr size_t kDrawCallBound = 16;

// The platform facade needs the application's Java side; the screens only
// ask it whether the package images are there: no, so they come from the
// script root.
const char kScreensScript[] = R"(
CCrossPlatform = { IsFileExist = function() return false end, CheckReleaseApk = function() end }
local flow = { snap = function() end, after = function() end, finish = function() end,
               go = function() end }
function show_demo_screen(name)
    require("publicscript.screens." .. name).show(flow)
end
require "publicscript.contract"
require "publicscript.account"
eng.SpriteFrameCache.addSpriteFrames("images/sheet.plist")
)";

lua_State* Lua() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

bool RunLua(const std::string& code) {
    if (luaL_dostring(Lua(), code.c_str()) == 0) return true;
    std::fprintf(stderr, "demo_screens_bench: %s\n", lua_tostring(Lua(), -1));
    lua_settop(Lua(), 0);
    return false;
}

bool StartDemo() {
    static mobrel_test::TempDir writable;
    static bool ready = [] {
        eng::GLView* view = eng::GLView::create("demo", 480, 320);
        if (!view) return false;
        view->setDesignResolutionSize(960, 640, eng::ResolutionPolicy::ExactFit);
        eng::Director::getInstance()->setOpenGLView(view);
        view->release();
        eng::FileUtils::getInstance()->setWritablePath(writable.path());
        eng::FileUtils::getInstance()->addSearchPath(MOBREL_DEMO_ROOT, true);
        eng::openEngineScriptLibraries();
        register_all_mobrel(Lua());
        tolua_lua_mobrel_manual_open(Lua());
        return RunLua(kScreensScript);
    }();
    return ready;
}

// The director's frame empties the autorelease pool itself.
void Frame() { eng::Director::getInstance()->mainLoop(kFrameTime); }

int VisibleSprites(eng::Node* node) {
    if (!node->isVisible()) return 0;
    int count = dynamic_cast<eng::Sprite*>(node) ? 1 : 0;
    for (eng::Node* child : node->getChildren())
        count += VisibleSprites(child);
    return count;
}

void BM_DemoScreen(benchmark::State& state, const char* screen) {
    if (!StartDemo() || !RunLua(std::string("show_demo_screen('") + screen + "')")) {
        state.SkipWithError("the demo's screen could not be shown");
        return;
    }
    for (int i = 0; i < kSettleFrames; ++i)
        Frame();
    for (auto _ : state)
        Frame();
    eng::Renderer* renderer = eng::Director::getInstance()->getRenderer();
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    size_t drawCalls = renderer->getDrawCalls() + renderer->getCustomCommands();
    if (drawCalls > kDrawCallBound) {
        std::string error = std::to_string(drawCalls) + " draw calls, over the bound of " +
                            std::to_string(kDrawCallBound);
        state.SkipWithError(error.c_str());
    }
    state.counters["draw_calls"] = static_cast<double>(drawCalls);
    state.counters["bound"] = static_cast<double>(kDrawCallBound);
    state.counters["batches"] = static_cast<double>(renderer->getDrawCalls());
    state.counters["custom"] = static_cast<double>(renderer->getCustomCommands());
    state.counters["sprites"] = scene ? VisibleSprites(scene) : 0;
}

BENCHMARK_CAPTURE(BM_DemoScreen, boot, "boot");
BENCHMARK_CAPTURE(BM_DemoScreen, login, "login");
BENCHMARK_CAPTURE(BM_DemoScreen, servers, "servers");
BENCHMARK_CAPTURE(BM_DemoScreen, lobby, "lobby");
BENCHMARK_CAPTURE(BM_DemoScreen, play, "play");
BENCHMARK_CAPTURE(BM_DemoScreen, chat, "chat");
BENCHMARK_CAPTURE(BM_DemoScreen, finale, "finale");

} // namespace

BENCHMARK_MAIN();
