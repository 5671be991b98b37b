/*
 * Maps a file's resolved path to one loaded texture, so that repeated requests share it. addImage
 * resolves the path, looks the key up and, on a miss, decodes, uploads and sets a reloader before
 * the texture enters the map. The map owns one reference per entry, and each removal takes the
 * entry out before it releases the texture, so the map never holds a pointer it no longer owns.
 */
#include "engine/render/TextureCache.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {

TextureCache* g_instance = nullptr;

// Colour is premultiplied before the upload: the renderer blends cached
// textures as premultiplied (ONE, ONE_MINUS_SRC_ALPHA).
bool loadFileInto(Texture2D* texture, const std::string& path, Texture2D::PixelFormat format) {
    Image image;
    if (!image.initWithImageFile(path)) return false;
    image.premultiplyAlpha();
    return texture->initWithImage(&image, format);
}

} // namespace

TextureCache* TextureCache::getInstance() {
    if (!g_instance) g_instance = new TextureCache();
    return g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string key = keyForPath(path);
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    auto* texture = new Texture2D();
    if (!loadFileInto(texture, key, Texture2D::PixelFormat::AUTO)) {
        texture->release();
        return nullptr;
    }
    // The file is read again in the format it got now, even if the defaults
    // have changed by the time the context is lost.
    Texture2D::PixelFormat format = texture->getPixelFormat();
    // The lambda copies the key and format and does not touch the cache, so a texture that has
    // left the cache can still reload itself.
    texture->setReloader(
        [key, format](Texture2D* reloaded) { return loadFileInto(reloaded, key, format); });
    // The reference from new becomes the cache's own, hence no retain; a caller that wants the
    // texture to outlive its removal here must retain it.
    m_textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& pathOrKey) const {
    auto found = m_textures.find(pathOrKey);
    // The text is tried as it stands first, so full keys need no file lookup; only a miss is
    // resolved.
    if (found == m_textures.end()) found = m_textures.find(keyForPath(pathOrKey));
    return found == m_textures.end() ? nullptr : found->second;
}

std::string TextureCache::keyForPath(const std::string& path) const {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    return fullPath.empty() ? path : fullPath;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            m_textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& pathOrKey) {
    // An unknown key gives null, which matches no entry, so nothing happens.
    removeTexture(getTextureForKey(pathOrKey));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        Texture2D* texture = it->second;
        if (texture->getReferenceCount() == 1) {
            it = m_textures.erase(it);
            texture->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> textures;
    // Swapped out first, so that anything reaching back during a release sees an empty cache and
    // cannot disturb the loop.
    textures.swap(m_textures);
    for (auto& entry : textures)
        entry.second->release();
}

size_t TextureCache::getCachedTextureMemory() const {
    size_t total = 0;
    for (const auto& entry : m_textures)
        total += entry.second->getMemoryBytes();
    return total;
}

} // namespace eng
