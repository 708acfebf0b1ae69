// The rotate power-up earned on the real game screen: a cleared star square flies to the rotate
// button, which gains a step when it lands, and the stored game follows.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GameScreenTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/GameBoard.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/ParticleSystem.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"

namespace {

using screentest::boardSection;
using screentest::GameScreenTest;
using screentest::savedGameText;

// Row 0 full but for its last cell, the listed columns holding star squares; one single square in
// the tray to complete the row.
std::string nearlyFullRow(int score, int stars, const std::string& rotate) {
    const std::string board = boardSection([stars](int r, int c) {
        if (r != 0 || c == 9)
            return std::string("0&0");
        return std::string(c < stars ? "3&1" : "3&0");
    });
    return savedGameText(score, board, "0&2&'0,-1&-1,-1&-1,", rotate);
}

class StarFlightScreenTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        GameLayerData::getIntance()->setIsToturialGuided(true);
        GameNotify::observe(this, GameEvents::kGameStarAction, [this](eng::Ref*) { ++starActions; });
        GameNotify::observe(this, GameEvents::kFlyStarFinish, [this](eng::Ref*) { ++starLandings; });
    }
    void TearDown() override {
        GameNotify::forgetAll(this);
        GameScreenTest::TearDown();
    }

    // Stores the game, reads it back as the home screen's play does, and opens the game screen.
    void resume(const std::string& text) {
        eng::KeyValueStore::get().setStringForKey("gameInfo", text);
        GameLayerData::getIntance()->loadGameInfo();
        open("GameLayer");
        advance(1.0);  // the tray slides in
        ASSERT_NE(gameLayer(), nullptr);
    }
    RotateButton* button() { return gameLayer()->getTouchBoard()->getRotateButton(); }
    std::string storedRotate() const {
        const std::string text = savedText();
        return text.substr(text.rfind(';') + 1);
    }

    int starActions = 0;
    int starLandings = 0;
};

TEST_F(StarFlightScreenTest, AClearedStarFliesToTheButtonWhichGainsARotationAndSavesIt) {
    resume(nearlyFullRow(50, 1, "0&5"));
    ASSERT_NE(button(), nullptr);
    EXPECT_EQ(button()->getCurSteps(), 5);
    ASSERT_TRUE(placePiece(0, 0, 9));
    // 0.5 s after the drop the star is on its way: the move is scored and saved, the step not yet.
    EXPECT_EQ(starActions, 1);
    EXPECT_EQ(starLandings, 0);
    EXPECT_NE(gameLayer()->getChildByName("flying_star"), nullptr);
    auto* trail = dynamic_cast<eng::ParticleSystem*>(gameLayer()->getChildByName("star_trail"));
    EXPECT_NE(trail, nullptr) << "the trail glows along";
    EXPECT_EQ(savedText().substr(0, 4), "160;");
    EXPECT_EQ(storedRotate(), "0&5");
    advance(2.0);
    EXPECT_EQ(starLandings, 1);
    EXPECT_EQ(gameLayer()->getChildByName("flying_star"), nullptr);
    EXPECT_EQ(button()->getRotateNum(), 1);
    EXPECT_EQ(button()->getCurSteps(), 0);
    EXPECT_EQ(storedRotate(), "1&0") << savedText();
    EXPECT_TRUE(logged("audio/starAdd5.mp3"));
}

struct StarCase {
    int stars;
    const char* before;
    const char* after;
};

class StarCountTest : public StarFlightScreenTest, public testing::WithParamInterface<StarCase> {};

TEST_P(StarCountTest, EveryClearedStarLandsAsOneStep) {
    const StarCase& c = GetParam();
    resume(nearlyFullRow(50, c.stars, c.before));
    ASSERT_TRUE(placePiece(0, 0, 9));
    advance(2.5);
    EXPECT_EQ(starActions, c.stars);
    EXPECT_EQ(starLandings, c.stars);
    EXPECT_EQ(storedRotate(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Stars, StarCountTest,
                         testing::Values(StarCase{0, "0&2", "0&2"},  // no star, no flight
                                         StarCase{2, "2&3", "2&5"},
                                         StarCase{6, "0&0", "1&0"},  // six steps make one rotation
                                         StarCase{7, "0&4", "1&5"}));

// An asset pack without the trail particle: every file of the built pack but that one.
std::string packWithoutTrail(const std::string& into) {
    namespace fs = std::filesystem;
    const fs::path from = test::builtAssetsDir();
    fs::create_directories(into);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() == "particle") {
            fs::create_directories(fs::path(into) / "particle");
            for (const auto& p : fs::directory_iterator(entry.path()))
                if (p.path().filename() != "starsmove.plist")
                    fs::create_symlink(p.path(), fs::path(into) / "particle" / p.path().filename());
        } else {
            fs::create_symlink(entry.path(), fs::path(into) / entry.path().filename());
        }
    }
    return into;
}

TEST_F(StarFlightScreenTest, AMissingTrailEndsTheAppWithAClearLine) {
    eng::FileUtils::get().setAssetRoots({packWithoutTrail(dataDir() + "/pack")});
    resume(nearlyFullRow(50, 1, "0&0"));
    ASSERT_FALSE(director()->isEnding());
    ASSERT_TRUE(placePiece(0, 0, 9));
    EXPECT_TRUE(director()->isEnding());
    EXPECT_TRUE(logged("particle/starsmove.plist is missing"));
    EXPECT_EQ(gameLayer()->getChildByName("flying_star"), nullptr);
}

TEST_F(StarFlightScreenTest, AStarLandingBetweenADropAndItsResolutionLeavesTheSaveToTheMove) {
    resume(nearlyFullRow(50, 0, "0&2"));
    const std::string before = savedText();
    TouchBoard* tray = gameLayer()->getTouchBoard();
    eng::Vec2 from, to;
    ASSERT_TRUE(tray->getSlotTouchPoint(0, from));
    ASSERT_TRUE(tray->getDropTouchPoint(0, 0, 9, to));
    eng::InputDispatcher& input = director()->getInputDispatcher();
    input.touchBegan(3, from);
    advance(0.15);
    input.touchMoved(3, to);
    input.touchEnded(3, to);
    ASSERT_TRUE(gameLayer()->getGameBoard()->isResolvingMove());
    // A star of an earlier move lands now: the tray is empty and row 0 full but not yet cleared.
    GameNotify::post(GameEvents::kFlyStarFinish);
    EXPECT_EQ(button()->getCurSteps(), 3);
    EXPECT_EQ(savedText(), before) << "no save of the half-made move";
    advance(0.3);
    EXPECT_EQ(savedText().substr(0, 4), "160;");
    EXPECT_EQ(storedRotate(), "0&3") << "the move's save carries the step";
    EXPECT_EQ(savedText().find("-1&-1,-1&-1,-1&-1,"), std::string::npos) << "with the dealt tray";
}

}  // namespace
