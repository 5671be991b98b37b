/*
 * Keeps the tree of nodes with each node's transform, lifecycle state, schedules and actions.
 * Setters only mark the transform as changed; matrices are worked out when asked for or during
 * visit(), which goes down the tree and draws in z order. Lifecycle callbacks go down the tree
 * too, over a copy of the child list, because a callback may change it. A parent holds a reference
 * to each child, while the child only points back. Schedules and actions live in the director's
 * scheduler and action manager under the node as target, and are paused while it is not running.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {

// One hook serves all nodes; the handler number passed to it tells the scripts apart.
Node::ScriptEventHook g_scriptEventHook = nullptr;
// Shared by every parent, so a re-ordered child always sorts after the
// siblings of equal z that arrived before.
unsigned int g_orderOfArrival = 0;

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// translate(position) * rotate(clockwise) * skew * scale * translate(-anchor),
// written out as the 2D affine map it is.
Mat4 affineNodeToParent(Vec2 position, Vec2 anchor, float scaleX, float scaleY, float rotation,
                        float skewX, float skewY) {
    // Clockwise with y pointing up: at 90 degrees the cosine is 0 and the sine 1, so the x axis
    // (1, 0) goes to (0, -1) and the y axis (0, 1) to (1, 0).
    float radians = rotation * kRadiansPerDegree;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    float slantX = std::tan(skewX * kRadiansPerDegree);
    float slantY = std::tan(skewY * kRadiansPerDegree);

    // Columns of rotate * skew * scale: the images of the x and y axes.
    float xAxisX = (cosine + sine * slantY) * scaleX;
    float xAxisY = (cosine * slantY - sine) * scaleX;
    float yAxisX = (cosine * slantX + sine) * scaleY;
    float yAxisY = (cosine - sine * slantX) * scaleY;

    Mat4 result;
    result.m[0] = xAxisX;
    result.m[1] = xAxisY;
    result.m[4] = yAxisX;
    result.m[5] = yAxisY;
    // Moves the anchor onto the position. With position (100, 50), anchor (10, 20) and scale 2,
    // the translation is (100 - 20, 50 - 40) = (80, 10), and the anchor lands at 2 * 10 + 80 = 100
    // across and 2 * 20 + 10 = 50 up.
    result.m[12] = position.x - (xAxisX * anchor.x + yAxisX * anchor.y);
    result.m[13] = position.y - (xAxisY * anchor.x + yAxisY * anchor.y);
    return result;
}

bool isAncestorOrSelf(const Node* candidate, const Node* node) {
    for (const Node* walk = node; walk; walk = walk->getParent()) {
        if (walk == candidate) return true;
    }
    return false;
}

} // namespace

Node* Node::create() {
    auto* node = new Node();
    // The caller has to retain the node or add it to a parent before the pool is drained.
    node->autorelease();
    return node;
}

Node::Node()
    : m_scheduler(Director::getInstance()->getScheduler()),
      m_actionManager(Director::getInstance()->getActionManager()) {}

Node::~Node() {
    // Tells the script side to let go of the handler while the node's fields are still intact.
    unregisterScriptHandler();
    for (Node* child : m_children) {
        // A child that is also held elsewhere outlives this node, so its pointer back is cleared
        // before the reference is dropped.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    if (m_userObject) m_userObject->release();
    // A node can outlive the director it was made under (an autoreleased
    // node drained after destroyInstance): then its scheduler is gone too.
    Director* director = Director::existingInstance();
    if (!director) return;
    // The stored pointers are compared, not followed: the director found here may be a newer one
    // with managers of its own, where this node never registered.
    if (director->getActionManager() == m_actionManager)
        m_actionManager->removeAllActionsFromTarget(this);
    if (director->getScheduler() == m_scheduler) m_scheduler->unscheduleAllForTarget(this);
    // Listeners placed by this node's drawing order must not outlive it.
    if (EventDispatcher* dispatcher = director->getEventDispatcher())
        dispatcher->removeEventListenersForTarget(this);
}

// --- transform ---------------------------------------------------------

void Node::setPosition(Vec2 position) {
    if (position == m_position) return;
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == m_anchorPoint) return;
    m_anchorPoint = anchor;
    updateAnchorPointInPoints();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == m_ignoreAnchorPoint) return;
    m_ignoreAnchorPoint = ignore;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    if (size == m_contentSize) return;
    m_contentSize = size;
    updateAnchorPointInPoints();
}

void Node::updateAnchorPointInPoints() {
    // Depends on both the size and the anchor fraction, so both setters come here: 200 x 100 with
    // an anchor of (0.5, 0.5) gives (100, 50).
    m_anchorPointInPoints = {m_contentSize.width * m_anchorPoint.x,
                             m_contentSize.height * m_anchorPoint.y};
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    if (scaleX == m_scaleX) return;
    m_scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    if (scaleY == m_scaleY) return;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (degrees == m_rotation) return;
    m_rotation = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    if (degrees == m_skewX) return;
    m_skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    if (degrees == m_skewY) return;
    m_skewY = degrees;
    markTransformDirty();
}

// Two flags, since two readers clear them at different times. m_transformDirty means the cached
// local matrix is stale, and getNodeToParentTransform() clears it. m_transformUpdated means
// visit() has not taken up the change yet. With one flag, a getBoundingBox() between two frames
// would clear it, and the move would not reach the screen.
void Node::markTransformDirty() {
    m_transformDirty = true;
    m_transformUpdated = true;
}

const Mat4& Node::getNodeToParentTransform() const {
    if (m_transformDirty) {
        Vec2 anchor = m_ignoreAnchorPoint ? Vec2{} : m_anchorPointInPoints;
        m_transform = affineNodeToParent(m_position, anchor, m_scaleX, m_scaleY, m_rotation,
                                         m_skewX, m_skewY);
        m_transformDirty = false;
    }
    return m_transform;
}

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 transform = getNodeToParentTransform();
    // Each ancestor is multiplied in on the left, from the inside out. The walk uses the local
    // matrices and not the m_modelViewTransform of the last visit, so a move made since then
    // already counts.
    for (const Node* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
        transform = ancestor->getNodeToParentTransform() * transform;
    return transform;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(Vec2 worldPoint) const {
    // Counts from the anchor instead of the bottom left corner: in a 200 x 100 node with a centred
    // anchor, (120, 50) becomes (20, 0). The anchor counts here even when it is ignored for the
    // position.
    return convertToNodeSpace(worldPoint) - m_anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(Vec2 nodePoint) const {
    return convertToWorldSpace(nodePoint + m_anchorPointInPoints);
}

Rect Node::getBoundingBox() const {
    // In the parent's coordinates, and from this node's content size alone; children that reach
    // beyond it are not included.
    return getNodeToParentTransform().transformRect(
        Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- z-order and tags --------------------------------------------------

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) return;
    // The parent has to hear of the change to sort its children again. Without a parent the value
    // is kept for an addChild() that names no z.
    if (m_parent)
        m_parent->reorderChild(this, z);
    else
        m_localZOrder = z;
}

void Node::setUserObject(Ref* object) {
    // Retained before the old one is released: if the same object is set again and this node holds
    // its last reference, the other order would destroy it.
    if (object) object->retain();
    if (m_userObject) m_userObject->release();
    m_userObject = object;
}

// --- children ------------------------------------------------------------

void Node::addChild(Node* child) {
    // This test cannot be left to canAdopt(), because the child's own fields are read to make the
    // call.
    if (!child) {
        log("Node::addChild: no child given");
        return;
    }
    addChild(child, child->m_localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        log("Node::addChild: no child given");
        return;
    }
    addChild(child, localZOrder, child->m_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Checked before the tag is written, so a refused child stays as it was.
    if (!canAdopt(child)) return;
    child->m_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->m_name = name;
    insertChild(child, localZOrder);
}

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        log("Node::addChild: no child given");
        return false;
    }
    if (child->m_parent) {
        log("Node::addChild: the child already has a parent; remove it from there first");
        return false;
    }
    // Catches the root of this node's own tree, which has no parent and passes the test above.
    // Adopting it would close a loop that walks up the parents would not leave.
    if (isAncestorOrSelf(child, this)) {
        log("Node::addChild: a node cannot be its own descendant");
        return false;
    }
    return true;
}

void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    m_children.push_back(child);
    child->m_parent = this;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = ++g_orderOfArrival;
    // The local transform is unchanged, but the model-view transform was built for another parent
    // or not at all, so the next visit has to work it out again.
    child->markTransformDirty();
    m_childrenNeedSort = true;
    // A child that joins a running node catches up on the callbacks its parent has had. If the
    // parent's transition is not finished, the second one arrives later with the parent's own.
    // Links and z are set by now, so onEnter() finds the child in place.
    if (m_running) {
        child->onEnter();
        if (m_transitionFinished) child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    // The invalid tag is no search key. Among children with the same tag the first in the list
    // wins, and sorting can change which one that is.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : m_children) {
        if (child->m_name == name) return child;
    }
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    // Compares pointers only, so a node that is not a child here is ignored without being touched.
    auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) return;
    detachChild(child, static_cast<size_t>(found - m_children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // The list is emptied before any callback runs, so a child that removes itself finds nothing
    // to do, and a child added by a callback goes into the new list and stays.
    children.swap(m_children);
    for (Node* child : children)
        releaseDetached(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Out of the list before its callbacks run: a child that removes itself
    // again from its onExit finds nothing left to do.
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(index));
    releaseDetached(child, cleanup);
}

void Node::releaseDetached(Node* child, bool cleanup) {
    // The callbacks and the cleanup run while m_parent is still set, so a leaving child can reach
    // its parent. The release comes last, as it may destroy the child. Without cleanup, schedules
    // and actions are kept, paused by onExit(), for a child that will be added again.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    child->release();
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->m_parent != this) {
        log("Node::reorderChild: not a child of this node");
        return;
    }
    child->m_localZOrder = localZOrder;
    // A fresh number puts the child after its siblings of equal z even when z stays the same: with
    // A and B both at 0, reorderChild(A, 0) draws A over B. The sorting itself waits for
    // sortAllChildren().
    child->m_orderOfArrival = ++g_orderOfArrival;
    m_childrenNeedSort = true;
}

void Node::sortAllChildren() {
    if (!m_childrenNeedSort) return;
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        // std::sort does not keep equal elements in order, so the arrival number has to settle
        // ties.
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenNeedSort = false;
}

void Node::forEachChildSafely(void (Node::*step)()) {
    if (m_children.empty()) return;
    // A step may add, remove or destroy children, so the walk uses a copy and holds a reference to
    // each entry. A child that has left by its turn is skipped by the parent test.
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        if (child->m_parent == this) (child->*step)();
    }
    for (Node* child : children)
        child->release();
}

// --- lifecycle -----------------------------------------------------------

void Node::onEnter() {
    // A child added by the "enter" script is entered at once by insertChild() and is then also in
    // the list walked below; this test keeps it from entering twice.
    if (m_running) return;
    m_transitionFinished = false;
    // Set before the script and the children run, so that insertChild() enters children added
    // meanwhile.
    m_running = true;
    resume();
    sendScriptEvent("enter");
    forEachChildSafely(&Node::onEnter);
}

void Node::onEnterTransitionDidFinish() {
    m_transitionFinished = true;
    sendScriptEvent("enterTransitionFinish");
    forEachChildSafely(&Node::onEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(&Node::onExitTransitionDidStart);
    sendScriptEvent("exitTransitionStart");
}

void Node::onExit() {
    if (!m_running) return;
    // The children leave first, the reverse of onEnter(), while this node still counts as running.
    // Schedules and actions are only paused, and go on after the next onEnter().
    forEachChildSafely(&Node::onExit);
    pause();
    m_running = false;
    m_transitionFinished = false;
    sendScriptEvent("exit");
}

void Node::cleanup() {
    // Stopping its actions may drop the last reference to the node (the
    // action manager's): it stays alive until the end of the frame.
    retain();
    stopAllActions();
    unscheduleAllCallbacks();
    sendScriptEvent("cleanup");
    forEachChildSafely(&Node::cleanup);
    autorelease();
}

// --- drawing -------------------------------------------------------------

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    // A change here or in an ancestor sets the flag, and the flag is passed on to the children:
    // moving one node recomputes its whole visible subtree, while a tree at rest reuses its stored
    // matrices.
    if (m_transformUpdated) flags |= kFlagTransformDirty;
    if (flags & kFlagTransformDirty)
        m_modelViewTransform = parentTransform * getNodeToParentTransform();
    m_transformUpdated = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!m_visible) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    sortAllChildren();
    // The sorted list lets one index serve both loops: with z values -2, -1, 0, 3 the first stops
    // at index 2, the node draws itself, and the second goes on from there. drawingOrderOf()
    // repeats this walk, so the two must change together.
    size_t index = 0;
    for (; index < m_children.size() && m_children[index]->m_localZOrder < 0; ++index)
        m_children[index]->visit(renderer, m_modelViewTransform, flags);
    draw(renderer, m_modelViewTransform, flags);
    for (; index < m_children.size(); ++index)
        m_children[index]->visit(renderer, m_modelViewTransform, flags);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// --- schedules -----------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Handed over as paused while the node is not running; resume() in onEnter() sets it going.
    // The same holds for schedule() and runAction().
    m_scheduler->scheduleUpdate(this, priority, !m_running, [this](float dt) {
        // Kept alive through its own update, which may remove it from its parent.
        retain();
        update(dt);
        release();
    });
}

void Node::unscheduleUpdate() { m_scheduler->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned int repeat,
                    float delay, const std::string& key) {
    m_scheduler->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // The repeat count covers the calls after the first, so 0 means a single call.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { m_scheduler->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return m_scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::unscheduleAllCallbacks() { m_scheduler->unscheduleAllForTarget(this); }

void Node::pause() {
    m_scheduler->pauseTarget(this);
    m_actionManager->pauseTarget(this);
}

void Node::resume() {
    m_scheduler->resumeTarget(this);
    m_actionManager->resumeTarget(this);
}

// --- actions -------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: no action given");
        return nullptr;
    }
    m_actionManager->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions() { m_actionManager->removeAllActionsFromTarget(this); }

// Unlike stopActionByTag(), this names no target: the action is found by its pointer alone.
void Node::stopAction(Action* action) { m_actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { m_actionManager->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return m_actionManager->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return m_actionManager->getNumberOfRunningActionsInTarget(this);
}

// --- script handler ------------------------------------------------------

void Node::registerScriptHandler(int handler) {
    // Without this test, setting the same handler again would tell the script side to let go of
    // the number that is about to be stored.
    if (handler == m_scriptHandler) return;
    unregisterScriptHandler();
    m_scriptHandler = handler;
}

void Node::unregisterScriptHandler() {
    if (m_scriptHandler == 0) return;
    int handler = m_scriptHandler;
    // Cleared before the hook runs, so a hook that calls back into the node finds no handler and
    // the notice is not sent twice. A null event is that notice; ordinary events carry a name.
    m_scriptHandler = 0;
    if (g_scriptEventHook) g_scriptEventHook(this, handler, nullptr);
}

void Node::setScriptEventHook(ScriptEventHook hook) { g_scriptEventHook = hook; }

void Node::sendScriptEvent(const char* event) {
    if (g_scriptEventHook && m_scriptHandler != 0) g_scriptEventHook(this, m_scriptHandler, event);
}

} // namespace eng
