// An event added on another thread until its "DequeueEvent" call on the main
// thread: Global::AddEvent + Global::MainLoop against a raw pthread mutex and
// condition queue drained by the same raw Lua call.

#include <atomic>
#include <benchmark/benchmark.h>
#include <deque>
#include <lua.hpp>
#include <pthread.h>
#include <thread>

#include "Classes/ClientEvent.h"
#include "Classes/Global.h"
#include "bench/BenchRatio.h"
#include "engine/script/LuaEngine.h"
#include "engine/script/LuaStack.h"

namespace {

const int kBatch = 1000;
const int kConnectedEvent = 1000;

lua_State* PreparedState() {
    eng::LuaEngine* engine = eng::LuaEngine::getInstance();
    engine->executeString(
        "dispatched = 0 function DequeueEvent(code) dispatched = dispatched + 1 end");
    return engine->getLuaStack()->getLuaState();
}

long Dispatched(lua_State* lua) {
    lua_getglobal(lua, "dispatched");
    long count = static_cast<long>(lua_tointeger(lua, -1));
    lua_pop(lua, 1);
    return count;
}

// Per iteration a producer thread adds kBatch events; once they are all in,
// the main thread drains until every one was dispatched. Adding and draining
// do not overlap, so lock contention does not blur the comparison.
template <typename AddEvent, typename Drain>
void RunCrossThread(benchmark::State& state, lua_State* lua, AddEvent addEvent, Drain drain) {
    std::atomic<long> requested{0};
    std::atomic<long> added{0};
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        long sent = 0;
        while (!stop.load(std::memory_order_acquire)) {
            long goal = requested.load(std::memory_order_acquire);
            for (; sent < goal; ++sent)
                addEvent(kConnectedEvent);
            added.store(sent, std::memory_order_release);
            std::this_thread::yield();
        }
    });
    long target = Dispatched(lua);
    long goal = 0;
    for (auto _ : state) {
        goal += kBatch;
        requested.store(goal, std::memory_order_release);
        while (added.load(std::memory_order_acquire) < goal)
            std::this_thread::yield();
        target += kBatch;
        while (Dispatched(lua) < target)
            drain();
    }
    stop.store(true, std::memory_order_release);
    producer.join();
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_AddEventToDispatch(benchmark::State& state) {
    lua_State* lua = PreparedState();
    Global* global = sGlobal();
    RunCrossThread(
        state, lua, [global](int code) { global->AddEvent(code, 0); },
        [global] { global->MainLoop(0.016f); });
}
BENCHMARK(BM_AddEventToDispatch)->UseRealTime();

// The same hand-off written directly on pthreads and std::deque.
class RawEventQueue {
public:
    RawEventQueue() {
        pthread_mutex_init(&m_mutex, nullptr);
        pthread_cond_init(&m_condition, nullptr);
    }
    ~RawEventQueue() {
        pthread_cond_destroy(&m_condition);
        pthread_mutex_destroy(&m_mutex);
    }
    void add(int code) {
        auto* event = new ClientEvent{code, 0};
        pthread_mutex_lock(&m_mutex);
        m_events.push_back(event);
        pthread_mutex_unlock(&m_mutex);
        pthread_cond_signal(&m_condition);
    }
    ClientEvent* take() {
        pthread_mutex_lock(&m_mutex);
        ClientEvent* event = nullptr;
        if (!m_events.empty()) {
            event = m_events.front();
            m_events.pop_front();
        }
        pthread_mutex_unlock(&m_mutex);
        return event;
    }

private:
    pthread_mutex_t m_mutex;
    pthread_cond_t m_condition;
    std::deque<ClientEvent*> m_events;
};

void BM_RawQueueToDispatch(benchmark::State& state) {
    lua_State* lua = PreparedState();
    RawEventQueue queue;
    RunCrossThread(
        state, lua, [&queue](int code) { queue.add(code); },
        [&queue, lua] {
            while (ClientEvent* event = queue.take()) {
                lua_getglobal(lua, "DequeueEvent");
                lua_pushinteger(lua, event->code);
                lua_pcall(lua, 1, 1, 0);
                lua_pop(lua, 1);
                delete event;
            }
        });
}
BENCHMARK(BM_RawQueueToDispatch)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return mobrel_bench::RunWithRatios(argc, argv,
                                       {{"BM_AddEventToDispatch", "BM_RawQueueToDispatch", 1.3}});
}
