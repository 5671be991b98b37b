// Whole director frames (visit, render) of a screen of widgets against the
// same screen without what they add: 200 masked sprites against 200 plain
// ones (each masked sprite has a program state of its own, so it is a draw
// call of its own instead of one batch), and 50 clipping views nested in
// each other against 50 plain layers nested the same way, one sprite in
// each (every level clips its sprite apart, so the 50 sprites are 50 draws
// instead of one batch, and each level reads and sets the scissor twice).
// The time compared is the CPU time of the frame's thread.
#include <benchmark/benchmark.h>

#include "Classes/guiEX/MaskSprite.h"
#include "Classes/guiEX/ScissorView.h"
#include "bench/BenchRatio.h"
#include "bench/HeadlessDirector.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ColorSprites.h"

namespace {

constexpr int kFrame = 64;
constexpr int kSprites = 200;
constexpr int kViews = 50;

bool StartDirector() { return mobrel_bench::StartHeadlessDirector(kFrame); }

eng::Texture2D* Picture() {
    static eng::Texture2D* texture = [] {
        eng::Texture2D* made = mobrel::test::makeTexture(8, 8, [](int, int) {
            return eng::Color4B{200, 50, 0, 255};
        });
        made->retain();
        return made;
    }();
    return texture;
}

eng::Texture2D* Mask() {
    static eng::Texture2D* texture = [] {
        eng::Texture2D* made = mobrel::test::makeTexture(8, 8, [](int x, int) {
            return x < 4 ? eng::Color4B{255, 255, 255, 255} : eng::Color4B{0, 0, 0, 0};
        });
        made->retain();
        return made;
    }();
    return texture;
}

// Spread over the frame so that every one is drawn.
eng::Vec2 PlaceOf(int i) {
    return {static_cast<float>(i % 16) * 4 + 4, static_cast<float>(i / 16) * 4 + 4};
}

eng::Node* MaskedSprites() {
    eng::Node* holder = eng::Node::create();
    for (int i = 0; i < kSprites; ++i) {
        MaskSprite* masked =
            MaskSprite::create(eng::Sprite::createWithTexture(Mask()),
                               eng::Sprite::createWithTexture(Picture()), false, {0, 0});
        masked->setPosition(PlaceOf(i));
        holder->addChild(masked);
    }
    return holder;
}

eng::Node* PlainSprites() {
    eng::Node* holder = eng::Node::create();
    for (int i = 0; i < kSprites; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(Picture());
        sprite->setPosition(PlaceOf(i));
        holder->addChild(sprite);
    }
    return holder;
}

// Each level a little smaller than the one around it, with a sprite.
template <typename MakeLevel> eng::Node* NestedLevels(MakeLevel makeLevel) {
    eng::Node* outer = eng::Node::create();
    eng::Node* parent = outer;
    for (int i = 0; i < kViews; ++i) {
        eng::Layer* level = makeLevel(static_cast<float>(kFrame - i));
        level->addChild(eng::Sprite::createWithTexture(Picture()));
        parent->addChild(level);
        parent = level;
    }
    return outer;
}

struct Screens {
    eng::Node* masked = nullptr;
    eng::Node* plain = nullptr;
    eng::Node* clipped = nullptr;
    eng::Node* layered = nullptr;
};

Screens& SharedScreens() {
    static Screens screens = [] {
        Screens made;
        made.masked = MaskedSprites();
        made.plain = PlainSprites();
        made.clipped = NestedLevels([](float size) -> eng::Layer* {
            return ScissorView::create({size, size});
        });
        made.layered = NestedLevels([](float size) {
            eng::Layer* layer = eng::Layer::create();
            layer->setContentSize({size, size});
            return layer;
        });
        mobrel_bench::RunHiddenScreens({made.masked, made.plain, made.clipped, made.layered}, 200);
        return made;
    }();
    return screens;
}

void Frames(benchmark::State& state, eng::Node* shown) {
    shown->setVisible(true);
    for (auto _ : state)
        eng::Director::getInstance()->mainLoop(1.0f / 60);
    shown->setVisible(false);
    eng::AutoreleasePool::getInstance()->clear();
}

void BM_MaskedSprites(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    Frames(state, SharedScreens().masked);
}

void BM_PlainSprites(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    Frames(state, SharedScreens().plain);
}

void BM_NestedScissorViews(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    Frames(state, SharedScreens().clipped);
}

void BM_NestedPlainLayers(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    Frames(state, SharedScreens().layered);
}

// The clipping views first: run after the sprite screens they measure slower
// (the software rasteriser's state), whatever they do.
BENCHMARK(BM_NestedScissorViews)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestedPlainLayers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskedSprites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSprites)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_MaskedSprites", "BM_PlainSprites", 4.0, true},
         {"BM_NestedScissorViews", "BM_NestedPlainLayers", 20.0, true}});
}
