/*
 * Holds a frame's geometry and one reference to its texture, which is either given at creation or
 * fetched from the texture cache by file name when first asked for. All changes of the texture go
 * through setTexture(), which keeps the reference count balanced for the destructor.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    SpriteFrame* frame = new SpriteFrame();
    frame->m_textureFile = textureFile;
    frame->m_rect = rect;
    frame->m_originalSize = rect.size;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            Vec2 offset, Size originalSize) {
    SpriteFrame* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (m_texture) m_texture->release();
}

Texture2D* SpriteFrame::getTexture() {
    // After a failed load m_texture stays null, so the next call asks the cache again.
    if (!m_texture && !m_textureFile.empty())
        setTexture(TextureCache::getInstance()->addImage(m_textureFile));
    return m_texture;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == m_texture) return;
    // Retained before the old one is released, in case that release drops the last other hold on
    // the new texture.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

bool SpriteFrame::usesTexture(const Texture2D* texture) const {
    if (m_texture || m_textureFile.empty()) return m_texture == texture;
    // Not loaded yet: it will be the cache's texture of its file.
    TextureCache* cache = TextureCache::getInstance();
    return texture && cache->getTextureForKey(cache->keyForPath(m_textureFile)) == texture;
}

SpriteFrame* SpriteFrame::clone() const {
    // Passes m_texture as it is, so copying a frame does not load its file; the file name copied
    // below lets the copy load it later.
    SpriteFrame* copy = createWithTexture(m_texture, m_rect, m_rotated, m_offset, m_originalSize);
    copy->m_textureFile = m_textureFile;
    return copy;
}

} // namespace eng
