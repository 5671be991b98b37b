/*
 * Draws a sprite through a fragment program that multiplies its colours by a hue matrix. Changes
 * of hue, colour or opacity lead to a rebuilt matrix and then to showHueState, which picks the
 * program state for that matrix and opacity and gives up the previous one. States are shared
 * between sprites, so a sprite moves to another state rather than altering the one it has. Nothing
 * is shown with the hue program until initShader has stored it.
 */
#include "Classes/guiEX/SpriteWithHue.h"

#include "Classes/guiEX/HueProgramStates.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StandardShaders.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

// The vertex colour is left out on purpose: only the matrix and the opacity
// colour the texel.
const char* const kHueFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform mat3 u_hue;
uniform float u_alpha;
varying vec2 v_texCoord;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(u_hue * texel.rgb, texel.a * u_alpha);
}
)";

// The cached hue program, built on first use; null (logged by the program)
// when it does not build.
eng::GLProgram* hueProgram() {
    eng::GLProgramCache* cache = eng::GLProgramCache::getInstance();
    if (eng::GLProgram* program = cache->getGLProgram(SpriteWithHue::kHueProgramName))
        return program;
    // The batched quads arrive in world space: the standard vertex program
    // without the model-view matrix.
    const eng::StandardShader* quads =
        eng::findStandardShader(eng::GLProgram::kPositionTextureColorNoMVP);
    eng::GLProgram* program = eng::GLProgram::createWithSources(SpriteWithHue::kHueProgramName,
                                                                quads->vertexSource, kHueFragment);
    if (!program) return nullptr;
    cache->addGLProgram(program, SpriteWithHue::kHueProgramName);
    // The reference from creation is given up once the cache has the program, so callers get a
    // pointer they do not own and must not release.
    program->release();
    return program;
}

// mat = mat * rotation.
void multiplyBy(SpriteWithHue::Matrix mat, const SpriteWithHue::Matrix rotation) {
    // matrixMult multiplies its second argument by its first, hence the swapped order here.
    SpriteWithHue::matrixMult(rotation, mat, mat);
}

} // namespace

const char* const SpriteWithHue::kHueProgramName = "mobrel.SpriteWithHue";

SpriteWithHue::SpriteWithHue() = default;

SpriteWithHue::~SpriteWithHue() {
    // The pointer is kept aside and the state taken off the sprite first, so that the sprite's own
    // use no longer counts when dropIfUnused looks at it.
    eng::GLProgramState* state = m_hueState;
    setGLProgramState(nullptr);
    HueProgramStates::dropIfUnused(state);
}

SpriteWithHue* SpriteWithHue::create(const std::string& file) {
    return eng::autoreleasedIfInitialised(new SpriteWithHue(),
                                          [&](SpriteWithHue* s) { return s->initWithFile(file); });
}

SpriteWithHue* SpriteWithHue::create(const std::string& file, const eng::Rect& rect) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file); // logs a failure
    return texture ? createWithTexture(texture, rect, false) : nullptr;
}

SpriteWithHue* SpriteWithHue::createWithTexture(eng::Texture2D* texture) {
    return eng::autoreleasedIfInitialised(
        new SpriteWithHue(), [&](SpriteWithHue* s) { return s->initWithTexture(texture); });
}

SpriteWithHue* SpriteWithHue::createWithTexture(eng::Texture2D* texture, const eng::Rect& rect,
                                                bool rotated) {
    return eng::autoreleasedIfInitialised(new SpriteWithHue(), [&](SpriteWithHue* s) {
        return s->initWithTexture(texture, rect, rotated);
    });
}

SpriteWithHue* SpriteWithHue::createWithSpriteFrame(eng::SpriteFrame* frame) {
    return eng::autoreleasedIfInitialised(
        new SpriteWithHue(), [&](SpriteWithHue* s) { return s->initWithSpriteFrame(frame); });
}

