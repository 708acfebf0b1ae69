#pragma once
// Base classes of timed behaviour attached to nodes.
//
// An action is started on a target by the action manager and stepped once per frame with the
// frame's delta. Interval actions map elapsed time to a progress 0..1 and call update(t); the last
// step always delivers t = 1 exactly, so end states are exact. Instant actions do their work on the
// first step. Every action can be cloned, so one description can run on many nodes.
//
// Writing a custom timed action: derive from ActionInterval, call initWithDuration() from a static
// create(), remember what you need in startWithTarget() (call the base first), set the target's
// state from the progress in update(t), and return a fresh copy from clone(). If stopping early
// must put something back (a shake returns to its rest position), override stop() and call the
// base last. The catalogue lives in engine/Actions.h.

#include "engine/Ref.h"

namespace eng {

class Node;

// Tolerance when deciding that a point in time has been reached: fixed-clock frames are sums of
// float 1/60 steps, which land a hair before or after round values such as 0.1 s.
constexpr double kActionTimeEpsilon = 1e-6;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual Action* clone() const = 0;
    // A reverse where one makes sense; null otherwise.
    virtual Action* reverse() const { return nullptr; }
    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const = 0;
    // dt in seconds since the previous step.
    virtual void step(float dt) = 0;
    // Progress 0..1 for timed actions.
    virtual void update(float t) {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known duration; sequences and spawns are made of these.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    // Drives the action at `elapsed` seconds after its start. Containers (sequences, repeats,
    // spawns) step their parts through this in double precision, so a part that is due at 0.1 s
    // is never a frame late through float rounding. The default maps the time to update(t) and
    // gives t = 1 exactly once the duration is reached.
    virtual void updateAt(double elapsed);
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.f;
};

// Base of every action that runs over time. Subclasses implement update(t).
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    // Adds dt and calls updateAt(); the step that reaches the duration passes the duration itself.
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    double elapsed_ = 0.0;
    bool done_ = false;
};

// Base of actions that happen at once (call, show, hide, remove).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;

protected:
    bool done_ = false;
};

}  // namespace eng
