#pragma once
// The activity's horizontal progress bar: a stretched frame (480 x 23), the fill (a bar-type
// progress timer, 474 wide, filling from the left) and a cursor light with sparks that rides on the
// fill's edge. Used by the score bar, the level-start banner and the result dialog.
//
// The parts are built each time the node enters the scene (then the creation callback runs, where
// the owner sets the first value); before that setPercentage does nothing. An animated fill takes
// 5 s for a full bar and runs the finish callback when it ends, also when it had nothing to do.

#include <functional>

#include "engine/Node.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"

namespace eng {
class ProgressTimer;
class Sprite;
}  // namespace eng

class ProgressNode : public eng::Node {
public:
    static constexpr float kFrameWidth = 480.f;
    static constexpr float kFrameHeight = 23.f;
    static constexpr float kBarLength = 474.f;
    static constexpr float kBarHeight = 16.f;
    // Seconds for a fill from 0 to 100 %.
    static constexpr float kFullFillTime = 5.f;
    static constexpr const char* kFramePicture = "activity_ui/level_progress.png";
    static constexpr const char* kBarPicture = "activity_ui/level_progress_2.png";
    static constexpr const char* kCursorPicture = "activity_ui/level_progress_3.png";
    static constexpr const char* kParticleFile = "ani/particle_file/particle_barlight_1.plist";

    static ProgressNode* create();
    void onEnter() override;
    void onExit() override;

    void setCreateCallback(std::function<void()> cb) { createCallback_ = std::move(cb); }
    void setFinishCallback(std::function<void()> cb) { finishCallback_ = std::move(cb); }
    // Clamped to [0, 100], shown at once; no effect before the parts exist.
    void setPercentage(float p);
    // The last value given to setPercentage (an animated fill leaves it as it was).
    float getPercentage() const { return percentage_; }
    // Animated fill from the bar's current value to p (clamped): |p - current| / 100 x 5 s.
    void doProgressToPercentage(float p);
    void setParticleVisible(bool visible);

    // The cursor's x for a percentage: the bar's left end at 0 %, its right end at 100 %.
    static float cursorXFor(float percent);

    // For tests and owners that look: the parts, null before the node entered the scene.
    eng::ProgressTimer* getBar() const { return bar_; }
    eng::Sprite* getCursor() const { return cursor_; }
    eng::Node* getFrame() const { return frame_; }
    eng::ParticleSystem* getParticle() const { return particle_.get(); }

    ProgressNode() = default;

protected:
    ~ProgressNode() override = default;

private:
    void initView();
    void placeCursor(float percent);
    void followBar(float dt);

    std::function<void()> createCallback_;
    std::function<void()> finishCallback_;
    eng::Node* frame_ = nullptr;  // children
    eng::ProgressTimer* bar_ = nullptr;
    eng::Sprite* cursor_ = nullptr;
    // The cursor's child; held, since it leaves the tree by itself once its sparks are done.
    eng::RefPtr<eng::ParticleSystem> particle_;
    float percentage_ = 0.f;
};
