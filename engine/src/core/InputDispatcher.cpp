/*
 * Routes touches and keys to listeners that are tied to a node or, for touches, to a fixed
 * priority. A touch is offered in order when it begins; listeners that claim it are stored in
 * claims_ under its id and get its later phases, while keys are offered afresh each time.
 * Callbacks may add or remove listeners, so removal flags an entry and compact() frees it once
 * dispatchDepth_ is back to zero. Code that walks entries and calls listeners must therefore raise
 * that depth first.
 */
#include "engine/InputDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace eng {

namespace {
// Draw-order index of every node of the tree, in the order visit() draws them.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, unsigned>& order, unsigned& next) {
    // The split at z-order 0 below relies on sorted children. A parent with children at -1, 0 and
    // 2 is numbered second, between the first child and the other two.
    node->sortChildrenIfNeeded();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}
}  // namespace

InputDispatcher::~InputDispatcher() {
    removeAll();
}

// Only the listener is retained here, not the node, so removeListenersForNode() has to run before
// the node is destroyed.
void InputDispatcher::addTouchListener(TouchListener* listener, Node* node) {
    if (!listener || !node)
        return;
    listener->retain();
    touchEntries_.push_back(new TouchEntry{listener, node, 0, serial_++});
}

// Node listeners compare as priority 0, so negative priorities hear before them and positive ones
// after: -1, nodes, 1, 5.
void InputDispatcher::addTouchListener(TouchListener* listener, int fixedPriority) {
    if (!listener)
        return;
    listener->retain();
    // Priority 0 belongs to node listeners; a fixed listener asked for 0 goes just after them.
    touchEntries_.push_back(
        new TouchEntry{listener, nullptr, fixedPriority == 0 ? 1 : fixedPriority, serial_++});
}

// Unlike the touch version, this accepts a null node; such a listener hears keys whatever scene is
// running.
void InputDispatcher::addKeyListener(KeyListener* listener, Node* node) {
    if (!listener)
        return;
    listener->retain();
    keyEntries_.push_back(new KeyEntry{listener, node});
}

void InputDispatcher::removeTouchListener(TouchListener* listener) {
    for (TouchEntry* e : touchEntries_)
        if (e->listener == listener)
            e->removed = true;
    // Claims are plain pointers without a reference, so they have to go before compact() may
    // release the listener.
    for (auto& [id, list] : claims_) list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    compact();
}

void InputDispatcher::removeKeyListener(KeyListener* listener) {
    for (KeyEntry* e : keyEntries_)
        if (e->listener == listener)
            e->removed = true;
    compact();
}

void InputDispatcher::removeListenersForNode(const Node* node) {
    bool any = false;
    for (TouchEntry* e : touchEntries_)
        if (e->node == node && !e->removed) {
            e->removed = true;
            any = true;
            for (auto& [id, list] : claims_)
                list.erase(std::remove(list.begin(), list.end(), e->listener), list.end());
        }
    for (KeyEntry* e : keyEntries_)
        if (e->node == node && !e->removed) {
            e->removed = true;
            any = true;
        }
    // A later node could get the same address and would otherwise start out paused.
    pausedNodes_.erase(node);
    if (any)
        compact();
}

// Being in the map is what counts. nodeHears() looks up just the listener's own node, so pausing a
// parent does not silence listeners on its children.
void InputDispatcher::pauseNode(const Node* node, bool paused) {
    if (paused)
        pausedNodes_[node] = true;
    else
        pausedNodes_.erase(node);
}

// Touches in progress are dropped without a cancelled callback; later events with their ids find
// nothing in touches_ and are ignored.
void InputDispatcher::removeAll() {
    for (TouchEntry* e : touchEntries_) e->removed = true;
    for (KeyEntry* e : keyEntries_) e->removed = true;
    claims_.clear();
    for (auto& [id, t] : touches_) t->release();
    touches_.clear();
    pausedNodes_.clear();
    compact();
}

