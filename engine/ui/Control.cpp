/*
 * Turns a claimed touch into control events and hands each event first to the native actions, then
 * to a script handler. The touch callbacks change the flags through the setters, which recompute
 * m_state before needsLayout() so that an override sees the new state, and then send events.
 * Actions and handlers sit in two maps keyed by a single event bit, so forEachEvent() splits a
 * mask before either map is used. One handler id may sit under several bits; it goes back to the
 * script hook once no bit holds it.
 */
#include "engine/ui/Control.h"

#include <algorithm>
#include <set>

#include "engine/core/Touch.h"

namespace eng {

namespace {

// Shared by all controls. While it is null, script handlers are neither run nor released.
Control::ControlScriptHook g_controlScriptHook = nullptr;

// Calls `step` with each event bit of the mask, lowest first.
template <typename Step> void forEachEvent(int events, Step step) {
    // Mask 40 calls step(8), then step(32). Bits from 512 up are ignored.
    for (int i = 0; i < Control::kEventCount; ++i)
        if (events & (1 << i)) step(1 << i);
}

} // namespace

Control* Control::create() {
    auto* control = new Control();
    if (!control->init()) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

Control::Control() {
    ignoreAnchorPointForPosition(false);
    setContentSize(Size());
}

Control::~Control() {
    // An id registered for several events must be released once, hence the set. The map is emptied
    // before the hook runs, so the control no longer lists ids that are being released.
    std::set<int> handlers;
    for (const auto& entry : m_scriptHandlers)
        handlers.insert(entry.second);
    m_scriptHandlers.clear();
    if (g_controlScriptHook)
        for (int handler : handlers)
            g_controlScriptHook(this, handler, 0);
}

bool Control::init() {
    // The layer's touch hooks, in drawing order, swallowing what they claim.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // Sets m_state without a layout, so a derived init does its own first layout.
    updateState();
    return true;
}

// --- state ------------------------------------------------------------------

void Control::setEnabled(bool enabled) {
    m_enabled = enabled;
    updateState();
    needsLayout();
}

void Control::setSelected(bool selected) {
    m_selected = selected;
    updateState();
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    updateState();
    needsLayout();
}

void Control::updateState() {
    // The flags are kept apart, so a selected control that is highlighted reports 2 and returns to
    // 8 when the highlight ends.
    m_state = !m_enabled      ? kStateDisabled
              : m_highlighted ? kStateHighlighted
              : m_selected    ? kStateSelected
                              : kStateNormal;
}

// --- events -----------------------------------------------------------------

void Control::addTargetWithActionForControlEvents(void* target, Action action, int events) {
    // Calling an empty std::function would throw, so it is never stored.
    if (!action) return;
    // Each bit gets its own copy of the action, and adding the same pair twice makes it run twice.
    forEachEvent(events, [&](int event) { m_actions[event].push_back({target, action}); });
}

void Control::removeTargetWithActionForControlEvents(void* target, int events) {
    forEachEvent(events, [&](int event) {
        auto found = m_actions.find(event);
        if (found == m_actions.end()) return;
        auto& list = found->second;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [target](const TargetAction& entry) {
                                      return !target || entry.target == target;
                                  }),
                   list.end());
    });
}

void Control::sendActionsForControlEvents(int events) {
    // An action may drop the last reference to the control (removing it
    // from its parent).
    retain();
    // The map is searched again for each bit, so what an action adds or removes counts for later
    // bits of the same mask, though not for the list now running.
    forEachEvent(events, [this](int event) {
        auto found = m_actions.find(event);
        if (found != m_actions.end()) {
            // A copy: an action may add or remove actions.
            std::vector<TargetAction> actions = found->second;
            for (const TargetAction& entry : actions)
                entry.action(this, event);
        }
        // Looked up after the actions, so a handler that an action has just registered for this
        // event runs too.
        runScriptHandler(event);
    });
    // May destroy the control, so nothing may touch members after this.
    release();
}

void Control::registerControlEventHandler(int handler, int events) {
    if (handler == 0) {
        unregisterControlEventHandler(events);
        return;
    }
    std::set<int> replaced;
    forEachEvent(events, [&](int event) {
        int& slot = m_scriptHandlers[event];
        // A new slot starts at 0, which means no handler. Registering the same id again must not
        // mark it for release.
        if (slot != 0 && slot != handler) replaced.insert(slot);
        slot = handler;
    });
    // Done after all slots are written, because the check scans the whole map. If 7 held bits 1
    // and 2 and 9 takes bit 1, then 7 stays alive for bit 2.
    for (int old : replaced)
        releaseHandlerIfUnused(old);
    // Matters when the mask has no known event bit: the id was stored nowhere, yet the control
    // owns it and must give it back.
    releaseHandlerIfUnused(handler);
}

void Control::unregisterControlEventHandler(int events) {
    std::set<int> removed;
    forEachEvent(events, [&](int event) {
        auto found = m_scriptHandlers.find(event);
        if (found == m_scriptHandlers.end()) return;
        removed.insert(found->second);
        m_scriptHandlers.erase(found);
    });
    for (int handler : removed)
        releaseHandlerIfUnused(handler);
}

int Control::getControlEventHandler(int event) const {
    auto found = m_scriptHandlers.find(event);
    return found == m_scriptHandlers.end() ? 0 : found->second;
}

void Control::setControlScriptHook(ControlScriptHook hook) { g_controlScriptHook = hook; }

void Control::runScriptHandler(int event) {
    int handler = getControlEventHandler(event);
    if (handler != 0 && g_controlScriptHook) g_controlScriptHook(this, handler, event);
}

void Control::releaseHandlerIfUnused(int handler) {
    for (const auto& entry : m_scriptHandlers)
        if (entry.second == handler) return;
    // Event 0 is no event bit, so the hook can take it as the order to release.
    if (g_controlScriptHook) g_controlScriptHook(this, handler, 0);
}

// --- touches ----------------------------------------------------------------

Vec2 Control::getTouchLocation(Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

bool Control::isTouchInside(Touch* touch) const {
    Vec2 location = touch->getLocation();
    // The bounding box is in the parent's space, so the touch is converted to that space and not
    // to the control's own.
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    return getBoundingBox().containsPoint(location);
}

bool Control::hasVisibleParents() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool Control::onTouchBegan(Touch* touch, Event*) {
    if (!m_enabled || !hasVisibleParents() || !isTouchInside(touch)) return false;
    // Starting as inside makes a first move outside count as a crossing: drag exit, then drag
    // outside.
    m_touchWasInside = true;
    setHighlighted(true);
    sendActionsForControlEvents(kEventTouchDown);
    return true;
}

void Control::onTouchMoved(Touch* touch, Event*) {
    bool inside = isTouchInside(touch);
    bool crossed = inside != m_touchWasInside;
    m_touchWasInside = inside;
    // Set only on a change, which spares a layout on every move.
    if (inside != m_highlighted) setHighlighted(inside);
    if (crossed) sendActionsForControlEvents(inside ? kEventDragEnter : kEventDragExit);
    sendActionsForControlEvents(inside ? kEventDragInside : kEventDragOutside);
}

void Control::onTouchEnded(Touch* touch, Event*) {
    // Comes before the hit test below, so a subclass that scales while highlighted is tested at
    // its resting size.
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? kEventTouchUpInside : kEventTouchUpOutside);
}

void Control::onTouchCancelled(Touch*, Event*) {
    setHighlighted(false);
    sendActionsForControlEvents(kEventTouchCancel);
}

} // namespace eng
