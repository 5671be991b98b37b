// A frame of 10,000 sprites of one texture through the node tree and the
// renderer, against raw GLES 2 drawing the same quads: all in one draw call
// (the floor: the quads are already in world space and only uploaded), and
// one draw call per sprite (what a renderer without batching would issue).
// The time compared is the CPU time of the frame's thread: the software
// rasteriser fills on threads of its own and is fill-bound, a device's GPU is
// not, so the CPU side is what the engine decides. Quads are 2x2 pixels so
// filling costs little; the driver's own vertex work on this thread is in
// both sides. Also reported: bytes of heap per sprite.

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/HeadlessDirector.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/GLView.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kSprites = 10000;
constexpr int kFrame = 64;

struct Placement {
    float x;
    float y;
    float rotation;
};

std::vector<Placement> Placements() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0, kFrame);
    std::uniform_real_distribution<float> angle(0, 360);
    std::vector<Placement> placements(kSprites);
    for (Placement& placement : placements)
        placement = {coordinate(random), coordinate(random), angle(random)};
    return placements;
}

// The director with a headless view of kFrame pixels, for every benchmark.
bool StartDirector() { return mobrel_bench::StartHeadlessDirector(kFrame); }

eng::Texture2D* WhiteTexture() {
    static eng::Texture2D* texture = [] {
        const uint8_t pixels[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 255, 255, 255};
        auto* made = new eng::Texture2D();
        made->initWithData(pixels, sizeof pixels, eng::Texture2D::PixelFormat::RGBA8888, 2, 2,
                           {2, 2});
        return made;
    }();
    return texture;
}

eng::Scene* SceneOfSprites() {
    eng::Scene* scene = eng::Scene::create();
    for (const Placement& placement : Placements()) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(WhiteTexture());
        sprite->setPosition(placement.x, placement.y);
        sprite->setRotation(placement.rotation);
        scene->addChild(sprite);
    }
    return scene;
}

void BM_EngineFrame(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    eng::Director* director = eng::Director::getInstance();
    // The benchmark function runs several times; the scene is made once.
    if (!director->getRunningScene()) {
        director->runWithScene(SceneOfSprites());
        director->mainLoop(0);
    }
    glFinish();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(director->getRenderer()->getDrawCalls());
    state.counters["quads"] = static_cast<double>(director->getRenderer()->getDrawnQuads());
}

// --- raw GLES 2 ---------------------------------------------------------------

const char kVertexShader[] = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_matrix;
varying vec4 v_color;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_matrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
})";

