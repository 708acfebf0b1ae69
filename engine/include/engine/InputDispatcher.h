#pragma once
// Delivers touches and keys to listeners in priority order (see InputListener.h).
//
// Touch order: fixed priorities below zero (ascending), then node listeners with the node drawn
// last first, then fixed priorities above zero. A touch began is offered to each listener until one
// swallows it or a handler stops propagation; moved/ended/cancelled go to the listeners that claimed
// the touch, in the same order and with the same stopping rules.

#include <map>
#include <vector>

#include "engine/Geometry.h"
#include "engine/InputListener.h"
#include "engine/Ref.h"

namespace eng {

class Node;
class Scene;

class InputDispatcher {
public:
    ~InputDispatcher();
    void addTouchListener(TouchListener* listener, Node* node);
    void addTouchListener(TouchListener* listener, int fixedPriority);
    void addKeyListener(KeyListener* listener, Node* node);
    void removeTouchListener(TouchListener* listener);
    void removeKeyListener(KeyListener* listener);
    // Drops every listener attached to the node (not its children).
    void removeListenersForNode(const Node* node);
    void pauseNode(const Node* node, bool paused);
    void removeAll();
    size_t touchListenerCount() const;

    // Raw input from the backend or a script, in design coordinates.
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    void keyPressed(KeyCode code);
    void keyReleased(KeyCode code);
    bool isTouchDown(int id) const { return touches_.count(id) != 0; }

private:
    struct TouchEntry {
        TouchListener* listener;  // retained
        Node* node;               // null for fixed priority
        int priority;
        unsigned serial;
        bool removed = false;
    };
    struct KeyEntry {
        KeyListener* listener;
        Node* node;
        bool removed = false;
    };
    enum class Phase { Moved, Ended, Cancelled };
    std::vector<TouchEntry*> orderedTouchEntries();
    std::vector<TouchEntry*> orderedTouchEntriesForClaims(const std::vector<TouchListener*>& claimed);
    bool nodeHears(const Node* node) const;
    void dispatchClaimed(int id, const Vec2& location, Phase phase);
    void compact();

    std::vector<TouchEntry*> touchEntries_;
    std::vector<KeyEntry*> keyEntries_;
    std::map<int, Touch*> touches_;                      // retained
    std::map<int, std::vector<TouchListener*>> claims_;  // touch id -> claiming listeners
    std::map<const Node*, bool> pausedNodes_;
    unsigned serial_ = 0;
    int dispatchDepth_ = 0;
};

}  // namespace eng
