#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/ArmatureFile.h"

namespace eng {

// The skeletons of the armature data files the game has loaded, and the
// sprite sheets they draw from. Loading a file loads its sheets' frames into
// the sprite-frame cache and announces each sheet (type 2, see
// ResourceAnnouncement.h) right after its frames, so that an asset lifetime
// manager ages it out while unused but keeps it while armatures show it.
// Main thread.
class ArmatureDataManager {
public:
    // Told the file name after a file's data was removed (armatures built from
    // it may drop what they hold). It may call back into this manager.
    using RemovalListener = std::function<void(const std::string& file)>;

    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // Reads the file (a path FileUtils resolves), adds its skeletons, loads
    // each sheet it lists (relative to the file) and announces it. A file
    // already loaded is not read again, but its sheets are loaded (if the
    // frames were dropped) and announced again: it is in use. False, with a
    // log line, for a missing or malformed file or one naming a skeleton that
    // another loaded file holds; nothing is added then. A sheet that fails
    // to load is logged by the sprite-frame cache and not announced.
    bool addArmatureFileInfo(const std::string& file);
    // Removes the skeletons the file added; the sheets' frames stay (they
    // are tracked on their own). Unknown files do nothing.
    void removeArmatureFileInfo(const std::string& file);
    bool isArmatureFileLoaded(const std::string& file) const;

    // Null when no loaded file holds a skeleton of that name.
    const ArmatureData* getArmatureData(const std::string& name) const;
    size_t getArmatureCount() const { return m_armatures.size(); }

    void setRemovalListener(RemovalListener listener) { m_removalListener = std::move(listener); }

private:
    struct LoadedFile {
        std::vector<std::string> sheetPaths; // full paths, in file order
        std::vector<std::string> armatureNames;
    };

    ArmatureDataManager() = default;
    std::string keyOf(const std::string& file) const;
    bool loadFile(const std::string& path);
    void loadAndAnnounceSheets(const LoadedFile& file) const;

    std::map<std::string, LoadedFile> m_files; // by full path
    std::map<std::string, ArmatureData> m_armatures;
    RemovalListener m_removalListener;
};

} // namespace eng
