// The score bar on the real game screen: how the score rolls, which milestones it reports, the new
// best of a restored game, the pause menu and its items, restart and home through their questions
// and the interstitial pacing, and the end of a daily challenge.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/Screens.h"
#include "board/GameBoard.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "dialogs/RestartDialog.h"
#include "dialogs/TipsDialog.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/WallClock.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "game/InterstitialPacing.h"
#include "game/NewGameTopLayer.h"
#include "game_screen/GameScreenTestSupport.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/GameLoadingLayer.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/SelectSwitcher.h"

namespace {

using screentest::savedGameText;

// Drives the real game screen with posted score events, taps and stepped frames, then checks the
// outcome in the bar, the key-value store, GameData and the analytics file. A typical test
// prepares stored state first, builds the screen with openGame, opens the menu and taps an item,
// and advances time until animations, the loading cover and the scene change are through. The
// order matters because the screen and GameData take over stored and remote values when they are
// built or loaded. GameData, GameLayerData, the dialog factory and the store are shared
// singletons, so SetUp puts the ones it needs into a known state. The challenge tests skip
// openGame and put a bar straight onto the running scene.
class ScoreBarTest : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // A skip inside the base SetUp leaves that function alone, not this one, so it has to be
        // asked for here before anything touches the engine.
        if (IsSkipped())
            return;
        // Read afresh with the stand-in's remote values (the interstitial limits among them).
        GameData::destroyInstance();
        // The pause callback does nothing but click while the tutorial is unfinished, so without
        // this flag openMenu would fail in every test that uses it.
        GameLayerData::getIntance()->setIsToturialGuided(true);
        // What the splash loads for every later screen: the dialogs' frames, pictures decoded.
        eng::FileUtils& files = eng::FileUtils::get();
        // The hook and both file types are set before the plist is loaded, because its picture is
        // decoded on loading. Clearing the texture cache makes pictures load again through the
        // hook instead of coming from an earlier test.
        files.setDecodeHook(vok_DataDecodeFun);
        files.enableDecode("png", assetDecodeKey());
        files.enableDecode("jpg", assetDecodeKey());
        eng::TextureCache::get().removeAllTextures();
        ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile("plist/new_common.plist"));
        // Emptying the factory before registering gives each test the same set of dialogs,
        // whatever ran before. The restart and home tests find their dialogs through these
        // registrations.
        DialogFactory::reset();
        registerGameDialogs();
    }
    // The test framework runs this after a skipped SetUp too, so resetting the factory must also
    // work when nothing was registered.
    void TearDown() override {
        DialogFactory::reset();
        GameScreenTest::TearDown();
    }
    // A classic game restored from the store at `score`, on screen.
    void openGame(int score = 0) {
        // With a score of 0 nothing is written, and the screen opens on whatever state is already
        // loaded. Above 0 the saved text also places a square at cell (0, 0), which the restart
        // test uses to tell the old board from the new one.
        if (score > 0) {
            // The text must be stored and then loaded before the screen opens, since the bar shows
            // the restored score from the start without rolling up to it.
            eng::KeyValueStore::get().setStringForKey("gameInfo", savedGameText(score, {{0, 0}}));
            GameLayerData::getIntance()->loadGameInfo();
        }
        open("GameLayer");
        // A failed ASSERT returns from this helper and not from the calling test, which would
        // carry on and reach bar() without a game screen.
        ASSERT_NE(gameLayer(), nullptr);
        ASSERT_NE(bar(), nullptr);
    }
    // Only after openGame, which checked there is a game screen.
    NewGameTopLayer* bar() const { return gameLayer()->getNewGameTopLayer(); }
    // Touches the middle of the node, worked out in its own space and converted to world space, so
    // the spot follows its parents while they move. The touch goes through the dispatcher and not
    // to the node directly, so a layer above that swallows touches blocks it, as the cover test
    // relies on. A frame passes between press and release and two more after it, which count
    // towards any running timer.
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 at = node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        director()->getInputDispatcher().touchBegan(4, at);
        frames(1);
        director()->getInputDispatcher().touchEnded(4, at);
        frames(2);
    }
    // Reads the file again on each call, so it sees events written since the last one. The empty
    // default prefix matches every line, and a file that cannot be opened gives an empty list, not
    // an error.
    std::vector<std::string> analytics(const std::string& prefix = "") const {
        std::ifstream in(dataDir() + "/analytics.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        return lines;
    }
    // Looks for the event at the start of a tab-separated field after the first one. The end of
    // the name is not checked: "first_point_1000" would also be found in a line holding
    // "first_point_10000".
    bool sent(const std::string& event) const {
        for (const std::string& l : analytics())
            if (l.find("\t" + event) != std::string::npos)
                return true;
        return false;
    }
    // Waits (bounded) for the stand-in's interstitial to report its close on the main thread.
    void waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            advance(0.05);
        }
    }
    // Needs a finished tutorial and a running game. The half second lets the opening animation
    // end, so that the items stand at their final place and scale when a test taps them.
    void openMenu() {
        tap(bar()->getPauseSwitch());
        advance(0.5);
        ASSERT_TRUE(bar()->getIsMenuOpened());
    }
};

