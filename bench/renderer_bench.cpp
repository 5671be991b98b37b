// The renderer's batching against the raw GL it stands on. 2,000 one-pixel
// quads (one command each, so the per-command work shows, not the fill):
// - raw GL: the same quads, already in world space, uploaded with one
//   glBufferData and drawn with one glDrawElements;
// - one material: the renderer transforms and batches them into one draw;
// - two materials interleaved, side by side: every command joins the run of
//   its material two runs back, so the quads are regrouped before the upload
//   (a run's box is the union of its quads, so rows that the other
//   material's box already spans open new runs: a few dozen draws, not
//   2,000);
// - 32 materials side by side against 32 materials on one pixel: in both
//   nearly every command opens a draw of its own, but side by side it first
//   looks back over the most runs the renderer looks at, while on one pixel
//   the run before already covers it; the ratio is the price of the looking.
// Frame times are the CPU time of the frame's thread (llvmpipe rasterises on
// threads of its own).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <deque>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/HeadlessDirector.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"

namespace {

constexpr int kFrame = 64;
constexpr int kQuads = 2000;

// A one-pixel quad at the i-th place of a 64-wide grid, in world space.
eng::TexturedQuad quadAt(int i, bool stacked = false) {
    float x = stacked ? 0 : static_cast<float>(i % kFrame);
    float y = stacked ? 0 : static_cast<float>(i / kFrame % kFrame);
    eng::Color4B white(255, 255, 255, 255);
    eng::TexturedQuad quad;
    quad.tl = {x, y + 1, 0, white, 0, 1};
    quad.bl = {x, y, 0, white, 0, 0};
    quad.tr = {x + 1, y + 1, 0, white, 1, 1};
    quad.br = {x + 1, y, 0, white, 1, 0};
    return quad;
}

GLuint solidTexture(GLubyte shade) {
    const GLubyte texel[4] = {shade, shade, shade, 255};
    GLuint texture = 0;
    glGenTextures(1, &texture);
    eng::gl::bindTexture2D(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    return texture;
}

eng::GLProgramState* quadState() {
    return eng::GLProgramState::getOrCreateWithGLProgramName(
        eng::GLProgram::kPositionTextureColorNoMVP);
}

// A frame of the quads, the i-th drawn with the (i % materials)-th texture;
// stacked, all on the first pixel.
void RendererFrames(benchmark::State& state, int materials, bool stacked = false) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    std::vector<GLuint> textures;
    for (int m = 0; m < materials; ++m)
        textures.push_back(solidTexture(static_cast<GLubyte>(255 - m)));
    std::vector<eng::TexturedQuad> quads;
    for (int i = 0; i < kQuads; ++i)
        quads.push_back(quadAt(i, stacked));
    std::vector<eng::QuadCommand> commands(kQuads);
    auto renderer = std::make_unique<eng::Renderer>();
    renderer->setProjection(eng::Mat4::orthographic(0, kFrame, 0, kFrame, -1024, 1024));
    for (auto _ : state) {
        for (int i = 0; i < kQuads; ++i) {
            commands[i].init(0, textures[i % materials], quadState(),
                             eng::BlendFunc::ALPHA_PREMULTIPLIED, &quads[i], 1, eng::Mat4());
            renderer->addCommand(&commands[i]);
        }
        renderer->render();
        glFinish();
    }
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawCalls());
    renderer.reset();
    for (GLuint texture : textures)
        eng::gl::deleteTexture(texture);
}

void BM_RendererOneMaterial(benchmark::State& state) { RendererFrames(state, 1); }
void BM_RendererTwoMaterialsInterleaved(benchmark::State& state) { RendererFrames(state, 2); }
void BM_Renderer32MaterialsSideBySide(benchmark::State& state) { RendererFrames(state, 32); }
void BM_Renderer32MaterialsOnOnePixel(benchmark::State& state) { RendererFrames(state, 32, true); }

void BM_RawGLOneDraw(benchmark::State& state) {
    if (!mobrel_bench::StartHeadlessDirector(kFrame)) return state.SkipWithError("no GL context");
    GLuint texture = solidTexture(255);
    std::vector<eng::TexturedQuad> quads;
    std::vector<GLushort> indices;
    for (int i = 0; i < kQuads; ++i) {
        quads.push_back(quadAt(i));
        auto first = static_cast<GLushort>(i * 4);
        for (GLushort corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<GLushort>(first + corner));
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    eng::gl::bindElementBuffer(buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    eng::GLProgramState* programState = quadState();
    eng::Mat4 projection = eng::Mat4::orthographic(0, kFrame, 0, kFrame, -1024, 1024);
    constexpr GLsizei stride = sizeof(eng::TexturedVertex);
    for (auto _ : state) {
        programState->apply(projection, eng::Mat4());
        eng::gl::bindTexture2D(texture);
        eng::gl::blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        eng::gl::bindArrayBuffer(buffers[0]);
        eng::gl::bindElementBuffer(buffers[1]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(quads[0])),
                     quads.data(), GL_DYNAMIC_DRAW);
        eng::gl::enableVertexAttribs(eng::gl::kAttribFlagPosColorTex);
        glVertexAttribPointer(eng::kVertexAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(eng::TexturedVertex, x)));
        glVertexAttribPointer(eng::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(eng::TexturedVertex, color)));
        glVertexAttribPointer(eng::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(eng::TexturedVertex, u)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                       nullptr);
        glFinish();
    }
    eng::gl::bindArrayBuffer(0);
    eng::gl::bindElementBuffer(0);
    glDeleteBuffers(2, buffers);
    eng::gl::deleteTexture(texture);
}

BENCHMARK(BM_RawGLOneDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererOneMaterial)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RendererTwoMaterialsInterleaved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Renderer32MaterialsSideBySide)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Renderer32MaterialsOnOnePixel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_RendererOneMaterial", "BM_RawGLOneDraw", 3, true},
         {"BM_RendererTwoMaterialsInterleaved", "BM_RendererOneMaterial", 1.5, true},
         {"BM_Renderer32MaterialsSideBySide", "BM_Renderer32MaterialsOnOnePixel", 1.2, true}});
}
