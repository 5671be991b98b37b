// One tap (a touch's began and ended) through 1,000 one-by-one listeners that
// all claim it, against the same 1,000 callbacks called from a plain loop:
// what the dispatcher's ordering, claims and bookkeeping cost per event.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/BenchRatio.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"

namespace {

constexpr int kListeners = 1000;

struct Counts {
    long began = 0;
    long ended = 0;
};

void BM_DispatchTap(benchmark::State& state) {
    eng::EventDispatcher dispatcher;
    Counts counts;
    for (int i = 0; i < kListeners; ++i) {
        auto* listener = eng::EventListenerTouchOneByOne::create();
        // Returning true claims the touch, which is what entitles this listener to the ENDED event
        // that follows. One tap therefore raises both counters by 1,000.
        listener->onTouchBegan = [&counts](eng::Touch*, eng::Event*) {
            ++counts.began;
            return true;
        };
        listener->onTouchEnded = [&counts](eng::Touch*, eng::Event*) { ++counts.ended; };
        // Priorities cycle from 1 to 7: listener 0 gets 1, listener 6 gets 7 and listener 7 gets 1
        // again. The listeners are thus added out of priority order, which gives the dispatcher
        // something to sort.
        dispatcher.addEventListenerWithFixedPriority(listener, 1 + i % 7);
    }
    eng::Touch* touch = eng::Touch::create(1, {10, 10});
    // This reference keeps the touch alive when the pool is cleared on the next line; it is given
    // back after the loop.
    touch->retain();
    eng::AutoreleasePool::getInstance()->clear();
    for (auto _ : state) {
        eng::EventTouch began(eng::EventTouch::EventCode::BEGAN, {touch});
        dispatcher.dispatchEvent(&began);
        eng::EventTouch ended(eng::EventTouch::EventCode::ENDED, {touch});
        dispatcher.dispatchEvent(&ended);
    }
    benchmark::DoNotOptimize(counts);
    touch->release();
}

void BM_RawCallbacks(benchmark::State& state) {
    Counts counts;
    std::vector<std::function<bool(eng::Touch*, eng::Event*)>> began;
    std::vector<std::function<void(eng::Touch*, eng::Event*)>> ended;
    for (int i = 0; i < kListeners; ++i) {
        began.emplace_back([&counts](eng::Touch*, eng::Event*) {
            ++counts.began;
            return true;
        });
        ended.emplace_back([&counts](eng::Touch*, eng::Event*) { ++counts.ended; });
    }
    for (auto _ : state) {
        // The plain counterpart of claiming: callbacks that return true are remembered, and only
        // those get the second call. The stored pointers stay valid because the vector of ended
        // callbacks no longer grows.
        std::vector<std::function<void(eng::Touch*, eng::Event*)>*> claimants;
        claimants.reserve(kListeners);
        for (int i = 0; i < kListeners; ++i)
            if (began[i](nullptr, nullptr)) claimants.push_back(&ended[i]);
        for (auto* claimant : claimants)
            (*claimant)(nullptr, nullptr);
    }
    benchmark::DoNotOptimize(counts);
}

BENCHMARK(BM_DispatchTap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawCallbacks)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The strings must match the names of the registered functions, so a rename has to be made
    // here too.
    return mobrel_bench::RunWithRatios(argc, argv, {{"BM_DispatchTap", "BM_RawCallbacks", 5.0}});
}