const char kFragmentShader[] = R"(
precision mediump float;
varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); })";

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint RawProgram() {
    static GLuint program = [] {
        GLuint made = glCreateProgram();
        glAttachShader(made, Compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(made, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
        glBindAttribLocation(made, 0, "a_position");
        glBindAttribLocation(made, 1, "a_color");
        glBindAttribLocation(made, 2, "a_texCoord");
        glLinkProgram(made);
        return made;
    }();
    return program;
}

// The quad of a 2x2 sprite at a placement, in world space.
eng::TexturedQuad WorldQuad(const Placement& placement) {
    float radians = -placement.rotation * 3.14159265f / 180;
    float c = std::cos(radians), s = std::sin(radians);
    auto corner = [&](float dx, float dy, float u, float v) {
        eng::TexturedVertex vertex;
        vertex.x = placement.x + dx * c - dy * s;
        vertex.y = placement.y + dx * s + dy * c;
        vertex.u = u;
        vertex.v = v;
        return vertex;
    };
    return {corner(-1, 1, 0, 0), corner(-1, -1, 0, 1), corner(1, 1, 1, 0), corner(1, -1, 1, 1)};
}

std::vector<GLushort> QuadIndices(int quads) {
    std::vector<GLushort> indices;
    indices.reserve(static_cast<size_t>(quads) * 6);
    for (int i = 0; i < quads; ++i) {
        GLushort base = static_cast<GLushort>(i * 4);
        for (int corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<GLushort>(base + corner));
    }
    return indices;
}

void PointAttributes() {
    const GLsizei stride = sizeof(eng::TexturedVertex);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(eng::TexturedVertex, x)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(eng::TexturedVertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(eng::TexturedVertex, u)));
}

// Binds the raw program, the texture and fresh buffers; returns the buffers.
std::pair<GLuint, GLuint> PrepareRaw(const eng::Mat4& matrix) {
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glUseProgram(RawProgram());
    glUniformMatrix4fv(glGetUniformLocation(RawProgram(), "u_matrix"), 1, GL_FALSE, matrix.m);
    glUniform1i(glGetUniformLocation(RawProgram(), "u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, WhiteTexture()->getName());
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    return {buffers[0], buffers[1]};
}

void FinishRaw(std::pair<GLuint, GLuint> buffers) {
    GLuint names[2] = {buffers.first, buffers.second};
    glDeleteBuffers(2, names);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // The engine's state cache does not know what was changed here.
    eng::Director::getInstance()->onContextRecreated();
}

const eng::Mat4& Projection() {
    static const eng::Mat4 projection = eng::Mat4::orthographic(0, kFrame, 0, kFrame, -1024, 1024);
    return projection;
}

void BM_RawOneDrawCall(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    std::vector<eng::TexturedQuad> quads;
    for (const Placement& placement : Placements())
        quads.push_back(WorldQuad(placement));
    std::vector<GLushort> indices = QuadIndices(kSprites);
    auto buffers = PrepareRaw(Projection());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(),
                 GL_STATIC_DRAW);
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, quads.size() * sizeof(eng::TexturedQuad), quads.data(),
                     GL_DYNAMIC_DRAW);
        PointAttributes();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                       nullptr);
        view->swapBuffers();
        glFinish();
    }
    FinishRaw(buffers);
}

// One static quad, moved by a matrix per sprite.
void BM_RawDrawCallPerSprite(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    std::vector<Placement> placements = Placements();
    eng::TexturedQuad quad = WorldQuad({0, 0, 0});
    std::vector<GLushort> indices = QuadIndices(1);
    auto buffers = PrepareRaw(Projection());
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, &quad, GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLushort), indices.data(),
                 GL_STATIC_DRAW);
    PointAttributes();
    GLint matrixLocation = glGetUniformLocation(RawProgram(), "u_matrix");
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (const Placement& placement : placements) {
            eng::Mat4 matrix = Projection() * eng::Mat4::translation(placement.x, placement.y);
            glUniformMatrix4fv(matrixLocation, 1, GL_FALSE, matrix.m);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        view->swapBuffers();
        glFinish();
    }
    FinishRaw(buffers);
}

// Heap bytes taken by one sprite in a scene (node, quad, command and the
// scene's child slot), over 10,000 of them.
void BM_BytesPerSprite(benchmark::State& state) {
    if (!StartDirector()) return state.SkipWithError("no GL context");
    double bytesPerSprite = 0;
    for (auto _ : state) {
        eng::AutoreleasePool::getInstance()->clear();
        size_t before = mallinfo2().uordblks;
        eng::Scene* scene = SceneOfSprites();
        scene->retain();
        eng::AutoreleasePool::getInstance()->clear();
        size_t after = mallinfo2().uordblks;
        scene->release();
        bytesPerSprite = static_cast<double>(after - before) / kSprites;
    }
    state.counters["bytes_per_sprite"] = bytesPerSprite;
    state.counters["sizeof_Sprite"] = sizeof(eng::Sprite);
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawOneDrawCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDrawCallPerSprite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BytesPerSprite)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // The driver takes a new vertex store of about 1 MB from malloc for every
    // upload. Left to itself glibc moves its mmap and trim thresholds as such
    // blocks come and go, and which program gets its pages faulted in afresh
    // every frame then depends on the heap's history, not on the code: fixed
    // thresholds give both sides the same allocator.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    return mobrel_bench::RunWithRatios(argc, argv,
                                       {{"BM_EngineFrame", "BM_RawOneDrawCall", 1.5, true},
                                        {"BM_EngineFrame", "BM_RawDrawCallPerSprite", 1.0, true}});
}