// Counts disabled listeners and those on paused nodes too; only entries flagged for removal are
// left out.
size_t InputDispatcher::touchListenerCount() const {
    return static_cast<size_t>(std::count_if(touchEntries_.begin(), touchEntries_.end(),
                                             [](const TouchEntry* e) { return !e->removed; }));
}

void InputDispatcher::compact() {
    if (dispatchDepth_ > 0)
        return;  // entries are still being walked; the outer dispatch compacts
    for (auto it = touchEntries_.begin(); it != touchEntries_.end();) {
        if ((*it)->removed) {
            (*it)->listener->release();
            delete *it;
            it = touchEntries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = keyEntries_.begin(); it != keyEntries_.end();) {
        if ((*it)->removed) {
            (*it)->listener->release();
            delete *it;
            it = keyEntries_.erase(it);
        } else {
            ++it;
        }
    }
}

// A null node stands for a listener without one, which is not bound to a scene.
bool InputDispatcher::nodeHears(const Node* node) const {
    if (!node)
        return true;
    if (!node->isRunning() || pausedNodes_.count(node))
        return false;
    Scene* running = Director::getInstance()->getRunningScene();
    return running && node->getScene() == running;
}

// The draw order is numbered anew on each call, because the tree may have changed since the last
// event. If a panel is number 3 and the button on it number 4, the button hears first.
std::vector<InputDispatcher::TouchEntry*> InputDispatcher::orderedTouchEntries() {
    std::unordered_map<const Node*, unsigned> order;
    unsigned next = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene())
        numberInDrawOrder(scene, order, next);
    std::vector<TouchEntry*> result;
    for (TouchEntry* e : touchEntries_)
        if (!e->removed && e->listener->isEnabled() && nodeHears(e->node))
            result.push_back(e);
    std::stable_sort(result.begin(), result.end(), [&](const TouchEntry* a, const TouchEntry* b) {
        int pa = a->node ? 0 : a->priority;
        int pb = b->node ? 0 : b->priority;
        if (pa != pb)
            return pa < pb;
        if (a->node && b->node) {
            unsigned oa = order[a->node], ob = order[b->node];
            if (oa != ob)
                return oa > ob;  // drawn last hears first
        }
        return a->serial > b->serial;  // newer first among equals
    });
    return result;
}

// Only a listener whose onTouchBegan returns true hears the rest of the touch; one without that
// handler can't claim it and is skipped. Listeners added by a callback are not in the ordered list
// and miss this touch.
void InputDispatcher::touchBegan(int id, const Vec2& location) {
    if (touches_.count(id))
        touchCancelled(id, location);  // a lost "up": end the old one first
    Touch* touch = new Touch(id, location);
    touches_[id] = touch;
    claims_[id].clear();
    InputEvent event;
    ++dispatchDepth_;
    std::vector<TouchEntry*> ordered = orderedTouchEntries();
    for (TouchEntry* e : ordered) {
        if (e->removed || !e->listener->onTouchBegan)
            continue;
        RefPtr<TouchListener> keepListener(e->listener);
        // The callback may drop the last other reference to its node, so the node is held until
        // the call is over.
        RefPtr<Node> keepNode(e->node);
        bool claimed = e->listener->onTouchBegan(touch, &event);
        // A listener that removed itself in its own callback must not leave a claim behind, as its
        // entry is about to be freed.
        if (claimed && !e->removed)
            claims_[id].push_back(e->listener);
        // Swallowing takes effect only together with a claim, whereas a stopped event ends the
        // walk either way.
        if (event.isStopped() || (claimed && e->listener->isSwallowTouches()))
            break;
    }
    --dispatchDepth_;
    compact();
}

