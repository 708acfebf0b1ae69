/*
 * Actions that do their work in one go: change visibility, place or remove a node, or call a
 * function. The work sits in update, which ignores the progress value and does it again on every
 * call. The reverses of Show and Hide are each other; the rest answer with a fresh action that
 * does the same thing, so a sequence holding one can still be reversed.
 */
#include "engine/ActionsInstant.h"

#include "engine/Node.h"

namespace eng {

namespace {
template <class T>
T* handOut(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

Show* Show::create() {
    return handOut(new Show());
}
void Show::update(float) {
    if (target_)
        target_->setVisible(true);
}
Show* Show::clone() const {
    return create();
}
ActionInstant* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return handOut(new Hide());
}
void Hide::update(float) {
    if (target_)
        target_->setVisible(false);
}
Hide* Hide::clone() const {
    return create();
}
ActionInstant* Hide::reverse() const {
    return Show::create();
}

ToggleVisibility* ToggleVisibility::create() {
    return handOut(new ToggleVisibility());
}
void ToggleVisibility::update(float) {
    // Reads the state at the moment it runs, so a second toggle undoes the first; that is why it
    // can serve as its own reverse.
    if (target_)
        target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
ToggleVisibility* ToggleVisibility::reverse() const {
    return create();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->cleanup_ = cleanup;
    return handOut(a);
}
void RemoveSelf::update(float) {
    if (!target_)
        return;
    // Removing with cleanup stops this very action; the node must outlive the call.
    RefPtr<Node> keep(target_);
    target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}
// The reverse removes the node as well; it does not put it back.
RemoveSelf* RemoveSelf::reverse() const {
    return clone();
}

Place* Place::create(const Vec2& position) {
    auto* a = new Place();
    a->position_ = position;
    return handOut(a);
}
void Place::update(float) {
    if (target_)
        target_->setPosition(position_);
}
Place* Place::clone() const {
    return create(position_);
}
// The position the node had before is not recorded, so reversing places it at the same spot again.
Place* Place::reverse() const {
    return clone();
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return handOut(a);
}
void CallFunc::update(float) {
    // An empty function is skipped, because calling one would throw. No target is needed here,
    // unlike in CallFuncN.
    if (!fn_)
        return;
    // Whoever steps us holds a reference, so the call may stop this action or remove its node.
    RefPtr<CallFunc> keep(this);
    fn_();
}
CallFunc* CallFunc::clone() const {
    // Copies the function object, so values it captured are duplicated while captured pointers
    // still lead to the same objects.
    return create(fn_);
}
CallFunc* CallFunc::reverse() const {
    return clone();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    auto* a = new CallFuncN();
    a->fn_ = std::move(fn);
    return handOut(a);
}
void CallFuncN::update(float) {
    if (!fn_ || !target_)
        return;
    RefPtr<CallFuncN> keep(this);
    // The callback may remove the node from its parent or stop this action, which can clear
    // target_; the local reference keeps the node alive until the call returns.
    RefPtr<Node> node(target_);
    fn_(node.get());
}
CallFuncN* CallFuncN::clone() const {
    return create(fn_);
}
CallFuncN* CallFuncN::reverse() const {
    return clone();
}

}  // namespace eng
