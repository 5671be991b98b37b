/*
 * Builds the script library "eng" and opens it on the engine's Lua state. The module, the Ref
 * class and the UserDefault table are described once as binding tables, joined with the scene,
 * action, UI, control and HTTP groups, and registered in one pass; eng.assert is then added by
 * hand on the raw Lua API. Timed script functions live in two places that must stay in step: the
 * scheduler holds the callback, and scriptEntries() remembers which stored Lua function belongs to
 * which entry id. openEngineScriptLibraries() runs the two registration steps in their order, and
 * both leave the Lua stack as they found it.
 */
#include "engine/script/LuaEngineBindings.h"

#include <lua.hpp>
#include <map>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/script/LuaActionBindings.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaControlBindings.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineClasses.h"
#include "engine/script/LuaHttpBindings.h"
#include "engine/script/LuaSceneBindings.h"
#include "engine/script/LuaStack.h"
#include "engine/script/LuaUiBindings.h"

namespace eng {

namespace {

void dispatchCustomEvent(const char* name) {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
}

std::string getWritablePath() { return FileUtils::getInstance()->getWritablePath(); }

// Script functions run by the scheduler, by entry id.
char g_scriptEntryTarget;
// Maps an entry id to the handler id of its Lua function. An entry is added by
// scheduleScriptFunc() and leaves only through unscheduleScriptEntry(), which needs the handler id
// to drop the stored function.
std::map<int, int>& scriptEntries() {
    static std::map<int, int> handlerOfEntry;
    return handlerOfEntry;
}

// Entries share one scheduler target, so this text is what tells them apart: id 3 gives "script
// entry 3". Scheduling and unscheduling must build the same key, or the entry could not be found
// again.
std::string scriptEntryKey(int id) { return "script entry " + std::to_string(id); }

// Returns the id a script later passes to unscheduleScriptEntry(). A negative interval is raised
// to 0, which means every frame.
int scheduleScriptFunc(LuaFunction function, float interval, bool paused) {
    // Ids start at 1 and only count up, so the id of a stopped entry is not handed to a later one
    // while the count stays within int.
    static int lastId = 0;
    int id = ++lastId;
    int handler = function.handler;
    // No LuaScriptHandle owns the function here; this record is what lets unscheduleScriptEntry()
    // release it.
    scriptEntries()[id] = handler;
    // The callback captures only the integer handler id and looks up the engine and its stack on
    // each tick.
    Director::getInstance()->getScheduler()->schedule(
        [handler](float dt) {
            LuaStack* stack = LuaEngine::getInstance()->getLuaStack();
            stack->pushFloat(dt);
            // The 1 is the number of values pushed just before, here dt alone.
            stack->executeFunctionByHandler(handler, 1);
        },
        &g_scriptEntryTarget, interval < 0 ? 0 : interval, Scheduler::kRepeatForever, 0, paused,
        scriptEntryKey(id));
    return id;
}

// Undoes scheduleScriptFunc() in three steps: the timer, the stored Lua function, then the record.
// An unknown id, or one already stopped, returns without touching anything.
void unscheduleScriptEntry(int id) {
    auto entry = scriptEntries().find(id);
    if (entry == scriptEntries().end()) return;
    // The timer goes first, so the scheduler holds no callback for a handler id that is about to
    // lose its function.
    Director::getInstance()->getScheduler()->unschedule(scriptEntryKey(id), &g_scriptEntryTarget);
    LuaHandlerRegistry::remove(LuaEngine::getInstance()->getLuaStack()->getLuaState(),
                               entry->second);
    // Erased last, because the removal above still reads the handler id through this iterator,
    // which erasing invalidates.
    scriptEntries().erase(entry);
}

// The wrappers below turn methods of the one UserDefault object into free functions, so scripts
// call them on the table without an object. Getters come in pairs: the plain form leaves the
// default to UserDefault, the "Or" form passes the script's own.
UserDefault* settings() { return UserDefault::getInstance(); }
bool getBool(const char* key) { return settings()->getBoolForKey(key); }
bool getBoolOr(const char* key, bool fallback) { return settings()->getBoolForKey(key, fallback); }
void setBool(const char* key, bool value) { settings()->setBoolForKey(key, value); }
int getInteger(const char* key) { return settings()->getIntegerForKey(key); }
int getIntegerOr(const char* key, int fallback) {
    return settings()->getIntegerForKey(key, fallback);
}
void setInteger(const char* key, int value) { settings()->setIntegerForKey(key, value); }
float getFloat(const char* key) { return settings()->getFloatForKey(key); }
float getFloatOr(const char* key, float fallback) {
    return settings()->getFloatForKey(key, fallback);
}
void setFloat(const char* key, float value) { settings()->setFloatForKey(key, value); }
double getDouble(const char* key) { return settings()->getDoubleForKey(key); }
double getDoubleOr(const char* key, double fallback) {
    return settings()->getDoubleForKey(key, fallback);
}
void setDouble(const char* key, double value) { settings()->setDoubleForKey(key, value); }
std::string getString(const char* key) { return settings()->getStringForKey(key); }
std::string getStringOr(const char* key, std::string fallback) {
    return settings()->getStringForKey(key, fallback);
}
void setString(const char* key, std::string value) { settings()->setStringForKey(key, value); }

// Built on the first call and kept for the life of the program, so the pointer that
// engineBindingClasses() stores stays valid.
const BindingClass& engineModule() {
    static const BindingClass module =
        ModuleBinding(kEngineModule)
            .prefix(kEngineBindingPrefix)
            .doc("The engine's functions.")
            .function<&dispatchCustomEvent>("dispatchCustomEvent", "raise the named custom event")
            .function<&getWritablePath>("getWritablePath",
                                        "the writable directory, ending in \"/\"")
            .function<&scheduleScriptFunc>(
                "scheduleScriptFunc",
                "call fn(dt) every interval seconds (0: every frame) until unscheduled; "
                "returns the entry id")
            .function<&unscheduleScriptEntry>("unscheduleScriptEntry",
                                              "stop a scheduled script function")
            .build();
    return module;
}

// The empty base name makes engineClass() skip the base. Other classes name this one as "eng.Ref",
// so a change of name here must be made in them too.
const BindingClass& refClass() {
    static const BindingClass ref =
        engineClass<Ref>("Ref", "")
            .doc("The engine's reference-counted base object.")
            .function<&Ref::retain>("retain", "keep the object alive until a matching release")
            .function<&Ref::release>("release", "drop one reference")
            .function<&Ref::getReferenceCount>("getReferenceCount", "the current reference count")
            .build();
    return ref;
}

// The getters name both functions of a pair, without and with a fallback; the setters have one
// form.
const BindingClass& userDefaultModule() {
    static const BindingClass module =
        engineTable("UserDefault")
            .doc("Stored settings, kept in the writable directory across runs.")
            .functionWithDefaults<&getBool, &getBoolOr>("getBoolForKey", 1,
                                                        "the stored boolean (default false)")
            .function<&setBool>("setBoolForKey", "store a boolean")
            .functionWithDefaults<&getInteger, &getIntegerOr>("getIntegerForKey", 1,
                                                              "the stored integer (default 0)")
            .function<&setInteger>("setIntegerForKey", "store an integer")
            .functionWithDefaults<&getFloat, &getFloatOr>("getFloatForKey", 1,
                                                          "the stored float (default 0)")
            .function<&setFloat>("setFloatForKey", "store a float")
            .functionWithDefaults<&getDouble, &getDoubleOr>("getDoubleForKey", 1,
                                                            "the stored double (default 0)")
            .function<&setDouble>("setDoubleForKey", "store a double")
            .functionWithDefaults<&getString, &getStringOr>("getStringForKey", 1,
                                                            "the stored text (default \"\")")
            .function<&setString>("setStringForKey", "store a text")
            .build();
    return module;
}

// Follows Lua's idea of truth: only nil and false fail, while 0 and "" pass. A missing or nil
// message becomes "assertion failed!".
int scriptAssert(lua_State* state) {
    if (lua_toboolean(state, 1)) return 0;
    // While a script runs this call leaves by a Lua error, so the return below is reached only
    // when no error was raised. No object with a destructor is alive here for that jump to skip.
    LuaEngine::getInstance()->handleAssert(luaL_optstring(state, 2, "assertion failed!"));
    return 0;
}

} // namespace

// The list is put together once, on the first call, and the same vector is returned from then on.
// Ref stands before the scene classes that name it as their base.
const std::vector<const BindingClass*>& engineBindingClasses() {
    static const std::vector<const BindingClass*> classes = [] {
        std::vector<const BindingClass*> all = {&engineModule(), &refClass(), &userDefaultModule()};
        // Walks pointers to the groups' own vectors, so only the BindingClass pointers are copied
        // into the joined list.
        for (const auto* group :
             {&sceneBindingClasses(), &actionBindingClasses(), &uiBindingClasses(),
              &controlBindingClasses(), &httpBindingClasses()})
            all.insert(all.end(), group->begin(), group->end());
        return all;
    }();
    return classes;
}

// The classes are registered first because later steps may need their tables:
// setEngineClassConstants(), for one, silently does nothing when the class table is not there.
void registerEngineExtensions(lua_State* state) {
    registerBindingClasses(state, engineBindingClasses());
    installNodeScriptEvents();
    installControlScriptEvents(state);
    installTableViewScriptConstants(state);
}

// Adds to the existing "eng" table, or creates it when the global is missing or not a table, so it
// also works on a state without the extensions.
void registerEngineManualBindings(lua_State* state) {
    lua_getglobal(state, kEngineModule);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        // lua_setglobal pops its value; the copy keeps the new table on the stack for the lines
        // after the branch.
        lua_pushvalue(state, -1);
        lua_setglobal(state, kEngineModule);
    }
    lua_pushcfunction(state, scriptAssert);
    lua_setfield(state, -2, "assert");
    lua_pop(state, 1);
}

// getInstance() opens the engine if none is open yet, so this can be the first use of it.
void openEngineScriptLibraries() {
    lua_State* state = LuaEngine::getInstance()->getLuaStack()->getLuaState();
    registerEngineExtensions(state);
    lua_getglobal(state, "_G");
    if (lua_istable(state, -1)) registerEngineManualBindings(state);
    // Pops "_G" whether or not it was a table, which keeps the stack balanced on both paths.
    lua_pop(state, 1);
}

} // namespace eng