// ---- rolling and milestones ------------------------------------------------------------------

struct RollCase {
    // The expected step is the points divided by 60 and rounded up: 61 gives 2, 60 gives 1 and 600
    // gives 10.
    int points, step;
};

class ScoreRollTest : public ScoreBarTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(ScoreRollTest, RollsUpInEvenStepsToTheScore) {
    openGame();
    GameNotify::postInt(GameEvents::kScore, GetParam().points);
    EXPECT_EQ(bar()->getScoreStep(), GetParam().step);
    std::vector<int> shown{0};
    // Stops as soon as the score is reached and gives up after 120 frames, so a roll that stalls
    // fails at the ASSERT below instead of hanging.
    for (int f = 0; f < 120 && shown.back() < GetParam().points; ++f) {
        frames(1);
        // A frame may bring no tick or more than one, so changes of the number are recorded, not
        // frames. This is why the differences are checked as multiples of the step and not as
        // equal to it.
        if (bar()->getCurScoreNum() != shown.back())
            shown.push_back(bar()->getCurScoreNum());
    }
    ASSERT_EQ(shown.back(), GetParam().points);
    EXPECT_EQ(bar()->getScoreLabel()->getString(), std::to_string(GetParam().points));
    // Every tick adds the step; only the last may be cut short at the score.
    for (size_t i = 1; i + 1 < shown.size(); ++i)
        EXPECT_EQ((shown[i] - shown[i - 1]) % GetParam().step, 0) << i;
    // Index 1 exists because the ASSERT above found the last value equal to the points, which is
    // not the starting 0.
    EXPECT_EQ(shown[1] % GetParam().step, 0);
    // Rules out a jump straight to the score while leaving room for two ticks in one frame: 600
    // points in steps of 10 need at least 30 recorded values, 61 in steps of 2 at least 15.
    EXPECT_GE(shown.size(), static_cast<size_t>(GetParam().points / GetParam().step / 2));
}

// 60 and 61 lie on the two sides of the rounding, and 61 is also the case whose last step is cut
// short, from 60 to 61.
INSTANTIATE_TEST_SUITE_P(Points, ScoreRollTest,
                         ::testing::Values(RollCase{61, 2}, RollCase{60, 1}, RollCase{600, 10}),
                         [](const auto& p) { return std::to_string(p.param.points); });

// A game restored at `from` gains `points` in a single event, with `played` games counted before
// it. `logged` lists the milestones expected in the order they are reported.
struct MilestoneCase {
    const char* name;
    int from, points, played;
    std::vector<int> logged;
    bool firstThousand;
};
// Gives test output the case name instead of the raw bytes of the struct. The framework finds it
// by argument lookup, so it has to stay in the same namespace as the type.
void PrintTo(const MilestoneCase& c, std::ostream* os) {
    *os << c.name;
}

class MilestoneTest : public ScoreBarTest, public ::testing::WithParamInterface<MilestoneCase> {};

TEST_P(MilestoneTest, LogsEachMilestonePassedOnce) {
    const MilestoneCase& c = GetParam();
    // The count decides whether reaching 1000 is reported as a first: it is with 0 games played
    // and is not with 2.
    GameData::getInstance()->setGamePlayedTimes(c.played);
    openGame(c.from);
    GameNotify::postInt(GameEvents::kScore, c.points);
    GameNotify::postInt(GameEvents::kScore, 0);  // no new thousand: nothing more
    std::vector<int> points;
    // The milestone is the last field of the line, so the number is parsed from behind the last
    // tab.
    for (const std::string& l : analytics("doEventVauleInt\tpoint\tpoints\t"))
        points.push_back(std::stoi(l.substr(l.rfind('\t') + 1)));
    EXPECT_EQ(points, c.logged);
    EXPECT_EQ(sent("first_point_1000"), c.firstThousand);
}

