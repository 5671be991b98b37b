#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class ActionManager;
class Renderer;
class Scheduler;

// A node of the scene graph: a transform (position, anchor point, content
// size, scale, rotation, skew), children ordered by local z-order (equal z
// keeps the order of arrival), a tag and a name, schedules and actions, and
// the script handler that scripts register on it.
//
// Ownership: a parent retains its children. create() functions return
// autoreleased nodes. Main thread only.
//
// Lifecycle: a node is "running" between onEnter() and onExit(), which the
// parent passes down when the node joins or leaves a running tree (parent
// first on enter, children first on exit). cleanup() stops the node's actions
// and schedules and those of its children; removing a child "with cleanup"
// calls it.
class Node : public Ref {
public:
    // Children below the same parent with z lower than 0 are drawn before the
    // parent, the others after it.
    static Node* create();
    ~Node() override;

    // Position of the anchor point in the parent's space, in points.
    virtual void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Vec2{x, m_position.y}); }
    void setPositionY(float y) { setPosition(Vec2{m_position.x, y}); }

    // Anchor point in units of the content size: (0, 0) bottom left,
    // (0.5, 0.5) the centre. Rotation and scale happen around it.
    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const { return m_anchorPointInPoints; }
    // When ignored (scenes and layers), the anchor point is at (0, 0) for the
    // transform whatever its value.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPoint; }

    virtual void setContentSize(Size size);
    Size getContentSize() const { return m_contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // scaleX; the value is only meaningful when both scales are equal.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }
    // Degrees: skewX slants vertical lines, skewY horizontal ones.
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return m_skewX; }
    float getSkewY() const { return m_skewY; }

    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // Order among siblings. setLocalZOrder on a child re-sorts its parent's
    // children on the next visit.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    // Order of the node's commands in the renderer (0 for all by default:
    // the tree order decides).
    void setGlobalZOrder(float z) { m_globalZOrder = z; }
    float getGlobalZOrder() const { return m_globalZOrder; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    void setName(const std::string& name) { m_name = name; }
    const std::string& getName() const { return m_name; }
    // Any retained object a game hangs on the node (released with it).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return m_userObject; }

    static constexpr int kInvalidTag = -1;

    // Children. Adding a child that already has a parent is refused (log line).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children by z-order, order of arrival for equal z. Runs on
    // the next visit after a change; callable to get the order at once.
    void sortAllChildren();

    // Lifecycle (see the class comment). Subclasses call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // Transforms. The node-to-parent transform is recomputed only after a
    // change (dirty flags); the world transform is the product up the tree.
    const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds).
    Rect getBoundingBox() const;

    // Drawing: visit() draws the children below 0, the node itself, then the
    // other children, each with its world transform. draw() queues the
    // node's own commands; the base draws nothing. A world transform is
    // recomputed only when the node or an ancestor changed, or the caller
    // passes kFlagTransformDirty: a caller that visits a subtree under a
    // parent transform other than the last one must pass it.
    enum : uint32_t { kFlagTransformDirty = 1u << 0 };
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // The world transform computed by the last visit.
    const Mat4& getModelViewTransform() const { return m_modelViewTransform; }

    // Schedules, through the director's scheduler with the node as target.
    // They run only while the node is running (paused while it is not).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate(); the base does nothing.
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses (resumes) the node's schedules and actions.
    void pause();
    void resume();

    // Actions, through the director's action manager with the node as target.
    // runAction returns the action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // The script handler id scripts register on a node (0: none). The node
    // runs it with the lifecycle event names "enter", "exit",
    // "enterTransitionFinish", "exitTransitionStart" and "cleanup" through the
    // script hook; widgets read it for their own events.
    void registerScriptHandler(int handler);
    void unregisterScriptHandler();
    int getScriptHandler() const { return m_scriptHandler; }
    // Installed by the script layer: runs `handler` with the node and the
    // event name; also told when a handler is unregistered (event null) so it
    // can release it.
    using ScriptEventHook = void (*)(Node* node, int handler, const char* event);
    static void setScriptEventHook(ScriptEventHook hook);

    // Makes the next visit compute the world transform again: for a caller
    // that visited the node under a parent transform of its own (a render
    // texture), after which the cached one is not the node's parent's.
    void markTransformDirty();

protected:
    Node();
    // Flags for this node's visit: the parent's, plus kFlagTransformDirty
    // when its own transform changed since the last visit.
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    void sendScriptEvent(const char* event);
    Scheduler* scheduler() const { return m_scheduler; }
    ActionManager* actionManager() const { return m_actionManager; }

private:
    // False (with a log line) for a child that cannot join: none, one with
    // a parent already, or this node or one of its ancestors.
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    // Exit (when running), cleanup if asked, parent cleared, released.
    void releaseDetached(Node* child, bool cleanup);
    void updateAnchorPointInPoints();
    // Runs `step` on each current child, each kept alive meanwhile, so that
    // a child may leave (or others join) from its own lifecycle callback.
    void forEachChildSafely(void (Node::*step)());

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Vec2 m_anchorPointInPoints;
    bool m_ignoreAnchorPoint = false;
    Size m_contentSize;
    float m_scaleX = 1;
    float m_scaleY = 1;
    float m_rotation = 0;
    float m_skewX = 0;
    float m_skewY = 0;
    bool m_visible = true;
    int m_localZOrder = 0;
    float m_globalZOrder = 0;
    // Order of arrival among siblings, the tie-break of equal z.
    unsigned int m_orderOfArrival = 0;
    int m_tag = kInvalidTag;
    std::string m_name;
    Ref* m_userObject = nullptr;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    bool m_childrenNeedSort = false;
    bool m_running = false;
    // Between onEnterTransitionDidFinish and onExit: a child that joins then
    // gets both onEnter and onEnterTransitionDidFinish.
    bool m_transitionFinished = false;

    mutable Mat4 m_transform;
    mutable bool m_transformDirty = true;
    bool m_transformUpdated = true;
    Mat4 m_modelViewTransform;

    Scheduler* m_scheduler;
    ActionManager* m_actionManager;
    int m_scriptHandler = 0;
};

} // namespace eng
