// CallLuaFun with an integer argument and an integer result, against the raw
// lua_getglobal + lua_pcall sequence it wraps. The bridge writes one engine
// log line per call (here into /dev/null, fully buffered like a log file or a
// pipe); it is measured with and without. The line is put together without
// printf. The bridge also runs every call with a message handler, so that a
// failure can show the script's traceback; the raw call has none.

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "Classes/CallLuaFun.h"
#include "bench/BenchRatio.h"
#include "engine/base/Log.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"

namespace {

lua_State* PreparedState() {
    eng::LuaEngine* engine = eng::LuaEngine::getInstance();
    engine->executeString("function add_one(x) return x + 1 end");
    return engine->getLuaStack()->getLuaState();
}

void BM_RawLuaCall(benchmark::State& state) {
    lua_State* lua = PreparedState();
    int value = 0;
    for (auto _ : state) {
        lua_getglobal(lua, "add_one");
        lua_pushinteger(lua, value);
        lua_pcall(lua, 1, 1, 0);
        value = static_cast<int>(lua_tointeger(lua, -1));
        lua_pop(lua, 1);
    }
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_RawLuaCall);

void BM_CallLuaFun(benchmark::State& state) {
    PreparedState();
    int value = 0;
    for (auto _ : state)
        value = LuaWordToInt(CallLuaFun("add_one", LUA_RET_INTEGER, value));
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_CallLuaFun);

// The bridge itself, with the engine log (one formatted line per call)
// switched off as a release build would.
void BM_CallLuaFunLogOff(benchmark::State& state) {
    eng::setLogEnabled(false);
    BM_CallLuaFun(state);
    eng::setLogEnabled(true);
}
BENCHMARK(BM_CallLuaFunLogOff);

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(
        argc, argv,
        {{"BM_CallLuaFun", "BM_RawLuaCall", 2.0}, {"BM_CallLuaFunLogOff", "BM_RawLuaCall", 1.3}});
}
