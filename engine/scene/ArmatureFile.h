#pragma once

#include <string>
#include <vector>

namespace eng {

struct PlistValue;

// One bone of a skeleton: its parent ("" for a root) and the sprite frame it
// shows ("" for none).
struct ArmatureBone {
    std::string name;
    std::string parent;
    std::string display;
};

// One skeleton by name, its bones in file order (a parent before its children).
struct ArmatureData {
    std::string name;
    std::vector<ArmatureBone> bones;
};

// What an armature data file holds (docs/armature-data.md): the sprite
// sheets its bones draw from and its skeletons. Only reads values: it opens no
// file, so outside bytes can be fed to it directly.
class ArmatureFile {
public:
    // Reads `root`; fileName only names the file in log lines. False, with one
    // log line, when the file as a whole cannot be used: not a dictionary, no
    // "armatures" array, an armature or bone without a name, a bone whose
    // parent is not an earlier bone of its armature, two armatures or two
    // bones of one armature with one name, or an entry of the wrong type.
    bool read(const PlistValue& root, const std::string& fileName);

    // As listed, relative to the file.
    const std::vector<std::string>& getSheets() const { return m_sheets; }
    const std::vector<ArmatureData>& getArmatures() const { return m_armatures; }

private:
    bool readSheets(const PlistValue* sheets, std::string& problem);
    bool readArmature(const PlistValue& value, std::string& problem);

    std::vector<std::string> m_sheets;
    std::vector<ArmatureData> m_armatures;
};

} // namespace eng
