/*
 * Masks a picture in the fragment shader by swapping the picture's program state for one owned by
 * this node. The picture is a child and draws itself; the node's own draw only refreshes the
 * uniforms that say where the mask lies and which texture it uses. The stencil sprite is never
 * added as a child: it serves as the source of the mask's position, corners and texture
 * coordinates. setSprite lends the program state to a picture and takes it back when the picture
 * is replaced, as the destructor does at the end.
 */
#include "Classes/guiEX/MaskSprite.h"

#include "engine/base/Assert.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

const char* const MaskSprite::kProgramName = "mobrel.MaskSprite";

namespace {

// A GL sampler that is never assigned reads unit 0; the mask takes another unit so that both
// textures can be bound for the same draw.
constexpr int kMaskTextureUnit = 1;

// Quads arrive in world space; the mask coordinate is the position mapped
// into the stencil's rectangle.
const char* const kMaskVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_PMatrix;
uniform mat4 u_worldToMask;
varying vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_maskCoord;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_maskCoord = (u_worldToMask * a_position).xy;
}
)";

// As the stencil test would: a hard edge at the threshold, nothing blended.
const char* const kMaskFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_maskTexture;
uniform vec4 u_maskRect;
uniform float u_maskPresent;
uniform float u_inverted;
uniform float u_alphaValue;
varying vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_maskCoord;
void main() {
    vec2 inside = step(vec2(0.0), v_maskCoord) * step(v_maskCoord, vec2(1.0));
    vec2 maskTexCoord = u_maskRect.xy + v_maskCoord * u_maskRect.zw;
    float alpha = texture2D(u_maskTexture, maskTexCoord).a * inside.x * inside.y * u_maskPresent;
    float shown = alpha > u_alphaValue ? 1.0 : 0.0;
    if (abs(shown - u_inverted) < 0.5) discard;
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Made once and kept in the program cache, which builds it again after a
// lost context.
eng::GLProgram* maskProgram() {
    eng::GLProgramCache* cache = eng::GLProgramCache::getInstance();
    if (eng::GLProgram* program = cache->getGLProgram(MaskSprite::kProgramName)) return program;
    eng::GLProgram* program =
        eng::GLProgram::createWithSources(MaskSprite::kProgramName, kMaskVertex, kMaskFragment);
    if (!program) return nullptr;
    cache->addGLProgram(program, MaskSprite::kProgramName);
    // The cache's reference keeps the program alive from here on, so callers get a borrowed
    // pointer and must not release it.
    program->release();
    return program;
}

} // namespace

MaskSprite* MaskSprite::create(eng::Sprite* mask, eng::Sprite* picture, bool inverted,
                               eng::Vec2 offset) {
    // Handed to the pool first: a failed assertion during a script's call
    // leaves the initialisation by a script error.
    auto* node = new MaskSprite();
    node->autorelease();
    return node->initWithMaskSprite(mask, picture, inverted, offset) ? node : nullptr;
}

MaskSprite* MaskSprite::create(const std::string& maskFile, const std::string& pictureFile,
                               bool inverted, eng::Vec2 offset) {
    eng::Sprite* mask = eng::Sprite::create(maskFile);
    eng::Sprite* picture = eng::Sprite::create(pictureFile);
    if (!mask || !picture) return nullptr;
    return create(mask, picture, inverted, offset);
}

MaskSprite::~MaskSprite() {
    // Comes first because it needs both the picture and m_programState alive: a picture that
    // outlives this node goes on drawing with its own state.
    restorePictureProgram();
    if (m_sprite) m_sprite->release();
    if (m_stencil) m_stencil->release();
    if (m_maskTexture) m_maskTexture->release();
    if (m_programState) m_programState->release();
}

bool MaskSprite::initWithMaskSprite(eng::Sprite* mask, eng::Sprite* picture, bool inverted,
                                    eng::Vec2 offset) {
    ENG_ASSERT(mask, "Mask must not be nil.");
    ENG_ASSERT(picture, "onSprite must not be nil.");
    m_inverted = inverted;
    setSprite(picture);
    eng::Texture2D* texture = mask->getTexture();
    // A mask without a texture fails the initialisation. The mask sprite itself is not kept, only
    // its texture and the region it shows.
    if (!texture) return false;
    // The part of its texture the mask sprite shows: a sheet's frame, a
    // label's region of a shared page.
    m_stencil = eng::Sprite::createWithTexture(texture, mask->getTextureRect(),
                                               mask->isTextureRectRotated());
    if (!m_stencil) return false;
    m_stencil->retain();
    // The offset shifts the mask against the picture, since worldToStencil includes the stencil's
    // transform.
    m_stencil->setPosition(offset);
    texture->retain();
    m_maskTexture = texture;
    return true;
}

