#pragma once
// Touch and key listeners. A listener is attached either to a node (scene-graph priority: the node
// drawn on top hears first) or to a fixed priority (lower numbers first; negative ones before every
// node, positive ones after). A listener attached to a node hears nothing while the node is not in
// a running scene or is paused, and is dropped when the node is cleaned up.

#include <functional>

#include "engine/Ref.h"

namespace eng {

class Node;
class Touch;

// Passed to every handler of one dispatch; stopPropagation() ends the dispatch after the handler.
class InputEvent {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

class TouchListener : public Ref {
public:
    static TouchListener* create();
    bool init() { return true; }
    // A swallowing listener that hands each touch to `owner`'s onTouchBegan (its answer claims the
    // touch), onTouchMoved, onTouchEnded and onTouchCancelled, each taking the Touch*.
    template <class Owner>
    static TouchListener* createSwallowingFor(Owner* owner) {
        TouchListener* l = create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [owner](Touch* t, InputEvent*) { return owner->onTouchBegan(t); };
        l->onTouchMoved = [owner](Touch* t, InputEvent*) { owner->onTouchMoved(t); };
        l->onTouchEnded = [owner](Touch* t, InputEvent*) { owner->onTouchEnded(t); };
        l->onTouchCancelled = [owner](Touch* t, InputEvent*) { owner->onTouchCancelled(t); };
        return l;
    }

    // Returning true claims the touch: moved/ended/cancelled then reach this listener.
    std::function<bool(Touch*, InputEvent*)> onTouchBegan;
    std::function<void(Touch*, InputEvent*)> onTouchMoved;
    std::function<void(Touch*, InputEvent*)> onTouchEnded;
    std::function<void(Touch*, InputEvent*)> onTouchCancelled;

    // A swallowing listener that claims a touch keeps it from the listeners after it.
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

private:
    bool swallow_ = false;
    bool enabled_ = true;
};

enum class KeyCode { Back = 6, Menu = 15, Other = 0 };

class KeyListener : public Ref {
public:
    static KeyListener* create();
    bool init() { return true; }
    std::function<void(KeyCode, InputEvent*)> onKeyPressed;
    std::function<void(KeyCode, InputEvent*)> onKeyReleased;
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

private:
    bool enabled_ = true;
};

}  // namespace eng
