#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EventListenerCustom.h"

namespace eng {

class Event;
class EventTouch;
class Node;

// Delivers events synchronously to the registered listeners of their id, in
// ascending fixed priority, equal priorities in registration order. Main
// thread only. The dispatcher retains each listener while it is registered.
//
// A listener registered with scene-graph priority follows the drawing order
// of its node: listeners with a fixed priority below 0 come first, then the
// scene-graph ones, the node drawn last (the front-most) first, then those
// with a fixed priority above 0. A scene-graph listener whose node is not
// drawn (not in the running scene, or it or an ancestor invisible) gets
// nothing. The dispatcher knows no scene: the director tells it the drawing
// order through setSceneGraphOrder.
//
// Touches go to one-by-one touch listeners as EventListenerTouchOneByOne
// describes: the listeners that claim a touch on BEGAN get its later phases,
// in the order they claimed it (a node-bound claimant too when its node is
// no longer drawn, so that it can finish or undo a drag); each touch id is
// followed on its own.
//
// Handlers may add and remove listeners, themselves included, and dispatch
// other events: a listener removed during a dispatch is not called by it any
// more; a listener added during a dispatch is first called by the next
// dispatch that starts.
class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers a listener that is not registered yet. fixedPriority must not
    // be 0, which stands for scene-graph order.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Registers a listener that is not registered yet, ordered by the drawing
    // order of `node`. The node does not keep the listener alive, nor the
    // listener the node: a node's destructor removes its listeners.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Registers a new custom listener for `eventName` with fixed priority 1
    // and returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback);
    // Unregisters and releases the listener; no effect when not registered here.
    void removeEventListener(EventListener* listener);
    // Removes every custom listener of the event name.
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    // Removes every listener registered with scene-graph priority for `node`.
    void removeEventListenersForTarget(Node* node);
    // Gives a registered listener another place, from the next dispatch on:
    // a fixed priority (also for one registered with scene-graph priority,
    // which keeps its node: the node's destructor still removes it, but its
    // drawing order no longer counts and a hidden node does not silence it),
    // or 0 to go back to its node's drawing order (a failed assertion for a
    // listener that has no node). Among equal priorities it comes last. No effect for a listener
    // not registered here.
    void setPriority(EventListener* listener, int fixedPriority);

    // The drawing order of nodes: for each node its rank (a higher rank is
    // drawn later), or -1 for one that is not drawn now.
    using SceneGraphOrder = std::function<std::vector<int>(const std::vector<Node*>& nodes)>;
    // Without one, scene-graph listeners get nothing.
    void setSceneGraphOrder(SceneGraphOrder order) { m_sceneGraphOrder = std::move(order); }

    // Calls the enabled listeners of the event until one stops its
    // propagation. Does nothing while the dispatcher is disabled.
    void dispatchEvent(Event* event);
    // Dispatches an EventCustom named `eventName` carrying `userData`.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // A disabled dispatcher keeps its listeners but dispatches nothing.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

private:
    using Listeners = std::vector<EventListener*>;
    // A listener as a dispatch saw it when it started, with the registration
    // it had then.
    using Call = std::pair<EventListener*, std::uint64_t>;
    using Calls = std::vector<Call>;

    void insertListener(EventListener* listener, int fixedPriority);
    static void placeListener(Listeners& listeners, EventListener* listener, int fixedPriority);
    // The listeners in the order a dispatch calls them.
    Calls orderedCalls(const Listeners& listeners) const;
    void appendSceneGraphCalls(Listeners::const_iterator first, Listeners::const_iterator last,
                               Calls& calls) const;
    static bool stillWanted(const Call& call);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchTouchBegan(EventTouch& single);
    void dispatchClaimedTouch(EventTouch& single);
    void forgetClaims(EventListener* listener);

    static const EventListener::ListenerID& listenerIdFor(const Event& event);
    void unregister(EventListener* listener);
    void releaseRetired();

    std::unordered_map<EventListener::ListenerID, Listeners> m_listeners;
    std::uint64_t m_lastRegistration = 0;
    int m_dispatchDepth = 0;
    // Listeners removed during a dispatch: a dispatch under way may still
    // hold them, so their release waits until the outermost one ends.
    Listeners m_retired;
    bool m_enabled = true;
    SceneGraphOrder m_sceneGraphOrder;
    // Per touch id, the listeners that claimed that touch, in claim order.
    std::unordered_map<int, Calls> m_touchClaims;
};

} // namespace eng
