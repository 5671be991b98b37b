#pragma once

#include <string>
#include <typeinfo>

namespace eng {

// The shared type tables of the binding layer: native run-time type name →
// script type name, and class name → script type name. Every bound class
// records both when it is registered; pushing an object looks its dynamic
// type up here, so a derived class reaches scripts under its own type.
class LuaTypeRegistry {
public:
    static void add(const std::type_info& nativeType, const std::string& className,
                    const std::string& scriptType);
    // The script type of the native type, or null when none is registered.
    static const char* scriptTypeOf(const std::type_info& nativeType);
    // The script type of the class name, or null when none is registered.
    static const char* scriptTypeOfClass(const std::string& className);
};

} // namespace eng