SpriteWithHue* SpriteWithHue::createWithSpriteFrameName(const std::string& name) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        // Reported as the engine's assertion reads, but not fatal: a frame
        // name often comes from game data.
        eng::log("Invalid spriteFrameName: %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// Resets the hue to 0, so a hue has to be set after initialisation. When the hue program does not
// build, no state is ever made and a first initialisation fails.
bool SpriteWithHue::initWithTexture(eng::Texture2D* texture, const eng::Rect& rect, bool rotated) {
    if (!texture || !eng::Sprite::initWithTexture(texture, rect, rotated)) return false;
    setupDefaultSettings();
    initShader();
    return m_hueState != nullptr;
}

void SpriteWithHue::setupDefaultSettings() { m_hue = 0; }

void SpriteWithHue::initShader() {
    eng::GLProgram* program = hueProgram();
    if (!program) return;
    m_hueProgram = program;
    // Colour updates during the base's initialisation returned early for want of a program, so
    // this call makes the first state.
    updateColor();
}

void SpriteWithHue::setHue(float hue) {
    m_hue = hue;
    updateColorMatrix();
}

void SpriteWithHue::updateColor() {
    eng::Sprite::updateColor();
    updateColorMatrix();
    updateAlpha();
}

void SpriteWithHue::updateColorMatrix() {
    // The matrix is rebuilt from the angle each time because the opacity is multiplied in place:
    // reusing the old one would compound it, and two updates at 0.5 would leave 0.25.
    hueMatrix(m_hueMatrix, m_hue);
    premultiplyAlpha(m_hueMatrix, getAlpha());
    showHueState();
}

void SpriteWithHue::updateAlpha() { showHueState(); }

void SpriteWithHue::showHueState() {
    // The sprite's colour changes during the base's initialisation, before
    // it has the hue program.
    if (!m_hueProgram) return;
    HueProgramStates::Values values;
    // Flattens row by row: i = 5 reads row 1, column 2.
    for (int i = 0; i < 9; ++i)
        values[i] = m_hueMatrix[i / 3][i % 3];
    float alpha = getAlpha();
    eng::GLProgramState* state =
        HueProgramStates::stateFor(m_hueProgram, values, alpha, [this, &values, alpha] {
            eng::GLProgramState* made = eng::GLProgramState::create(m_hueProgram);
            // The nine values are captured by copy because the callback runs at draw time, after
            // this local array is gone.
            made->setUniformCallback("u_hue", [values](eng::GLProgram* program, GLint location) {
                hueUniformCallback(program, location, values.data());
            });
            made->setUniformFloat("u_alpha", alpha);
            return made;
        });
    // Set every time: initialising the sprite again puts the plain program back.
    setGLProgramState(state);
    if (state == m_hueState) return;
    // The old state is offered for dropping only after the sprite has switched to the new one. On
    // the first call the old pointer is null.
    HueProgramStates::dropIfUnused(std::exchange(m_hueState, state));
}

float SpriteWithHue::getAlpha() const { return getDisplayedOpacity() / 255.0f; }

void SpriteWithHue::hueUniformCallback(eng::GLProgram*, int location, const float* mat) {
    // OpenGL ES 2 accepts only GL_FALSE for the transpose argument. Rows therefore arrive as
    // columns, and the red output is r * mat[0][0] + g * mat[1][0] + b * mat[2][0].
    glUniformMatrix3fv(location, 1, GL_FALSE, mat);
}

// In the three rotation builders rs and rc are the sine and cosine of the turn, unchecked: unless
// their squares add up to 1, the matrix scales as well. Negating rs gives the opposite turn, which
// is how hueMatrix undoes its first two.
void SpriteWithHue::xRotateMat(Matrix mat, float rs, float rc) {
    const Matrix rows = {{1, 0, 0}, {0, rc, rs}, {0, -rs, rc}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            mat[y][x] = rows[y][x];
}

void SpriteWithHue::yRotateMat(Matrix mat, float rs, float rc) {
    const Matrix rows = {{rc, 0, -rs}, {0, 1, 0}, {rs, 0, rc}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            mat[y][x] = rows[y][x];
}

void SpriteWithHue::zRotateMat(Matrix mat, float rs, float rc) {
    const Matrix rows = {{rc, rs, 0}, {-rs, rc, 0}, {0, 0, 1}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            mat[y][x] = rows[y][x];
}

void SpriteWithHue::matrixMult(const Matrix a, const Matrix b, Matrix c) {
    // The product is finished in a temporary because c may be one of the inputs; writing straight
    // into it would overwrite elements that later sums still read.
    Matrix product;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            product[y][x] = b[y][0] * a[0][x] + b[y][1] * a[1][x] + b[y][2] * a[2][x];
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            c[y][x] = product[y][x];
}

// Turns the grey axis onto z, rotates about z by the angle, and turns it
// back: 1/sqrt(2) and 1/sqrt(3), sqrt(2/3) are the sines and cosines of
// those turns. No luminance correction.
void SpriteWithHue::hueMatrix(Matrix mat, float angle) {
    // As a row vector, grey (1, 1, 1) becomes (1, 0, 1.414) after the x turn and (0, 0, 1.732)
    // after the y turn. The z turn leaves that alone, so greys keep their value at any angle. The
    // turns are undone in reverse order, y before x. At 2 pi / 3, pure red comes out as green.
    Matrix rotation;
    xRotateMat(mat, 0.70710677f, 0.70710677f);
    yRotateMat(rotation, -0.57735026f, 0.8164966f);
    multiplyBy(mat, rotation);
    zRotateMat(rotation, static_cast<float>(std::sin(static_cast<double>(angle))),
               static_cast<float>(std::cos(static_cast<double>(angle))));
    multiplyBy(mat, rotation);
    yRotateMat(rotation, 0.57735026f, 0.8164966f);
    multiplyBy(mat, rotation);
    xRotateMat(rotation, -0.70710677f, 0.70710677f);
    multiplyBy(mat, rotation);
}

// Scales RGB by the same opacity that the shader applies to the texel's alpha: at 0.5 both halve,
// which keeps the output premultiplied.
void SpriteWithHue::premultiplyAlpha(Matrix mat, float alpha) {
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            mat[y][x] *= alpha;
}
