/*
 * Runs an EventDispatcher through registration, dispatch and removal, and compares which handlers
 * ran, and in what order, with an expected list. Named listeners append their name to a vector in
 * the fixture that is not cleared between dispatches, so an expectation after a second dispatch
 * also holds the entries of the first. The later tests change listeners from inside a running
 * handler, and the last one checks in child processes that two misuses of registration end the
 * program.
 */
#include "engine/core/EventDispatcher.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerCustom.h"

namespace {

using eng::EventCustom;
using eng::EventDispatcher;
using eng::EventListener;
using eng::EventListenerCustom;

class EventDispatcherTest : public ::testing::Test {
protected:
    // Callbacks point into the fixture and the pool is a singleton, so both sets of references are
    // dropped here, before the fixture's members go away.
    void TearDown() override {
        dispatcher.removeAllEventListeners();
        eng::AutoreleasePool::getInstance()->clear();
    }

    EventListenerCustom::Callback appendName(std::string name) {
        return [this, name = std::move(name)](EventCustom*) { calls.push_back(name); };
    }

    // The caller gets no reference of its own: the pointer is good only while the dispatcher or
    // the autorelease pool still holds the listener.
    EventListenerCustom* addNamed(const std::string& event, int priority, std::string name) {
        EventListenerCustom* listener = EventListenerCustom::create(event, appendName(name));
        dispatcher.addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }

    EventDispatcher dispatcher;
    std::vector<std::string> calls;
};

TEST_F(EventDispatcherTest, FixedPrioritiesRunAscendingTiesInRegistrationOrder) {
    // Sorted with ties in index order this gives -2 (l1, l4), 1 (l2), 3 (l0, l3), 7 (l5).
    const int priorities[] = {3, -2, 1, 3, -2, 7};
    for (int i = 0; i < 6; ++i)
        addNamed("e", priorities[i], "l" + std::to_string(i));
    dispatcher.dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"l1", "l4", "l2", "l0", "l3", "l5"}));
}

TEST_F(EventDispatcherTest, CustomListenerGetsNameAndUserDataWithPriorityOne) {
    int payload = 42;
    std::string seenName;
    void* seenData = nullptr;
    EventListenerCustom* listener =
        dispatcher.addCustomEventListener("named", [&](EventCustom* event) {
            seenName = event->getEventName();
            seenData = event->getUserData();
        });
    // No priority was passed, so 1 is the default of addCustomEventListener. Tests below rely on
    // it to run such a listener ahead of those at 2 and up.
    EXPECT_EQ(listener->getFixedPriority(), 1);
    EXPECT_TRUE(listener->isRegistered());
    EXPECT_EQ(listener->getListenerID(), "named");

    dispatcher.dispatchCustomEvent("other", &payload);
    EXPECT_EQ(seenData, nullptr);
    dispatcher.dispatchCustomEvent("named", &payload);
    EXPECT_EQ(seenName, "named");
    EXPECT_EQ(seenData, &payload);
}

// The dispatcher's reference keeps a listener alive after its creator's
// autorelease, and removal lets it go.
TEST_F(EventDispatcherTest, DispatcherRetainsItsListeners) {
    // The use count serves as a probe for the callback's lifetime: one reference here and one in
    // the capture make 2, and 1 means the callback is destroyed.
    auto token = std::make_shared<int>(0);
    EventListenerCustom* listener =
        dispatcher.addCustomEventListener("e", [token](EventCustom*) {});
    eng::AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    EXPECT_EQ(token.use_count(), 2);
    // This drops the last reference, so the listener must not be read afterwards and only the
    // token is checked.
    dispatcher.removeEventListener(listener);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(EventDispatcherTest, RemoveCustomEventListenersKeepsOtherNames) {
    addNamed("a", 1, "a1");
    addNamed("a", 2, "a2");
    addNamed("b", 1, "b1");
    dispatcher.removeCustomEventListeners("a");
    dispatcher.dispatchCustomEvent("a");
    dispatcher.dispatchCustomEvent("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"b1"}));
}

TEST_F(EventDispatcherTest, DisabledDispatcherAndListenersDeliverNothing) {
    EventListenerCustom* first = addNamed("e", 1, "first");
    addNamed("e", 2, "second");
    // An event sent while disabled is dropped, not queued: after enabling again, only the second
    // dispatch leaves an entry.
    dispatcher.setEnabled(false);
    dispatcher.dispatchCustomEvent("e");
    EXPECT_TRUE(calls.empty());

    dispatcher.setEnabled(true);
    first->setEnabled(false);
    dispatcher.dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(EventDispatcherTest, StoppedPropagationSkipsLaterListeners) {
    addNamed("e", 1, "first");
    // Sits between priorities 1 and 3, so the result shows that the stopping handler itself
    // completes and only what follows it is skipped.
    dispatcher.addEventListenerWithFixedPriority(
        EventListenerCustom::create("e",
                                    [this](EventCustom* event) {
                                        calls.push_back("stopper");
                                        event->stopPropagation();
                                    }),
        2);
    addNamed("e", 3, "late");
    dispatcher.dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "stopper"}));
}

// ---- Changes made by handlers during a dispatch -----------------------------

