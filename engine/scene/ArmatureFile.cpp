/*
 * Turns a parsed plist into sheet names and armatures, all or nothing. read() takes the optional
 * sheets first, then hands each armature to readArmature, which has readBone check every bone
 * against the names before it. Whichever helper fails describes the fault in the shared `problem`
 * text and stops the reading; read() then logs it and clears both lists, so a refused file leaves
 * the object empty.
 */
#include "engine/scene/ArmatureFile.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/PlistReader.h"

namespace eng {

namespace {

using Type = PlistValue::Type;

// The entry of `key`, or null when the dictionary has none (or is no dictionary).
const PlistValue* entryOf(const PlistValue& dictionary, const std::string& key) {
    const auto& entries = dictionary.dictionary;
    // Entries are searched in order, so the first of two equal keys counts.
    auto found = std::find_if(entries.begin(), entries.end(),
                              [&](const auto& entry) { return entry.first == key; });
    return found == entries.end() ? nullptr : &found->second;
}

// A text entry: "" when absent, false when present but not a string.
bool readText(const PlistValue& dictionary, const char* key, std::string& out) {
    const PlistValue* value = entryOf(dictionary, key);
    if (!value) {
        out.clear();
        return true;
    }
    if (value->type != Type::String) return false;
    out = value->text;
    return true;
}

bool readBone(const PlistValue& value, const std::set<std::string>& earlier, ArmatureBone& bone,
              std::string& problem) {
    // The type is tested first, and a missing name passes here as "" to be caught by the next
    // check.
    if (value.type != Type::Dictionary || !readText(value, "name", bone.name) ||
        !readText(value, "parent", bone.parent) || !readText(value, "display", bone.display)) {
        problem = "a bone that is not a dictionary of texts";
        return false;
    }
    if (bone.name.empty()) {
        problem = "a bone without a name";
        return false;
    }
    if (earlier.count(bone.name)) {
        problem = "two bones named " + bone.name;
        return false;
    }
    // Parents must come before their children, which also rules out cycles and a bone that is its
    // own parent. The order hip, leg (parent hip), foot (parent leg) passes; leg before hip is
    // refused. An empty parent marks a root.
    if (!bone.parent.empty() && !earlier.count(bone.parent)) {
        problem = "bone " + bone.name + " has no earlier parent " + bone.parent;
        return false;
    }
    return true;
}

} // namespace

bool ArmatureFile::read(const PlistValue& root, const std::string& fileName) {
    m_sheets.clear();
    m_armatures.clear();
    // Staying empty is what counts as success below, so a helper that returns false must set it.
    std::string problem;
    const PlistValue* armatures =
        root.type == Type::Dictionary ? entryOf(root, "armatures") : nullptr;
    if (!armatures || armatures->type != Type::Array)
        problem = "no \"armatures\" array";
    else if (readSheets(entryOf(root, "sheets"), problem))
        for (const PlistValue& armature : armatures->array)
            if (!readArmature(armature, problem)) break;
    if (problem.empty()) return true;
    log("[armature] %s: %s, not loaded", fileName.c_str(), problem.c_str());
    m_sheets.clear();
    m_armatures.clear();
    return false;
}

bool ArmatureFile::readSheets(const PlistValue* sheets, std::string& problem) {
    if (!sheets) return true;
    // All names are checked before any is copied; an empty one is refused because it names no
    // file.
    bool texts = sheets->type == Type::Array &&
                 std::all_of(sheets->array.begin(), sheets->array.end(), [](const PlistValue& v) {
                     return v.type == Type::String && !v.text.empty();
                 });
    if (!texts) {
        problem = "\"sheets\" is not an array of file names";
        return false;
    }
    for (const PlistValue& sheet : sheets->array)
        m_sheets.push_back(sheet.text);
    return true;
}

bool ArmatureFile::readArmature(const PlistValue& value, std::string& problem) {
    ArmatureData armature;
    // Looked up before the type check, which is fine as entryOf gives null for a value without
    // entries. Missing bones are allowed and make an armature with none.
    const PlistValue* bones = entryOf(value, "bones");
    if (value.type != Type::Dictionary || !readText(value, "name", armature.name) ||
        armature.name.empty() || (bones && bones->type != Type::Array)) {
        problem = "an armature that is not a dictionary with a name and a \"bones\" array";
        return false;
    }
    for (const ArmatureData& other : m_armatures)
        if (other.name == armature.name) {
            problem = "two armatures named " + armature.name;
            return false;
        }
    // Names of the bones read so far in this armature only; another armature may use the same
    // names.
    std::set<std::string> earlier;
    if (bones)
        for (const PlistValue& boneValue : bones->array) {
            ArmatureBone bone;
            if (!readBone(boneValue, earlier, bone, problem)) return false;
            // Inserted before the move below, which leaves the bone's name unspecified.
            earlier.insert(bone.name);
            armature.bones.push_back(std::move(bone));
        }
    m_armatures.push_back(std::move(armature));
    return true;
}

} // namespace eng
