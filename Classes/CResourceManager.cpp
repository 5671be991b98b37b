/*
 * Tracks loaded assets by name and tries to release those whose life has passed without a new
 * registration. Records come from direct calls, engine announcements or the preload queue, and
 * each registration stamps lastTime. The scheduled tick either preloads one queued record or,
 * about once a second, walks the map and releases what ran out. Records are raw pointers owned by
 * the map, or by the queue until popped. During a walk they are only marked with isRemoved and are
 * erased when the outermost walk ends, so callbacks may re-enter.
 */
#include "Classes/CResourceManager.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerCustom.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ArmatureDataManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/ResourceAnnouncement.h"

namespace {

using PixelFormat = eng::Texture2D::PixelFormat;

const char kTickKey[] = "CResourceManager::tick";
const int kAnnouncedLife = 300;
const float kPassInterval = 1.0f;

int32_t NowSeconds() { return static_cast<int32_t>(eng::wallClockSeconds()); }

// Compared as unsigned 32-bit values, so a clock that wrapped still ages.
bool LifeRanOut(const assetInfo& record, int32_t now) {
    // Life 0 means no expiry. With life 300, a record stamped at 1000 runs out at 1300.
    return record.life != 0 &&
           static_cast<uint32_t>(now) - static_cast<uint32_t>(record.lastTime) >=
               static_cast<uint32_t>(record.life);
}

// Held by the texture cache alone.
eng::Texture2D* UnusedTexture(const std::string& pathOrKey) {
    eng::Texture2D* texture = eng::TextureCache::getInstance()->getTextureForKey(pathOrKey);
    return texture && texture->getReferenceCount() == 1 ? texture : nullptr;
}

// Changes engine-wide texture defaults, so RestoreStartFormats has to follow the load. Other
// pixelFormat values leave the defaults alone.
void ApplyPreloadFormat(int pixelFormat) {
    if (pixelFormat == static_cast<int>(PixelFormat::RGB888))
        eng::Texture2D::setDefaultOpaquePixelFormat(PixelFormat::RGB888);
    else if (pixelFormat == static_cast<int>(PixelFormat::RGBA4444))
        eng::Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
}

// Sets fixed formats, not saved ones: defaults chosen elsewhere are replaced after each texture or
// sheet preload.
void RestoreStartFormats() {
    eng::Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    eng::Texture2D::setDefaultOpaquePixelFormat(PixelFormat::RGB565);
}

} // namespace

CResourceManager::CResourceManager() {
    eng::Director* director = eng::Director::getInstance();
    // Interval 0 runs tick every frame; m_elapsed keeps the one-second pace.
    director->getScheduler()->schedule([this](float dt) { tick(dt); }, this, 0,
                                       eng::Scheduler::kRepeatForever, 0, false, kTickKey);
    m_listener = eng::EventListenerCustom::create(
        eng::kResourceAssetEvent, [this](eng::EventCustom* event) { addAssetbyEvent(event); });
    director->getEventDispatcher()->addEventListenerWithFixedPriority(m_listener, 1);
    m_listener->retain(); // kept for the removal, even if the director ends first
}

CResourceManager::~CResourceManager() {
    eng::Director* director = eng::Director::getInstance();
    // Both callbacks capture this, so they are cut off before the records are deleted.
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListener(m_listener);
    m_listener->release();
    destroy();
}

void CResourceManager::update(float) {}

bool CResourceManager::getInvalid() { return m_invalid; }

// True resumes the tick and false pauses it. While paused, neither preloads nor release passes run
// from it, yet the listener still registers announced assets.
void CResourceManager::setInvalid(bool invalid) {
    if (invalid == m_invalid) return;
    m_invalid = invalid;
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    if (invalid)
        scheduler->resumeTarget(this);
    else
        scheduler->pauseTarget(this);
}

void CResourceManager::addAsset(const char* name, int type, int life) {
    if (!name) return;
    auto found = m_assets.find(name);
    if (found == m_assets.end()) {
        addAsset(new assetInfo{name, 0, type, life, false, 0});
        return;
    }
    // Only the stamp is renewed: for a known name the type and life passed now are ignored.
    found->second->lastTime = NowSeconds();
    // Registered again during the pass that released or removed it: it is
    // wanted, so the end of the pass must not erase it.
    found->second->isRemoved = false;
}

