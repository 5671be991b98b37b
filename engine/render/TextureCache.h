#pragma once

#include <map>
#include <string>

namespace eng {

class Texture2D;

// Textures by key (the full path of the file they came from, or a key given
// to addImage). The cache holds one reference to each texture; a texture is
// in use elsewhere while its reference count is above 1. Main thread.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The cached texture of the file, loading it on first use (path through
    // FileUtils, in the current default pixel formats); null when the file is
    // missing or bad (one log line). The texture's reloader reads the file
    // again.
    Texture2D* addImage(const std::string& path);
    // Null when nothing is cached under the path or key.
    Texture2D* getTextureForKey(const std::string& pathOrKey) const;
    // The key the cache uses for a path (the full path when the file is found).
    std::string keyForPath(const std::string& path) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& pathOrKey);
    // Drops the textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    // Bytes of GL memory that the cached textures take.
    size_t getCachedTextureMemory() const;
    size_t getTextureCount() const { return m_textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();

    std::map<std::string, Texture2D*> m_textures;
};

} // namespace eng
