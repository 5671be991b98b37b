#include "Classes/lua/ScriptModuleLoader.h"

#include <lua.hpp>

#include <string>

#include "Classes/JavaCalls.h"
#include "Classes/PackedData.h"
#include "engine/base/Log.h"
#include "engine/script/LuaModuleLoader.h"

namespace {

// The slot of the engine's searcher: the one after package.preload's.
constexpr int kSearcherSlot = 2;

// Without a Java side the packaged path is used as it is.
std::string LoadPathOf(const std::string& path) {
    std::string loadPath = JH_GetLoadFilePath(path.c_str());
    return loadPath.empty() ? path : loadPath;
}

// Leaves the compiled chunk (1), the searcher's "not here" text (0) or the
// error message (-1) on the stack. No Lua error is raised here, so that
// the Data is destroyed before one is.
int LoadModuleChunk(lua_State* state, const char* moduleName) {
    std::string path = eng::luaModulePath(moduleName);
    std::string loadPath = LoadPathOf(path);
    eng::Data data = getDataFromFile(loadPath, true, kPackedFileSizeHint);
    if (data.isNull()) {
        eng::log("can not get file data of %s", loadPath.c_str());
        // require() lists what each searcher tried, one "\n\tno file" line each.
        lua_pushfstring(state, "\n\tno file '%s' in the game's search paths", loadPath.c_str());
        return 0;
    }
    return eng::compileModuleChunk(state, moduleName, path, data);
}

int SearchModule(lua_State* state) {
    const char* moduleName = luaL_checkstring(state, 1);
    if (LoadModuleChunk(state, moduleName) < 0) return lua_error(state);
    return 1;
}

} // namespace

void installScriptModuleLoader(lua_State* state) {
    lua_getglobal(state, "package");
    lua_getfield(state, -1, "loaders");
    lua_pushcfunction(state, SearchModule);
    lua_rawseti(state, -2, kSearcherSlot);
    lua_pop(state, 2);
}