// The spacing grows with the score. From 1500 to 3100 each thousand counts, giving 2000 and 3000.
// From 19500 to 26500 it is each five thousand, so 21000 to 24500 passes none. From 99500 to
// 120500 it is each ten thousand once 100000 is reached. Landing exactly on a milestone counts, as
// 0 plus 1000 shows.
INSTANTIATE_TEST_SUITE_P(
    Crossings, MilestoneTest,
    ::testing::Values(MilestoneCase{"From19500To26500", 19500, 7000, 3, {20000, 25000}, false},
                      MilestoneCase{"FirstThousandOfAFirstGame", 0, 1000, 0, {1000}, true},
                      MilestoneCase{"FirstThousandLater", 990, 20, 2, {1000}, false},
                      MilestoneCase{"TwoAtOnce", 1500, 1600, 1, {2000, 3000}, false},
                      MilestoneCase{"Beyond100000ByTens", 99500, 21000, 1, {100000, 110000, 120000}, false},
                      MilestoneCase{"BetweenFives", 21000, 3500, 1, {}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScoreBarTest, TheFirstPointsOfAGameReportItsStartAndTheFirstTwoPlays) {
    GameData::getInstance()->setClassicCellType("types_v1");
    openGame();
    GameNotify::postInt(GameEvents::kScore, 40);
    GameNotify::postInt(GameEvents::kScore, 40);  // not the first points any more
    const std::vector<std::string> start = analytics("doEventVauleByStrings\tclassic_game_start\t");
    ASSERT_EQ(start.size(), 1u);
    // The last field is the number of games played before this one, hence 0 for the first game.
    EXPECT_EQ(start[0], "doEventVauleByStrings\tclassic_game_start\tgame_types\tgame_playtimes\ttypes_v1\t0");
    EXPECT_EQ(analytics("doEventByName\tgame_first_play").size(), 1u);
    EXPECT_TRUE(analytics("doEventByName\tgame_second_play").empty());
    // The fallback is true, so reading false proves that the flag was really stored and the first
    // play cannot be reported again.
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey("game_first_play", true));
    // The next game is the second.
    GameNotify::post(GameEvents::kRestartGame);
    // The restart replaces the screen, and the time lets that change finish. bar() has to be asked
    // for again afterwards, because the old bar belongs to the old screen.
    advance(1.5);
    ASSERT_NE(bar(), nullptr);
    GameNotify::postInt(GameEvents::kScore, 40);
    EXPECT_EQ(analytics("doEventByName\tgame_second_play").size(), 1u);
    EXPECT_EQ(analytics("doEventByName\tgame_first_play").size(), 1u);
    EXPECT_EQ(analytics("doEventVauleByStrings\tclassic_game_start\t").size(), 2u);
}

TEST_F(ScoreBarTest, ARestoredGameAboveTheBestNeverAnnouncesANewBest) {
    GameData::getInstance()->setBestScoreNum(300);
    // 500 is above the stored best of 300, so the bar starts out as a new record and has nothing
    // left to announce. The best still follows the score: 500 plus twice 100 gives 700.
    openGame(500);
    EXPECT_TRUE(bar()->getIsNewRecord());
    EXPECT_EQ(bar()->getCurScoreNum(), 500);
    int newBest = 0;
    // The observer writes to a local variable, so it has to be removed with forgetAll before the
    // test ends, or a later post would write to a dead stack frame.
    GameNotify::observe(this, GameEvents::kNewBest, [&](eng::Ref*) { ++newBest; });
    GameNotify::postInt(GameEvents::kScore, 100);
    GameNotify::postInt(GameEvents::kScore, 100);
    EXPECT_EQ(newBest, 0);
    EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), 700);
    GameNotify::forgetAll(this);
}

// ---- the pause menu --------------------------------------------------------------------------

