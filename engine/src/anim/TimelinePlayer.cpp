/*
 * Moves a play head through a range of timeline frames, writes the blended key values to nodes and
 * fires the events the head passes. startWithTarget() binds tracks and events to nodes, step()
 * advances the head, and applyFrame() runs before fireEvents() so that handlers see the nodes in
 * their new state. Callbacks may start, pause or stop playback. generation_ counts such changes,
 * and code that has just called out compares it to learn whether its own run is still current.
 */
#include "engine/TimelinePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

namespace {
Node* resolvePath(Node* root, const std::string& path) {
    if (!root)
        return nullptr;
    if (path.empty())
        return root;
    return root->getChildByPath(path);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

TimelinePlayer* TimelinePlayer::create(Timeline* timeline) {
    return makeAutoreleased<TimelinePlayer>(timeline);
}

// Shares the timeline and copies the speed. Callbacks, range and play head are not carried over,
// so the copy has to be set up and started separately.
TimelinePlayer* TimelinePlayer::clone() const {
    auto* copy = new TimelinePlayer(timeline_.get());
    copy->autorelease();
    copy->speed_ = speed_;
    return copy;
}

bool TimelinePlayer::hasAnimation(const std::string& name) const {
    return timeline_ && timeline_->findAnimation(name) != nullptr;
}

void TimelinePlayer::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bindTracks();
    if (playing_) {
        // play() ran before the player had a node: show the first frame and its events now.
        RefPtr<TimelinePlayer> keep(this);
        applyFrame(frame_);
        fireEvents(frame_, frame_, true);
    }
}

void TimelinePlayer::stop() {
    // Makes a fireEvents() or reachedEnd() that is still on the call stack give up after its
    // current callback.
    ++generation_;
    playing_ = false;
    trackNodes_.clear();
    eventNodes_.clear();
    shownFrameKey_.clear();
    Action::stop();
}

// Both node lists run parallel to the timeline's tracks and events. A path without a node still
// takes its slot, as dropping it would shift later tracks onto the wrong nodes. The -1 matches no
// key index, so the first sprite frame gets applied.
void TimelinePlayer::bindTracks() {
    trackNodes_.clear();
    eventNodes_.clear();
    if (!timeline_ || !target_)
        return;
    for (const auto& t : timeline_->getTracks()) trackNodes_.emplace_back(resolvePath(target_, t.nodePath));
    shownFrameKey_.assign(trackNodes_.size(), -1);
    for (const auto& e : timeline_->getEvents()) eventNodes_.emplace_back(resolvePath(target_, e.nodePath));
}

bool TimelinePlayer::play(const std::string& name, bool loop) {
    const AnimationRange* range = timeline_ ? timeline_->findAnimation(name) : nullptr;
    if (!range)
        return false;
    gotoFrameAndPlay(range->startFrame, range->endFrame, loop);
    return true;
}

void TimelinePlayer::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    ++generation_;
    // Keeps 0 <= start_ <= end_: a request for 5 to 2 becomes the single frame 5, and -3 to 4
    // becomes 0 to 4.
    start_ = std::max(0, startFrame);
    end_ = std::max(start_, endFrame);
    loop_ = loop;
    frame_ = static_cast<float>(start_);
    playing_ = true;
    if (!target_)
        return;  // startWithTarget shows the first frame
    // An event handler may drop the last reference to this player, so it is held until the calls
    // below return.
    RefPtr<TimelinePlayer> keep(this);
    applyFrame(frame_);
    fireEvents(frame_, frame_, true);
}

void TimelinePlayer::gotoFrameAndPause(int frame) {
    // Jumping counts as a change of playback, so an event loop that is running stops. The frame is
    // shown, but its events are not fired.
    ++generation_;
    playing_ = false;
    frame_ = static_cast<float>(std::max(0, frame));
    applyFrame(frame_);
}

void TimelinePlayer::resume() {
    // A one-frame range with the head already on it has nothing left to play and stays paused.
    if (end_ > start_ || frame_ < static_cast<float>(end_))
        playing_ = true;
}

// Fires events after from and up to to: a move from 4 to 6 fires frames 5 and 6, since 4 fired on
// the step before. inclusive adds from itself, needed when the head lands on a start frame without
// passing it. Returns false once a handler has changed playback, and the remaining events are then
// dropped.
bool TimelinePlayer::fireEvents(float from, float to, bool inclusive) {
    if (!frameEvent_ || !timeline_)
        return true;
    const auto& events = timeline_->getEvents();
    // Events in frame order; ties keep file order.
    std::vector<size_t> due;
    for (size_t i = 0; i < events.size(); ++i) {
        float f = static_cast<float>(events[i].frame);
        bool after = inclusive ? f >= from : f > from;
        if (after && f <= to)
            due.push_back(i);
    }
    std::stable_sort(due.begin(), due.end(),
                     [&](size_t a, size_t b) { return events[a].frame < events[b].frame; });
    unsigned gen = generation_;
    for (size_t i : due) {
        FrameEventHandler handler = frameEvent_;  // the callback may replace itself
        Node* node = i < eventNodes_.size() ? eventNodes_[i].get() : nullptr;
        handler(events[i].name, node, events[i].frame);
        if (gen != generation_)
            return false;
    }
    return true;
}

