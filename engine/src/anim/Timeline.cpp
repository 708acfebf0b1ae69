/*
 * Holds the easing curves, the tables that turn names into easing and property values, and the
 * lookup of named ranges in a Timeline. TimelinePlayer uses applyEase() to bend the progress
 * between two keys and findAnimation() to turn a motion name into frames.
 */
#include "engine/Timeline.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;

struct EaseName {
    const char* name;
    Ease ease;
};
const EaseName kEaseNames[] = {
    {"linear", Ease::Linear},         {"quadIn", Ease::QuadIn},   {"quadOut", Ease::QuadOut},
    {"quadInOut", Ease::QuadInOut},   {"cubicIn", Ease::CubicIn}, {"cubicOut", Ease::CubicOut},
    {"cubicInOut", Ease::CubicInOut}, {"sineIn", Ease::SineIn},   {"sineOut", Ease::SineOut},
    {"sineInOut", Ease::SineInOut},   {"backOut", Ease::BackOut}, {"hold", Ease::Hold},
};
}  // namespace

// Maps progress to blend weight, pinned to 0 and 1 at the ends so that neighbouring keys meet
// without a jump. Weights in between can leave that range: BackOut at 0.5 gives about 1.088, so
// users of narrow types must clamp the blended value.
float applyEase(Ease ease, float t) {
    if (t <= 0.f)
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return t * (2.f - t);
        case Ease::QuadInOut:
            // Two parabolas that meet at 0.5: progress 0.25 gives 0.125 and 0.75 gives 0.875.
            return t < 0.5f ? 2.f * t * t : -1.f + (4.f - 2.f * t) * t;
        case Ease::CubicIn:
            return t * t * t;
        case Ease::CubicOut: {
            float u = t - 1.f;
            return u * u * u + 1.f;
        }
        case Ease::CubicInOut: {
            if (t < 0.5f)
                return 4.f * t * t * t;
            float u = 2.f * t - 2.f;
            return 0.5f * u * u * u + 1.f;
        }
        case Ease::SineIn:
            return 1.f - std::cos(t * kPi / 2.f);
        case Ease::SineOut:
            return std::sin(t * kPi / 2.f);
        case Ease::SineInOut:
            return -0.5f * (std::cos(kPi * t) - 1.f);
        case Ease::BackOut: {
            const float s = 1.70158f;
            float u = t - 1.f;
            return u * u * ((s + 1.f) * u + s) + 1.f;
        }
        case Ease::Hold:
            // The weight stays 0 until progress reaches 1, so the earlier key's value holds until
            // the next key takes over.
            return 0.f;
    }
    return t;
}

// Needs an exact, case-sensitive match. On failure out is untouched, so a default set by the
// caller survives.
bool easeFromName(const std::string& name, Ease& out) {
    for (const auto& e : kEaseNames) {
        if (name == e.name) {
            out = e.ease;
            return true;
        }
    }
    return false;
}

bool timelinePropertyFromName(const std::string& name, TimelineProperty& out) {
    static const std::pair<const char*, TimelineProperty> kNames[] = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"visible", TimelineProperty::Visible},   {"color", TimelineProperty::Color},
        {"frame", TimelineProperty::SpriteFrame},
    };
    for (const auto& [n, p] : kNames) {
        if (name == n) {
            out = p;
            return true;
        }
    }
    return false;
}

Timeline* Timeline::create() {
    return makeAutoreleased<Timeline>();
}

// The first range with the name wins. The pointer leads into animations_, so do not keep it across
// changes to the ranges.
const AnimationRange* Timeline::findAnimation(const std::string& name) const {
    for (const auto& a : animations_)
        if (a.name == name)
            return &a;
    return nullptr;
}

}  // namespace eng
