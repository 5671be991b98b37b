#include "Classes/CFileIoFun.h"
#include "Classes/lua/MobrelBindings.h"

namespace {

// File bytes as a script string, nil for none.
struct FileBytes {
    const std::string* bytes;
};

FileBytes fileDataWithMode(const char* name, const char* mode) {
    return {&CFileIoFun::getFileData(name, mode)};
}

FileBytes fileData(const char* name) { return fileDataWithMode(name, nullptr); }

} // namespace

namespace eng {

template <> struct LuaValue<FileBytes> {
    static void push(lua_State* state, const FileBytes& value) {
        if (value.bytes->empty())
            lua_pushnil(state);
        else
            lua_pushlstring(state, value.bytes->data(), value.bytes->size());
    }
    static const char* luaName() { return "string?"; }
};

// Property-list values as script values: dictionaries and arrays as tables
// (arrays from index 1), dates as their text, data as a string of its bytes.
template <> struct LuaValue<PlistValue> {
    static void push(lua_State* state, const PlistValue& value) {
        using Type = PlistValue::Type;
        switch (value.type) {
        case Type::None:
            lua_pushnil(state);
            break;
        case Type::Boolean:
            lua_pushboolean(state, value.boolean);
            break;
        case Type::Integer:
            lua_pushnumber(state, static_cast<lua_Number>(value.integer));
            break;
        case Type::Real:
            lua_pushnumber(state, value.real);
            break;
        case Type::String:
        case Type::Date:
        case Type::Data:
            lua_pushlstring(state, value.text.data(), value.text.size());
            break;
        case Type::Array:
            pushArray(state, value);
            break;
        case Type::Dictionary:
            pushDictionary(state, value);
            break;
        }
    }
    static const char* luaName() { return "table"; }

private:
    // Nesting is bounded by the reader, so the stack grows by a bounded amount.
    static void pushArray(lua_State* state, const PlistValue& value) {
        luaL_checkstack(state, 2, "property list");
        lua_createtable(state, static_cast<int>(value.array.size()), 0);
        int index = 1;
        for (const PlistValue& item : value.array) {
            push(state, item);
            lua_rawseti(state, -2, index++);
        }
    }
    static void pushDictionary(lua_State* state, const PlistValue& value) {
        luaL_checkstack(state, 3, "property list");
        lua_createtable(state, 0, static_cast<int>(value.dictionary.size()));
        for (const auto& entry : value.dictionary) {
            lua_pushlstring(state, entry.first.data(), entry.first.size());
            push(state, entry.second);
            lua_rawset(state, -3);
        }
    }
};

} // namespace eng

const eng::BindingClass& CFileIoFunBinding() {
    static const eng::BindingClass binding =
        mobrelClass<CFileIoFun>("CFileIoFun")
            .doc("File helpers: whole-file reads, access checks, deletion and property lists.")
            .function<&fileData, &fileDataWithMode>(
                "getFileData",
                "the bytes of the file found through the search paths, as read; nil when missing "
                "or empty (mode is ignored)")
            .function<&CFileIoFun::isFileAccess>(
                "isFileAccess", "true when the file at this exact path can be opened for reading")
            .function<&CFileIoFun::removeFile>("removeFile", "delete the file at this path")
            .function<&CFileIoFun::loadXmlFile>(
                "loadXmlFile",
                "the array of a property-list file (dictionaries as tables); empty when missing "
                "or malformed")
            .build();
    return binding;
}
