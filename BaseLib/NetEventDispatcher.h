#pragma once

#include "BaseLib/Delegate.h"
#include "BaseLib/VQXEvent.h"

#include <map>
#include <memory>
#include <string>

namespace VQBaseLib {

// Delivers events synchronously, on the caller's thread, to at most one delegate per event type.
// Listeners cannot be removed or replaced: they live as long as the dispatcher, which owns them.
// Not locked: use a dispatcher from one thread at a time.
class NetEventDispatcher {
public:
    NetEventDispatcher() = default;
    virtual ~NetEventDispatcher() = default;
    NetEventDispatcher(const NetEventDispatcher&) = delete;
    NetEventDispatcher& operator=(const NetEventDispatcher&) = delete;

    // Calls the delegate registered for the event's type with this dispatcher as sender and
    // returns 1 once it has returned; 0 when nobody listens to the type.
    virtual int Dispatch(VQXEvent& event);
    // A copy of the name, "NetEventDispatcher".
    virtual std::string GetDispatcherName() const;

    // Stores delegate for type: 1. The dispatcher owns the delegate from this call on, whatever
    // the result (hand it a fresh `new Delegate(...)` and never delete or reuse it): it is
    // deleted with the dispatcher, or at once, with the result 0, when type already has a
    // listener or for a null delegate.
    int AddListener(int type, Delegate* delegate);

private:
    std::map<int, std::unique_ptr<Delegate>> m_listeners;
    std::string m_name = "NetEventDispatcher";
};

} // namespace VQBaseLib
