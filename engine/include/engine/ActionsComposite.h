#pragma once
// Actions made of actions: one after another, side by side, repeated, repeated forever, and at
// another speed.
//
// Time carries over: when a part ends in the middle of a frame, the rest of that frame goes to the
// next part, so a sequence of two 0.025 s moves ends on the third 1/60 s frame, and parts of zero
// length run in the same frame as what came before them. Parts are started when they are reached,
// so a MoveBy inside a sequence moves from wherever the previous part left the node.
// A part that stops the running action (a callback that stops every action of the node, or
// removes it) ends the container there; nothing after it runs.

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace eng {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped; an empty list gives a sequence that ends on its first frame.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    template <class... Ts>
    static Sequence* create(Ts... actions) {
        static_assert((std::is_convertible_v<Ts, FiniteTimeAction*> && ...),
                      "a sequence is made of finite-time actions");
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAt(double elapsed) override;
    Sequence* clone() const override;
    // The parts reversed, last first; null (with a log line) when a part has no reverse.
    Sequence* reverse() const override;
    size_t getActionCount() const { return actions_.size(); }

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> begins_;  // start time of each part
    size_t next_ = 0;             // first part that has not ended
    bool nextStarted_ = false;
};

// All parts start together; the spawn lasts as long as its longest part.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    template <class... Ts>
    static Spawn* create(Ts... actions) {
        static_assert((std::is_convertible_v<Ts, FiniteTimeAction*> && ...),
                      "a spawn is made of finite-time actions");
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAt(double elapsed) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<char> running_;  // per part: started and not yet ended
};

// Runs an action `times` times in a row, restarting it each time.
class Repeat : public ActionInterval {
public:
    // Null for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateAt(double elapsed) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    unsigned getTimes() const { return times_; }
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned count_ = 0;  // finished rounds
    bool innerStarted_ = false;
};

// Runs an interval action over and over until it is stopped. It never ends by itself, so it
// cannot be a part of a sequence; wrap it in Speed to change its pace.
class RepeatForever : public Action {
public:
    // Null for a null action.
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

    // Most rounds one frame may run; protects the loop from actions of (nearly) zero length.
    static constexpr unsigned kMaxRoundsPerStep = 10000;

private:
    RefPtr<ActionInterval> inner_;
    double elapsed_ = 0.0;  // within the current round
    bool innerStarted_ = false;
};

// Steps another action at `speed` times the frame time (2 = twice as fast, 0 = held).
class Speed : public Action {
public:
    // Null for a null action; a negative speed counts as 0.
    static Speed* create(Action* action, float speed);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;
    void step(float dt) override;
    Speed* clone() const override;
    Speed* reverse() const override;
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed < 0.f ? 0.f : speed; }
    Action* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<Action> inner_;
    float speed_ = 1.f;
};

}  // namespace eng
