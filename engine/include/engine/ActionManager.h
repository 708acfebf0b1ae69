#pragma once
// Runs the actions of every node. Actions are retained while they run; a finished action is
// stopped and released. Adding or removing actions from inside an action's step is safe.

#include <cstddef>
#include <map>
#include <cstddef>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ~ActionManager();
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAll();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        std::vector<Action*> actions;  // retained; null marks a removed slot
        bool paused = false;
    };
    void compact();
    std::map<const Node*, Entry> targets_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace eng
