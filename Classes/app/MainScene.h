#pragma once
// The one scene that runs for the whole process. Its touch guard sits above every screen and keeps
// a second finger from reaching any of them while one is down.

#include "engine/Scene.h"

namespace eng {
class Touch;
class InputEvent;
}  // namespace eng

class MainScene : public eng::Scene {
public:
    static MainScene* create();
    bool init() override;

    // Clears every screen but keeps the touch guard.
    void removeAllChildren() override;

    bool onTouchBegan(eng::Touch* touch, eng::InputEvent* event);
    void onTouchMoved(eng::Touch* touch, eng::InputEvent* event) {}
    void onTouchEnded(eng::Touch* touch, eng::InputEvent* event);

    int getTouchCount() const { return touchCount_; }
    eng::Node* getTouchGuard() const { return touchGuard_; }

    static constexpr int kTouchGuardZOrder = 1000000;

private:
    eng::Node* touchGuard_ = nullptr;  // owned through the child list
    int touchCount_ = 0;
};
