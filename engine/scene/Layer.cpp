/*
 * Connects a layer to the event dispatcher. Listeners are registered while the layer runs with the
 * matching input enabled, and their lambdas call the virtual hooks, whose defaults pass the event
 * to the script handlers. A setter does not edit a live listener: it stores the value and has the
 * listener removed and built anew. Entering the stage builds them as well, so a setting changed
 * off stage takes effect at the next onEnter().
 */
#include "engine/scene/Layer.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

// The running director's dispatcher; none while the director is torn down.
EventDispatcher* dispatcher() {
    Director* director = Director::existingInstance();
    return director ? director->getEventDispatcher() : nullptr;
}

} // namespace

Layer* Layer::create() {
    auto* layer = new Layer();
    layer->autorelease();
    return layer;
}

Layer::Layer() {
    // With the anchor ignored, the position places the bottom left corner, and scale and rotation
    // work around that corner too.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // A virtual call in a constructor does not reach a subclass's override, so a subclass that
    // derives data from the size has to set it up in its own constructor.
    setContentSize(Director::getInstance()->getWinSize());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Layer::~Layer() {
    // The listeners capture a bare `this`, so they have to go with the layer. After an ordinary
    // onExit() both pointers are null already and these calls do nothing.
    removeTouchListener();
    removeKeypadListener();
}

// --- touches ---------------------------------------------------------------

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    updateTouchListener();
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == m_touchMode) return;
    m_touchMode = mode;
    updateTouchListener();
}

void Layer::setTouchPriority(int priority) {
    if (priority == m_touchPriority) return;
    m_touchPriority = priority;
    updateTouchListener();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == m_swallowsTouches) return;
    m_swallowsTouches = swallows;
    updateTouchListener();
}

bool Layer::onTouchBegan(Touch* touch, Event*) {
    // Without a handler the answer is false, and the touch stays unclaimed.
    return m_scriptTouchHandler && m_scriptTouchHandler("began", touch);
}

void Layer::onTouchMoved(Touch* touch, Event*) {
    if (m_scriptTouchHandler) m_scriptTouchHandler("moved", touch);
}

void Layer::onTouchEnded(Touch* touch, Event*) {
    if (m_scriptTouchHandler) m_scriptTouchHandler("ended", touch);
}

void Layer::onTouchCancelled(Touch* touch, Event*) {
    if (m_scriptTouchHandler) m_scriptTouchHandler("cancelled", touch);
}

bool Layer::isShownWithAncestors() const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

void Layer::updateTouchListener() {
    // Removing first keeps the layer from holding two listeners, and is all that happens when
    // touches are off or the layer is not running.
    removeTouchListener();
    if (m_touchEnabled && isRunning()) addTouchListener();
}

void Layer::addTouchListener() {
    EventDispatcher* events = dispatcher();
    if (!events) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(m_swallowsTouches);
    // A fixed priority takes no account of visibility, so the layer checks.
    listener->onTouchBegan = [this](Touch* touch, Event* event) {
        return isShownWithAncestors() && onTouchBegan(touch, event);
    };
    // Visibility is tested only when a touch begins: a layer hidden in the middle of a touch still
    // gets its end, so a pressed state can be undone.
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) {
        onTouchCancelled(touch, event);
    };
    if (m_touchPriority == 0)
        events->addEventListenerWithSceneGraphPriority(listener, this);
    else
        events->addEventListenerWithFixedPriority(listener, m_touchPriority);
    // The layer's own reference keeps the pointer usable in removeTouchListener(), whatever the
    // dispatcher has dropped by then.
    listener->retain();
    m_touchListener = listener;
}

void Layer::removeTouchListener() {
    if (!m_touchListener) return;
    if (EventDispatcher* events = dispatcher()) events->removeEventListener(m_touchListener);
    // Runs with or without a dispatcher, since the reference taken in addTouchListener() is owed
    // either way.
    m_touchListener->release();
    m_touchListener = nullptr;
}

// --- keys ------------------------------------------------------------------

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == m_keypadEnabled) return;
    m_keypadEnabled = enabled;
    updateKeypadListener();
}

void Layer::onKeyBackClicked() {
    if (m_scriptKeypadHandler) m_scriptKeypadHandler("backClicked");
}

void Layer::onKeyMenuClicked() {
    if (m_scriptKeypadHandler) m_scriptKeypadHandler("menuClicked");
}

void Layer::updateKeypadListener() {
    removeKeypadListener();
    EventDispatcher* events = dispatcher();
    if (!m_keypadEnabled || !isRunning() || !events) return;
    auto* listener = EventListenerKeyboard::create();
    // A key counts as clicked when it is let go, as a button does.
    listener->onKeyReleased = [this](EventKeyboard::KeyCode key, Event*) {
        if (key == EventKeyboard::KeyCode::KEY_BACK) onKeyBackClicked();
        if (key == EventKeyboard::KeyCode::KEY_MENU) onKeyMenuClicked();
    };
    events->addEventListenerWithSceneGraphPriority(listener, this);
    listener->retain();
    m_keypadListener = listener;
}

void Layer::removeKeypadListener() {
    if (!m_keypadListener) return;
    if (EventDispatcher* events = dispatcher()) events->removeEventListener(m_keypadListener);
    m_keypadListener->release();
    m_keypadListener = nullptr;
}

// --- lifecycle -------------------------------------------------------------

void Layer::onEnter() {
    // The base call comes first because it sets the running state that both updates test; before
    // it they would register nothing.
    ColorNode::onEnter();
    updateTouchListener();
    updateKeypadListener();
}

void Layer::onExit() {
    // Input stops before the children exit and the script hears of the exit.
    removeTouchListener();
    removeKeypadListener();
    ColorNode::onExit();
}

} // namespace eng
