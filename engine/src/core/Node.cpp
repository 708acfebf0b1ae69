/*
 * Implements the scene tree: ownership of children, transforms, inherited opacity and colour,
 * entering and leaving, and drawing. A parent retains its children in children_, while parent_ is
 * a plain back pointer that is cleared when the child leaves. Changes of order only mark
 * childrenDirty_, and visit sorts before it draws. Actions, timers and input listeners live in the
 * Director's managers with the node as their target, so onEnter resumes them, onExit pauses them,
 * and cleanup or the destructor removes them.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace eng {

namespace {
// Shared by all parents. It breaks ties between siblings of equal z: the higher number is drawn
// later.
unsigned g_nextArrival = 1;

// Keeps a list of nodes alive while it is walked, so a callback may change the real list.
class ChildSnapshot {
public:
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* n : nodes_) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes_) n->release();
    }
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
};
}  // namespace

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A node can die without ever being cleaned up (never added, or released by its creator):
    // make sure nothing still points at it.
    Director* d = Director::getInstance();
    d->getActionManager().removeAllActionsFromTarget(this);
    d->getScheduler().unscheduleAllForTarget(this);
    d->getInputDispatcher().removeListenersForNode(this);
    d->getEventBus().removeAllObservers(this);
    // Children may outlive this node if someone else retains them, so the back pointer is cleared
    // before the reference is dropped. They get no onExit or cleanup from here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_)
        userObject_->release();
}

// ---- tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Null goes on with z 0, so that the overload below gives the warning.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logWarning("Node::addChild: null child ignored");
        return;
    }
    // A child that has a parent is refused, not moved. To move it, remove it first, with cleanup
    // false if its actions and timers are to survive.
    if (child->parent_) {
        logWarning("Node::addChild: '%s' already has a parent, ignored", child->name_.c_str());
        return;
    }
    if (child == this) {
        logWarning("Node::addChild: a node cannot be its own child");
        return;
    }
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child)
        child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child)
        child->name_ = name;
    addChild(child, localZOrder);
}

// Displayed opacity and colour depend on the new parent, so they are worked out here. onEnter
// comes last, so the child's hook finds the link complete.
void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = g_nextArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    // Under a parent that is not running, the child waits until the parent's own onEnter reaches
    // it.
    if (running_)
        child->onEnter();
}

// The hooks run while the child is still linked, so they can still reach the parent. The index is
// good only until the first hook runs, as hooks may change children_.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // If a hook removes the child, the parent's reference goes with it; this one keeps the object
    // valid for the lines below.
    RefPtr<Node> keep(child);
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    // The child may have been moved by its own exit hook; look it up again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // A nested removal has already dropped the parent's reference, so a second release would be
    // one too many.
    if (it == children_.end())
        return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child)
        return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // An unused tag gives null, which removeChild ignores. Where several children share the tag,
    // only the first in list order goes.
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // Emptied before the hooks run: a child that removes itself in onExit is no longer found in
    // children_, so its reference is dropped just once, below.
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_)
            child->onExit();
        if (cleanup)
            child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag)
            return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name)
            return c;
    return nullptr;
}

// Goes down one child per segment. For "a/b", start 0 finds the slash at 1 and takes "a"; start 2
// finds no slash, takes "b" and stops. A missing segment makes cur null and ends the walk. The
// first match on a level is final, with no return to a sibling of the same name.
Node* Node::getChildByPath(const std::string& path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        cur = cur->getChildByName(part);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Node*>(cur == this ? nullptr : cur);
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match under
// the first child wins over the second child itself. This node is not tested.
Node* Node::findDescendant(const std::string& name) const {
    for (Node* c : children_) {
        if (c->name_ == name)
            return c;
        if (Node* found = c->findDescendant(name))
            return found;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost node is not a Scene, as in a detached subtree.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_)
        return;
    // orderOfArrival_ stays as it was, so among siblings of the new z the node keeps its
    // seniority; reorderChild puts it last among them instead.
    localZOrder_ = z;
    if (parent_)
        parent_->childrenDirty_ = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this)
        return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextArrival++;
    childrenDirty_ = true;
}

void Node::sortChildrenIfNeeded() {
    if (!childrenDirty_)
        return;
    // Lowest z first, then earliest arrival. Children given as (z 1, arrival 5), (z 0, arrival 9),
    // (z 0, arrival 7) end up with arrivals 7, 9, 5.
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_)
            return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// The new object is retained before the old one is released, so setting the same object again
// cannot free it in between. Null just clears the slot.
void Node::setUserObject(Ref* obj) {
    if (obj)
        obj->retain();
    if (userObject_)
        userObject_->release();
    userObject_ = obj;
}

// ---- transform -----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    onTransformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    onTransformChanged();
}

// The anchor is a fraction of the content size: (0.5, 0.5) on 100 x 50 gives (50, 25).
Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    onTransformChanged();
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    onTransformChanged();
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    onTransformChanged();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    onTransformChanged();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    onTransformChanged();
}

// Builds the matrix that puts the anchor point at position_. A 100 x 50 node with anchor (0.5,
// 0.5) at (200, 100), unrotated and unscaled, gets tx = 200 - 50 = 150 and ty = 100 - 25 = 75.
// With scaleX_ 2, tx is 200 - 100 = 100, so the node grows evenly to both sides.
AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 pos = position_;
    // Now position_ names the lower-left corner of the unscaled, unrotated node, while the anchor
    // remains the pivot: tx in the example above becomes 200.
    if (ignoreAnchor_)
        pos += anchor;
    float cs = 1.f, sn = 0.f;
    if (rotation_ != 0.f) {
        float rad = rotation_ * 3.14159265358979f / 180.f;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    AffineTransform t;
    // Clockwise rotation on a y-up plane, then scale, pivoting on the anchor.
    t.a = cs * scaleX_;
    // At 90 degrees cs is 0 and sn is 1, so with scale 1 the direction (1, 0) turns into (0, -1).
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is applied outside the result so far, which matches the order in which visit
    // combines transforms on its way down.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

// Nothing is cached: each call walks the whole parent chain. To convert many points, fetch the
// transform once.
AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// The box is in the parent's coordinates and comes from this node's content size alone; children
// that stick out do not widen it.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- look ------------------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    // Without a cascading parent the factor is 255, which leaves the node's own value as it is.
    updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

// The product is computed as int and rounds down: 128 under a parent of 128 gives 16384 / 255 =
// 64. Children receive the displayed value, so factors multiply down the tree until a node that
// does not cascade.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parent.r / 255),
                              static_cast<uint8_t>(color_.g * parent.g / 255),
                              static_cast<uint8_t>(color_.b * parent.b / 255));
    if (cascadeColor_)
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    // The children are recomputed at once, because switching off has to take out the factor
    // already contained in their displayed values.
    for (Node* c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    for (Node* c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
}

// ---- lifecycle ---------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their hooks is entered at once by
    // insertChild. The tests in the loop skip children that are already running or have since
    // left.
    running_ = true;
    resume();
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes())
        if (c->parent_ == this && !c->running_)
            c->onEnter();
}

// Reverse order of onEnter: children leave first, while this node still counts as running, and its
// own timers and actions are paused afterwards.
void Node::onExit() {
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes())
        if (c->parent_ == this && c->running_)
            c->onExit();
    pause();
    running_ = false;
}

// Covers the whole subtree but leaves it linked, and does not touch running_. Callbacks have to be
// scheduled anew if the node is used again.
void Node::cleanup() {
    Director* d = Director::getInstance();
    d->getActionManager().removeAllActionsFromTarget(this);
    d->getScheduler().unscheduleAllForTarget(this);
    d->getInputDispatcher().removeListenersForNode(this);
    d->getEventBus().removeAllObservers(this);
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes()) c->cleanup();
}

// ---- actions ------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action)
        return nullptr;
    // A node that is not running passes true here; its later onEnter calls resumeTarget for it.
    Director::getInstance()->getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager().removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

// Concerns this node only, not its children. onEnter calls resume regardless, so a pause made by
// hand does not outlast leaving and re-entering the tree.
void Node::pause() {
    Director* d = Director::getInstance();
    d->getActionManager().pauseTarget(this);
    d->getScheduler().pauseTarget(this);
    d->getInputDispatcher().pauseNode(this, true);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getActionManager().resumeTarget(this);
    d->getScheduler().resumeTarget(this);
    d->getInputDispatcher().pauseNode(this, false);
}

// ---- schedules -----------------------------------------------------------------------------------------

void Node::schedule(std::function<void(float)> fn, float interval, unsigned times, float delay,
                    const std::string& key) {
    // The node stays alive while its own callback runs, even if the callback removes it.
    auto guarded = [this, fn = std::move(fn)](float dt) {
        RefPtr<Node> keep(this);
        fn(dt);
    };
    // Before onEnter the paused argument is true. The scheduler pauses by target, so this holds
    // all timers of the node until resume.
    Director::getInstance()->getScheduler().schedule(std::move(guarded), this, key, interval, times, delay,
                                                     !running_);
}

void Node::schedule(std::function<void(float)> fn, const std::string& key) {
    schedule(std::move(fn), 0.f, Scheduler::kForever, 0.f, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, Scheduler::kForever, 0.f, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // A one-shot is a single call after `delay`; interval 0 so it fires on the first frame due.
    schedule(std::move(fn), 0.f, 1, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
}

// A caller that schedules under this same key replaces the update timer, since the scheduler keeps
// one live timer per target and key.
static const char* const kUpdateKey = "__update";

void Node::scheduleUpdate() {
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

// ---- drawing ---------------------------------------------------------------------------------------------

void Node::visit(RenderQueue& queue, const AffineTransform& parentToWorld) {
    // Hides the whole subtree and leaves any pending sort for the next visible frame.
    if (!visible_)
        return;
    sortChildrenIfNeeded();
    AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    size_t i = 0;
    // Children with negative z go beneath this node and the rest above it: z values -1, 0, 2 draw
    // as -1, the node itself, 0, 2. This depends on the sort above, and the second loop goes on
    // from the same i.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(queue, world);
    draw(queue, world);
    for (; i < children_.size(); ++i) children_[i]->visit(queue, world);
}

}  // namespace eng