TEST_F(ScoreBarTest, PauseOpensTheMenuAndClosesItAgain) {
    openGame(50);
    NewGameTopLayer* b = bar();
    ASSERT_NE(b->getChallengeButton(), nullptr);
    // The resting places are noted before the menu opens, because the calendar button slides away
    // and has to come back to exactly this point.
    const eng::Vec2 calendarHome = b->getChallengeButton()->getPosition();
    for (eng::Node* item :
         {static_cast<eng::Node*>(b->getRestartItem()), static_cast<eng::Node*>(b->getSoundItem()),
          static_cast<eng::Node*>(b->getHomeItem())}) {
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isVisible());
    }
    EXPECT_EQ(b->getPauseSwitch()->getName(), "btn_pause");
    EXPECT_FALSE(b->getPauseSwitch()->getIsSelected());
    const eng::Vec2 restartHome = b->getRestartItem()->getPosition();

    openMenu();
    EXPECT_TRUE(b->getPauseSwitch()->getIsSelected()) << "shows \"resume\" while open";
    EXPECT_LT(b->getChallengeButton()->getPosition().x, calendarHome.x - 600) << "slid out of the bar";
    for (MySprite* item : {static_cast<MySprite*>(b->getRestartItem()),
                           static_cast<MySprite*>(b->getSoundItem()), b->getHomeItem()}) {
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->isEnabled());
        EXPECT_FLOAT_EQ(item->getScale(), 1.f);
    }
    EXPECT_EQ(b->getRestartItem()->getPosition(), restartHome);
    EXPECT_EQ(analytics("doEventByName\tgame_pause").size(), 1u);

    // Counts the clicks in the whole history, so the test compares the number before and after a
    // tap instead of expecting a fixed total.
    const auto clicks = [] {
        size_t n = 0;
        for (const auto& e : eng::AudioEngine::get().effectHistory()) n += e.path == "audio/click.mp3";
        return n;
    };
    const size_t clicksBefore = clicks();
    tap(b->getPauseSwitch());
    advance(0.5);
    EXPECT_EQ(clicks(), clicksBefore + 1) << "the switch's click and the menu's are one sound";
    EXPECT_FALSE(b->getIsMenuOpened());
    EXPECT_FALSE(b->getPauseSwitch()->getIsSelected());
    EXPECT_EQ(b->getChallengeButton()->getPosition(), calendarHome);
    EXPECT_FALSE(b->getRestartItem()->isVisible());
    EXPECT_FALSE(b->getHomeItem()->isEnabled());
    // Still one event: opening the menu is reported as a pause, closing it is not.
    EXPECT_EQ(analytics("doEventByName\tgame_pause").size(), 1u);
}

struct IgnoredCase {
    const char* name;
    bool tutorialDone, gameOver;
};
void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.name;
}

class PauseIgnoredTest : public ScoreBarTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(PauseIgnoredTest, OnlyClicks) {
    openGame(50);
    // Changed after the screen was built, so the callback has to look at the flag at the moment of
    // the click and cannot rely on what held at the start.
    GameLayerData::getIntance()->setIsToturialGuided(GetParam().tutorialDone);
    if (GetParam().gameOver)
        bar()->onGameOverNotified(nullptr);
    // Emptied right before the call, so the click found below comes from this callback and not
    // from opening the screen.
    clearLog();
    // Called directly and not by a tap, so the callback's own check is tested whether or not the
    // button still takes touches.
    bar()->onPauseCallback(nullptr);
    advance(0.5);
    EXPECT_FALSE(bar()->getIsMenuOpened());
    EXPECT_FALSE(bar()->getRestartItem()->isVisible());
    EXPECT_TRUE(analytics("doEventByName\tgame_pause").empty());
    EXPECT_TRUE(logged("Audio::playEffect:audio/click.mp3"));
}

INSTANTIATE_TEST_SUITE_P(Moments, PauseIgnoredTest,
                         ::testing::Values(IgnoredCase{"DuringTheTutorial", false, false},
                                           IgnoredCase{"AfterGameOver", true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScoreBarTest, APowerUpClosesAnOpenMenu) {
    openGame(50);
    openMenu();
    GameNotify::post(GameEvents::kCloseMenu);
    advance(0.5);
    EXPECT_FALSE(bar()->getIsMenuOpened());
    EXPECT_FALSE(bar()->getPauseSwitch()->getIsSelected());
    EXPECT_FALSE(bar()->getSoundItem()->isVisible());
    // The event asks for a closed menu and does not toggle it, so sending it twice must not open
    // the menu again.
    GameNotify::post(GameEvents::kCloseMenu);  // closed already: stays closed
    advance(0.5);
    EXPECT_FALSE(bar()->getIsMenuOpened());
}

TEST_F(ScoreBarTest, TheSoundItemSwitchesMusicAndEffectsTogether) {
    openGame(50);
    openMenu();
    SelectSwitcher* sound = bar()->getSoundItem();
    EXPECT_TRUE(sound->getIsSelected());
    tap(sound);
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
    EXPECT_FALSE(sound->getIsSelected());
    // Both keys are read with true as the fallback, so false can only come from a stored value:
    // the choice outlives the running game.
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey("music", true));
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey("sound", true));
    advance(0.2);
    tap(sound);
    EXPECT_TRUE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_TRUE(Audio::getInstance()->getSoundCanPlay());
    EXPECT_TRUE(sound->getIsSelected());
}

