#pragma once
// Small helpers of the widget kit: positions by fraction, sprites by frame-or-file name, the
// breathing pulse, the light sweep. The localised pictures (getLanguageFrame, createLanguageSprite)
// come with the language manager and are reachable from here.

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "ui/lang/MultiLanguageManager.h"

namespace eng {
class Node;
class Sprite;
class Action;
class FiniteTimeAction;
}  // namespace eng

// `value` as a percentage of `target`, for a bar or a "%" text: 0 when the target is 0 or less (a
// level without a goal, a config that says 0), clamped to [0, 100], never inf or NaN.
float percentOf(float value, float target);
// A percentage as a bar can draw it: clamped to [0, 100], NaN as 0.
float clampPercent(float percent);

// (width x px, height x py) of the node's content size, or of the window when node is null.
eng::Vec2 perVec(float px, float py, const eng::Node* node = nullptr);
eng::Vec2 perVecCenter(const eng::Node* node = nullptr);
// A sprite of the cached frame of that name, else of the file (non-empty name), else an empty one.
eng::Sprite* create_sprite(const std::string& name);
// The same, named after `name`; with `track` the name is also kept in vokSpriteNames().
eng::Sprite* vok_CreateSprite(const std::string& name, bool track = false);
std::vector<std::string>& vokSpriteNames();
// Forever: wait `delay`, scale to `scale` in `duration`, back to 1.0 in `duration`.
eng::Action* getBreathAni(float delay, float duration, float scale);
// An instant action that makes its node visible.
eng::FiniteTimeAction* getVisibleCallFunc();
// A light sweep across `node`, shown only where the stencil picture's pixels are.
void createSlashOnNode(eng::Node* node, const std::string& stencil, const std::string& sweep, float passTime,
                       float fadeTime, bool repeat, float pauseTime, float firstWait);
