// Runs the actions of every target once per frame (owned by the director).
// Targets and actions may be added or removed from inside an action's step (a call-back that
// removes its own node, for instance): the step works on a snapshot and keeps the target
// alive until it returns.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Action.h"

namespace ember {

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void update(float dt);

    // paused: the target is not running yet; it starts when resumeTarget is called.
    void addAction(ActionPtr action, Node* target, bool paused);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    size_t numberOfRunningActions(const Node* target) const;
    // Whether any target that is not paused has an action (it will step next frame).
    bool hasRunningActions() const;
    std::vector<std::string> runningActionNames(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

private:
    struct Element {
        Node* target = nullptr;
        std::vector<ActionPtr> actions;
        bool paused = false;
        bool removed = false;
    };
    void detach(Element& e, size_t index);
    void sweep();

    std::vector<std::shared_ptr<Element>> elements_;
    std::unordered_map<const Node*, std::shared_ptr<Element>> byTarget_;
    std::vector<std::shared_ptr<Element>> elementScratch_;
    std::vector<ActionPtr> actionScratch_;
    bool updating_ = false;
};

}  // namespace ember