// ---- restart, home and the interstitial pacing -----------------------------------------------

TEST(InterstitialPacingRule, IsDueOnlyWithBothLimitsReachedAndTheTimePassed) {
    struct Case {
        int scoreLimit, timeLimit;
        int64_t last;
        int score;
        int64_t now;
        bool due;
    };
    const Case cases[] = {
        {300, 60, 0, 299, 1000, false},    // score below the limit
        {300, 60, 0, 300, 1000, true},     // exactly the limit
        {300, 60, 950, 900, 1000, false},  // the last one only 50 s ago
        {300, 60, 940, 900, 1000, true},   // exactly 60 s ago
        {0, 60, 0, 900, 1000, false},      // no score limit set
        {300, 0, 0, 900, 1000, false},     // no time limit set
        {-5, -5, 0, 900, 1000, false},
    };
    for (const Case& c : cases) {
        InterstitialPacing::Pace p;
        p.scoreLimit = c.scoreLimit;
        p.timeLimit = c.timeLimit;
        p.lastShown = c.last;
        EXPECT_EQ(InterstitialPacing::isDue(p, c.score, c.now), c.due)
            << c.scoreLimit << "/" << c.timeLimit << " last " << c.last << " score " << c.score;
    }
}

TEST_F(ScoreBarTest, EachModePacesByItsOwnLimitsAndTime) {
    // Each value is a score limit followed by a time limit in seconds. GameData reads them when it
    // is created, so the old instance is destroyed after they are set.
    CPlatformSetup::standIn()->set("classic_adi_cfg", "300,60");
    CPlatformSetup::standIn()->set("challenge_adi_cfg", "900,600");
    GameData::destroyInstance();
    GameData* data = GameData::getInstance();
    const int64_t now = eng::WallClock::now();
    data->setCurClassicFullTime(static_cast<int>(now - 100));
    data->setCurChallengeFullTime(static_cast<int>(now - 100));
    // Both modes share this score and the last showing 100 s ago. Classic is due, with 500 over
    // 300 and 100 over 60. The challenge misses both of its limits, 900 and 600.
    data->setCurScoreNum(500);
    EXPECT_TRUE(InterstitialPacing::isDueNow(GameMode::Classic));
    EXPECT_FALSE(InterstitialPacing::isDueNow(GameMode::DailyChallenge));
    // Resets the classic wait to 0 s, below its 60, while the score still qualifies. The time is
    // also written to the store, so the pacing carries over to the next start.
    InterstitialPacing::markShown(GameMode::Classic, now);
    EXPECT_EQ(eng::KeyValueStore::get().getIntegerForKey("cur_classic_used_time", 0), static_cast<int>(now));
    EXPECT_FALSE(InterstitialPacing::isDueNow(GameMode::Classic));
    // 700 s ago is past the challenge's 600, so a score of exactly 900 makes it due. The classic
    // mark just set has no influence on it.
    InterstitialPacing::markShown(GameMode::DailyChallenge, now - 700);
    data->setCurScoreNum(900);
    EXPECT_TRUE(InterstitialPacing::isDueNow(GameMode::DailyChallenge));
}