// Shared by the three later phases; an id without a touch in progress is ignored.
void InputDispatcher::dispatchClaimed(int id, const Vec2& location, Phase phase) {
    auto tit = touches_.find(id);
    if (tit == touches_.end())
        return;
    RefPtr<Touch> touch(tit->second);
    touch->moveTo(location);
    // Copied because handlers can change claims_ by removing listeners.
    std::vector<TouchListener*> claimed = claims_[id];
    InputEvent event;
    ++dispatchDepth_;
    std::vector<TouchEntry*> ordered = orderedTouchEntriesForClaims(claimed);
    for (TouchEntry* e : ordered) {
        if (e->removed)
            continue;
        RefPtr<TouchListener> keepListener(e->listener);
        RefPtr<Node> keepNode(e->node);
        const auto& handler = phase == Phase::Moved   ? e->listener->onTouchMoved
                              : phase == Phase::Ended ? e->listener->onTouchEnded
                                                      : e->listener->onTouchCancelled;
        if (handler)
            handler(touch.get(), &event);
        if (event.isStopped() || e->listener->isSwallowTouches())
            break;
    }
    --dispatchDepth_;
    if (phase != Phase::Moved) {
        claims_.erase(id);
        // Looked up again rather than through tit, since a handler may have called removeAll() and
        // emptied the map.
        auto it = touches_.find(id);
        if (it != touches_.end()) {
            it->second->release();
            touches_.erase(it);
        }
    }
    compact();
}

std::vector<InputDispatcher::TouchEntry*> InputDispatcher::orderedTouchEntriesForClaims(
    const std::vector<TouchListener*>& claimed) {
    // Claimed listeners keep hearing a touch even if their node stopped running meanwhile, so a
    // drag that ends after its screen went away still gets its "ended" and can tidy up.
    std::vector<TouchEntry*> all = orderedTouchEntries();
    std::vector<TouchEntry*> result;
    for (TouchEntry* e : all)
        if (std::find(claimed.begin(), claimed.end(), e->listener) != claimed.end())
            result.push_back(e);
    // This pass skips the isEnabled() and nodeHears() checks, so claimed listeners that are
    // disabled or paused by now are added as well, after the others and in order of registration.
    for (TouchEntry* e : touchEntries_) {
        if (e->removed || std::find(result.begin(), result.end(), e) != result.end())
            continue;
        if (std::find(claimed.begin(), claimed.end(), e->listener) != claimed.end())
            result.push_back(e);
    }
    return result;
}

void InputDispatcher::touchMoved(int id, const Vec2& location) {
    dispatchClaimed(id, location, Phase::Moved);
}

void InputDispatcher::touchEnded(int id, const Vec2& location) {
    dispatchClaimed(id, location, Phase::Ended);
}

void InputDispatcher::touchCancelled(int id, const Vec2& location) {
    dispatchClaimed(id, location, Phase::Cancelled);
}

void InputDispatcher::keyPressed(KeyCode code) {
    InputEvent event;
    ++dispatchDepth_;
    // The copy lets a handler add or remove key listeners; one added now first hears the next key.
    std::vector<KeyEntry*> entries = keyEntries_;
    // Newest first: the screen or dialog opened last answers the back key first.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        KeyEntry* e = *it;
        // Checked right before each call, so if a handler disables or pauses an older listener,
        // that listener already misses this key.
        if (e->removed || !e->listener->isEnabled() || !nodeHears(e->node) || !e->listener->onKeyPressed)
            continue;
        RefPtr<KeyListener> keep(e->listener);
        RefPtr<Node> keepNode(e->node);
        e->listener->onKeyPressed(code, &event);
        if (event.isStopped())
            break;
    }
    --dispatchDepth_;
    compact();
}

// Not tied to the press: the release goes to whoever hears keys at this moment, which may be
// another listener if the press opened or closed a screen.
void InputDispatcher::keyReleased(KeyCode code) {
    InputEvent event;
    ++dispatchDepth_;
    std::vector<KeyEntry*> entries = keyEntries_;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        KeyEntry* e = *it;
        if (e->removed || !e->listener->isEnabled() || !nodeHears(e->node) || !e->listener->onKeyReleased)
            continue;
        RefPtr<KeyListener> keep(e->listener);
        RefPtr<Node> keepNode(e->node);
        e->listener->onKeyReleased(code, &event);
        if (event.isStopped())
            break;
    }
    --dispatchDepth_;
    compact();
}

}  // namespace eng
