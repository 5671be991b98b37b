// A method of a class bound with the binding kit, called from a Lua loop,
// against a raw lua_CFunction doing the same work on the same object. Both
// live in the class table, so both pay the same method lookup.

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <tolua++.h>

#include "bench/BenchRatio.h"
#include "engine/script/LuaBindingKit.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaEngineBindings.h"
#include "engine/script/LuaStack.h"

namespace {

class Accumulator : public eng::Ref {
public:
    void add(int amount) { m_total += amount; }
    int total() const { return m_total; }

private:
    int m_total = 0;
};

const eng::BindingClass& accumulatorClass() {
    static const eng::BindingClass binding = eng::ClassBinding<Accumulator>("Accumulator")
                                                 .base("eng.Ref")
                                                 .prefix("lua_bench_")
                                                 .function<&Accumulator::add>("add", "add")
                                                 .build();
    return binding;
}

// The same call without the kit: the object and the number taken as they are.
int rawAdd(lua_State* state) {
    auto* accumulator = static_cast<Accumulator*>(*static_cast<void**>(lua_touserdata(state, 1)));
    accumulator->add(static_cast<int>(lua_tointeger(state, 2)));
    return 0;
}

lua_State* PreparedState(Accumulator* accumulator) {
    lua_State* lua = eng::LuaEngine::getInstance()->getLuaStack()->getLuaState();
    eng::registerEngineExtensions(lua);
    eng::registerBindingClasses(lua, {&accumulatorClass()});
    luaL_getmetatable(lua, "Accumulator");
    lua_pushliteral(lua, "rawAdd");
    lua_pushcfunction(lua, rawAdd);
    lua_rawset(lua, -3);
    lua_pop(lua, 1);
    tolua_pushusertype(lua, accumulator, "Accumulator");
    lua_setglobal(lua, "accumulator");
    return lua;
}

void RunLoop(benchmark::State& state, const char* loop) {
    Accumulator accumulator;
    lua_State* lua = PreparedState(&accumulator);
    luaL_loadstring(lua, loop);
    lua_setglobal(lua, "loop");
    const int kCalls = 10000;
    for (auto _ : state) {
        lua_getglobal(lua, "loop");
        lua_pushinteger(lua, kCalls);
        lua_call(lua, 1, 0);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
    benchmark::DoNotOptimize(accumulator.total());
}

void BM_KitBoundMethod(benchmark::State& state) {
    RunLoop(state, "local n = ... local a = accumulator for i = 1, n do a:add(1) end");
}
BENCHMARK(BM_KitBoundMethod);

void BM_RawCFunction(benchmark::State& state) {
    RunLoop(state, "local n = ... local a = accumulator for i = 1, n do a:rawAdd(1) end");
}
BENCHMARK(BM_RawCFunction);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(argc, argv, {{"BM_KitBoundMethod", "BM_RawCFunction", 1.5}});
}
