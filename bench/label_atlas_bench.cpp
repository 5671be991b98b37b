// Labels in the shared atlas against the old way, a texture per label:
// whole director frames of 50 labels (in the atlas they share a page and
// draw as one batch; with textures of their own each is a draw call), and
// the cost of putting one drawn text on the GPU (a region placed in a page
// and released, against a texture made and freed). The frame's time
// compared is the CPU time of its thread; "draw_calls" is the renderer's
// count per frame.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/BenchRatio.h"
#include "bench/HeadlessDirector.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureAtlas.h"
#include "engine/scene/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kFrame = 128;
constexpr int kLabels = 50;

std::string TextOf(int i) { return "Label " + std::to_string(i); }

eng::TextStyle StyleOf(int i) {
    eng::TextStyle style;
    style.fontName = "Arial";
    style.fontSize = static_cast<float>(12 + i % 5);
    return style;
}

eng::Vec2 PlaceOf(int i) {
    return {static_cast<float>(i % 5) * 24 + 16, static_cast<float>(i / 5) * 12 + 8};
}

// The old way: each text drawn into a texture of its own.
eng::Sprite* OwnTextureLabel(int i) {
    eng::Image image;
    eng::TextRasterizer::getInstance()->render(TextOf(i), StyleOf(i), image);
    auto* texture = new eng::Texture2D();
    texture->initWithImage(&image, eng::Texture2D::PixelFormat::RGBA8888);
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    texture->release();
    return sprite;
}

eng::Sprite* AtlasLabel(int i) {
    eng::TextStyle style = StyleOf(i);
    return eng::LabelTTF::create(TextOf(i), style.fontName, style.fontSize);
}

struct Screens {
    eng::Node* atlas = nullptr;
    eng::Node* own = nullptr;
};

template <typename Make> eng::Node* LabelScreen(Make make) {
    eng::Node* holder = eng::Node::create();
    for (int i = 0; i < kLabels; ++i) {
        eng::Sprite* label = make(i);
        label->setPosition(PlaceOf(i));
        holder->addChild(label);
    }
    return holder;
}

Screens& SharedScreens() {
    static Screens screens = [] {
        Screens made;
        made.atlas = LabelScreen(AtlasLabel);
        made.own = LabelScreen(OwnTextureLabel);
        mobrel_bench::RunHiddenScreens({made.atlas, made.own}, 100);
        return made;
    }();
    return screens;
}

void Frames(benchmark::State& state, eng::Node* shown) {
    shown->setVisible(true);
    for (auto _ : state)
        eng::Director::getInstance()->mainLoop(1.0f / 60);
    state.counters["draw_calls"] =
        static_cast<double>(eng::Director::getInstance()->getRenderer()->getDrawCalls());
    shown->setVisible(false);
    eng::AutoreleasePool::getInstance()->clear();
}

void BM_AtlasLabelFrames(benchmark::State& state) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    Frames(state, SharedScreens().atlas);
}

void BM_OwnTextureLabelFrames(benchmark::State& state) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    Frames(state, SharedScreens().own);
}

const eng::Image& DrawnText() {
    static eng::Image* image = [] {
        auto* drawn = new eng::Image();
        eng::TextRasterizer::getInstance()->render("Gold: 12345", StyleOf(4), *drawn);
        return drawn;
    }();
    return *image;
}

// Region placed and released in an atlas that keeps one other region, so
// its page stays (as on a screen with labels) and only the upload is timed.
void BM_AtlasPlace(benchmark::State& state) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    eng::TextureAtlas atlas(512, 510, true);
    std::optional<eng::TextureAtlas::Region> keeper = atlas.place(DrawnText(), nullptr);
    for (auto _ : state) {
        std::optional<eng::TextureAtlas::Region> region = atlas.place(DrawnText(), nullptr);
        if (!region) return state.SkipWithError("the atlas refused the text");
        atlas.release(*region);
    }
    if (keeper) atlas.release(*keeper);
}

void BM_TextureUpload(benchmark::State& state) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    for (auto _ : state) {
        auto* texture = new eng::Texture2D();
        if (!texture->initWithImage(&DrawnText(), eng::Texture2D::PixelFormat::RGBA8888))
            return state.SkipWithError("the driver refused the texture");
        texture->release();
    }
}

BENCHMARK(BM_OwnTextureLabelFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtlasLabelFrames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextureUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AtlasPlace)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_AtlasLabelFrames", "BM_OwnTextureLabelFrames", 1.0, true},
         {"BM_AtlasPlace", "BM_TextureUpload", 1.5}});
}
