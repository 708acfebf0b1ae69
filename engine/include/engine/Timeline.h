#pragma once
// Keyframed animation of node properties, loaded with a layout or an armature.
//
// A timeline is pure data: tracks of keyframes on nodes named by their path below the animated
// root, named frame ranges ("get", "out", or an armature's motions) and named frame events
// ("show_end", "finish"). Frames count at `fps` frames per second. A TimelinePlayer plays it.

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace eng {

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Color, SpriteFrame };
enum class Ease {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    SineIn,
    SineOut,
    SineInOut,
    BackOut,
    Hold
};

// Eased progress for t in [0, 1]; Hold keeps 0 until the next key.
float applyEase(Ease ease, float t);
// "linear", "quadIn", ... (the names written in the files); false for an unknown name.
bool easeFromName(const std::string& name, Ease& out);
bool timelinePropertyFromName(const std::string& name, TimelineProperty& out);

struct TimelineKey {
    int frame = 0;
    // Up to three numbers: x,y for position and scale; the angle, opacity or 0/1 alone; r,g,b.
    float v[3] = {0.f, 0.f, 0.f};
    std::string frameName;  // sprite-frame tracks
    Ease ease = Ease::Linear;
};

struct TimelineTrack {
    std::string nodePath;  // "" is the animated root itself
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;  // ascending frames
};

struct AnimationRange {
    std::string name;
    int startFrame = 0;
    int endFrame = 0;
};

struct FrameEvent {
    int frame = 0;
    std::string name;
    std::string nodePath;  // the node (or armature bone) the event belongs to
};

class Timeline : public Ref {
public:
    static Timeline* create();
    bool init() { return true; }

    float getFps() const { return fps_; }
    void setFps(float fps) { fps_ = fps > 0.f ? fps : 60.f; }
    int getDuration() const { return duration_; }
    void setDuration(int frames) { duration_ = frames < 0 ? 0 : frames; }

    void addTrack(TimelineTrack track) { tracks_.push_back(std::move(track)); }
    const std::vector<TimelineTrack>& getTracks() const { return tracks_; }
    void addAnimation(AnimationRange range) { animations_.push_back(std::move(range)); }
    const std::vector<AnimationRange>& getAnimations() const { return animations_; }
    const AnimationRange* findAnimation(const std::string& name) const;
    void addEvent(FrameEvent ev) { events_.push_back(std::move(ev)); }
    const std::vector<FrameEvent>& getEvents() const { return events_; }

    Timeline() = default;

private:
    float fps_ = 60.f;
    int duration_ = 0;
    std::vector<TimelineTrack> tracks_;
    std::vector<AnimationRange> animations_;
    std::vector<FrameEvent> events_;
};

}  // namespace eng