// Restart confirmed from the menu, with the score below or above the classic score limit (300) and
// with or without an ad ready.
struct RestartCase {
    const char* name;
    int score;
    bool adsFilled;
    bool cover;    // the loading cover shows first
    bool adShown;  // an interstitial played (its close stored the time)
};
void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class RestartPacingTest : public ScoreBarTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartPacingTest, ConfirmStartsANewGameAfterWhatIsDue) {
    const RestartCase& c = GetParam();
    CPlatformSetup::standIn()->set("standin.ads_filled", c.adsFilled ? "true" : "false");
    openGame(c.score);
    // Holding a reference keeps the old screen in memory, so the new one cannot be given the same
    // address and the comparison of the two pointers below stays meaningful.
    eng::RefPtr<GameLayer> before(gameLayer());
    ASSERT_NE(before->getGameBoard()->getGird(0, 0), nullptr) << "the restored square";
    openMenu();
    tap(bar()->getRestartItem());
    // The cast gives null both for a missing dialog and for one of another type, and the ASSERT
    // covers both.
    auto* dialog = dynamic_cast<RestartDialog*>(scene()->getChildByName("dialog_restart"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getContentLabel()->getString(), getLocalString("restart_tip"));
    advance(0.3);
    int restarts = 0;
    // Registered just before the confirming tap, so it counts restarts caused by that tap. It
    // writes to a local variable and is removed at the end of the test.
    GameNotify::observe(this, GameEvents::kRestartGame, [&](eng::Ref*) { ++restarts; });
    tap(dialog->getNodeByPath("dialog_bg/btn_quit"));
    EXPECT_EQ(sent("restart_yes"), true);
    if (c.cover) {
        EXPECT_EQ(restarts, 0);
        ASSERT_NE(scene()->getChildByName(GameLoadingLayer::kName), nullptr);
        // 1.8 s, with the tap's closing frames, is still short of the cover's 2 s, and the 0.3 s
        // further down goes past it. The old screen has to stay until then.
        advance(1.8);
        EXPECT_EQ(restarts, 0) << "the cover stays 2 s";
        EXPECT_EQ(gameLayer(), before.get());
        advance(0.3);
    }
    if (c.adShown) {
        EXPECT_EQ(restarts, 0) << "the interstitial is on screen";
        // The restart hangs on the close of the interstitial, which arrives in real time, so
        // advancing frames alone would not bring it about.
        waitFor([&] { return restarts > 0; });
    }
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(scene()->getChildByName(GameLoadingLayer::kName), nullptr)
        << "the cover went before the restart";
    advance(1.5);
    ASSERT_NE(gameLayer(), nullptr);
    EXPECT_NE(gameLayer(), before.get());
    EXPECT_EQ(gameLayer()->getGameBoard()->getGird(0, 0), nullptr) << "an empty board";
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 0);
    EXPECT_EQ(bar()->getCurScoreNum(), 0);
    EXPECT_TRUE(sent("game_replay"));
    // The time is stored when an interstitial was really shown. A cover that ended without an ad
    // leaves the key unset, so the next chance is not pushed back.
    EXPECT_EQ(eng::KeyValueStore::get().getIntegerForKey("cur_classic_used_time", 0),
              c.adShown ? static_cast<int>(eng::WallClock::now()) : 0);
    GameNotify::forgetAll(this);
}

// No earlier showing is stored, so the score alone decides. 50 is below 300 and restarts at once.
// 500 brings the cover, after which the restart follows directly without an ad or waits for the ad
// to close.
INSTANTIATE_TEST_SUITE_P(Pacing, RestartPacingTest,
                         ::testing::Values(RestartCase{"BelowTheScoreLimit", 50, true, false, false},
                                           RestartCase{"DueWithoutAnAd", 500, false, true, false},
                                           RestartCase{"DueWithAnAd", 500, true, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ScoreBarTest, CancellingTheRestartKeepsTheGame) {
    openGame(50);
    GameLayer* before = gameLayer();
    openMenu();
    tap(bar()->getRestartItem());
    auto* dialog = dynamic_cast<RestartDialog*>(scene()->getChildByName("dialog_restart"));
    ASSERT_NE(dialog, nullptr);
    advance(0.3);
    tap(dialog->getNodeByPath("dialog_bg/btn_playon"));
    // Longer than the cover's 2 s, so a restart that was merely delayed would show up in the
    // checks below.
    advance(2.5);
    EXPECT_EQ(gameLayer(), before);
    EXPECT_EQ(scene()->getChildByName("dialog_restart"), nullptr);
    EXPECT_EQ(GameData::getInstance()->getCurScoreNum(), 50);
    EXPECT_TRUE(sent("restart_playon"));
    EXPECT_FALSE(sent("game_replay"));
}

TEST_F(ScoreBarTest, HomeAsksOnlyOnceThereArePoints) {
    CPlatformSetup::standIn()->set("standin.ads_filled", "false");
    openGame();
    openMenu();
    tap(bar()->getHomeItem());
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME) << "nothing to lose: straight home";

    // The same test returns from the home screen to a restored game, so the second half starts
    // from a new screen with points at stake.
    openGame(500);  // above the score limit: the cover, then no ad ready
    openMenu();
    tap(bar()->getHomeItem());
    auto* tips = dynamic_cast<TipsDialog*>(scene()->getChildByName("dialog_tips"));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getContent(), getLocalString("back_home_tip"));
    advance(0.3);
    tap(tips->getNodeByPath("dialog_bg/btn_quit"));
    EXPECT_NE(scene()->getChildByName(GameLoadingLayer::kName), nullptr);
    // Just past the cover's 2 s, when the ad is asked for and found not ready. The 1.5 s after
    // that is for the change to the home screen.
    advance(2.1);
    EXPECT_TRUE(sent("ad_fullscreen_blank_not_ready"));
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME);
    EXPECT_EQ(scene()->getChildByName(GameLoadingLayer::kName), nullptr);
}

