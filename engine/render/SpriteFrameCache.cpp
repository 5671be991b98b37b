/*
 * Keeps sprite frames by name, and for each loaded sheet, under its full path, the set of names it
 * brought. Loading resolves the path, reads the plist, finds the texture and only then fills both
 * maps. Each name holds one reference to its frame, so an alias counts as a separate holding.
 * Removing frames by name or by texture leaves the sheet's name set in place, which is how a sheet
 * with missing frames is recognised and read again.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

SpriteFrameCache* g_cache = nullptr;

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // The slash is kept, so a name can be appended directly: "ui/hero.plist" gives "ui/", and a
    // bare "hero.plist" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "dir/hero.plist" -> "dir/hero.png"; a name without extension gains one.
std::string withPngExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "v1.2/hero" has no extension and becomes
    // "v1.2/hero.png", not "v1.png".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

// A texture the sheet names lies beside the sheet.
std::string besideSheet(const std::string& sheetPath, const std::string& name) {
    // Reads the first character, so the name must not be empty; namedTexturePath() checks that
    // before calling.
    return name[0] == '/' ? name : directoryOf(sheetPath) + name;
}

// The texture a sheet names in its metadata, or its own name with ".png".
std::string namedTexturePath(const std::string& sheetPath, const std::string& named) {
    return named.empty() ? withPngExtension(sheetPath) : besideSheet(sheetPath, named);
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_cache) g_cache = new SpriteFrameCache();
    return g_cache;
}

void SpriteFrameCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSheet(plist, std::string(), nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    return addSheet(plist, textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("[sprite] %s: no texture given, no frame added", plist.c_str());
        return false;
    }
    return addSheet(plist, std::string(), texture);
}

bool SpriteFrameCache::addSheet(const std::string& plist, const std::string& textureFile,
                                Texture2D* texture) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    if (path.empty()) {
        log("[sprite] %s: sheet not found", plist.c_str());
        return false;
    }
    // A whole sheet is not read again, and a texture or texture file passed with this call is then
    // ignored.
    if (isSheetLoaded(path)) return true;
    PlistValue root = readPlistFile(path);
    if (root.type == PlistValue::Type::None) return false; // the reader said why
    SpriteSheet sheet;
    if (!sheet.read(root, path)) return false;
    // A texture handed in by the caller wins over any file name. Up to here neither map has
    // changed, so each failure return leaves the cache as it was.
    if (!texture) texture = loadSheetTexture(path, sheet, textureFile);
    if (!texture) return false;

    std::set<std::string>& names = m_sheets[path];
    // A sheet being read again already has an entry; its names are rebuilt from the file's present
    // content.
    names.clear();
    for (const SpriteSheet::Frame& description : sheet.getFrames()) {
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, description.rect, description.rotated,
                                           description.offset, description.originalSize);
        addSpriteFrame(frame, description.name);
        names.insert(description.name);
        for (const std::string& alias : description.aliases) {
            // The alias shares the frame object and does not copy it, so a change to the frame
            // shows under all its names.
            addSpriteFrame(frame, alias);
            names.insert(alias);
        }
    }
    return true;
}

Texture2D* SpriteFrameCache::loadSheetTexture(const std::string& sheetPath,
                                              const SpriteSheet& sheet,
                                              const std::string& textureFile) const {
    std::string texturePath =
        textureFile.empty() ? namedTexturePath(sheetPath, sheet.getTextureFileName()) : textureFile;
    // Checked here so that the line names the sheet; a texture file that is
    // there but bad gets the image reader's line instead.
    if (!FileUtils::getInstance()->isFileExist(texturePath)) {
        log("[sprite] %s: texture %s not found, no frame added", sheetPath.c_str(),
            texturePath.c_str());
        return nullptr;
    }
    return TextureCache::getInstance()->addImage(texturePath);
}

// Loaded and still whole: once one of its frames was removed, loading the
// sheet again brings the frame back.
bool SpriteFrameCache::isSheetLoaded(const std::string& path) const {
    auto sheet = m_sheets.find(path);
    if (sheet == m_sheets.end()) return false;
    // Only the presence of each name is checked, not which sheet its frame came from. A sheet
    // without frames counts as loaded.
    for (const std::string& name : sheet->second)
        if (m_frames.find(name) == m_frames.end()) return false;
    return true;
}

std::string SpriteFrameCache::getSheetTexturePath(const std::string& plist) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    // A sheet that cannot be found still gets an answer: its own name with the extension replaced
    // by ".png".
    if (path.empty()) path = plist;
    PlistValue root = readPlistFile(path);
    SpriteSheet sheet;
    bool readable = root.type != PlistValue::Type::None && sheet.read(root, path);
    return namedTexturePath(path, readable ? sheet.getTextureFileName() : std::string());
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    return !path.empty() && isSheetLoaded(path);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A new name gets a null slot here, filled below. The slot is a reference into the map, so
    // assigning to it replaces the stored frame.
    SpriteFrame*& slot = m_frames[name];
    if (slot == frame) return;
    // Retained before the old frame is released, so the slot never gives up its hold before the
    // new one is secured.
    frame->retain();
    if (slot) slot->release();
    slot = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = m_frames.find(name);
    // The pointer is returned without an extra reference; a caller that keeps it past the frame's
    // removal must retain it.
    return found == m_frames.end() ? nullptr : found->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = m_frames.find(name);
    if (found == m_frames.end()) return;
    found->second->release();
    m_frames.erase(found);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = m_sheets.find(FileUtils::getInstance()->fullPathForFilename(plist));
    if (sheet == m_sheets.end()) return;
    // The names are read from m_sheets while the removal changes only m_frames, so the loop stays
    // valid; the sheet's entry goes last.
    for (const std::string& name : sheet->second)
        removeSpriteFrameByName(name);
    m_sheets.erase(sheet);
}

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture) {
    if (!texture) return;
    removeFramesIf([texture](const SpriteFrame* frame) { return frame->usesTexture(texture); });
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A frame under several names (aliases) holds one reference per name.
    std::map<const SpriteFrame*, unsigned int> holdings;
    // Counted in full before anything is removed, since the removal below lowers the reference
    // counts as it goes.
    for (const auto& entry : m_frames)
        ++holdings[entry.second];
    removeFramesIf([&holdings](const SpriteFrame* frame) {
        // A frame under a name and one alias has 2 holdings: with a count of 2 nobody else holds
        // it and both names go, with 3 it stays. After the first name is released the count is 1,
        // still within 2, so the second name follows.
        return frame->getReferenceCount() <= holdings[frame];
    });
}

void SpriteFrameCache::removeSpriteFrames() {
    for (const auto& entry : m_frames)
        entry.second->release();
    m_frames.clear();
    m_sheets.clear();
}

template <typename Predicate> void SpriteFrameCache::removeFramesIf(Predicate remove) {
    for (auto entry = m_frames.begin(); entry != m_frames.end();) {
        if (remove(entry->second)) {
            // Released while the entry still exists, as erase() destroys the stored pointer.
            // erase() returns the next entry, so the loop advances by itself only when a frame is
            // kept.
            entry->second->release();
            entry = m_frames.erase(entry);
        } else {
            ++entry;
        }
    }
}

} // namespace eng
