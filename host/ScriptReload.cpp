#include "host/ScriptReload.h"

#include <lua.hpp>
#include <sys/stat.h>

#include "Classes/CallLuaFun.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaHandlerRegistry.h"
#include "engine/script/LuaModuleLoader.h"
#include "engine/script/LuaStack.h"
#include "engine/script/ScriptErrorCount.h"
#include "host/HostScriptTable.h"

namespace {

// The module the game boots from; it requires the others.
const char kGameConfigModule[] = "publicscript/gameconfig";

lua_State* EngineLuaState() { return eng::LuaEngine::getInstance()->getLuaStack()->getLuaState(); }

bool IsFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "publicscript/a.lua" -> "publicscript/a", the name require() takes.
std::string ModuleName(const std::string& script) {
    return script.substr(0, script.size() - sizeof(".lua") + 1);
}

std::string JoinedList(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The modules in package.loaded that were loaded from a file under root.
std::vector<std::string> RootModules(lua_State* L, int loaded, const std::string& root) {
    std::vector<std::string> names;
    lua_pushnil(L);
    while (lua_next(L, loaded)) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING) continue;
        std::string name = lua_tostring(L, -1);
        if (IsFile(root + "/" + eng::luaModulePath(name))) names.push_back(name);
    }
    return names;
}

// to[name] = from[name] for every name; both tables lie on the stack.
void CopyEntries(lua_State* L, int from, int to, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        lua_getfield(L, from, name.c_str());
        lua_setfield(L, to, name.c_str());
    }
}

void ReportFailure() { eng::log("[watch] reload failed: the previous scene keeps running"); }

} // namespace

std::string ScriptReload::start(const std::string& scriptRoot, HostScriptTable& host) {
    m_scriptRoot = scriptRoot;
    m_host = &host;
    return m_watcher.start(scriptRoot);
}

void ScriptReload::reloadIfChanged() {
    std::vector<std::string> changed = m_watcher.takeChangedScripts();
    if (!changed.empty()) reload(changed);
}

bool ScriptReload::reload(const std::vector<std::string>& changed) {
    eng::log("[watch] %s changed: reloading the scripts", JoinedList(changed).c_str());
    // A script may now be found in another search path than before.
    eng::FileUtils::getInstance()->purgeCachedEntries();
    for (const std::string& script : changed) {
        if (!compiles(script)) {
            ReportFailure();
            return false;
        }
    }
    // As at the start, the scripts begin with no frame function: one the
    // game config or the new launch sets is theirs.
    int previousFrameHandler = m_host->takeFrameHandler();
    if (!requireGameConfigAgain()) {
        m_host->setFrameHandler(previousFrameHandler);
        ReportFailure();
        return false;
    }
    if (previousFrameHandler)
        eng::LuaHandlerRegistry::remove(EngineLuaState(), previousFrameHandler);
    launchOnFreshScene();
    eng::log("[watch] reloaded: launch called on a fresh scene");
    return true;
}

bool ScriptReload::compiles(const std::string& script) const {
    // The bytes require() would read: the script root is the first search path.
    eng::Data bytes = eng::FileUtils::getInstance()->getDataFromFile(script);
    // Gone again or empty: nothing to compile; a require of it tells.
    if (bytes.isNull()) return true;
    lua_State* L = EngineLuaState();
    bool compiled = eng::compileModuleChunk(L, ModuleName(script).c_str(), script, bytes) > 0;
    if (!compiled) {
        eng::log("[watch] %s", lua_tostring(L, -1));
        eng::countScriptError();
    }
    lua_pop(L, 1);
    return compiled;
}

// When a module fails to load again (an error while it runs), every
// module gets its previous entry back, so the previous scene finds what it
// required (a failed require leaves a mark that would fail every later one).
bool ScriptReload::requireGameConfigAgain() const {
    lua_State* L = EngineLuaState();
    int top = lua_gettop(L);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    int loaded = lua_gettop(L);
    std::vector<std::string> names = RootModules(L, loaded, m_scriptRoot);
    lua_newtable(L);
    int previous = lua_gettop(L);
    CopyEntries(L, loaded, previous, names);
    for (const std::string& name : names) {
        lua_pushnil(L);
        lua_setfield(L, loaded, name.c_str());
    }
    bool required = eng::LuaEngine::getInstance()->executeScriptFile(kGameConfigModule) != 0;
    if (!required) CopyEntries(L, previous, loaded, names);
    lua_settop(L, top);
    return required;
}

void ScriptReload::launchOnFreshScene() {
    eng::Director* director = eng::Director::getInstance();
    bool emptied = director->getSceneCount() > 0;
    if (emptied) {
        director->popToRootScene();
        director->popScene();
    }
    CallLuaFun("launch", LUA_RET_NONE);
    bool hasScene = director->getSceneCount() > 0;
    if (hasScene && m_leftNoScene) director->startAnimation();
    m_leftNoScene = !hasScene && (emptied || m_leftNoScene);
}