void MaskSprite::needsLayout() {
    if (!m_maskTexture || !m_stencil) return;
    // A stencil of 100 x 60 puts both at (50, 30). This replaces the offset given at
    // initialisation.
    eng::Size size = m_stencil->getContentSize();
    eng::Vec2 centre{size.width * 0.5f, size.height * 0.5f};
    if (m_sprite) m_sprite->setPosition(centre);
    if (m_stencil) m_stencil->setPosition(centre);
}

void MaskSprite::setMaskTexture(eng::Texture2D* texture) {
    if (texture == m_maskTexture) return;
    if (texture) texture->retain();
    if (m_maskTexture) m_maskTexture->release();
    m_maskTexture = texture;
    // A new texture is used whole, whatever region the old mask showed. With null the stencil
    // keeps its geometry, and draw reports the mask as absent: the picture vanishes, or shows
    // completely when inverted.
    if (m_stencil && texture) {
        m_stencil->setTexture(texture);
        m_stencil->setTextureRect(eng::Rect({0, 0}, texture->getContentSize()));
    }
}

void MaskSprite::setSprite(eng::Sprite* sprite) {
    if (sprite == m_sprite) return;
    if (sprite) sprite->retain();
    if (m_sprite) {
        // Done while m_sprite is still the outgoing picture, which would otherwise leave with this
        // node's mask uniforms.
        restorePictureProgram();
        m_sprite->removeFromParentAndCleanup(true);
        m_sprite->release();
    }
    m_sprite = sprite;
    if (!m_sprite) return;
    addChild(m_sprite);
    usePictureProgram();
}

bool MaskSprite::ensureProgramState() {
    // Each node has its own state, because the mask's place, texture and inversion are uniforms
    // that differ between nodes.
    if (m_programState) return true;
    eng::GLProgram* program = maskProgram();
    if (!program) return false;
    m_programState = eng::GLProgramState::create(program); // its reference is ours
    // The shader compares with "greater than", so an alpha of exactly 0.5 counts as transparent.
    m_programState->setUniformFloat("u_alphaValue", kAlphaThreshold);
    return true;
}

void MaskSprite::usePictureProgram() {
    // If the program cannot be built, the picture keeps its own state and is drawn unmasked.
    if (!ensureProgramState()) return;
    m_pictureState = m_sprite->getGLProgramState();
    // Retained before the swap, which may drop the sprite's reference to it.
    if (m_pictureState) m_pictureState->retain();
    m_sprite->setGLProgramState(m_programState);
}

void MaskSprite::restorePictureProgram() {
    // A picture that has been given another state in the meantime keeps that one.
    if (!m_sprite || m_sprite->getGLProgramState() != m_programState) return;
    m_sprite->setGLProgramState(m_pictureState);
    if (m_pictureState) m_pictureState->release();
    m_pictureState = nullptr;
}

eng::Mat4 MaskSprite::worldToStencil(const eng::Mat4& transform) const {
    const eng::TexturedQuad& quad = m_stencil->getQuad();
    float width = quad.tr.x - quad.bl.x;
    float height = quad.tr.y - quad.bl.y;
    eng::Mat4 toUnit;
    // Maps x to (x - left) / width: for corners at 10 and 210, x = 60 gives 60 / 200 - 10 / 200 =
    // 0.25. A side of zero length gets scale 0 instead of a division by zero.
    toUnit.m[0] = width != 0 ? 1 / width : 0;
    toUnit.m[5] = height != 0 ? 1 / height : 0;
    toUnit.m[12] = -quad.bl.x * toUnit.m[0];
    toUnit.m[13] = -quad.bl.y * toUnit.m[5];
    // Read from right to left: the inverse takes a world position into the stencil's own space,
    // then toUnit scales it to the rectangle.
    return toUnit * (transform * m_stencil->getNodeToParentTransform()).inverse();
}

void MaskSprite::draw(eng::Renderer*, const eng::Mat4& transform, uint32_t) {
    if (!m_programState || !m_stencil) return;
    bool present = m_maskTexture != nullptr;
    // Set every frame: the node moves, and a texture made again after a lost
    // context has another name.
    m_programState->setUniformFloat("u_maskPresent", present ? 1.0f : 0.0f);
    // The shader discards where the mask result equals this value: at 0 the transparent parts go,
    // at 1 the opaque ones.
    m_programState->setUniformFloat("u_inverted", m_inverted ? 1.0f : 0.0f);
    m_programState->setUniformMat4("u_worldToMask", worldToStencil(transform));
    if (present) {
        m_programState->setUniformTexture("u_maskTexture", m_maskTexture->getName(),
                                          kMaskTextureUnit);
        const eng::TexturedQuad& quad = m_stencil->getQuad();
        // Origin and extent of the mask's region: with u running from 0.25 to 0.75 the extent is
        // 0.5, and a mask coordinate of 0.5 samples at 0.25 + 0.5 * 0.5 = 0.5. An extent may be
        // negative when v runs downwards.
        m_programState->setUniformVec4("u_maskRect", quad.bl.u, quad.bl.v, quad.tr.u - quad.bl.u,
                                       quad.tr.v - quad.bl.v);
    }
}
