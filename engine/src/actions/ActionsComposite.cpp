/*
 * Runs actions inside other actions: one after another, side by side, a set number of times,
 * without end, or at a scaled speed. The containers with a duration turn progress back into
 * elapsed seconds in update, and updateAt hands each part its own local time. A part goes through
 * startWithTarget, updateAt and stop, and started or running flags record which parts are still
 * owed a stop. A part's callback may stop the container in the middle of an update, so target_ is
 * tested again after a part's last update, before any more state is touched.
 */
#include "engine/ActionsComposite.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"

namespace eng {

namespace {

// A part that began within the timing tolerance of now is taken to begin now, so rounds whose
// length is a whole number of frames stay on frame boundaries instead of creeping.
double sinceStart(double elapsed, double begin) {
    // Times before the part's begin also become 0: begin 1.0 and elapsed 0.4 give -0.6, which
    // holds the part at its start.
    double local = elapsed - begin;
    return local < kActionTimeEpsilon ? 0.0 : local;
}

// The container's own duration is a float sum of its parts; on its last update every part must
// end even where that sum rounded below the exact one, so the end is taken as "after everything".
double untilEnd(double elapsed, float duration) {
    // Infinity stays infinite after a begin is subtracted, so no "still running" test succeeds and
    // the update loops carry every remaining part to its end.
    return elapsed + kActionTimeEpsilon >= duration ? std::numeric_limits<double>::infinity() : elapsed;
}

// The creating reference goes to the autorelease pool, so whoever keeps the action must retain it.
template <class T>
T* handOut(T* action) {
    action->autorelease();
    return action;
}

// Null entries are dropped, so a part's index here can be lower than its index in the caller's
// list.
std::vector<RefPtr<FiniteTimeAction>> keepAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    kept.reserve(actions.size());
    for (FiniteTimeAction* a : actions)
        if (a)
            kept.emplace_back(a);
    return kept;
}

// The returned pointers hold no reference of their own; the clone methods pass them straight to
// create, which retains them.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const auto& a : actions) copies.push_back(a->clone());
    return copies;
}

}  // namespace

// ---- sequence -------------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    // Begins are summed in double and are the start offsets updateAt subtracts: durations 1, 0.5
    // and 2 give begins 0, 1 and 1.5 and a total of 3.5.
    auto* s = new Sequence();
    s->actions_ = keepAll(actions);
    double total = 0.0;
    s->begins_.reserve(s->actions_.size());
    for (const auto& a : s->actions_) {
        s->begins_.push_back(total);
        total += a->getDuration();
    }
    s->initWithDuration(static_cast<float>(total));
    return handOut(s);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

// No part starts here. Each one starts in updateAt when its turn comes, so it reads the node's
// state as the parts before it left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    next_ = 0;
    nextStarted_ = false;
}

void Sequence::stop() {
    if (nextStarted_ && next_ < actions_.size()) {
        // Cleared before the part is stopped, so a stop() that comes back in from the part does
        // not stop it twice.
        nextStarted_ = false;
        actions_[next_]->stop();
    }
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // An eased t may leave 0..1: above 1 finishes every part, below 0 holds the running part at
    // local time 0.
    updateAt(static_cast<double>(t) * duration_);
}

void Sequence::updateAt(double elapsed) {
    // Parts only move forward: an easing that swings back below a boundary holds the running part
    // at its start rather than restarting finished ones.
    elapsed = untilEnd(elapsed, duration_);
    // One call can finish several parts, so a long frame skips none. With parts of 0.5, 0 and 1
    // second and elapsed 0.7, the first gets 0.5 and stops, the empty one gets 0 and stops, and
    // the third starts and gets 0.2.
    while (target_ && next_ < actions_.size()) {
        FiniteTimeAction* a = actions_[next_].get();
        if (!nextStarted_) {
            nextStarted_ = true;
            a->startWithTarget(target_);
        }
        double local = sinceStart(elapsed, begins_[next_]);
        if (local + kActionTimeEpsilon < a->getDuration()) {
            a->updateAt(local);
            return;
        }
        // The part sees its exact full duration, not the overshoot, so it lands on its end value
        // before it is stopped.
        a->updateAt(a->getDuration());
        // The part may have stopped us (a callback stopping every action of the node).
        if (!target_)
            return;
        nextStarted_ = false;
        a->stop();
        ++next_;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies = cloneAll(actions_);
    return create(copies);
}

// Walks from the last part to the first and reverses each. A single part without a reverse makes
// the whole result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) {
            // The logged index counts in forward order: for three parts, the first one visited is
            // number 2.
            logWarning("Sequence::reverse: part %zu has no reverse",
                       static_cast<size_t>(actions_.rend() - it - 1));
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

// ---- spawn ----------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    // The longest part sets the duration: parts of 0.5 and 2 seconds give 2, and the shorter one
    // is finished and stopped on the way.
    auto* s = new Spawn();
    s->actions_ = keepAll(actions);
    float longest = 0.f;
    for (const auto& a : s->actions_) longest = std::max(longest, a->getDuration());
    s->running_.assign(s->actions_.size(), 0);
    s->initWithDuration(longest);
    return handOut(s);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // All parts start together. The loop ends early if starting one stops the spawn, and the parts
    // not reached keep a zero flag, so stop() leaves them alone.
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        running_[i] = 1;
        actions_[i]->startWithTarget(target);
    }
}

