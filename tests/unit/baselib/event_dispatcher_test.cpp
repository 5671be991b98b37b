#include "BaseLib/Delegate.h"
#include "BaseLib/GlobalFuncWraper.h"
#include "BaseLib/NetEventDispatcher.h"
#include "BaseLib/VQXEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace VQBaseLib;

namespace {

// A handler that records its calls and reports its own destruction.
class RecordingWraper : public FuncWraper {
public:
    RecordingWraper(std::vector<std::string>* calls, std::string name, bool* destroyed = nullptr)
        : m_calls(calls), m_name(std::move(name)), m_destroyed(destroyed) {}
    ~RecordingWraper() override {
        if (m_destroyed) *m_destroyed = true;
    }
    void handle(NetEventDispatcher&, VQXEvent& event) override {
        m_calls->push_back(m_name + ":" + std::to_string(event.GetType()));
    }

private:
    std::vector<std::string>* m_calls;
    std::string m_name;
    bool* m_destroyed;
};

NetEventDispatcher* lastSender = nullptr;
VQXEvent* lastEvent = nullptr;

void rememberFreeCall(NetEventDispatcher& sender, VQXEvent& event) {
    lastSender = &sender;
    lastEvent = &event;
}

class Listener {
public:
    virtual ~Listener() = default;
    virtual void onEvent(NetEventDispatcher&, VQXEvent&) { handledBy = "base"; }
    std::string handledBy;
};

class DerivedListener : public Listener {
public:
    void onEvent(NetEventDispatcher&, VQXEvent&) override { handledBy = "derived"; }
};

// Derives an event without overriding Clone.
class PlainDerivedEvent : public VQXEvent {
public:
    PlainDerivedEvent() : VQXEvent(9) {}
};

} // namespace

// The registered free function receives the dispatcher itself and the very event dispatched.
TEST(NetEventDispatcher, FreeFunctionReceivesSenderAndEvent) {
    NetEventDispatcher dispatcher;
    EXPECT_EQ(1, dispatcher.AddListener(5, new Delegate(new GlobalFuncWraper(&rememberFreeCall))));
    VQXEvent event(5);
    EXPECT_EQ(1, dispatcher.Dispatch(event));
    EXPECT_EQ(&dispatcher, lastSender);
    EXPECT_EQ(&event, lastEvent);
    EXPECT_EQ("NetEventDispatcher", dispatcher.GetDispatcherName());
}

// A type nobody listens to returns 0 and calls nothing; each type reaches its own listener.
TEST(NetEventDispatcher, DeliversByTypeOnly) {
    std::vector<std::string> calls;
    NetEventDispatcher dispatcher;
    dispatcher.AddListener(-1, new Delegate(new RecordingWraper(&calls, "timer")));
    dispatcher.AddListener(4, new Delegate(new RecordingWraper(&calls, "data")));
    for (int type : {4, 3, -1, 0}) {
        VQXEvent event(type);
        EXPECT_EQ(type == 4 || type == -1 ? 1 : 0, dispatcher.Dispatch(event)) << type;
    }
    EXPECT_EQ((std::vector<std::string>{"data:4", "timer:-1"}), calls);
}

// A second listener for a taken type is refused and destroyed; events still reach the first.
TEST(NetEventDispatcher, SecondListenerForATypeIsRefusedAndDestroyed) {
    std::vector<std::string> calls;
    bool secondDestroyed = false;
    NetEventDispatcher dispatcher;
    EXPECT_EQ(1, dispatcher.AddListener(1, new Delegate(new RecordingWraper(&calls, "first"))));
    EXPECT_EQ(0, dispatcher.AddListener(
                     1, new Delegate(new RecordingWraper(&calls, "second", &secondDestroyed))));
    EXPECT_TRUE(secondDestroyed);
    EXPECT_EQ(0, dispatcher.AddListener(2, nullptr));
    VQXEvent event(1);
    dispatcher.Dispatch(event);
    EXPECT_EQ((std::vector<std::string>{"first:1"}), calls);
    VQXEvent unregistered(2);
    EXPECT_EQ(0, dispatcher.Dispatch(unregistered));
}

// The dispatcher owns its delegates: destroying it destroys their handlers.
TEST(NetEventDispatcher, DestructionDestroysListeners) {
    std::vector<std::string> calls;
    bool destroyed = false;
    {
        NetEventDispatcher dispatcher;
        dispatcher.AddListener(1, new Delegate(new RecordingWraper(&calls, "x", &destroyed)));
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
}

// A member delegate on a virtual member calls the most derived override.
TEST(Delegate, VirtualMemberCallsTheMostDerivedOverride) {
    DerivedListener derived;
    Listener* asBase = &derived;
    NetEventDispatcher dispatcher;
    dispatcher.AddListener(3, new Delegate(asBase, &Listener::onEvent));
    VQXEvent event(3);
    EXPECT_EQ(1, dispatcher.Dispatch(event));
    EXPECT_EQ("derived", derived.handledBy);
}

// The base Clone copies the type into a new plain event, also for a derived event that does not
// override it.
TEST(VQXEvent, CloneCopiesTheTypeOnly) {
    VQXEvent event(7);
    std::unique_ptr<VQXEvent> clone(event.Clone());
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(&event, clone.get());
    EXPECT_EQ(7, clone->GetType());

    PlainDerivedEvent derived;
    std::unique_ptr<VQXEvent> plain(derived.Clone());
    EXPECT_EQ(9, plain->GetType());
    EXPECT_EQ(nullptr, dynamic_cast<PlainDerivedEvent*>(plain.get()));
}