TEST_F(EventDispatcherTest, RemovalsDuringDispatchTakeEffectAtOnce) {
    auto token = std::make_shared<int>(0);
    // Declared ahead of the lambda, which captures them by reference and reads them only when it
    // runs, after both have been assigned.
    EventListenerCustom* self = nullptr;
    EventListenerCustom* later = nullptr;
    addNamed("e", 1, "first");
    self = EventListenerCustom::create("e", [&, token](EventCustom*) {
        calls.push_back("self");
        dispatcher.removeEventListener(self);
        dispatcher.removeEventListener(later);
        // Still alive: the dispatch under way holds it until it ends.
        EXPECT_EQ(token.use_count(), 2);
    });
    dispatcher.addEventListenerWithFixedPriority(self, 2);
    later = addNamed("e", 3, "later");
    addNamed("e", 4, "last");
    // Without this the pool would still hold the removed listener, and the token's count could not
    // fall to 1 when the dispatch ends.
    eng::AutoreleasePool::getInstance()->clear();

    dispatcher.dispatchCustomEvent("e");
    EXPECT_EQ(token.use_count(), 1);
    dispatcher.dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "last", "first", "last"}));
}

TEST_F(EventDispatcherTest, RemoveAllDuringDispatchStopsTheRest) {
    dispatcher.addCustomEventListener("e", [this](EventCustom*) {
        calls.push_back("clearer");
        dispatcher.removeAllEventListeners();
    });
    // Runs after the clearing handler, which has the default priority 1. Neither dispatch may
    // reach it, and the second finds no listener at all.
    addNamed("e", 2, "later");
    dispatcher.dispatchCustomEvent("e");
    dispatcher.dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"clearer"}));
}

// A listener added by a handler misses the dispatch under way, and so does a
// listener that was removed and registered again during it.
TEST_F(EventDispatcherTest, AdditionsDuringDispatchStartWithTheNextDispatch) {
    EventListenerCustom* readded = addNamed("e", 5, "readded");
    int dispatches = 0;
    dispatcher.addCustomEventListener("e", [&](EventCustom*) {
        calls.push_back("adder");
        // The changes are made once only; a second run would register another "added" listener.
        if (++dispatches > 1) return;
        addNamed("e", 3, "added");
        // Removal gives up the dispatcher's reference, so this one carries the listener over until
        // it is registered again; the release below balances it.
        readded->retain();
        dispatcher.removeEventListener(readded);
        dispatcher.addEventListenerWithFixedPriority(readded, 5);
        readded->release();
    });
    dispatcher.dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder"}));
    dispatcher.dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "added", "readded"}));
}

TEST_F(EventDispatcherTest, NestedDispatchOfAnotherEvent) {
    dispatcher.addCustomEventListener("outer", [this](EventCustom*) {
        calls.push_back("outer begin");
        // The nested dispatch runs to its end before this call returns, and the outer one then
        // goes on to its next listener.
        dispatcher.dispatchCustomEvent("inner");
        calls.push_back("outer end");
    });
    addNamed("outer", 2, "outer next");
    addNamed("inner", 1, "inner");
    dispatcher.dispatchCustomEvent("outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer begin", "inner", "outer end", "outer next"}));
}

// A nested dispatch can remove a listener the outer dispatch has yet to call,
// and it reaches a listener the outer handler added before it started.
TEST_F(EventDispatcherTest, NestedDispatchSeesChangesOfTheOuterOne) {
    EventListenerCustom* outerLater = nullptr;
    dispatcher.addCustomEventListener("outer", [this](EventCustom*) {
        // Registered while the outer dispatch is running but before the inner one starts, so the
        // inner one includes it. What counts is the start of the dispatch that would call it.
        addNamed("inner", 2, "inner added");
        dispatcher.dispatchCustomEvent("inner");
    });
    outerLater = addNamed("outer", 2, "outer later");
    dispatcher.addCustomEventListener("inner", [&](EventCustom*) {
        calls.push_back("inner");
        dispatcher.removeEventListener(outerLater);
    });
    dispatcher.dispatchCustomEvent("outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"inner", "inner added"}));
}

// Failed assertions are reported on the engine log (standard output), while
// death tests read standard error of the dying child.
void routeLogToStderr() {
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Unbuffered, because text still in a stdio buffer is lost when the child aborts.
    setvbuf(stdout, nullptr, _IONBF, 0);
}

using EventDispatcherDeathTest = EventDispatcherTest;

TEST_F(EventDispatcherDeathTest, RejectsPriorityZeroAndDoubleRegistration) {
    EventListenerCustom* listener = addNamed("e", 1, "l");
    EXPECT_DEATH(
        {
            routeLogToStderr();
            dispatcher.addEventListenerWithFixedPriority(
                EventListenerCustom::create("e", appendName("zero")), 0);
        },
        "reserved for scene-graph order");
    // A different priority does not make it a new registration. The listener was already added at
    // 1 above, outside the death statement, so this single call is the second one.
    EXPECT_DEATH(
        {
            routeLogToStderr();
            dispatcher.addEventListenerWithFixedPriority(listener, 2);
        },
        "registered twice");
}

} // namespace
