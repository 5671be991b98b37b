#include "engine/ui/Scale9Sprite.h"

#include <algorithm>
#include <optional>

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

// One of the three parts along an axis: the interval of the original region
// it shows and the interval of the node it fills.
struct Span {
    float source0;
    float source1;
    float target0;
    float target1;
};

// The low cap, the middle and the high cap along an axis of `length` stretched
// to `target`. Caps wider together than the target shrink in proportion.
std::array<Span, 3> spansAlong(float length, float lowCap, float highCap, float target) {
    float caps = lowCap + highCap;
    float shrink = caps > target && caps > 0 ? target / caps : 1;
    float low = lowCap * shrink;
    float high = highCap * shrink;
    return {{{0, lowCap, 0, low},
             {lowCap, length - highCap, low, target - high},
             {length - highCap, length, target - high, target}}};
}

// The part of a span the trimmed rectangle [covered0, covered1] covers, none
// when it covers nothing or the span fills nothing.
std::optional<Span> coveredPart(const Span& span, float covered0, float covered1) {
    float source0 = std::max(span.source0, covered0);
    float source1 = std::min(span.source1, covered1);
    if (source1 <= source0 || span.target1 <= span.target0) return std::nullopt;
    float scale = (span.target1 - span.target0) / (span.source1 - span.source0);
    return Span{source0, source1, span.target0 + (source0 - span.source0) * scale,
                span.target0 + (source1 - span.source0) * scale};
}

void setVertexPosition(TexturedVertex& vertex, float x, float y) {
    vertex.x = x;
    vertex.y = y;
}

Scale9Sprite* autoreleasedOrNull(Scale9Sprite* sprite, bool initialised) {
    if (!initialised) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

Scale9Sprite::Scale9Sprite() = default;

Scale9Sprite::~Scale9Sprite() {
    if (m_texture) m_texture->release();
    if (m_programState) m_programState->release();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file); // logs a failure
    if (!texture) return nullptr;
    return create(file, Rect(Vec2(), texture->getContentSize()), capInsets);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect,
                                   const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file); // logs a failure
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture, rect), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    return autoreleasedOrNull(sprite, sprite->initWithSpriteFrame(frame, capInsets));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name,
                                                      const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("[scale9] no sprite frame named \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) {
        log("[scale9] no sprite frame given");
        return false;
    }
    Texture2D* texture = frame->getTexture();
    if (!texture) {
        // A frame of a file that does not load has been logged by the cache.
        if (frame->getTextureFile().empty()) log("[scale9] the sprite frame has no texture");
        return false;
    }
    texture->retain();
    m_texture = texture;
    m_programState =
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::kPositionTextureColorNoMVP);
    m_programState->retain();
    m_rect = frame->getRect();
    m_rotated = frame->isRotated();
    m_offset = frame->getOffset();
    m_originalSize = frame->getOriginalSize();
    m_capInsets = capInsets;
    setAnchorPoint(Vec2{0.5f, 0.5f});
    updateBlendFunc();
    setContentSize(m_originalSize);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    m_capInsets = capInsets;
    layoutQuads();
}

void Scale9Sprite::setContentSize(Size size) {
    ColorNode::setContentSize(size);
    layoutQuads();
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!m_texture || m_quadCount == 0) return;
    m_command.init(getGlobalZOrder(), m_texture->getName(), m_programState, m_blend, m_quads.data(),
                   m_quadCount, transform);
    renderer->addCommand(&m_command);
}

void Scale9Sprite::updateColor() {
    Color4B color = getDrawColor();
    for (size_t i = 0; i < m_quadCount; ++i) {
        m_quads[i].tl.color = color;
        m_quads[i].bl.color = color;
        m_quads[i].tr.color = color;
        m_quads[i].br.color = color;
    }
}

// Rows run bottom up (the node's y), so the bottom cap is the part of the
// image below the insets.
void Scale9Sprite::layoutQuads() {
    m_quadCount = 0;
    if (!m_texture) return;
    Rect insets = effectiveCapInsets();
    Size whole = m_originalSize;
    Size target = getContentSize();
    std::array<Span, 3> columns =
        spansAlong(whole.width, insets.getMinX(), whole.width - insets.getMaxX(), target.width);
    std::array<Span, 3> rows =
        spansAlong(whole.height, whole.height - insets.getMaxY(), insets.getMinY(), target.height);
    Vec2 trimmed = trimmedOrigin();
    for (const Span& row : rows) {
        std::optional<Span> y = coveredPart(row, trimmed.y, trimmed.y + m_rect.size.height);
        if (!y) continue;
        for (const Span& column : columns) {
            std::optional<Span> x = coveredPart(column, trimmed.x, trimmed.x + m_rect.size.width);
            if (!x) continue;
            TexturedQuad& quad = m_quads[m_quadCount++];
            setVertexPosition(quad.bl, x->target0, y->target0);
            setVertexPosition(quad.br, x->target1, y->target0);
            setVertexPosition(quad.tl, x->target0, y->target1);
            setVertexPosition(quad.tr, x->target1, y->target1);
            setTexCoords(quad.bl, x->source0, y->source0);
            setTexCoords(quad.br, x->source1, y->source0);
            setTexCoords(quad.tl, x->source0, y->source1);
            setTexCoords(quad.tr, x->source1, y->source1);
        }
    }
    updateColor();
}

Rect Scale9Sprite::effectiveCapInsets() const {
    Size whole = m_originalSize;
    Rect insets = m_capInsets == Rect()
                      ? Rect(whole.width / 3, whole.height / 3, whole.width / 3, whole.height / 3)
                      : m_capInsets;
    float left = std::clamp(insets.getMinX(), 0.0f, whole.width);
    float right = std::clamp(insets.getMaxX(), left, whole.width);
    float top = std::clamp(insets.getMinY(), 0.0f, whole.height);
    float bottom = std::clamp(insets.getMaxY(), top, whole.height);
    return Rect(left, top, right - left, bottom - top);
}

// As a sprite places a trimmed frame: the offset moves the trimmed rectangle
// from the centre of the original size.
Vec2 Scale9Sprite::trimmedOrigin() const {
    return Vec2{(m_originalSize.width - m_rect.size.width) / 2 + m_offset.x,
                (m_originalSize.height - m_rect.size.height) / 2 + m_offset.y};
}

// Texture coordinates run from the image's top-left corner, v down. A
// rotated frame was turned 90 degrees clockwise into the texture: its point
// (across, down) from the frame's top left lies at (height - down, across)
// from the stored region's top left.
void Scale9Sprite::setTexCoords(TexturedVertex& vertex, float x, float y) const {
    Vec2 trimmed = trimmedOrigin();
    float across = x - trimmed.x;
    float down = trimmed.y + m_rect.size.height - y;
    float texelX = m_rotated ? m_rect.size.height - down : across;
    float texelY = m_rotated ? across : down;
    vertex.u = (m_rect.origin.x + texelX) / static_cast<float>(m_texture->getPixelsWide());
    vertex.v = (m_rect.origin.y + texelY) / static_cast<float>(m_texture->getPixelsHigh());
}

// Premultiplied textures blend as such and scale colour by opacity; others
// blend straight alpha.
void Scale9Sprite::updateBlendFunc() {
    bool premultiplied = m_texture->hasPremultipliedAlpha();
    m_blend = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setOpacityModifyRGB(premultiplied);
}

} // namespace eng
