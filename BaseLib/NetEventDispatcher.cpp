/*
 * Looks up the one delegate for an event's type and calls it directly, so the event need only
 * outlive the call.
 */
#include "BaseLib/NetEventDispatcher.h"

namespace VQBaseLib {

int NetEventDispatcher::Dispatch(VQXEvent& event) {
    auto listener = m_listeners.find(event.GetType());
    if (listener == m_listeners.end()) return 0;
    listener->second->handle(*this, event);
    return 1;
}

std::string NetEventDispatcher::GetDispatcherName() const { return m_name; }

int NetEventDispatcher::AddListener(int type, Delegate* delegate) {
    // Ownership is taken before the checks, so the early return deletes a refused delegate.
    std::unique_ptr<Delegate> owned(delegate);
    if (!owned || m_listeners.count(type) != 0) return 0;
    m_listeners.emplace(type, std::move(owned));
    return 1;
}

} // namespace VQBaseLib
