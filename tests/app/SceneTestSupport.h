/*
 * Registers stub factories before each test, so that switches run through the real manager and
 * main scene while the screens are empty layers that know their type. Tests call settleOn to reach
 * a start screen and then use the two query methods to see what the main scene holds.
 */
#pragma once
// A scene manager with a named test screen for every screen type.

#include <string>

#include "app/MainScene.h"
#include "app/SceneManager.h"
#include "engine/Layer.h"
#include "support/TestEnv.h"
#include "ui/Base/LoadingView.h"

namespace test {

class ScreenStub : public eng::Layer {
public:
    static ScreenStub* create(eSceneType type) {
        auto* s = eng::makeAutoreleased<ScreenStub>();
        if (s) {
            s->type = type;
            s->setName("screen_" + std::to_string(static_cast<int>(type)));
        }
        return s;
    }
    eSceneType type = SCENE_NONE;
};

class SceneManagerTestBase : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (int t = SCENE_SPLASH; t <= SCENE_ACTIVITY_GAME; ++t) {
            // The loading view turns SCENE_GAME into this type in challenge mode; no stub is
            // registered for it.
            if (t == SCENE_CHALLENGE_GAME)
                continue;
            auto type = static_cast<eSceneType>(t);
            // The factory captures this fixture, so each SetUp has to register anew.
            SceneManager::registerScreen(type, [this, type]() -> eng::Layer* {
                ++built;
                return ScreenStub::create(type);
            });
        }
        sm = SceneManager::getInstance();
    }
    // Brings the manager to `type` as current screen and lets every switch settle.
    void settleOn(eSceneType type) {
        sm->changeScene(type, true);
        // A loaded switch takes 0.46 s, so one second covers it.
        advance(1.0);
        ASSERT_EQ(sm->getCurrentType(), type);
    }
    // Counts stubs only, so the touch guard, the global touch node and plain nodes do not matter.
    int screensShown() const {
        int n = 0;
        for (eng::Node* c : sm->getMainScene()->getChildren())
            if (dynamic_cast<ScreenStub*>(c))
                ++n;
        return n;
    }
    bool loadingViewShown() const { return sm->getLoadingView()->getParent() == sm->getMainScene(); }

    SceneManager* sm = nullptr;
    int built = 0;
};

}  // namespace test
