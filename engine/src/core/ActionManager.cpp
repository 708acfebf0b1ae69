#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace eng {

ActionManager::~ActionManager() { removeAll(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    auto it = targets_.find(target);
    if (it == targets_.end()) {
        it = targets_.emplace(target, Entry{}).first;
        it->second.paused = paused;
    }
    action->retain();
    it->second.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [target, entry] : targets_) {
        for (Action*& a : entry.actions) {
            if (a == action) {
                a = nullptr;
                needsCompact_ = true;
                action->stop();
                action->release();
                if (!updating_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Take the list first: stopping an action may run code that touches this manager.
    std::vector<Action*> actions;
    actions.swap(it->second.actions);
    needsCompact_ = true;
    for (Action* a : actions) {
        if (!a) continue;
        a->stop();
        a->release();
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (Action* a : it->second.actions) {
        if (a && a->getTag() == tag) {
            removeAction(a);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::vector<Action*> matching;
    for (Action* a : it->second.actions)
        if (a && a->getTag() == tag) matching.push_back(a);
    for (Action* a : matching) removeAction(a);
}

void ActionManager::removeAll() {
    std::map<const Node*, Entry> old;
    old.swap(targets_);
    for (auto& [target, entry] : old)
        for (Action* a : entry.actions)
            if (a) {
                a->stop();
                a->release();
            }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Action* a : it->second.actions)
        if (a && a->getTag() == tag) return a;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.actions.begin(), it->second.actions.end(),
                                             [](const Action* a) { return a != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& [target, entry] : targets_) n += getNumberOfRunningActionsInTarget(target);
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

void ActionManager::update(float dt) {
    bool outer = !updating_;
    updating_ = true;
    std::vector<const Node*> targets;
    targets.reserve(targets_.size());
    for (const auto& [target, entry] : targets_)
        if (!entry.paused && !entry.actions.empty()) targets.push_back(target);
    for (const Node* target : targets) {
        auto it = targets_.find(target);
        if (it == targets_.end() || it->second.paused) continue;
        // Actions added during this step start with the next frame.
        size_t count = it->second.actions.size();
        RefPtr<Node> keepTarget(const_cast<Node*>(target));
        for (size_t i = 0; i < count; ++i) {
            it = targets_.find(target);
            if (it == targets_.end() || it->second.paused || i >= it->second.actions.size()) break;
            Action* a = it->second.actions[i];
            if (!a) continue;
            RefPtr<Action> keep(a);
            a->step(dt);
            if (!a->isDone()) continue;
            // The action may have been removed by its own step (a CallFunc stopping everything).
            it = targets_.find(target);
            if (it == targets_.end() || i >= it->second.actions.size() || it->second.actions[i] != a) continue;
            it->second.actions[i] = nullptr;
            needsCompact_ = true;
            a->stop();
            a->release();
        }
    }
    if (outer) {
        updating_ = false;
        compact();
    }
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (auto it = targets_.begin(); it != targets_.end();) {
        auto& v = it->second.actions;
        v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
        if (v.empty())
            it = targets_.erase(it);
        else
            ++it;
    }
}

}  // namespace eng