TEST_F(ScoreBarTest, TheCalendarButtonWaitsForACalendarScreen) {
    // A build without the calendar screen: only the game screen can be built.
    SceneManager::clearScreenBuilders();
    // The cast fixes the lambda's return type to the base layer pointer, whereas create gives a
    // GameLayer pointer.
    SceneManager::registerScreen(SCENE_GAME, [] { return static_cast<eng::Layer*>(GameLayer::create()); });
    openGame(50);
    tap(bar()->getChallengeButton());
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME) << "no calendar screen in this build: the game stays";
    // Even with 50 points at stake no question is asked, since there is no screen to leave for.
    EXPECT_EQ(scene()->getChildByName("dialog_tips"), nullptr);
    EXPECT_TRUE(logged("no challenge calendar"));
}

// ---- the daily challenge ---------------------------------------------------------------------

class ChallengeBarTest : public ScoreBarTest {
protected:
    // A bar of the day `key` (target `target`) on the running scene, as the challenge game builds it.
    NewGameTopLayer* challengeBar(int target) {
        // The day is fixed and only the target varies. It has to be known to the manager, and mode
        // and key have to be set, before the bar is created, because the bar takes its target from
        // them while it is built. Tests use the returned pointer, as bar() needs a game screen.
        const std::string key = "2025,12,23";
        ChallengeInfo day;
        day.dateKey = key;
        day.score = target;
        DailyChallengeMgr::getInstance()->addChallengeInfo(day);
        GameData::getInstance()->setGameMode(GameMode::DailyChallenge);
        GameData::getInstance()->setChallengeKey(key);
        NewGameTopLayer* b = NewGameTopLayer::create(eng::Size(700, 155));
        scene()->addChild(b);
        return b;
    }
};

TEST_F(ChallengeBarTest, ShowsTheTargetAndMarksTheDayWonWhenReached) {
    CPlatformSetup::standIn()->set("standin.ads_filled", "false");
    NewGameTopLayer* b = challengeBar(200);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getDstScoreNum(), 200);
    EXPECT_EQ(b->getBestLabel()->getString(), "200");
    EXPECT_EQ(b->getPauseButton()->getName(), "btn_pause");
    GameNotify::postInt(GameEvents::kScore, 150);
    EXPECT_FALSE(GameData::getInstance()->getChallengeFinish());
    // 150 plus 60 makes 210, past the target of 200, which marks the challenge finished. The
    // percentage checked below is 210 / 200, so 105: it is not capped at 100.
    GameNotify::postInt(GameEvents::kScore, 60);
    EXPECT_TRUE(GameData::getInstance()->getChallengeFinish());
    // Posted by hand, since no game screen is there to end the challenge. The bar reacts by
    // storing the day as won, state 1, disabling its buttons and asking for an interstitial.
    GameNotify::post(GameEvents::kChallengeFinish);
    EXPECT_FLOAT_EQ(b->getChallengePercent(), 105.f);
    EXPECT_EQ(DailyChallengeMgr::getInstance()->getChallengeState("2025,12,23"), 1);
    EXPECT_FALSE(b->getPauseButton()->isEnabled());
    EXPECT_FALSE(b->getChallengeButton()->isEnabled());
    EXPECT_TRUE(sent("ad_fullscreen_blank_not_ready"));
}

TEST(ChallengePercent, IsZeroForATargetOfZeroOrLess) {
    struct Case {
        int score, target;
        float percent;
    };
    for (const Case& c : {Case{50, 0, 0.f}, Case{0, 0, 0.f}, Case{50, -10, 0.f}, Case{50, 200, 25.f},
                          Case{300, 200, 150.f}}) {
        const float p = NewGameTopLayer::percentOf(c.score, c.target);
        // Dividing by a target of 0 would give infinity for 50 points and not-a-number for 0
        // points, so the function has to handle such targets before it divides. A negative target
        // gives 0 as well, not a negative percentage.
        EXPECT_TRUE(std::isfinite(p));
        EXPECT_FLOAT_EQ(p, c.percent) << c.score << " of " << c.target;
    }
}

