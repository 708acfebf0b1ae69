#pragma once
// Plays a Timeline on a node tree. The player is an action: run it on the root the timeline was
// made for (root->runAction(player)); it then steps with the game clock until it is stopped.
//
// play(name) plays a named range once or looping; gotoFrameAndPlay plays any range. At the last
// frame of a range the last-frame callback runs (every lap when looping); the frame-event
// callback runs for every event whose frame the play head reaches, in frame order, including the
// range's first frame when play starts. Callbacks may stop the player, start another range or
// remove the root: the player keeps itself alive across the call and stops stepping the old range.

#include <functional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"
#include "engine/Timeline.h"

namespace eng {

class Node;

class TimelinePlayer : public Action {
public:
    static TimelinePlayer* create(Timeline* timeline);
    bool init() { return timeline_.get() != nullptr; }

    Timeline* getTimeline() const { return timeline_.get(); }
    bool hasAnimation(const std::string& name) const;
    // False (and nothing changes) for an unknown name.
    bool play(const std::string& name, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Shows one frame and stops there.
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    float getCurrentFrame() const { return frame_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    void setTimeSpeed(float speed) { speed_ = speed < 0.f ? 0.f : speed; }

    void setLastFrameCallback(std::function<void()> fn) { lastFrame_ = std::move(fn); }
    void clearLastFrameCallback() { lastFrame_ = nullptr; }
    // (event name, the node the event belongs to, its frame)
    using FrameEventHandler = std::function<void(const std::string&, Node*, int)>;
    void setFrameEventCallback(FrameEventHandler fn) { frameEvent_ = std::move(fn); }
    void clearFrameEventCallback() { frameEvent_ = nullptr; }

    // Applies the tracks at a (fractional) frame, without events or callbacks.
    void applyFrame(float frame);

    TimelinePlayer* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

    explicit TimelinePlayer(Timeline* timeline) : timeline_(timeline) {}

protected:
    ~TimelinePlayer() override = default;

private:
    void bindTracks();
    // Fires the events with frame in (from, to], or [from, to] when `inclusive`. False when a
    // callback changed what plays.
    bool fireEvents(float from, float to, bool inclusive);
    bool reachedEnd();

    RefPtr<Timeline> timeline_;
    std::vector<RefPtr<Node>> trackNodes_;  // one per track, null when the path names nothing
    std::vector<RefPtr<Node>> eventNodes_;
    std::vector<int> shownFrameKey_;  // per track: the key whose sprite frame is shown, -1 none
    float frame_ = 0.f;
    int start_ = 0, end_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    float speed_ = 1.f;
    unsigned generation_ = 0;  // bumped by every play/stop, so a callback's change is noticed
    std::function<void()> lastFrame_;
    FrameEventHandler frameEvent_;
};

}  // namespace eng
