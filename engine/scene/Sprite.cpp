/*
 * Keeps one textured quad in step with a texture, a rectangle of it, a rotation, flips and a
 * colour, and queues it for drawing. The factories run an init method, and each of those passes
 * through the three-argument initWithTexture; later changes go through setTexture, setTextureRect
 * or the flip setters. These store the state first, then setTextureCoords derives the texture
 * coordinates and updateVertices the corner positions from it. draw() computes nothing and hands
 * the finished quad to the renderer.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// The caller's reference from new ends here either way: a failed sprite is released at once, a
// good one goes to the autorelease pool, so whoever keeps it must retain it.
Sprite* autoreleasedOrNull(Sprite* sprite, bool initialised) {
    if (!initialised) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(const Texture2D* texture) {
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}

void setTexCoords(TexturedVertex& vertex, float u, float v) {
    vertex.u = u;
    vertex.v = v;
}

void setVertexPosition(TexturedVertex& vertex, float x, float y) {
    vertex.x = x;
    vertex.y = y;
}

void swapTexCoords(TexturedVertex& a, TexturedVertex& b) {
    std::swap(a.u, b.u);
    std::swap(a.v, b.v);
}

} // namespace

Sprite::Sprite() = default;

Sprite::~Sprite() {
    if (m_texture) m_texture->release();
    if (m_programState) m_programState->release();
}

Sprite* Sprite::create() {
    Sprite* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithFile(file));
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file); // logs a failure
    return texture ? createWithTexture(texture, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Sprite* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = new Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("[sprite] no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// Succeeds with no texture and an empty rectangle. A texture given later by pointer leaves that
// rectangle empty, so setTextureRect is needed too before anything shows.
bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithTexture(Texture2D* texture) {
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionTextureColorNoMVP));
    setAnchorPoint(Vec2{0.5f, 0.5f});
    // Flips and offset are reset before the texture and rectangle are set, because those calls
    // compute the quad from them.
    m_flippedX = false;
    m_flippedY = false;
    m_unflippedOffset = Vec2();
    // Cleared ahead of updateBlendFunc, so a repeated init lets the texture pick the blend
    // function again.
    m_blendSet = false;
    setTexture(texture);
    updateBlendFunc(); // also when the texture is the one the sprite had
    setTextureRect(rect, rotated, rect.size);
    // Comes after updateBlendFunc, which settles whether opacity scales the colour written to the
    // corners.
    updateColor();
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("[sprite] no sprite frame given");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    // initWithTexture took the rectangle's own size as content size, with no offset; this puts the
    // frame's original size and offset in their place.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    if (file.empty()) {
        log("[sprite] no image file given");
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(file); // logs a failure
    return texture && initWithTexture(texture);
}

// The rectangle is kept when the texture changes: one 64 wide at x 0 ends at u 0.5 in a texture
// 128 wide, but at 0.25 in one 256 wide.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    updateBlendFunc();
    // Texture coordinates are relative to the texture's size.
    setTextureCoords(m_rect);
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file); // logs a failure
    // A failed load leaves the present texture and rectangle showing.
    if (!texture) return;
    setTexture(texture);
    setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    // A plain rectangle is untrimmed, so an offset left by an earlier sprite frame would shift it.
    m_unflippedOffset = Vec2();
    setTextureRect(rect, false, rect.size);
}

// The offset is not a parameter: m_unflippedOffset must already be right when this is called. The
// fields and content size are stored before the two updates that read them.
void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
    setTextureCoords(rect);
    updateVertices();
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Set first, since setTextureRect places the vertices with it.
    m_unflippedOffset = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("[sprite] no sprite frame named \"%s\"", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Rotation, offset and original size are not compared, so two frames over the same region both
// count as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The offset passed is the one before flipping, so the frame carries no trace of the flips and
    // can be set on this sprite again without mirroring twice.
    return SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_unflippedOffset,
                                          getContentSize());
}

void Sprite::setFlippedX(bool flipped) {
    if (flipped == m_flippedX) return;
    m_flippedX = flipped;
    // Computed afresh from the rectangle, so repeated flips cannot build up. The vertices follow
    // because a trimmed frame's offset is mirrored too.
    setTextureCoords(m_rect);
    updateVertices();
}

void Sprite::setFlippedY(bool flipped) {
    if (flipped == m_flippedY) return;
    m_flippedY = flipped;
    setTextureCoords(m_rect);
    updateVertices();
}

void Sprite::setBlendFunc(BlendFunc blend) {
    m_blend = blend;
    m_blendSet = true;
}

void Sprite::setGLProgramState(GLProgramState* state) {
    if (state == m_programState) return;
    if (state) state->retain();
    if (m_programState) m_programState->release();
    m_programState = state;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!m_texture || !m_programState) return;
    // The command is a member and the renderer gets its address, so a second draw before the queue
    // is rendered would overwrite the first.
    m_command.init(getGlobalZOrder(), m_texture->getName(), m_programState, m_blend, &m_quad, 1,
                   transform);
    renderer->addCommand(&m_command);
}

void Sprite::updateColor() { setQuadColor(getDrawColor()); }

void Sprite::setQuadColor(Color4B color) {
    m_quad.tl.color = color;
    m_quad.bl.color = color;
    m_quad.tr.color = color;
    m_quad.br.color = color;
}

// Texture coordinates run from the top-left corner of the image (v down). A
// rotated frame was turned 90 degrees clockwise into the texture: it covers
// rect.height texels across and rect.width down, its top-left corner at the
// region's top right and its bottom-left corner at the region's top left.
void Sprite::setTextureCoords(const Rect& rect) {
    // Avoids dividing by a zero size; the quad keeps its earlier coordinates.
    if (!m_texture || m_texture->getPixelsWide() <= 0 || m_texture->getPixelsHigh() <= 0) return;
    float wide = static_cast<float>(m_texture->getPixelsWide());
    float high = static_cast<float>(m_texture->getPixelsHigh());
    // For a rotated 30 x 40 rectangle at (10, 20) in a 100 x 200 texture, across is 40 and down is
    // 30: u runs from 0.1 to 0.5 and v from 0.1 to 0.25, and the image's top-left corner samples
    // (0.5, 0.1).
    float across = m_rectRotated ? rect.size.height : rect.size.width;
    float down = m_rectRotated ? rect.size.width : rect.size.height;
    float left = rect.origin.x / wide;
    float right = (rect.origin.x + across) / wide;
    float top = rect.origin.y / high;
    float bottom = (rect.origin.y + down) / high;

    TexturedQuad& quad = m_quad;
    if (m_rectRotated) {
        setTexCoords(quad.tl, right, top);
        setTexCoords(quad.tr, right, bottom);
        setTexCoords(quad.bl, left, top);
        setTexCoords(quad.br, left, bottom);
    } else {
        setTexCoords(quad.tl, left, top);
        setTexCoords(quad.tr, right, top);
        setTexCoords(quad.bl, left, bottom);
        setTexCoords(quad.br, right, bottom);
    }
    // Swapping corners after the rotation is resolved makes the flips act on the upright image,
    // whichever way it lies in the texture.
    if (m_flippedX) {
        swapTexCoords(quad.tl, quad.tr);
        swapTexCoords(quad.bl, quad.br);
    }
    if (m_flippedY) {
        swapTexCoords(quad.tl, quad.bl);
        swapTexCoords(quad.tr, quad.br);
    }
}

// The trimmed rectangle sits at its offset from the centre of the original
// size; a flip mirrors that offset along with the image.
void Sprite::updateVertices() {
    Vec2 offset = m_unflippedOffset;
    if (m_flippedX) offset.x = -offset.x;
    if (m_flippedY) offset.y = -offset.y;
    Size content = getContentSize();
    // A 60 x 40 rectangle with offset (10, -5) in a 100 x 80 original starts at (30, 15), leaving
    // 10 free on its right. Flipped on x it starts at 10, leaving 30 there.
    m_offsetPosition = Vec2{offset.x + (content.width - m_rect.size.width) / 2,
                            offset.y + (content.height - m_rect.size.height) / 2};
    float x1 = m_offsetPosition.x;
    float y1 = m_offsetPosition.y;
    // Width and height are not exchanged for a rotated frame: rotation lives in the texture
    // coordinates alone.
    float x2 = x1 + m_rect.size.width;
    float y2 = y1 + m_rect.size.height;
    setVertexPosition(m_quad.bl, x1, y1);
    setVertexPosition(m_quad.br, x2, y1);
    setVertexPosition(m_quad.tl, x1, y2);
    setVertexPosition(m_quad.tr, x2, y2);
}

// Premultiplied textures blend as such and scale colour by opacity; others
// blend straight alpha. A blend function set by hand stays.
void Sprite::updateBlendFunc() {
    bool premultiplied = m_texture && m_texture->hasPremultipliedAlpha();
    if (!m_blendSet)
        m_blend =
            premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // Applies even when the blend function was set by hand, because colour scaling follows how the
    // texture stores its alpha. No texture counts as straight alpha.
    setOpacityModifyRGB(premultiplied);
}

} // namespace eng
