/*
 * Holds the skeletons of loaded armature files by name and, for each file by full path, the sheets
 * and skeleton names it brought. A load checks the whole file before either map changes, then
 * loads and announces its sheets; a repeated load does only the latter. Removal goes by the
 * recorded names, so it takes out just the skeletons of that file.
 */
#include "engine/scene/ArmatureDataManager.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PlistReader.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ResourceAnnouncement.h"

namespace eng {

namespace {

ArmatureDataManager* g_instance = nullptr;

// A sheet the file lists lies beside the file, unless it is absolute.
std::string besideFile(const std::string& filePath, const std::string& name) {
    if (name[0] == '/') return name;
    // The slash is kept: "/res/hero/hero.plist" with "skin.plist" gives "/res/hero/skin.plist".
    // Without a slash in the path the name is used alone.
    size_t slash = filePath.rfind('/');
    return (slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1)) + name;
}

} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_instance) g_instance = new ArmatureDataManager();
    return g_instance;
}

void ArmatureDataManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

std::string ArmatureDataManager::keyOf(const std::string& file) const {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    // An unresolved name is used as it stands, so an entry can still be found by its full path
    // once the file itself is gone.
    return path.empty() ? file : path;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("[armature] %s: file not found", file.c_str());
        return false;
    }
    if (!m_files.count(path) && !loadFile(path)) return false;
    // The entry exists by now, either from before or from loadFile, so the [] never creates an
    // empty one.
    loadAndAnnounceSheets(m_files[path]);
    return true;
}

bool ArmatureDataManager::loadFile(const std::string& path) {
    PlistValue root = readPlistFile(path);
    if (root.type == PlistValue::Type::None) return false; // the reader said why
    ArmatureFile contents;
    if (!contents.read(root, path)) return false;
    // Every name is checked before the first insertion, so a refused file leaves both maps
    // untouched. Duplicates within the file were already refused by read().
    for (const ArmatureData& armature : contents.getArmatures())
        if (m_armatures.count(armature.name)) {
            log("[armature] %s: skeleton %s is already loaded from another file, not loaded",
                path.c_str(), armature.name.c_str());
            return false;
        }
    LoadedFile& loaded = m_files[path];
    for (const std::string& sheet : contents.getSheets())
        loaded.sheetPaths.push_back(besideFile(path, sheet));
    for (const ArmatureData& armature : contents.getArmatures()) {
        loaded.armatureNames.push_back(armature.name);
        m_armatures[armature.name] = armature;
    }
    return true;
}

void ArmatureDataManager::loadAndAnnounceSheets(const LoadedFile& file) const {
    // Copied: a listener of the announcement may remove this very file.
    std::vector<std::string> sheets = file.sheetPaths;
    for (const std::string& sheet : sheets)
        if (SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet))
            announceResourceAsset(kAssetSheetKeptInUse, sheet);
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    auto found = m_files.find(keyOf(file));
    if (found == m_files.end()) return;
    // Copied because the key dies with the entry, and the listener is told the path only after
    // both maps are up to date.
    std::string path = found->first;
    for (const std::string& name : found->second.armatureNames)
        m_armatures.erase(name);
    m_files.erase(found);
    if (m_removalListener) m_removalListener(path);
}

bool ArmatureDataManager::isArmatureFileLoaded(const std::string& file) const {
    return m_files.count(keyOf(file)) != 0;
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto found = m_armatures.find(name);
    // Points into the map, whose entries do not move when others come or go; it stays valid until
    // the file holding this skeleton is removed.
    return found == m_armatures.end() ? nullptr : &found->second;
}

} // namespace eng
