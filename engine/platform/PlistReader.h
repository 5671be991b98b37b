#pragma once

// Reading of XML property lists (the format of sprite-sheet descriptions and
// of the game's data tables) into values.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// One property-list value. A date keeps its text as written; data holds the
// bytes its base64 text stands for.
struct PlistValue {
    enum class Type { None, Boolean, Integer, Real, String, Date, Data, Array, Dictionary };

    Type type = Type::None;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0;
    std::string text; // String, Date and Data
    std::vector<PlistValue> array;
    std::vector<std::pair<std::string, PlistValue>> dictionary; // in file order
};

// The top-level value of the property list in the file that name resolves to
// through the search paths; a value of type None, with a log line, when the
// file is missing or malformed. Elements nest up to the XML parser's limit
// (100 levels, <plist> included); deeper files count as malformed.
PlistValue readPlistFile(const std::string& name);
// The same for a property list held in memory.
PlistValue readPlist(const std::string& xml);
// The top-level array of the property list in the file name resolves to: an
// empty array (and a log line) when it is missing, malformed or not an array.
PlistValue readPlistArrayFile(const std::string& name);

} // namespace eng
