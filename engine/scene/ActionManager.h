#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

// Runs the actions of every node, one step per frame, from the director's
// scheduler. The manager retains each action and its target while it runs.
// Actions may add and remove actions (their own included) while they step:
// a removed action does not step again, an added one steps from the next
// frame. Every action that leaves the manager, done or removed, gets its
// stop() first, so an action that must put its node back (a shake, a frame
// animation that restores the original frame) does so when stopped early.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on target; refused (log line) for an action that is
    // already running.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Steps every running action of every unpaused target, then removes the
    // actions that are done (calling stop()).
    void update(float dt);

private:
    struct TargetActions {
        Node* target;
        std::vector<Action*> actions;
        bool paused = false;
    };

    TargetActions* find(const Node* target);
    const TargetActions* find(const Node* target) const;
    // The running action's entry and index; false when it is not running.
    bool locate(const Action* action, TargetActions*& entry, size_t& index);
    // Takes the action out, stops it, releases it, and drops the target once
    // it has no action left.
    void removeAt(TargetActions& entry, size_t index);
    void dropTargetIfEmpty(Node* target);
    void stepTarget(Node* target, float dt);

    // Targets in the order they first got an action.
    std::vector<Node*> m_order;
    std::unordered_map<const Node*, TargetActions> m_targets;
    // What update() steps this frame, kept alive meanwhile (reused storage).
    std::vector<Node*> m_steppingTargets;
    std::vector<Action*> m_steppingActions;
};

} // namespace eng