// Takes ownership of record. When the name is already stored, the new record is deleted and the
// old one renewed with its own type and life, so the caller must not use its pointer afterwards.
void CResourceManager::addAsset(assetInfo* record) {
    if (!record) return;
    auto [slot, inserted] = m_assets.emplace(record->name, record);
    if (!inserted) {
        delete record;
        record = slot->second;
        record->isRemoved = false;
    }
    record->lastTime = NowSeconds();
}

void CResourceManager::addAssetbyEvent(eng::EventCustom* event) {
    int type = 0;
    std::string name;
    if (!eng::readResourceAssetAnnouncement(event, type, name)) return;
    auto life = m_defaultLife.find(type);
    addAsset(name.c_str(), type, life == m_defaultLife.end() ? kAnnouncedLife : life->second);
}

void CResourceManager::removeAsset(const char* name) {
    if (!name) return;
    auto found = m_assets.find(name);
    if (found == m_assets.end()) return;
    // Erasing now could invalidate the iterator a walk is holding. A marked record is skipped by
    // walks until it is erased or registered again.
    if (m_iterating) {
        found->second->isRemoved = true;
        return;
    }
    delete found->second;
    m_assets.erase(found);
}

void CResourceManager::removeElement(assetInfo* record) {
    // Passes a copy of the name, because removeAsset may delete the record that holds it.
    if (record) removeAsset(std::string(record->name).c_str());
}

void CResourceManager::setDefaultLife(int type, int life) { m_defaultLife[type] = life; }

void CResourceManager::addAssetToPreload(const char* name, int type, int life, int pixelFormat) {
    // The queue owns the record until RunPreload pops it. Repeated names are not filtered here;
    // addAsset merges them after the load.
    if (name) m_preloadQueue.push_back(new assetInfo{name, 0, type, life, false, pixelFormat});
}

// Visits unmarked records until visit returns false. m_iterating counts nested walks: an inner
// walk ending at depth 2 drops it to 1 and leaves the marks for the outer one to erase.
template <typename Visit> void CResourceManager::WalkAssets(Visit visit) {
    if (m_assets.empty()) return;
    retain(); // a callback may drop the last other reference
    ++m_iterating;
    for (auto it = m_assets.begin(); it != m_assets.end(); ++it)
        if (!it->second->isRemoved && !visit(it->second)) break;
    // Has to come before release(), which may destroy this manager.
    if (--m_iterating == 0) EraseRemoved();
    release();
}

void CResourceManager::EraseRemoved() {
    for (auto it = m_assets.begin(); it != m_assets.end();) {
        if (it->second->isRemoved) {
            delete it->second;
            it = m_assets.erase(it);
        } else {
            ++it;
        }
    }
}

// Selects by exact life, so life 0 reaches records that the timed pass leaves alone.
void CResourceManager::purgeCommonAssets(int life, int maxCount) {
    int released = 0;
    WalkAssets([&](assetInfo* record) {
        if (record->life == life) {
            releaseAsset(record);
            // Counts attempts: a matching texture that is still in use stays, yet takes up one of
            // maxCount.
            ++released;
        }
        return released < maxCount;
    });
}

// Marks what it released but erases nothing; that happens at the end of a walk. Records of other
// types stay untouched.
void CResourceManager::releaseAsset(assetInfo* record) {
    if (!record) return;
    switch (record->type) {
    case eng::kAssetTexture:
        ReleaseTexture(record);
        break;
    case eng::kAssetSheet:
    case eng::kAssetSheetKeptInUse:
        ReleaseSheet(record, NowSeconds());
        break;
    case eng::kAssetArmature:
        ReleaseArmature(record);
        break;
    default:
        break;
    }
}

void CResourceManager::ReleaseTexture(assetInfo* record) {
    eng::Texture2D* texture = UnusedTexture(record->name);
    // A texture in use keeps its old stamp, so the next pass tries it again, whereas a sheet in
    // use gets a fresh life.
    if (!texture) return;
    eng::TextureCache::getInstance()->removeTexture(texture);
    record->isRemoved = true;
    eng::log("CResourceManager: removing unused texture: %s", record->name.c_str());
}

