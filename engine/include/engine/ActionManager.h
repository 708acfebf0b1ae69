#pragma once
// Runs the actions of every node. Actions are retained while they run; a finished action is
// stopped and released. Adding or removing actions from inside an action's step is safe.
//
// Order and timing: targets are stepped in the order they first got an action, and each target's
// actions in the order they were run. An action gets its first step on the tick after the one it
// was run in: run between ticks, it steps on the next tick; run during a tick (from a schedule or
// another action), it waits for the following one, as new schedules do.
// While an action steps, both it and its target are retained, so a callback may remove its own
// node or stop every action of it.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();
    // Starts `action` on `target`. An action that is still running (on any node) is refused with a
    // log line: one action object holds the state of one run, so run a clone instead.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAll();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    // A paused target keeps its actions without stepping them, including actions run on it while
    // it is paused. removeAllActionsFromTarget forgets the pause, as the scheduler does.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action once. A call from inside a step (a callback ticking the
    // director) does nothing: each action gets one step per frame.
    void update(float dt);

private:
    // One per target with actions. Entries are not freed while a frame runs, so the frame can
    // hold plain pointers to them; emptied ones are dropped by compact() afterwards.
    struct Slot {
        Action* action;       // retained; null marks a removed slot
        unsigned long frame;  // the director's frame count when it was run
    };
    struct Entry {
        Node* target = nullptr;
        std::vector<Slot> actions;
        size_t live = 0;          // non-null slots
        unsigned generation = 0;  // bumped when the list is taken away as a whole
        bool paused = false;
        // What this frame may step: the slots that existed when the frame began, of that list.
        size_t frameCount = 0;
        unsigned frameGeneration = 0;
    };
    Entry* find(const Node* target) const;
    unsigned long currentFrame() const;
    // Nulls slot i of e and releases the action (stopping it first).
    void clearSlot(Entry* e, size_t i);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;  // in order of arrival
    std::unordered_map<const Node*, Entry*> index_;
    std::unordered_set<const Node*> pausedTargets_;
    std::vector<Entry*> frame_;  // targets stepped this frame; kept to avoid an allocation per frame
    size_t running_ = 0;         // non-null slots over all entries
    static constexpr unsigned long kNoFrame = ~0UL;
    unsigned long lastFrame_ = kNoFrame;  // director frame of the last update
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace eng