TEST_F(ChallengeBarTest, ADayWithoutATargetEndsAtZeroPercent) {
    CPlatformSetup::standIn()->set("standin.ads_filled", "false");
    NewGameTopLayer* b = challengeBar(0);
    GameNotify::postInt(GameEvents::kScore, 80);
    // 80 is above 0, so comparing the score with the target alone would count as a win. A day
    // without a target must not be won that way, and its state stays 0 after the end.
    EXPECT_FALSE(GameData::getInstance()->getChallengeFinish()) << "no target, nothing to reach";
    GameNotify::post(GameEvents::kChallengeFinish);
    EXPECT_FLOAT_EQ(b->getChallengePercent(), 0.f);
    EXPECT_EQ(DailyChallengeMgr::getInstance()->getChallengeState("2025,12,23"), 0);
    EXPECT_TRUE(logged("at 0.0 % of its target"));
}

// ---- the loading cover -------------------------------------------------------------------------

TEST_F(ScoreBarTest, TheCoverLightsItsDotsOneAfterTheOther) {
    GameLoadingLayer* cover = GameLoadingLayer::create();
    scene()->addChild(cover, 200);
    eng::Node* load = cover->getChildByName("load");
    ASSERT_NE(load, nullptr);
    // Reads the three dots from left to right as one string, so "110" means that the first two are
    // lit.
    auto lit = [load] {
        std::string on;
        for (const char* dot : {"dot_0", "dot_1", "dot_2"})
            on += load->getChildByName(dot)->isVisible() ? "1" : "0";
        return on;
    };
    // Every 1.0 s: after 0.1 s the first, 0.3 s later the second, then the third, then none again.
    const std::pair<double, const char*> steps[] = {{0.05, "000"}, {0.1, "100"}, {0.3, "110"},
                                                    {0.3, "111"},  {0.3, "000"}, {0.1, "100"}};
    // The waits add up, so the checks fall at 0.05, 0.15, 0.45, 0.75, 1.05 and 1.15 s. The dots
    // light at 0.1, 0.4 and 0.7 s and go out at 1.0 s, which puts each check 0.05 s after a change
    // except the first, which comes before any.
    for (const auto& [wait, expected] : steps) {
        advance(wait);
        EXPECT_EQ(lit(), expected);
    }
}

TEST_F(ScoreBarTest, TheCoverRunsItsCallbackOnce2SecondsAfterItsEntryAndSwallowsTouches) {
    int under = 0;
    eng::TouchListener* below = eng::TouchListener::create();
    // Counts every touch that gets through without testing its position, and claims it by
    // returning true. Any count above 0 while the cover is up means that the cover let a touch
    // pass.
    below->onTouchBegan = [&](eng::Touch*, eng::InputEvent*) {
        ++under;
        return true;
    };
    eng::Node* screen = eng::Node::create();
    scene()->addChild(screen);
    director()->getInputDispatcher().addTouchListener(below, screen);

    GameLoadingLayer* cover = GameLoadingLayer::create();
    scene()->addChild(cover, 200);
    EXPECT_EQ(cover->getName(), "game_loading");
    int done = 0;
    cover->setFinishCallback([&] { ++done; });
    tap(screen);
    EXPECT_EQ(under, 0);
    // The tap's frames already count towards the cover's 2 s, so 1.9 s more stays just below it
    // and the next 0.2 s goes past.
    advance(1.9);
    EXPECT_EQ(done, 0);
    advance(0.2);
    EXPECT_EQ(done, 1);
    // The callback is dropped once it has run, which also releases whatever it captured.
    EXPECT_FALSE(cover->hasFinishCallback());
    EXPECT_EQ(cover->getParent(), scene()) << "the cover removes nothing by itself";
    cover->setFinishCallback([&] { ++done; });  // later than 2 s: never runs
    advance(3.0);
    EXPECT_EQ(done, 1);
    // With the cover gone the same tap reaches the listener, which proves that the cover blocked
    // the first one and not a listener that did not work.
    cover->removeFromParent();
    tap(screen);
    EXPECT_EQ(under, 1);
}

}  // namespace
