/*
 * Keeps one element per target, listed in elements_ for stepping and in byTarget_ for lookup.
 * Removal takes the element out of byTarget_ at once but only marks it in elements_; sweep()
 * erases it there, after the outermost update() if one is running. An action's managed_ flag is
 * true while an element holds it, and update() reads it to notice actions stopped by an earlier
 * step.
 */
#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/scene/FrameRequest.h"
#include "engine/scene/Node.h"

namespace ember {

// Actions can outlive the manager in other hands; clearing the flag lets them be added again.
// Their stop() is not called.
ActionManager::~ActionManager() {
    for (auto& e : elements_)
        for (auto& a : e->actions) a->managed_ = false;
}

void ActionManager::addAction(ActionPtr action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->managed_) return;  // already running somewhere: run a clone instead
    auto it = byTarget_.find(target);
    std::shared_ptr<Element> e;
    if (it == byTarget_.end() || it->second->removed) {
        e = std::make_shared<Element>();
        e->target = target;
        e->paused = paused;
        elements_.push_back(e);
        byTarget_[target] = e;
    } else {
        // The paused argument counts for a new element only; an existing one keeps its state.
        e = it->second;
    }
    action->managed_ = true;
    action->startWithTarget(target);
    e->actions.push_back(std::move(action));
}

void ActionManager::detach(Element& e, size_t index) {
    // This copy keeps the action alive through stop() after the vector has dropped its share.
    ActionPtr a = e.actions[index];
    e.actions.erase(e.actions.begin() + static_cast<long>(index));
    a->managed_ = false;
    a->stop();
    // Tested after stop(), which may itself have changed this target's actions.
    if (e.actions.empty() && !e.removed) {
        e.removed = true;
        byTarget_.erase(e.target);
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    // A share of the element, because detach() may erase the map entry that holds it.
    auto e = it->second;
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i]->getTag() == tag) {
            detach(*e, i);
            if (!updating_) sweep();
            return;
        }
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return;
    auto e = it->second;
    std::vector<ActionPtr> actions;
    // The element is emptied and unlisted before the first stop(), so an action added from inside
    // one gets a fresh element and is not caught by this loop.
    actions.swap(e->actions);
    e->removed = true;
    byTarget_.erase(it);
    for (auto& a : actions) {
        a->managed_ = false;
        a->stop();
    }
    if (!updating_) sweep();
}

void ActionManager::removeAllActions() {
    // Targets are collected first because each removal may sweep elements_, which would break a
    // loop over it.
    std::vector<Node*> targets;
    for (auto& e : elements_)
        if (!e->removed) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? 0 : it->second->actions.size();
}

std::vector<std::string> ActionManager::runningActionNames(const Node* target) const {
    std::vector<std::string> names;
    auto it = byTarget_.find(target);
    if (it != byTarget_.end())
        for (auto& a : it->second->actions) names.emplace_back(a->name());
    return names;
}

bool ActionManager::hasRunningActions() const {
    return std::any_of(elements_.begin(), elements_.end(),
                       [](const std::shared_ptr<Element>& e) { return !e->removed && !e->paused && !e->actions.empty(); });
}

void ActionManager::pauseTarget(const Node* target) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) it->second->paused = true;
}

void ActionManager::resumeTarget(const Node* target) {
    auto it = byTarget_.find(target);
    if (it != byTarget_.end()) it->second->paused = false;
}

void ActionManager::sweep() {
    std::erase_if(elements_, [](const std::shared_ptr<Element>& e) { return e->removed; });
}

void ActionManager::update(float dt) {
    if (elements_.empty()) return;  // the usual case at rest: nothing to copy or step
    // Only the outermost call clears the flag and sweeps, so an update() made from inside a step
    // leaves both to its caller.
    bool outer = !updating_;
    updating_ = true;
    // Snapshots: an action may stop others, run new ones or remove its own node.
    std::vector<std::shared_ptr<Element>> elements;
    // Taking the scratch vector reuses its capacity from frame to frame, and a nested update()
    // finds an empty one instead of this snapshot.
    elements.swap(elementScratch_);
    elements.assign(elements_.begin(), elements_.end());
    std::vector<ActionPtr> actions;
    actions.swap(actionScratch_);
    for (auto& e : elements) {
        if (e->removed || e->paused) continue;
        std::shared_ptr<Node> keep = e->target->weak_from_this().lock();
        // An action added during this pass is not in the copy and waits for the next update().
        actions.assign(e->actions.begin(), e->actions.end());
        for (auto& a : actions) {
            if (!a->managed_ || e->removed || e->paused) continue;
            // Every action step may move, fade, scale or swap something on screen: the frame
            // that follows it is drawn (a call-back's own changes ask for themselves).
            requestFrame();
            a->step(dt);
            if (!a->managed_ || e->removed) continue;
            if (a->isDone()) {
                // The position is looked up afresh, since the step may have added or removed
                // neighbours.
                auto pos = std::find(e->actions.begin(), e->actions.end(), a);
                if (pos != e->actions.end()) detach(*e, static_cast<size_t>(pos - e->actions.begin()));
            }
        }
        actions.clear();
    }
    elements.clear();
    // Handed back empty, so the scratch keeps capacity but no share in an element or action.
    elementScratch_.swap(elements);
    actionScratch_.swap(actions);
    if (outer) {
        updating_ = false;
        sweep();
    }
}

}  // namespace ember
