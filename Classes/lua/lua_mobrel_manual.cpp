#include "Classes/lua/lua_mobrel_manual.h"

#include "Classes/CallFunManager.h"
#include "Classes/lua/MobrelBindings.h"

namespace {

// Stores the function in the engine's handler registry first: the index
// names the handler id that widgets run later.
int setFunction(eng::LuaFunction function) { return CallFunManager::setFunction(function.handler); }

} // namespace

// Every slot is checked, as tolua-generated code does: a wrong count or
// type raises "#ferror in function '<name>'." rather than doing nothing.
const eng::BindingClass& CallFunManagerBinding() {
    static const eng::BindingClass binding =
        eng::ClassBinding<CallFunManager>("CallFunManager")
            .strictArguments()
            .plainBindingNames()
            .doc("Callback functions handed to native code as small indices. Wrong arguments "
                 "raise \"#ferror in function '<name>'.\".")
            .function<&setFunction>(
                "setFunction",
                "store a callback function; returns its index for native widgets (1, 2, ...)")
            .function<&CallFunManager::getFunction>("getFunction",
                                                    "the script handler id of an index, 0 if none")
            .function<&CallFunManager::getIndex>("getIndex",
                                                 "the index of a script handler id, 0 if none")
            .build();
    return binding;
}

int tolua_lua_mobrel_manual_open(lua_State* state) {
    eng::registerBindingClasses(state, {&CallFunManagerBinding()});
    return 1;
}

int luaopen_lua_mobrel_manual(lua_State* state) {
    tolua_lua_mobrel_manual_open(state);
    return 0;
}
