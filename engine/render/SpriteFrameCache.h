#pragma once

#include <map>
#include <set>
#include <string>

namespace eng {

class SpriteFrame;
class SpriteSheet;
class Texture2D;

// Sprite frames by name, loaded from property-list sheets as texture packers
// write them (formats 0 to 3: rotated and trimmed frames, "metadata" with
// "textureFileName"). The cache retains its frames. Main thread.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Adds the frames of a sheet. Without a texture file the sheet's
    // "metadata"/"textureFileName" names it (relative to the sheet), or else
    // the sheet's name with ".png". A sheet already loaded is not read again.
    // False, with one log line, for a missing or malformed sheet or a missing
    // texture (no frame is added then).
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // The texture file a sheet loads without an explicit one (full path when
    // the sheet is found): the one its metadata names, or the sheet's name
    // with ".png" when it names none or cannot be read.
    std::string getSheetTexturePath(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    // Removes the frames that the sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    // Removes the frames of a texture.
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Removes the frames that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    bool addSheet(const std::string& plist, const std::string& textureFile, Texture2D* texture);
    Texture2D* loadSheetTexture(const std::string& sheetPath, const SpriteSheet& sheet,
                                const std::string& textureFile) const;
    bool isSheetLoaded(const std::string& path) const;
    template <typename Predicate> void removeFramesIf(Predicate remove);

    std::map<std::string, SpriteFrame*> m_frames;
    // Sheet (full path) -> names of the frames it added.
    std::map<std::string, std::set<std::string>> m_sheets;
};

} // namespace eng
