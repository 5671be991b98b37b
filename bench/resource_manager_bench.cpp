// The asset lifetime manager's cost per frame. A frame of the director with
// 10,000 registered assets, on an ordinary frame and on the frame of the
// once-a-second release pass, against the same frame without the manager.
// And the point of queued preloads: the longest frame while 200 textures are
// preloaded one per frame, against the one frame that loads them all.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "Classes/CResourceManager.h"
#include "bench/BenchRatio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/WallClock.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/support/SpriteSheetFiles.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAssets = 10000;
constexpr int kPreloads = 200;
constexpr int kTextureSize = 64;

eng::Director* StartDirector() {
    static eng::Director* director = [] {
        eng::GLView* view = eng::GLView::create("bench", 16, 16);
        if (!view) return static_cast<eng::Director*>(nullptr);
        eng::Director* made = eng::Director::getInstance();
        made->setOpenGLView(view);
        view->release();
        made->runWithScene(eng::Scene::create());
        made->mainLoop(0);
        return made;
    }();
    return director;
}

// Registered assets that are not due: a pass looks at each and releases none.
CResourceManager* ManagerWithAssets() {
    auto* manager = new CResourceManager();
    for (int i = 0; i < kAssets; ++i)
        manager->addAsset(("images/asset" + std::to_string(i) + ".png").c_str(), i % 3, 300);
    return manager;
}

void BM_EmptyFrame(benchmark::State& state) {
    eng::Director* director = StartDirector();
    if (!director) return state.SkipWithError("no GL view");
    for (auto _ : state)
        director->mainLoop(0);
}

// dt 0: the second of frames never gathers, so no pass runs.
void BM_FrameWith10000AssetsNoPass(benchmark::State& state) {
    eng::Director* director = StartDirector();
    if (!director) return state.SkipWithError("no GL view");
    CResourceManager* manager = ManagerWithAssets();
    for (auto _ : state)
        director->mainLoop(0);
    manager->release();
}

void BM_FrameOfAPassOver10000Assets(benchmark::State& state) {
    eng::Director* director = StartDirector();
    if (!director) return state.SkipWithError("no GL view");
    CResourceManager* manager = ManagerWithAssets();
    for (auto _ : state) {
        state.PauseTiming();
        manager->tick(1.0f); // a second gathered: the next frame is the pass
        state.ResumeTiming();
        director->mainLoop(0);
    }
    manager->release();
}

const std::vector<std::string>& TextureFiles() {
    static mobrel_test::TempDir dir;
    static std::vector<std::string> files = [] {
        std::vector<std::string> made;
        for (int i = 0; i < kPreloads; ++i) {
            made.push_back(dir.file("preload" + std::to_string(i) + ".png"));
            mobrel::test::writePng(made.back(), kTextureSize, kTextureSize, [i](int x, int y) {
                return eng::Color4B{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4),
                                    static_cast<uint8_t>(i), 255};
            });
        }
        return made;
    }();
    return files;
}

double SecondsOf(eng::Director* director, float dt) {
    Clock::time_point start = Clock::now();
    director->mainLoop(dt);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The time of an iteration is its longest frame.
void BM_LongestFramePreloadingOnePerFrame(benchmark::State& state) {
    eng::Director* director = StartDirector();
    if (!director) return state.SkipWithError("no GL view");
    const std::vector<std::string>& files = TextureFiles();
    CResourceManager* manager = new CResourceManager();
    for (auto _ : state) {
        for (const std::string& file : files)
            manager->addAssetToPreload(file.c_str(), 0, 0, 0);
        double longest = 0;
        for (int frame = 0; frame < kPreloads; ++frame)
            longest = std::max(longest, SecondsOf(director, 0));
        state.SetIterationTime(longest);
        eng::TextureCache::getInstance()->removeAllTextures();
    }
    manager->release();
}

void BM_FrameLoadingAllTextures(benchmark::State& state) {
    eng::Director* director = StartDirector();
    if (!director) return state.SkipWithError("no GL view");
    const std::vector<std::string>& files = TextureFiles();
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        for (const std::string& file : files)
            eng::TextureCache::getInstance()->addImage(file);
        director->mainLoop(0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        eng::TextureCache::getInstance()->removeAllTextures();
    }
}

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_FrameWith10000AssetsNoPass);
BENCHMARK(BM_FrameOfAPassOver10000Assets);
BENCHMARK(BM_LongestFramePreloadingOnePerFrame)->UseManualTime()->Iterations(5);
BENCHMARK(BM_FrameLoadingAllTextures)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    eng::setWallClockSeconds(1700000000);
    int status = mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_FrameWith10000AssetsNoPass", "BM_EmptyFrame", 1.1},
         // Once a second; under a millisecond keeps it within a twentieth of a frame.
         {"BM_FrameOfAPassOver10000Assets", "BM_EmptyFrame", 1000},
         {"BM_LongestFramePreloadingOnePerFrame", "BM_FrameLoadingAllTextures", 0.05}});
    eng::TextureCache::destroyInstance();
    eng::Director::destroyInstance();
    return status;
}
