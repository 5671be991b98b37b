/*
 * Keeps two process-wide maps to script type names, one keyed by the native type's name and one by
 * class name. add fills both, and the lookups return pointers into them.
 */
#include "engine/script/LuaTypeRegistry.h"

#include <unordered_map>

namespace eng {

namespace {

// Entries are never removed, so the returned pointers stay valid.
std::unordered_map<std::string, std::string>& nativeTypes() {
    // Built on first use, so it is ready however early a class is added.
    static std::unordered_map<std::string, std::string> types;
    return types;
}

std::unordered_map<std::string, std::string>& classTypes() {
    static std::unordered_map<std::string, std::string> types;
    return types;
}

const char* find(const std::unordered_map<std::string, std::string>& table,
                 const std::string& key) {
    // Uses find because operator[] would add an empty entry for an unknown key.
    auto found = table.find(key);
    return found == table.end() ? nullptr : found->second.c_str();
}

} // namespace

void LuaTypeRegistry::add(const std::type_info& nativeType, const std::string& className,
                          const std::string& scriptType) {
    nativeTypes()[nativeType.name()] = scriptType;
    classTypes()[className] = scriptType;
}

const char* LuaTypeRegistry::scriptTypeOf(const std::type_info& nativeType) {
    return find(nativeTypes(), nativeType.name());
}

const char* LuaTypeRegistry::scriptTypeOfClass(const std::string& className) {
    return find(classTypes(), className);
}

} // namespace eng
