/*
 * Maps each frame name to the path of the sheet that defines it, so a frame missing from the
 * sprite-frame cache can be brought back by loading its sheet. Init and preLoad fill the map and
 * must come before the GetSprite call that relies on it.
 */
#include "Classes/CSpriteManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/SpriteSheet.h"

CSpriteManager::~CSpriteManager() { Destroy(); }

void CSpriteManager::Init(const char* sheet) {
    if (!sheet) return;
    std::string path = eng::FileUtils::getInstance()->fullPathForFilename(sheet);
    // When the lookup finds nothing, the name as given is read instead, and is also the path
    // stored for its frames.
    if (path.empty()) path = sheet;
    eng::PlistValue root = eng::readPlistFile(path);
    eng::SpriteSheet contents;
    if (root.type == eng::PlistValue::Type::None || !contents.read(root, path)) return;
    for (const eng::SpriteSheet::Frame& frame : contents.getFrames()) {
        // emplace leaves an existing entry alone, so a name or alias already indexed keeps its
        // earlier sheet.
        m_frameToPlist.emplace(frame.name, path);
        for (const std::string& alias : frame.aliases)
            m_frameToPlist.emplace(alias, path);
    }
}

eng::SpriteFrame* CSpriteManager::GetSprite(const char* name) {
    if (!name) return nullptr;
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    if (eng::SpriteFrame* frame = cache->getSpriteFrameByName(name)) return frame;
    auto sheet = m_frameToPlist.find(name);
    if (sheet == m_frameToPlist.end()) {
        eng::log("GAME: CSpriteManager: Frame '%s' not found in plist", name);
        return nullptr;
    }
    cache->addSpriteFramesWithFile(sheet->second);
    // Still null if the load did not bring the frame in.
    return cache->getSpriteFrameByName(name);
}

void CSpriteManager::preLoad(const std::vector<std::string>& sheets) {
    for (const std::string& sheet : sheets) {
        if (sheet.empty()) return;
        Init(sheet.c_str());
    }
}

void CSpriteManager::Destroy() { m_frameToPlist.clear(); }
