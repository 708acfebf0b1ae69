#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

ActionManager::~ActionManager() {
    removeAll();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target)
        return;
    // One action object holds one run's state; a second run would corrupt the first.
    if (action->getTarget()) {
        logWarning("ActionManager::addAction: action is already running; run a clone of it instead");
        return;
    }
    Entry* e = find(target);
    if (!e) {
        entries_.push_back(std::make_unique<Entry>());
        e = entries_.back().get();
        e->target = target;
        index_.emplace(target, e);
    }
    // An emptied entry left over from this frame belongs to a new run: it takes the new state.
    if (e->live == 0)
        e->paused = paused || pausedTargets_.count(target) > 0;
    action->retain();
    e->actions.push_back(Slot{action, currentFrame()});
    ++e->live;
    ++running_;
    action->startWithTarget(target);
}

void ActionManager::clearSlot(Entry* e, size_t i) {
    Action* a = e->actions[i].action;
    e->actions[i].action = nullptr;
    --e->live;
    --running_;
    needsCompact_ = true;
    a->stop();
    a->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action)
        return;
    // An action runs on the target it was started with; look there first.
    Entry* owner = find(action->getOriginalTarget());
    auto tryEntry = [&](Entry* e) {
        if (!e)
            return false;
        auto it = std::find_if(e->actions.begin(), e->actions.end(),
                               [action](const Slot& slot) { return slot.action == action; });
        if (it == e->actions.end())
            return false;
        clearSlot(e, static_cast<size_t>(it - e->actions.begin()));
        return true;
    };
    bool removed = tryEntry(owner);
    for (size_t i = 0; !removed && i < entries_.size(); ++i)
        if (entries_[i].get() != owner)
            removed = tryEntry(entries_[i].get());
    if (removed && !updating_)
        compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Like the scheduler's unscheduleAllForTarget, this forgets the pause as well; it is also
    // what a dying node calls, so no stale pointer stays behind.
    pausedTargets_.erase(target);
    Entry* e = find(target);
    if (!e || e->live == 0)
        return;
    // Take the list first: stopping an action may run code that touches this manager.
    std::vector<Slot> actions;
    actions.swap(e->actions);
    running_ -= e->live;
    e->live = 0;
    ++e->generation;
    needsCompact_ = true;
    for (const Slot& slot : actions) {
        if (!slot.action)
            continue;
        slot.action->stop();
        slot.action->release();
    }
    if (!updating_)
        compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e)
        return;
    for (size_t i = 0; i < e->actions.size(); ++i) {
        if (e->actions[i].action && e->actions[i].action->getTag() == tag) {
            clearSlot(e, i);
            break;
        }
    }
    if (!updating_)
        compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e)
        return;
    // Index loop: a stopped action may add to this very list.
    for (size_t i = 0; i < e->actions.size(); ++i)
        if (e->actions[i].action && e->actions[i].action->getTag() == tag)
            clearSlot(e, i);
    if (!updating_)
        compact();
}

void ActionManager::removeAll() {
    std::vector<std::unique_ptr<Entry>> old;
    old.swap(entries_);
    index_.clear();
    pausedTargets_.clear();
    running_ = 0;
    needsCompact_ = false;
    lastFrame_ = kNoFrame;
    // Entries the running frame still points at must outlive it; release their actions only.
    for (auto& e : old) {
        std::vector<Slot> actions;
        actions.swap(e->actions);
        e->live = 0;
        ++e->generation;
        for (const Slot& slot : actions)
            if (slot.action) {
                slot.action->stop();
                slot.action->release();
            }
    }
    if (updating_) {
        // Keep the emptied entries until the frame ends.
        for (auto& e : old) entries_.push_back(std::move(e));
        needsCompact_ = true;
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e)
        return nullptr;
    for (const Slot& slot : e->actions)
        if (slot.action && slot.action->getTag() == tag)
            return slot.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    return e ? e->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    return running_;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target)
        return;
    // Remembered without actions too, so an action run on a paused node waits for resume().
    pausedTargets_.insert(target);
    if (Entry* e = find(target))
        e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    pausedTargets_.erase(target);
    if (Entry* e = find(target))
        e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return pausedTargets_.count(target) > 0;
}

unsigned long ActionManager::currentFrame() const {
    // During a tick: the running frame. Between ticks: the frame that has just ended.
    return Director::getInstance()->getFrameCount();
}

void ActionManager::update(float dt) {
    if (updating_)
        return;
    updating_ = true;
    // An update without a new director frame (the manager driven by hand) steps everything.
    const unsigned long frame = currentFrame();
    const bool newFrame = frame != lastFrame_;
    lastFrame_ = frame;
    // Only what exists now is stepped: targets and actions added during this frame (even on a
    // reused entry of a node that died this frame) start with the next one.
    frame_.clear();
    for (const auto& e : entries_) {
        if (e->live == 0 || e->paused)
            continue;
        e->frameCount = e->actions.size();
        e->frameGeneration = e->generation;
        frame_.push_back(e.get());
    }
    for (Entry* e : frame_) {
        if (e->paused || e->live == 0 || e->generation != e->frameGeneration)
            continue;
        RefPtr<Node> keepTarget(e->target);
        for (size_t i = 0; i < e->frameCount; ++i) {
            if (e->paused || e->generation != e->frameGeneration)
                break;
            const Slot& slot = e->actions[i];
            // Run earlier in this very tick (by a schedule, say): its first step is next tick.
            if (!slot.action || (newFrame && slot.frame == frame))
                continue;
            Action* a = slot.action;
            RefPtr<Action> keep(a);
            a->step(dt);
            if (!a->isDone())
                continue;
            // The action may have been removed by its own step (a callback stopping everything).
            if (e->generation != e->frameGeneration || e->actions[i].action != a)
                continue;
            clearSlot(e, i);
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (!needsCompact_)
        return;
    needsCompact_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->live == 0) {
            auto it = index_.find(e->target);
            if (it != index_.end() && it->second == e)
                index_.erase(it);
            entries_[i].reset();
            continue;
        }
        if (e->live != e->actions.size())
            e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(),
                                            [](const Slot& slot) { return slot.action == nullptr; }),
                             e->actions.end());
        if (kept != i)
            entries_[kept] = std::move(entries_[i]);
        ++kept;
    }
    entries_.resize(kept);
}

}  // namespace eng
