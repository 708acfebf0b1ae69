#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptRunner.h"
#include "engine/InputListener.h"
#include "engine/Node.h"
#include "engine/Touch.h"
#include "support/TestEnv.h"

namespace {

class ScriptRunnerTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Node* n = eng::Node::create();
        scene()->addChild(n);
        auto* l = eng::TouchListener::create();
        l->onTouchBegan = [this](eng::Touch* t, eng::InputEvent*) {
            record("down", t);
            return true;
        };
        l->onTouchMoved = [this](eng::Touch* t, eng::InputEvent*) { record("move", t); };
        l->onTouchEnded = [this](eng::Touch* t, eng::InputEvent*) { record("up", t); };
        director()->getInputDispatcher().addTouchListener(l, n);
        director()->getEventBus().setPostHook([this](const std::string& name, eng::Ref*) {
            if (runner)
                runner->onEventPosted(name);
        });
    }
    void TearDown() override {
        ScriptRunner::clearGameTargets();
        runner.reset();
        EngineTest::TearDown();
    }
    void record(const char* what, eng::Touch* t) {
        touches.push_back(std::string(what) + "@" + std::to_string(director()->getFrameCount()) + ":" +
                          std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                          std::to_string(static_cast<int>(t->getLocation().y)));
    }
    void load(const std::string& text) {
        std::vector<ScriptCommand> cmds;
        ScriptParseError err;
        ASSERT_TRUE(parseScript(text, "s.txt", cmds, err)) << err.message();
        runner = std::make_unique<ScriptRunner>(std::move(cmds), "s.txt");
    }
    // Runs the loop as the app does, for at most `maxFrames`.
    void run(int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !runner->isFinished(); ++i) {
            runner->beforeFrame();
            if (runner->isFinished())
                break;
            frames(1);
        }
    }
    std::unique_ptr<ScriptRunner> runner;
    std::vector<std::string> touches;
};

TEST_F(ScriptRunnerTest, TapIsADownAndAnUpOnTheNextFrameAfterTheWait) {
    load("wait 0.1\ntap 30 40\n");
    run();
    EXPECT_EQ(touches, (std::vector<std::string>{"down@6:30,40", "up@7:30,40"}));
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kOk);
}

TEST_F(ScriptRunnerTest, DragInterpolatesEveryFrameAndEndsAtTheTarget) {
    load("drag 0 0 60 0 0.05\n");
    run();
    ASSERT_GE(touches.size(), 4u);
    EXPECT_EQ(touches.front(), "down@0:0,0");
    EXPECT_EQ(touches.back(), "up@4:60,0");
    EXPECT_EQ(touches[touches.size() - 2], "move@3:60,0");
}

TEST_F(ScriptRunnerTest, ExpectEventWaitsForAPostAndFailsAfterItsTimeOut) {
    eng::Node* poster = eng::Node::create();
    scene()->addChild(poster);
    poster->scheduleOnce([this](float) { director()->getEventBus().post("score"); }, 0.5f, "post");
    load("expect-event score 1\nexpect-event score 0.2\n");
    run();
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kFailed) << "the one 'score' was used by the first line";
    EXPECT_NE(runner->failure().find("s.txt:2: expect-event: no 'score' within 0.2 s"), std::string::npos)
        << runner->failure();
    EXPECT_NEAR(director()->getTime(), 0.5 + 0.2, 2.0 / 60);
}

TEST_F(ScriptRunnerTest, PlaceTurnsIntoADragFromTheTrayToTheDropPoint) {
    ScriptGameTargets targets;
    targets.trayPiecePoint = [](int slot, eng::Vec2& out) {
        out = eng::Vec2(100.f + 200.f * static_cast<float>(slot), 200.f);
        return slot != 2;  // slot 2 is empty
    };
    targets.dropPoint = [](int, int row, int col, eng::Vec2& out) {
        out = eng::Vec2(30.f + 66.f * static_cast<float>(col), 400.f + 66.f * static_cast<float>(row));
        return true;
    };
    ScriptRunner::setGameTargets(targets);
    load("place 1 2 3\nplace 2 0 0\n");
    run();
    ASSERT_FALSE(touches.empty());
    EXPECT_EQ(touches.front().substr(0, 13), "down@0:300,20");
    EXPECT_NE(touches.back().find("up@"), std::string::npos);
    EXPECT_NE(touches.back().find(":228,532"), std::string::npos) << touches.back();
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kFailed);
    EXPECT_NE(runner->failure().find("no tray piece in slot 2"), std::string::npos);
}

TEST_F(ScriptRunnerTest, PlaceWithoutARunningGameFailsClearly) {
    load("place 0 0 0\n");
    run();
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kFailed);
    EXPECT_TRUE(touches.empty());
}

TEST_F(ScriptRunnerTest, QuitEndsTheLoop) {
    load("wait 0.05\nquit\nwait 10\n");
    run();
    EXPECT_TRUE(director()->isEnding());
    EXPECT_LT(director()->getTime(), 0.1);
}

}  // namespace
