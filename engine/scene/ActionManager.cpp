/*
 * Keeps a list of running actions per node and steps them on each update, while allowing steps to
 * change those lists. m_targets holds the entries by node and m_order the same nodes in order, so
 * the two must change together. A node is retained once for its entry, an action once for its
 * place in the list. update and stepTarget walk retained copies, and stepTarget looks the entry up
 * again around each step because the step may have erased it.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::TargetActions* ActionManager::find(const Node* target) {
    auto found = m_targets.find(target);
    return found == m_targets.end() ? nullptr : &found->second;
}

const ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto found = m_targets.find(target);
    return found == m_targets.end() ? nullptr : &found->second;
}

bool ActionManager::locate(const Action* action, TargetActions*& entry, size_t& index) {
    auto search = [&](TargetActions& candidate) {
        auto found = std::find(candidate.actions.begin(), candidate.actions.end(), action);
        if (found == candidate.actions.end()) return false;
        entry = &candidate;
        index = static_cast<size_t>(found - candidate.actions.begin());
        return true;
    };
    // The target it was started on is where it runs, unless a subclass
    // skipped the base startWithTarget: then every target is searched.
    if (TargetActions* started = find(action->getOriginalTarget())) {
        if (search(*started)) return true;
    }
    for (auto& [target, candidate] : m_targets) {
        if (search(candidate)) return true;
    }
    return false;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: an action and a target are needed");
        return;
    }
    TargetActions* entry = nullptr;
    size_t index = 0;
    if (locate(action, entry, index)) {
        log("ActionManager::addAction: the action is already running");
        return;
    }
    entry = find(target);
    if (!entry) {
        target->retain();
        // `paused` counts only when the entry is created; a node that already has actions keeps
        // its present state.
        entry = &m_targets.emplace(target, TargetActions{target, {}, paused}).first->second;
        m_order.push_back(target);
    }
    action->retain();
    entry->actions.push_back(action);
    // Started last, so a start that calls back into the manager finds the action listed. It may
    // even remove the entry, so `entry` must not be used after this.
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    TargetActions* entry = nullptr;
    size_t index = 0;
    if (locate(action, entry, index)) removeAt(*entry, index);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetActions* entry = find(target);
    if (!entry) return;
    for (size_t index = 0; index < entry->actions.size(); ++index) {
        if (entry->actions[index]->getTag() == tag) {
            // Only the first match in adding order goes. The loop must end here, because removeAt
            // may have erased the entry.
            removeAt(*entry, index);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto found = m_targets.find(target);
    if (found == m_targets.end()) return;
    std::vector<Action*> actions = std::move(found->second.actions);
    m_targets.erase(found);
    m_order.erase(std::find(m_order.begin(), m_order.end(), target));
    // Stopped and released after the entry is gone: a stop or destructor that
    // reaches back into the manager finds a consistent one.
    for (Action* action : actions) {
        action->stop();
        action->release();
    }
    // Gives back the entry's reference, held until now so that the node outlives the stops above.
    target->release();
}

void ActionManager::removeAllActions() {
    // Both containers are emptied before any stop runs, so a callback finds a consistent manager;
    // an action it adds lands in the fresh containers, outside this loop.
    std::vector<Node*> order = std::move(m_order);
    m_order.clear();
    auto targets = std::move(m_targets);
    m_targets.clear();
    for (Node* target : order) {
        for (Action* action : targets.at(target).actions) {
            action->stop();
            action->release();
        }
        target->release();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const TargetActions* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions) {
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* entry = find(target);
    return entry ? entry->actions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    // A node without actions has no entry, so its pause is not remembered; addAction's argument
    // decides when its first action comes.
    if (TargetActions* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetActions* entry = find(target)) entry->paused = false;
}

void ActionManager::removeAt(TargetActions& entry, size_t index) {
    Node* target = entry.target;
    Action* action = entry.actions[index];
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    // The entry may be gone once the action's stop or destructor has run.
    action->stop();
    action->release();
    // Passes the node instead of the entry, since the entry has to be looked up again.
    dropTargetIfEmpty(target);
}

// The pointer serves only as a lookup key until an entry is found, as the node may already be gone
// if the stop dropped its entry. A stop that added a new action leaves the list non-empty, and the
// node stays.
void ActionManager::dropTargetIfEmpty(Node* target) {
    auto found = m_targets.find(target);
    if (found == m_targets.end() || !found->second.actions.empty()) return;
    m_targets.erase(found);
    m_order.erase(std::find(m_order.begin(), m_order.end(), target));
    target->release();
}

void ActionManager::update(float dt) {
    // Targets and actions that join while stepping wait for the next frame;
    // the ones stepped stay alive meanwhile, so a node or an action freed
    // mid-frame cannot be mistaken for a new one at the same address.
    m_steppingTargets = m_order;
    for (Node* target : m_steppingTargets)
        target->retain();
    for (Node* target : m_steppingTargets)
        stepTarget(target, dt);
    for (Node* target : m_steppingTargets)
        target->release();
    m_steppingTargets.clear();
}

void ActionManager::stepTarget(Node* target, float dt) {
    // The node may have lost its entry to an earlier target's step in this same update, as the
    // list being walked is a copy.
    TargetActions* entry = find(target);
    if (!entry || entry->paused) return;
    // The copy fixes what this node steps now. With actions a, b and c, where a's step removes b
    // and adds d, the loop steps a, skips b, steps c and leaves d for the next update.
    m_steppingActions = entry->actions;
    for (Action* action : m_steppingActions)
        action->retain();
    for (Action* action : m_steppingActions) {
        // Each step may have removed actions, this one included, or paused
        // the target.
        entry = find(target);
        // Leaves the loop without returning, so that the references taken above are still given
        // back below.
        if (!entry || entry->paused) break;
        if (std::find(entry->actions.begin(), entry->actions.end(), action) == entry->actions.end())
            continue;
        action->step(dt);
        if (!action->isDone()) continue;
        entry = find(target);
        if (!entry) continue;
        // The index is searched anew, because the step may have removed earlier actions and
        // shifted the list.
        auto done = std::find(entry->actions.begin(), entry->actions.end(), action);
        if (done != entry->actions.end())
            removeAt(*entry, static_cast<size_t>(done - entry->actions.begin()));
    }
    for (Action* action : m_steppingActions)
        action->release();
    m_steppingActions.clear();
}

} // namespace eng