// The last frame was reached: run the callback; false when the callback changed what plays.
bool TimelinePlayer::reachedEnd() {
    // Cleared before the callback, so that a callback which starts another range is not switched
    // off afterwards.
    if (!loop_)
        playing_ = false;
    if (!lastFrame_)
        return true;
    unsigned gen = generation_;
    std::function<void()> fn = lastFrame_;
    fn();
    return gen == generation_;
}

void TimelinePlayer::step(float dt) {
    if (!playing_ || !timeline_)
        return;
    RefPtr<TimelinePlayer> keep(this);
    float fps = timeline_->getFps();
    // Frames are fractional: at 10 fps, speed 1 and a tick of 1/60 s the head moves about 0.167,
    // reaching the next whole frame after six ticks.
    float next = frame_ + dt * fps * speed_;
    // Frame steps that do not divide the tick (10 fps on a 60 Hz clock) add up with rounding
    // error; a play head within a hair of a whole frame is on it, so frames land on their tick.
    float whole = std::round(next);
    if (std::fabs(next - whole) < 1e-3f)
        next = whole;
    float endF = static_cast<float>(end_);
    if (next < endF) {
        float from = frame_;
        frame_ = next;
        applyFrame(frame_);
        fireEvents(from, next, false);
        return;
    }
    // Reached the end of the range (possibly several laps when looping and the frame is long).
    float from = frame_;
    // The head stops on the last frame first, so its pose and events are not skipped when a long
    // tick jumps past it.
    frame_ = endF;
    applyFrame(frame_);
    if (!fireEvents(from, endF, false))
        return;
    if (!reachedEnd())
        return;
    if (!loop_)
        return;
    // A looping one-frame range has no length to wrap around, and fmod by zero would give NaN.
    float len = endF - static_cast<float>(start_);
    if (len <= 0.f)
        return;
    // Folds the overshoot into one lap. With a range of 0 to 10 and next at 23, over is 3 and the
    // head lands on frame 3. The end callback runs once for such a step, and start events up to
    // the new head fire afterwards.
    float over = std::fmod(next - endF, len);
    frame_ = static_cast<float>(start_) + over;
    applyFrame(frame_);
    fireEvents(static_cast<float>(start_), frame_, true);
}

void TimelinePlayer::applyFrame(float frame) {
    if (!timeline_)
        return;
    const auto& tracks = timeline_->getTracks();
    for (size_t i = 0; i < tracks.size() && i < trackNodes_.size(); ++i) {
        Node* node = trackNodes_[i].get();
        const auto& keys = tracks[i].keys;
        if (!node || keys.empty())
            continue;
        // The key at or before the frame, and the one after it.
        size_t k = 0;
        while (k + 1 < keys.size() && static_cast<float>(keys[k + 1].frame) <= frame) ++k;
        const TimelineKey& a = keys[k];
        // No second key after the last one, nor before the first, so the value is held there. With
        // linear keys 0 at frame 0 and 100 at frame 10, frame 5 gives 50, frame 12 gives 100.
        const TimelineKey* b =
            k + 1 < keys.size() && static_cast<float>(a.frame) <= frame ? &keys[k + 1] : nullptr;
        float t = 0.f;
        // Keys on the same frame would divide by zero; t stays 0 and the earlier key's value is
        // used.
        if (b && b->frame > a.frame) {
            t = applyEase(a.ease,
                          (frame - static_cast<float>(a.frame)) / static_cast<float>(b->frame - a.frame));
        }
        auto val = [&](int j) { return b ? lerp(a.v[j], b->v[j], t) : a.v[j]; };
        switch (tracks[i].property) {
            case TimelineProperty::Position:
                node->setPosition(val(0), val(1));
                break;
            case TimelineProperty::Scale:
                node->setScale(val(0), val(1));
                break;
            case TimelineProperty::Rotation:
                node->setRotation(val(0));
                break;
            case TimelineProperty::Opacity:
                // Clamped before narrowing because an overshooting ease can exceed the keys: going
                // from 0 to 255 with BackOut reaches about 277 halfway, which would wrap to 21 in
                // eight bits.
                node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(val(0)), 0L, 255L)));
                break;
            case TimelineProperty::Visible:
                // Taken from the earlier key without blending, as a half-visible state does not
                // exist.
                node->setVisible(a.v[0] != 0.f);
                break;
            case TimelineProperty::Color:
                node->setColor(Color3B(static_cast<uint8_t>(std::clamp(std::lround(val(0)), 0L, 255L)),
                                       static_cast<uint8_t>(std::clamp(std::lround(val(1)), 0L, 255L)),
                                       static_cast<uint8_t>(std::clamp(std::lround(val(2)), 0L, 255L))));
                break;
            case TimelineProperty::SpriteFrame:
                // Changing the picture costs a cache lookup: only when the key changes.
                if (i < shownFrameKey_.size() && shownFrameKey_[i] == static_cast<int>(k))
                    break;
                if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                    if (!a.frameName.empty())
                        sprite->setSpriteFrame(a.frameName);
                }
                if (i < shownFrameKey_.size())
                    shownFrameKey_[i] = static_cast<int>(k);
                break;
        }
    }
}

}  // namespace eng
