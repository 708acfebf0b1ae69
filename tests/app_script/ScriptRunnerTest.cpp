/*
 * Plays short scripts against a real engine scene and checks the touches, exit code and game time
 * that come out. load() parses the text and hands the commands to a new ScriptRunner, and run()
 * then alternates the runner's beforeFrame() with one engine frame until the runner finishes. The
 * touches the runner makes travel through the input dispatcher to a listener that logs them as
 * text, while a hook on the event bus tells the runner about posted events. Expected frame numbers
 * and times rest on 60 frames per second.
 */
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
        // The hook reads the member at each post instead of keeping a runner of its own. Posts
        // made before load() are therefore ignored, and a second load() in one test needs no new
        // hook.
        director()->getEventBus().setPostHook([this](const std::string& name, eng::Ref*) {
            if (runner)
                runner->onEventPosted(name);
        });
    }
    void TearDown() override {
        // The targets are static, so they would outlive this test and give a later one a game to
        // place pieces in. The runner goes before the engine does, so that a post made during the
        // engine's teardown finds none.
        ScriptRunner::clearGameTargets();
        runner.reset();
        EngineTest::TearDown();
    }
    void record(const char* what, eng::Touch* t) {
        // An entry reads kind@frame:x,y, such as "down@6:30,40". The cast drops the fraction of a
        // coordinate, so the tests compare whole numbers.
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
        // beforeFrame() can itself finish the script, by its last command or by a failure. The
        // check after it then leaves without another frame, so the frame count and the clock stay
        // where the script ended. The default bound of 600 frames is 10 s of game time.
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
    // 0.1 s is 6 frames of 1/60 s, so the finger goes down in frame 6 and up in frame 7.
    load("wait 0.1\ntap 30 40\n");
    run();
    EXPECT_EQ(touches, (std::vector<std::string>{"down@6:30,40", "up@7:30,40"}));
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kOk);
}

TEST_F(ScriptRunnerTest, DragInterpolatesEveryFrameAndEndsAtTheTarget) {
    // 0.05 s is 3 frames: down in frame 0, the last move on the target in frame 3, and the up in
    // frame 4 at the same point. The up must not be what carries the finger to the target.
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
    // The only post comes at 0.5 s and meets the first line, which would have waited until 1 s.
    // The second line starts waiting after that and gives up 0.2 s later, at about 0.7 s; the
    // tolerance of two frames covers the rounding of each wait to whole frames.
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
    // The return value says whether the slot holds a piece. Slot 2 still gets a point but returns
    // false, so the runner has to go by the result and not by the point.
    targets.trayPiecePoint = [](int slot, eng::Vec2& out) {
        out = eng::Vec2(100.f + 200.f * static_cast<float>(slot), 200.f);
        return slot != 2;  // slot 2 is empty
    };
    targets.dropPoint = [](int, int row, int col, eng::Vec2& out) {
        out = eng::Vec2(30.f + 66.f * static_cast<float>(col), 400.f + 66.f * static_cast<float>(row));
        return true;
    };
    ScriptRunner::setGameTargets(targets);
    // Slot 1 lies at 100 + 200 * 1 = 300, 200. Row 2, column 3 gives 30 + 66 * 3 = 228 and 400 +
    // 66 * 2 = 532. The second line fails without a touch, so the last entry is still the up of
    // the first drag.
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
    // No targets are set here, which is how the runner sees that no game is running. It must fail
    // before it sends a touch.
    load("place 0 0 0\n");
    run();
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kFailed);
    EXPECT_TRUE(touches.empty());
}

TEST_F(ScriptRunnerTest, QuitEndsTheLoop) {
    // The quit comes after 3 frames; had the last wait been run, the clock would be far beyond 0.1
    // s.
    load("wait 0.05\nquit\nwait 10\n");
    run();
    EXPECT_TRUE(director()->isEnding());
    EXPECT_LT(director()->getTime(), 0.1);
}

// Two buttons share a name: one on the screen, one on a dialog over it. The dialog's is on top.
TEST_F(ScriptRunnerTest, PressTapsTheCentreOfTheTopVisibleNodeWithThatName) {
    eng::Node* screen = eng::Node::create();
    scene()->addChild(screen, 1);
    eng::Node* under = eng::Node::create();
    under->setName("btn_ok");
    under->setContentSize(eng::Size(40, 20));
    under->setPosition(100, 100);
    screen->addChild(under);
    eng::Node* dialog = eng::Node::create();
    dialog->setPosition(200, 300);
    scene()->addChild(dialog, 2);
    eng::Node* top = eng::Node::create();
    top->setName("btn_ok");
    top->setContentSize(eng::Size(60, 30));
    // With its anchor in the middle, the button's centre is its own position: 200 + 50 = 250 and
    // 300 + 10 = 310. The scale of 2 grows it around that point and must not shift the tap.
    top->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    top->setScale(2.f);
    top->setPosition(50, 10);
    dialog->addChild(top);

    load("press btn_ok\n");
    run();
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kOk) << runner->failure();
    EXPECT_EQ(touches, (std::vector<std::string>{"down@0:250,310", "up@1:250,310"}));

    // With the dialog's parent hidden its button is not visible, whatever its own flag says.
    dialog->setVisible(false);
    touches.clear();
    load("press btn_ok\n");
    run();
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kOk) << runner->failure();
    ASSERT_EQ(touches.size(), 2u);
    // Only the position is compared, because the frame count runs on from the first script. The
    // lower button has no anchor set and is measured from its corner: 100 + 40 / 2 = 120 and 100 +
    // 20 / 2 = 110.
    EXPECT_EQ(touches[0].substr(touches[0].find(':')), ":120,110") << touches[0];

    // Off the running scene a node is not there at all.
    screen->removeFromParent();
    touches.clear();
    load("press btn_ok\n");
    run();
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kFailed);
    EXPECT_NE(runner->failure().find("s.txt:1: press: no visible node named 'btn_ok'"), std::string::npos)
        << runner->failure();
    EXPECT_TRUE(touches.empty());
}

TEST_F(ScriptRunnerTest, ExpectNodeWaitsUntilTheNodeIsVisibleAndFailsAfterItsTimeOut) {
    eng::Node* holder = eng::Node::create();
    scene()->addChild(holder);
    eng::Node* tips = eng::Node::create();
    tips->setName("dialog_tips");
    // The node is in the scene from the start, so the first line has to wait for it to be visible
    // and not merely to exist.
    tips->setVisible(false);
    holder->addChild(tips);
    holder->scheduleOnce([tips](float) { tips->setVisible(true); }, 0.5f, "show");
    load("expect-node dialog_tips 2\nexpect-node dialog_never 0.25\n");
    run();
    EXPECT_EQ(runner->exitCode(), ScriptRunner::kFailed);
    EXPECT_NE(
        runner->failure().find("s.txt:2: expect-node: no visible node named 'dialog_never' within 0.25 s"),
        std::string::npos)
        << runner->failure();
    // The first line was met when the dialog showed, the second ran its full time-out after that.
    EXPECT_NEAR(director()->getTime(), 0.5 + 0.25, 2.0 / 60);
}

}  // namespace
