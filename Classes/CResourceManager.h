#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace eng {
class EventCustom;
class EventListenerCustom;
} // namespace eng

// One registered (or queued) asset.
struct assetInfo {
    std::string name;
    int32_t lastTime = 0; // wall-clock seconds of the last registration or in-use refresh
    int32_t type = 0;     // 0 texture, 1 sheet, 2 sheet kept while in use, 3 armature data
    int32_t life = 0;     // seconds of idleness before release; 0 never; also the purge group
    bool isRemoved = false;
    int32_t pixelFormat = 0; // preloads only: 3 opaque RGB888, 8 alpha RGBA4444
};

// Keeps the memory of a long-running game bounded: every registered asset
// has a life in seconds, and once a second each asset idle longer than its
// life is released from the engine's caches unless something still uses it.
// Registrations come from scripts and from the engine's loaders (the
// "addResourceAsset" announcement). Queued preloads run one per frame. Owned
// by Global from the start of the game. Main thread only.
class CResourceManager : public eng::Ref {
public:
    // Schedules the per-frame tick and listens for the loaders' announcements.
    CResourceManager();
    ~CResourceManager() override;

    virtual void update(float dt);
    virtual bool getInvalid();
    // True resumes and false pauses the per-frame tick (only on a change).
    virtual void setInvalid(bool invalid);

    // Registers name (null: nothing), or restarts the life of a registered one.
    void addAsset(const char* name, int type, int life);
    // Takes the record: registers it, or, when its name is registered already,
    // deletes it and restarts the life of the registered record.
    void addAsset(assetInfo* record);
    // The announced (type, name), with the type's default life or 300 s.
    void addAssetbyEvent(eng::EventCustom* event);
    // Stops tracking name without releasing it. During a pass the record is
    // only marked, and erased when the pass ends.
    void removeAsset(const char* name);
    // removeAsset of the record's name.
    void removeElement(assetInfo* record);
    void setDefaultLife(int type, int life);
    // Queues a preload; null names are ignored.
    void addAssetToPreload(const char* name, int type, int life, int pixelFormat);
    // Releases the records whose life equals `life`, in name order, stopping
    // after the record at which maxCount were released (at least one record
    // is looked at). Records still in use stay and count.
    void purgeCommonAssets(int life, int maxCount);

    // Releases the record's asset when nothing else uses it.
    void releaseAsset(assetInfo* record);
    // Loads the record's asset (types 0 and 1); true when the record was
    // taken (registered: its life is not 0).
    bool preloadAsset(assetInfo* record);
    // Every frame: one queued preload, or, once a second of frames has
    // accumulated, the release pass (that frame preloads nothing).
    void tick(float dt);

    // Deletes every record and every queued preload.
    void destroy();

    size_t GetAssetCount() const { return m_assets.size(); }
    size_t GetPreloadCount() const { return m_preloadQueue.size(); }
    // Null when name is not registered.
    const assetInfo* FindAsset(const std::string& name) const;

private:
    // Walks the records in name order, each with visit(record) → true to go
    // on. Removals (and records marked released) are erased when the
    // outermost walk ends, so a callback that re-enters a pass, removes or
    // adds records cannot pull a record from under a walk.
    template <typename Visit> void WalkAssets(Visit visit);
    void EraseRemoved();
    void ReleaseTexture(assetInfo* record);
    void ReleaseSheet(assetInfo* record, int32_t now);
    void ReleaseArmature(assetInfo* record);
    void RunPreload();
    void RunReleasePass();

    bool m_invalid = true;
    std::map<std::string, assetInfo*> m_assets;
    std::deque<assetInfo*> m_preloadQueue;
    // Walks under way (nested when a callback re-enters one); removals are
    // deferred while it is not 0.
    int m_iterating = 0;
    float m_elapsed = 0;
    std::map<int, int> m_defaultLife;
    eng::EventListenerCustom* m_listener = nullptr;
};