void Spawn::stop() {
    // Parts that already finished have a zero flag and are skipped, so none is stopped a second
    // time.
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!running_[i])
            continue;
        running_[i] = 0;
        actions_[i]->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    updateAt(static_cast<double>(t) * duration_);
}

void Spawn::updateAt(double elapsed) {
    elapsed = untilEnd(elapsed, duration_);
    // Every part begins at 0, so elapsed is its local time too. With parts of 0.5 and 2 seconds
    // and elapsed 0.6, the first gets 0.5 and stops while the second gets 0.6. A finished part
    // stays finished even if an easing swings back.
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (!running_[i])
            continue;
        FiniteTimeAction* a = actions_[i].get();
        if (elapsed + kActionTimeEpsilon < a->getDuration()) {
            a->updateAt(sinceStart(elapsed, 0.0));
            continue;
        }
        a->updateAt(a->getDuration());
        // Our own stop() has by now cleared the flags and stopped this part, so nothing is left to
        // do here.
        if (!target_)
            return;
        running_[i] = 0;
        a->stop();
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies = cloneAll(actions_);
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(actions_.size());
    for (size_t i = 0; i < actions_.size(); ++i) {
        FiniteTimeAction* r = actions_[i]->reverse();
        if (!r) {
            logWarning("Spawn::reverse: part %zu has no reverse", i);
            return nullptr;
        }
        reversed.push_back(r);
    }
    return create(reversed);
}

// ---- repeat ---------------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    // A count of 0 is accepted and gives a duration of 0; updateAt then never starts the inner
    // action.
    if (!action)
        return nullptr;
    auto* r = new Repeat();
    r->inner_ = action;
    r->times_ = times;
    r->initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    return handOut(r);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    updateAt(static_cast<double>(t) * duration_);
}

void Repeat::updateAt(double elapsed) {
    elapsed = untilEnd(elapsed, duration_);
    const double round = inner_->getDuration();
    while (target_ && count_ < times_) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
        }
        // The round's begin is a product, not a running sum, so rounding does not build up. With
        // rounds of 0.5 and elapsed 1.2, rounds 0 and 1 finish and round 2 gets 0.2.
        double local = sinceStart(elapsed, round * count_);
        if (local + kActionTimeEpsilon < round) {
            inner_->updateAt(local);
            return;
        }
        inner_->updateAt(round);
        if (!target_)
            return;
        // The next pass starts the inner action afresh, so it reads the node's new state; a
        // repeated relative move therefore continues from where the last round ended.
        innerStarted_ = false;
        inner_->stop();
        ++count_;
    }
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

// ---- repeat forever -------------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    // There is no total duration to set: this action overrides step and counts raw time itself.
    if (!action)
        return nullptr;
    auto* r = new RepeatForever();
    r->inner_ = action;
    return handOut(r);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    innerStarted_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_)
        return;
    elapsed_ += dt;
    const double round = inner_->getDuration();
    for (unsigned rounds = 0; target_; ++rounds) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
        }
        if (elapsed_ + kActionTimeEpsilon < round) {
            inner_->updateAt(elapsed_);
            return;
        }
        inner_->updateAt(round);
        if (!target_)
            return;
        innerStarted_ = false;
        inner_->stop();
        elapsed_ = sinceStart(elapsed_, round);
        // A round of zero length runs once per frame; very short ones are capped.
        if (round <= 0.0 || rounds + 1 >= kMaxRoundsPerStep) {
            // Time beyond one round is dropped, so a long stall is not replayed over many later
            // frames. For a zero-length round this leaves 0.
            elapsed_ = std::min(elapsed_, round);
            return;
        }
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

// ---- speed ----------------------------------------------------------------------------------------

Speed* Speed::create(Action* action, float speed) {
    if (!action)
        return nullptr;
    auto* s = new Speed();
    s->inner_ = action;
    s->setSpeed(speed);
    return handOut(s);
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

bool Speed::isDone() const {
    // The inner action alone decides when this one is done; no scaled duration is kept.
    return inner_->isDone();
}

// At speed 2 a dt of 0.1 steps the inner action by 0.2, and speed 0 freezes it.
void Speed::step(float dt) {
    if (target_)
        inner_->step(dt * speed_);
}

Speed* Speed::clone() const {
    return create(inner_->clone(), speed_);
}

Speed* Speed::reverse() const {
    Action* r = inner_->reverse();
    return r ? create(r, speed_) : nullptr;
}

}  // namespace eng
