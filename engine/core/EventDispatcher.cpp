/*
 * Files listeners by id in lists sorted by fixed priority and calls them synchronously for each
 * event. A dispatch works on a copied call list that pairs each listener with its registration
 * number, so handlers may change the live lists meanwhile. Touch events take a path of their own:
 * BEGAN collects the claimants of a touch id, and the later phases go to those alone. Removing a
 * listener clears its registration at once but parks the dispatcher's reference in m_retired until
 * the outermost dispatch has ended.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/core/EventCustom.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"

namespace eng {

EventDispatcher::~EventDispatcher() {
    // At a depth above 0 releaseRetired() would return early, and the dispatchEvent() calls still
    // on the stack would go on with a destroyed object.
    ENG_ASSERT(m_dispatchDepth == 0, "event dispatcher destroyed while dispatching");
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    ENG_ASSERT(listener != nullptr, "null event listener");
    ENG_ASSERT(fixedPriority != 0, "fixed priority 0 is reserved for scene-graph order");
    insertListener(listener, fixedPriority);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENG_ASSERT(listener != nullptr, "null event listener");
    ENG_ASSERT(node != nullptr, "scene-graph priority without a node");
    insertListener(listener, 0);
    // Placement looks only at the priority, so the node can be set afterwards. It is a plain
    // pointer, compared again by removeEventListenersForTarget().
    listener->m_node = node;
}

void EventDispatcher::insertListener(EventListener* listener, int fixedPriority) {
    ENG_ASSERT(!listener->isRegistered(), "event listener registered twice");
    // Balanced by the release() in releaseRetired().
    listener->retain();
    // Numbers start at 1, which leaves 0 for "unregistered". A listener removed and added again
    // gets a new number, so a Call recorded earlier no longer matches it.
    listener->m_registration = ++m_lastRegistration;
    placeListener(m_listeners[listener->getListenerID()], listener, fixedPriority);
}

void EventDispatcher::placeListener(Listeners& listeners, EventListener* listener,
                                    int fixedPriority) {
    listener->m_fixedPriority = fixedPriority;
    // upper_bound lands behind equal priorities: a new 1 in a list of -1, 1, 1, 5 goes to index 3,
    // before the 5.
    auto position = std::upper_bound(
        listeners.begin(), listeners.end(), fixedPriority,
        [](int priority, const EventListener* other) { return priority < other->m_fixedPriority; });
    listeners.insert(position, listener);
}

// Moves the listener without retiring it: it keeps its reference, node and registration number, so
// its touch claims and the calls already copied stay valid.
void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr || !listener->isRegistered()) return;
    ENG_ASSERT(fixedPriority != 0 || listener->m_node != nullptr,
               "scene-graph priority for a listener without a node");
    auto found = m_listeners.find(listener->getListenerID());
    if (found == m_listeners.end()) return;
    Listeners& listeners = found->second;
    auto position = std::find(listeners.begin(), listeners.end(), listener);
    if (position == listeners.end()) return;
    // A dispatch in progress calls its own copy of the list: the move counts
    // from the next dispatch on.
    listeners.erase(position);
    placeListener(listeners, listener, fixedPriority);
}

EventListenerCustom*
EventDispatcher::addCustomEventListener(const std::string& eventName,
                                        EventListenerCustom::Callback callback) {
    // create() autoreleases its reference, so once the pool is drained the returned listener lives
    // on the dispatcher's retain, unless the caller retains it too.
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->isRegistered()) return;
    auto found = m_listeners.find(listener->getListenerID());
    if (found == m_listeners.end()) return;
    Listeners& listeners = found->second;
    auto position = std::find(listeners.begin(), listeners.end(), listener);
    if (position == listeners.end()) return;
    listeners.erase(position);
    // Dropping the emptied list ends the life of `listeners`. The listener itself is still alive
    // here, because the dispatcher's reference has not been given up yet.
    if (listeners.empty()) m_listeners.erase(found);
    unregister(listener);
    releaseRetired();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto found = m_listeners.find(eventName);
    if (found == m_listeners.end()) return;
    for (EventListener* listener : found->second)
        unregister(listener);
    m_listeners.erase(found);
    releaseRetired();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (node == nullptr) return;
    // Collected first, since removeEventListener() erases from the lists and may drop a whole map
    // entry, which would invalidate the iterators of the loops above it.
    Listeners bound;
    for (const auto& entry : m_listeners) {
        for (EventListener* listener : entry.second) {
            if (listener->m_node == node) bound.push_back(listener);
        }
    }
    for (EventListener* listener : bound)
        removeEventListener(listener);
}

void EventDispatcher::removeAllEventListeners() {
    auto all = std::move(m_listeners);
    // A moved-from map is valid but its content is unspecified; clear() makes it surely empty.
    m_listeners.clear();
    for (auto& entry : all) {
        for (EventListener* listener : entry.second)
            unregister(listener);
    }
    releaseRetired();
}

// Each dispatch calls a copy of the listener list taken when it starts, so
// that handlers may change the live list; a listener in the copy is called
// only while it still holds the registration it had then.
void EventDispatcher::dispatchEvent(Event* event) {
    if (!m_enabled || event == nullptr) return;
    auto found = m_listeners.find(listenerIdFor(*event));
    // With no touch listener left there are no claims either, since unregister() drops them, so
    // returning here loses no later phase of a touch.
    if (found == m_listeners.end()) return;
    // Counts nested dispatches: a handler that dispatches another event raises it to 2, and
    // listeners are released only when it is back at 0.
    ++m_dispatchDepth;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
    } else {
        // The loop runs over the returned copy. `found` must not be used once a handler has run,
        // as the handler may have erased that entry.
        for (const Call& call : orderedCalls(found->second)) {
            if (event->isStopped()) break;
            if (stillWanted(call)) call.first->onEvent(event);
        }
    }
    --m_dispatchDepth;
    releaseRetired();
}

EventDispatcher::Calls EventDispatcher::orderedCalls(const Listeners& listeners) const {
    auto byPriority = [](const EventListener* listener) { return listener->m_fixedPriority; };
    // The list is sorted by priority, so two partition points cut it into three runs. Priorities
    // -2, 0, 0, 3 are cut at index 1 and index 3.
    auto sceneGraphFirst = std::partition_point(listeners.begin(), listeners.end(),
                                                [&](auto* l) { return byPriority(l) < 0; });
    auto sceneGraphLast = std::partition_point(sceneGraphFirst, listeners.end(),
                                               [&](auto* l) { return byPriority(l) == 0; });
    Calls calls;
    calls.reserve(listeners.size());
    for (auto it = listeners.begin(); it != sceneGraphFirst; ++it)
        calls.emplace_back(*it, (*it)->m_registration);
    appendSceneGraphCalls(sceneGraphFirst, sceneGraphLast, calls);
    for (auto it = sceneGraphLast; it != listeners.end(); ++it)
        calls.emplace_back(*it, (*it)->m_registration);
    return calls;
}

void EventDispatcher::appendSceneGraphCalls(Listeners::const_iterator first,
                                            Listeners::const_iterator last, Calls& calls) const {
    // Without an order function the scene-graph listeners are left out, while those with a fixed
    // priority are still called.
    if (first == last || !m_sceneGraphOrder) return;
    std::vector<Node*> nodes;
    for (auto it = first; it != last; ++it)
        nodes.push_back((*it)->m_node);
    // Ranks match the nodes by index, and a node with two listeners is listed twice. Ranks 4, -1,
    // 7, 4 leave the indices 0, 2, 3 in `drawn`, which are then sorted to 2, 0, 3.
    std::vector<int> ranks = m_sceneGraphOrder(nodes);
    ENG_ASSERT(ranks.size() == nodes.size(), "scene-graph order of the wrong length");
    std::vector<size_t> drawn;
    for (size_t i = 0; i < ranks.size(); ++i) {
        if (ranks[i] >= 0) drawn.push_back(i);
    }
    // Front-most first; listeners of one node keep their registration order.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [&](size_t a, size_t b) { return ranks[a] > ranks[b]; });
    for (size_t i : drawn)
        calls.emplace_back(first[i], first[i]->m_registration);
}

bool EventDispatcher::stillWanted(const Call& call) {
    // A different number means the listener was removed, and perhaps added again, after the call
    // was recorded. Reading it is still valid then, because retired listeners outlive the
    // dispatch. The enabled flag is read at call time, so a handler can silence a later listener
    // of the same dispatch.
    return call.first->m_registration == call.second && call.first->isEnabled();
}

// Every touch is dispatched on its own, so that two fingers are claimed,
// swallowed and stopped independently.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    for (Touch* touch : event->getTouches()) {
        EventTouch single(event->getEventCode(), {touch});
        if (single.getEventCode() == EventTouch::EventCode::BEGAN)
            dispatchTouchBegan(single);
        else
            dispatchClaimedTouch(single);
    }
}

void EventDispatcher::dispatchTouchBegan(EventTouch& single) {
    int id = single.getTouches().front()->getID();
    // A touch of an id that never ended is forgotten: the new one starts afresh.
    m_touchClaims.erase(id);
    auto found = m_listeners.find(EventListenerTouchOneByOne::kListenerID);
    if (found == m_listeners.end()) return;
    Calls claims;
    for (const Call& call : orderedCalls(found->second)) {
        if (single.isStopped()) break;
        if (!stillWanted(call)) continue;
        single.m_claimed = false;
        call.first->onEvent(&single);
        // The callback may have removed the listener; a removed one claims nothing.
        if (!single.m_claimed || call.first->m_registration != call.second) continue;
        claims.push_back(call);
        // Claimants ahead of the swallowing one keep their claim: if A claims and B claims and
        // swallows, C is not asked and the claims are A, B.
        if (static_cast<EventListenerTouchOneByOne*>(call.first)->isSwallowTouches()) break;
    }
    // A claimant removed by a later callback of this dispatch is still alive
    // (retired listeners are released after the dispatch) but must not be
    // kept: the claims outlive the dispatch.
    claims.erase(
        std::remove_if(claims.begin(), claims.end(),
                       [](const Call& call) { return call.first->m_registration != call.second; }),
        claims.end());
    // Until now the claims were local, out of reach of forgetClaims(). An empty list is not
    // stored, so the later phases of an unclaimed touch end at the map lookup.
    if (!claims.empty()) m_touchClaims[id] = std::move(claims);
}

void EventDispatcher::dispatchClaimedTouch(EventTouch& single) {
    int id = single.getTouches().front()->getID();
    auto found = m_touchClaims.find(id);
    if (found == m_touchClaims.end()) return;
    // Copied, since a callback that removes a claimant makes forgetClaims() edit or erase the
    // stored list.
    Calls claims = found->second;
    // ENDED and CANCELLED close the claim before the callbacks run. Erasing afterwards could wipe
    // the claims of a new touch with the same id, begun from within a callback.
    if (single.getEventCode() != EventTouch::EventCode::MOVED) m_touchClaims.erase(found);
    for (const Call& call : claims) {
        if (single.isStopped()) break;
        if (stillWanted(call)) call.first->onEvent(&single);
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives in this stack frame and delivery is synchronous, so a listener must not keep
    // the pointer it gets.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

const EventListener::ListenerID& EventDispatcher::listenerIdFor(const Event& event) {
    switch (event.getType()) {
    case Event::Type::CUSTOM:
        // This reference points into the event and is valid only as long as the event is.
        return static_cast<const EventCustom&>(event).getEventName();
    case Event::Type::TOUCH: {
        // The id constant is a character pointer; the static string gives the returned reference
        // an object that outlives the call.
        static const EventListener::ListenerID touchID = EventListenerTouchOneByOne::kListenerID;
        return touchID;
    }
    case Event::Type::KEYBOARD: {
        static const EventListener::ListenerID keyboardID = EventListenerKeyboard::kListenerID;
        return keyboardID;
    }
    }
    ENG_ASSERT(false, "event of an unknown type");
}

// The caller takes the listener out of m_listeners itself and calls releaseRetired() afterwards.
// Clearing the registration makes stillWanted() fail for calls already copied, and the
// dispatcher's reference passes to m_retired.
void EventDispatcher::unregister(EventListener* listener) {
    listener->m_registration = 0;
    listener->m_fixedPriority = 0;
    listener->m_node = nullptr;
    forgetClaims(listener);
    m_retired.push_back(listener);
}

// Walks all touch ids, as one listener may have claimed several touches. An entry left empty is
// erased, and the iterator that erase() returns carries the walk on.
void EventDispatcher::forgetClaims(EventListener* listener) {
    for (auto it = m_touchClaims.begin(); it != m_touchClaims.end();) {
        Calls& claims = it->second;
        claims.erase(std::remove_if(claims.begin(), claims.end(),
                                    [&](const Call& call) { return call.first == listener; }),
                     claims.end());
        it = claims.empty() ? m_touchClaims.erase(it) : std::next(it);
    }
}

void EventDispatcher::releaseRetired() {
    // A removal made inside a handler stops here; the outermost dispatchEvent() calls again at
    // depth 0.
    if (m_dispatchDepth > 0) return;
    Listeners retired;
    // Swapped out first: a release may destroy a callback whose captured objects call back into
    // the dispatcher, and that must not change the list being walked.
    retired.swap(m_retired);
    for (EventListener* listener : retired)
        listener->release();
}

} // namespace eng
