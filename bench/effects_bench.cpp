// The effects' hot paths. A frame of 200 hue-rotated sprites against one of
// 200 plain sprites of the same texture, through the director's whole frame:
// each hue sprite shows a hue of its own (a program state of its own), so
// they cannot batch: 200 draw calls against 1, and the ratio shows what that
// costs. A blade fed 1,000 points
// (one strip rebuild per push, as a finger's trail is) against the same points put at the front of
// a bare vector, which is all the path itself needs. Frame times are the CPU time of the frame's
// thread.
#include <benchmark/benchmark.h>

#include <vector>

#include "Classes/guiEX/Blade.h"
#include "Classes/guiEX/SpriteWithHue.h"
#include "bench/BenchRatio.h"
#include "bench/HeadlessDirector.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/ColorSprites.h"

namespace {

constexpr int kFrame = 64;
constexpr int kSprites = 200;
constexpr int kBladePoints = 1000;

bool StartDirector() { return mobrel_bench::StartHeadlessDirector(kFrame); }

// Two layers of 200 sprites each in one running scene; a benchmark shows
// only its own.
struct Layers {
    eng::Node* hued = nullptr;
    eng::Node* plain = nullptr;
};

void Frame() { eng::Director::getInstance()->mainLoop(1.0f / 60); }

Layers& SharedLayers() {
    static Layers layers = [] {
        Layers made;
        eng::Scene* scene = eng::Scene::create();
        made.hued = eng::Node::create();
        made.plain = eng::Node::create();
        eng::Texture2D* texture = mobrel::test::makeTexture(8, 8, [](int x, int y) {
            return eng::Color4B(uint8_t(x * 32), uint8_t(y * 32), 0, 255);
        });
        for (int i = 0; i < kSprites; ++i) {
            float x = static_cast<float>(i % 20 * 3);
            float y = static_cast<float>(i / 20 * 6);
            SpriteWithHue* hued = SpriteWithHue::createWithTexture(texture);
            hued->setPosition(x, y);
            hued->setHue(0.03f * i);
            made.hued->addChild(hued);
            made.plain->addChild(mobrel::test::spriteAt(texture, x, y));
        }
        scene->addChild(made.hued);
        scene->addChild(made.plain);
        eng::Director::getInstance()->runWithScene(scene);
        // The first frames of a process are slower (the driver and the heap
        // warm up); neither side should pay for them.
        for (int i = 0; i < 200; ++i)
            Frame();
        return made;
    }();
    return layers;
}

void FramesOf(benchmark::State& state, eng::Node* shown, eng::Node* hidden) {
    shown->setVisible(true);
    hidden->setVisible(false);
    for (auto _ : state)
        Frame();
    eng::AutoreleasePool::getInstance()->clear();
    state.counters["draw_calls"] =
        static_cast<double>(eng::Director::getInstance()->getRenderer()->getDrawCalls());
}

void BM_FrameOf200HueSprites(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    Layers& layers = SharedLayers();
    FramesOf(state, layers.hued, layers.plain);
}

void BM_FrameOf200PlainSprites(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    Layers& layers = SharedLayers();
    FramesOf(state, layers.plain, layers.hued);
}

// A swipe of 1,000 points 5 pixels apart along a wave.
std::vector<eng::Vec2> Swipe() {
    std::vector<eng::Vec2> points;
    for (int i = 0; i < kBladePoints; ++i)
        points.push_back({static_cast<float>(i % 200) * 5, static_cast<float>(i / 200) * 5});
    return points;
}

void BM_Blade1000Pushes(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    const std::vector<eng::Vec2> points = Swipe();
    eng::Texture2D* texture =
        mobrel::test::makeTexture(4, 4, [](int, int) { return eng::Color4B(); });
    texture->retain();
    for (auto _ : state) {
        Blade* blade = Blade::create(texture, 8, kBladePoints);
        for (eng::Vec2 point : points)
            blade->push(point);
        benchmark::DoNotOptimize(blade->getVertices().data());
        eng::AutoreleasePool::getInstance()->clear();
    }
    texture->release();
}

void BM_Vector1000FrontInserts(benchmark::State& state) {
    const std::vector<eng::Vec2> points = Swipe();
    for (auto _ : state) {
        std::vector<eng::Vec2> path;
        for (eng::Vec2 point : points)
            path.insert(path.begin(), point);
        benchmark::DoNotOptimize(path.data());
    }
}

BENCHMARK(BM_FrameOf200HueSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOf200PlainSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Blade1000Pushes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Vector1000FrontInserts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_FrameOf200HueSprites", "BM_FrameOf200PlainSprites", 10, true},
         {"BM_Blade1000Pushes", "BM_Vector1000FrontInserts", 200}});
}
