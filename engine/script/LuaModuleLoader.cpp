/*
 * Teaches Lua's require() to find modules through the engine's file search paths. The installed
 * searcher turns the module name into a path, reads the file and compiles it; it then returns the
 * chunk, returns a "no file" text, or raises the compile error. Errors are raised only after the
 * C++ strings and data are gone, because a Lua error may jump over destructors.
 */
#include "engine/script/LuaModuleLoader.h"

#include <lua.hpp>

#include "engine/platform/FileUtils.h"

namespace eng {

// The ending is cut before the dots are replaced; otherwise "ui.main.lua" would become
// "ui/main/lua.lua" instead of "ui/main.lua". A name shorter than the ending skips the test.
std::string luaModulePath(const std::string& moduleName) {
    static const std::string kExtension = ".lua";
    std::string path = moduleName;
    if (path.size() >= kExtension.size() &&
        path.compare(path.size() - kExtension.size(), kExtension.size(), kExtension) == 0)
        path.resize(path.size() - kExtension.size());
    for (char& c : path)
        if (c == '.') c = '/';
    return path + kExtension;
}

int compileModuleChunk(lua_State* state, const char* moduleName, const std::string& path,
                       const Data& bytes) {
    // The leading "@" tells Lua that the chunk name is a file name, so its messages and tracebacks
    // show the path.
    std::string chunkName = "@" + path;
    if (luaL_loadbuffer(state, reinterpret_cast<const char*>(bytes.bytes()), bytes.size(),
                        chunkName.c_str()) == 0)
        return 1;
    lua_pushfstring(state, "error loading module %s from file %s :\n\t%s", moduleName, path.c_str(),
                    lua_tostring(state, -1));
    // Removes Lua's own message from below the longer one, so the caller finds exactly one new
    // value.
    lua_remove(state, -2);
    return -1;
}

namespace {

// A Lua error raised here must not cross a destructor, so the chunk is
// compiled and the message pushed before any error is raised.
int loadModuleChunk(lua_State* state, const char* moduleName, const std::string& path) {
    // A file that cannot be read is no error here: the text pushed below goes back to require(),
    // which tries its next searcher and lists the texts if none succeeds.
    Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        lua_pushfstring(state, "\n\tno file '%s' in the search paths", path.c_str());
        return 0;
    }
    return compileModuleChunk(state, moduleName, path, data);
}

// A searcher hands back one value, either the compiled chunk or the text saying why there is none.
// Only a compile error stops the search.
int searchModule(lua_State* state) {
    const char* moduleName = luaL_checkstring(state, 1);
    // The temporary path string is destroyed at the end of this statement, before lua_error() can
    // jump away.
    int loaded = loadModuleChunk(state, moduleName, luaModulePath(moduleName));
    if (loaded < 0) return lua_error(state);
    return 1;
}

} // namespace

void installLuaModuleLoader(lua_State* state) {
    lua_getglobal(state, "package");
    lua_getfield(state, -1, "loaders");
    int count = static_cast<int>(lua_objlen(state, -1));
    // Moves the searchers up from the last one down, so none is overwritten: with 4 of them, 4
    // goes to 5, 3 to 4 and 2 to 3. Slot 1, the preload searcher, stays first.
    for (int i = count; i >= 2; --i) {
        lua_rawgeti(state, -1, i);
        lua_rawseti(state, -2, i + 1);
    }
    lua_pushcfunction(state, searchModule);
    lua_rawseti(state, -2, 2);
    // Pops the "loaders" and "package" tables.
    lua_pop(state, 2);
}

} // namespace eng