void CResourceManager::ReleaseSheet(assetInfo* record, int32_t now) {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    // The frames go first, so that no hold of theirs on the texture is left when UnusedTexture
    // checks the reference count.
    frames->removeSpriteFramesFromFile(record->name);
    std::string texturePath = frames->getSheetTexturePath(record->name);
    if (eng::Texture2D* texture = UnusedTexture(texturePath)) {
        eng::TextureCache::getInstance()->removeTexture(texture);
        record->isRemoved = true;
        eng::log("CResourceManager: removing unused plist texture: %s", record->name.c_str());
        return;
    }
    // The texture is still in use: the sheet waits another full life, and only the kept-in-use
    // type gets its frames loaded back into the cache.
    record->lastTime = now;
    if (record->type == eng::kAssetSheetKeptInUse)
        frames->addSpriteFramesWithFile(record->name, texturePath);
}

// Unlike textures and sheets, armatures are removed without any check for use.
void CResourceManager::ReleaseArmature(assetInfo* record) {
    // Marked first: the data manager's removal listener may re-enter.
    record->isRemoved = true;
    eng::log("CResourceManager: removing unused armature: %s", record->name.c_str());
    eng::ArmatureDataManager::getInstance()->removeArmatureFileInfo(record->name);
}

// True means addAsset took the record over, and possibly deleted it as a duplicate; false leaves
// it with the caller. Only plain textures and sheets are loaded, other types give false.
bool CResourceManager::preloadAsset(assetInfo* record) {
    if (!record) return false;
    if (record->type == eng::kAssetTexture || record->type == eng::kAssetSheet) {
        ApplyPreloadFormat(record->pixelFormat);
        if (record->type == eng::kAssetTexture) {
            eng::TextureCache::getInstance()->addImage(record->name);
            eng::log("CResourceManager: preload texture: %s", record->name.c_str());
        } else {
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(record->name);
            eng::log("CResourceManager: preload plist: %s", record->name.c_str());
        }
        RestoreStartFormats();
    } else {
        return false;
    }
    // Life 0 loads the asset without tracking it, so release passes never see it.
    if (record->life == 0) return false;
    addAsset(record);
    return true;
}

// The tick that runs a pass adds no time and preloads nothing. With dt 0.25, four ticks preload
// and bring m_elapsed to 1.0, then the fifth runs the pass.
void CResourceManager::tick(float dt) {
    if (m_elapsed < kPassInterval) {
        m_elapsed += dt;
        RunPreload();
        return;
    }
    m_elapsed = 0;
    RunReleasePass();
}

void CResourceManager::RunPreload() {
    if (m_preloadQueue.empty()) return;
    assetInfo* record = m_preloadQueue.front();
    // Popped before loading, so a destroy() reached from the load cannot delete the record a
    // second time.
    m_preloadQueue.pop_front();
    if (!preloadAsset(record)) delete record;
}

void CResourceManager::RunReleasePass() {
    // Read once, so that every record in the pass is judged against the same time.
    int32_t now = NowSeconds();
    WalkAssets([&](assetInfo* record) {
        if (LifeRanOut(*record, now)) releaseAsset(record);
        return true;
    });
}

void CResourceManager::destroy() {
    for (auto& entry : m_assets) {
        // A walk under way still steps through the map: it erases them at its end.
        if (m_iterating)
            entry.second->isRemoved = true;
        else
            delete entry.second;
    }
    if (!m_iterating) m_assets.clear();
    // Queued records are not part of a walk and can be deleted at once, even while one is running.
    for (assetInfo* record : m_preloadQueue)
        delete record;
    m_preloadQueue.clear();
}

const assetInfo* CResourceManager::FindAsset(const std::string& name) const {
    // The map keeps ownership, so the pointer is good only until the record is erased. During a
    // walk it may be one already marked as removed.
    auto found = m_assets.find(name);
    return found == m_assets.end() ? nullptr : found->second;
}
