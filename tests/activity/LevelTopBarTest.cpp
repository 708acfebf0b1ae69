// The activity level's top bars on the generated pack, in a running scene with the real
// ActivityGameData and ActivityConfigMgr over a small level set: the count-up, the wins of a score
// and of a collection level with their stored progress, the resumed level, the banner and its gem
// flight, the rules dialog after the first level's banner, the in-level menu, the lost level, the
// restart and the bars that stay inert. The frames are drawn offscreen
// (CORVANTA_RENDER_DUMP=DIR keeps them).

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "activity/ActivityConfigInfo.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameData.h"
#include "activity/ActivityOverDialog.h"
#include "activity/GameTopBaseDialog.h"
#include "activity/LevelGameScoreTopDialog.h"
#include "activity/LevelGameTopDialog.h"
#include "activity/ProgressNode.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/DialogPackFixture.h"
#include "dialogs/RestartDialog.h"
#include "dialogs/TipsDialog.h"
#include "engine/Image.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/OffscreenView.h"
#include "engine/ProgressTimer.h"
#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "support/kit/Files.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/SelectSwitcher.h"

namespace {

// Level 1 scores to 300, level 2 collects two gems of picture 2 and one of picture 3, level 3
// collects three pictures, level 4 has a target of 0.
constexpr const char* kLevels = "1|1|300|;\n2|2|25,2,35,1|;\n3|2|25,1,35,1,45,1|;\n4|1|0|;\n5|1|100000|;";

class LevelTopBarTest : public dialogtest::PackTest {
protected:
    static constexpr int kWidth = 360, kHeight = 780;

    void SetUp() override {
        PackTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(CPlatformSetup::install("stub", dataDir()));
        CPlatformSetup::standIn()->set("standin.ads_filled", "false");  // the result follows at once
        // As the app starts: the window, then the design size fitted to it.
        director()->setFrameSize(eng::Size(kWidth, kHeight));
        GameConfig::destroyInstance();
        GameConfig::getInstance();
        GameConfig::adpativeScreen();
        // What the level screen loads: the activity sheet, the game's and the squares'.
        for (const char* sheet :
             {"plist/level_start_end.plist", "plist/new_ui.plist", "plist/common_ui.plist"})
            ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile(sheet)) << sheet;
        GameData::destroyInstance();  // reads the remote guide flag of the stand-in
        ActivityConfigMgr::destroyInstance();
        ActivityGameData::destroyInstance();
        GameData::getInstance()->setGameMode(GameMode::Activity);
        // One open season, so the player's level is stored per season.
        std::time_t now = 0;
        ASSERT_TRUE(ActivityConfigMgr::parseTimeText("2025-06-01;12:00:00", now));
        eng::WallClock::pin(static_cast<int64_t>(now));
        ASSERT_TRUE(mgr()->loadSpecialLevelConfigFromText(
            R"({"activity":[{"id":1,"actType":1,"timeType":1,"showTime":"2025-01-01;00:00:00",)"
            R"("startTime":"2025-01-01;00:00:00","endTime":"2025-12-31;23:59:59","rewardLevel":[5],"rewardId":[1]}]})"));
        ASSERT_EQ(1, mgr()->getCurActivityId());
        mgr()->initData(kLevels);
        GameNotify::observe(this, GameEvents::kActivitySuccess, [this](eng::Ref*) { ++successPosts; });
    }
    void TearDown() override {
        GameNotify::forgetAll(this);
        ActivityGameData::destroyInstance();
        ActivityConfigMgr::destroyInstance();
        PackTest::TearDown();
        CPlatformSetup::uninstall();
        GameConfig::destroyInstance();
    }
    ActivityConfigMgr* mgr() { return ActivityConfigMgr::getInstance(); }
    eng::KeyValueStore& store() { return eng::KeyValueStore::get(); }

    // The bar of the current level at the top of the window, registered as the screen does.
    template <class Bar>
    Bar* openBar(int level) {
        if (level > 1)
            GameData::getInstance()->setCurActivityLevel(level);
        const ActivityConfigInfo* info = mgr()->getActivityConfigInfo(level);
        GameTopBaseDialog* made =
            GameTopBaseDialog::createForLevelType(info ? info->levelType : 1, eng::Size(700, 155));
        auto* bar = dynamic_cast<Bar*>(made);
        EXPECT_NE(nullptr, bar);
        if (!bar)
            return nullptr;
        const eng::Size win = director()->getWinSize();
        bar->setPosition(win.width / 2 - 350, win.height - 185);
        scene()->addChild(bar, 5);
        ActivityGameData::getIntance()->setGameTopBaseDialog(bar);
        return bar;
    }
    // A snapshot of the level, so the bar starts as a resumed level.
    void saveSnapshot(int level) {
        ActivityConfigInfo info = *mgr()->getActivityConfigInfo(level);
        info.boardFileNums.assign(100, 0);
        info.boardActivityTypes.assign(100, 0);
        info.trayTypes = info.trayFileNums = {-1, -1, -1};
        mgr()->setGameChallengeInfo(&info);
    }
    void tapNode(eng::Node* node) {
        ASSERT_NE(nullptr, node);
        const eng::Vec2 at = node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        director()->getInputDispatcher().touchBegan(0, at);
        frames(1);
        director()->getInputDispatcher().touchEnded(0, at);
        frames(1);
    }
    std::vector<std::string> analytics(const std::string& prefix) const {
        std::ifstream in(dataDir() + "/" + CPlatformStandIn::kAnalyticsFileName);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        return lines;
    }
    size_t played(const std::string& sound) const {
        size_t n = 0;
        for (const std::string& l : logLines())
            n += l.find("Audio::playEffect:" + sound + " >>") != std::string::npos;
        return n;
    }
    ActivityOverDialog* resultDialog() {
        return dynamic_cast<ActivityOverDialog*>(scene()->getChildByName(DialogNames::kActivityOver));
    }
    static std::string shown(eng::Node* label) {
        if (auto* bm = dynamic_cast<eng::ui::TextBMFont*>(label))
            return bm->getString();
        if (auto* l = dynamic_cast<eng::Label*>(label))
            return l->getString();
        return "?";
    }
    // Waits (bounded) for the stand-in's interstitial to report its close on the main thread.
    void waitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 4000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            advance(0.05);
        }
    }
    // A file of the pack replaced, in a folder searched before the built pack.
    void overlayAsset(const std::string& path, const std::string& text) {
        const std::string overlay = dataDir() + "/overlay";
        const std::string full = overlay + "/" + path;
        kit::makeDirs(full.substr(0, full.rfind('/')));
        kit::writeFile(full, text);
        eng::FileUtils::get().setAssetRoots({overlay, test::builtAssetsDir()});
        ResourceHandler::getInstance()->clearDataCache();
    }
    eng::Vec2 worldOf(eng::Node* n) const { return n->getParent()->convertToWorldSpace(n->getPosition()); }

    // Draws the running scene and keeps it in the dump folder (or the test's data folder).
    void render(const std::string& name) {
        eng::OffscreenView* view = eng::OffscreenView::shared();
        if (!view)
            return;  // no offscreen context: the frame is not drawn, the rest still runs
        ASSERT_TRUE(view->resize(kWidth, kHeight));
        static eng::Renderer r;  // one per process, like its context
        if (!r.isReady()) {
            ASSERT_TRUE(r.init());
        }
        view->makeCurrent();
        r.render(director()->getRunningScene(), kWidth, kHeight);
        std::vector<uint8_t> px;
        ASSERT_TRUE(view->readPixels(px));
        const char* dir = std::getenv("CORVANTA_RENDER_DUMP");
        eng::Image::writePng((dir && *dir ? std::string(dir) : dataDir()) + "/" + name + ".png", kWidth,
                             kHeight, px);
    }

    int successPosts = 0;
};

// ---- the score bar ---------------------------------------------------------------------------------

struct CountCase {
    int points, step, ticks;
};

class ScoreCountTest : public LevelTopBarTest, public ::testing::WithParamInterface<CountCase> {};

// The count-up takes about 60 ticks of 0.016 s at most: one point a tick up to 60 points, then
// ceil(points / 60) a tick, the last tick stopping at the score.
TEST_P(ScoreCountTest, CountsUpInStepsOfAtMostASixtiethOfThePoints) {
    const CountCase c = GetParam();
    auto* bar = openBar<LevelGameScoreTopDialog>(5);
    ASSERT_NE(nullptr, bar);
    advance(4.0);  // the banner is over
    GameNotify::postInt(GameEvents::kScore, c.points);
    EXPECT_EQ(c.step, bar->getCountStep());
    EXPECT_EQ(c.points, bar->getScore());
    EXPECT_EQ(c.points, store().getIntegerForKey(ActivityConfigMgr::kScoreKey));
    int n = 0;
    while (bar->getShownScore() < c.points && n < 200) {
        frames(1);
        ++n;
        if (n % 24 == 0)
            continue;  // a frame ending exactly on a tick: left to the scheduler's rounding
        const int ticks = static_cast<int>(std::floor(n / 60.0 / 0.016));
        ASSERT_EQ(std::min(c.points, ticks * c.step), bar->getShownScore()) << "frame " << n;
        EXPECT_EQ(std::to_string(bar->getShownScore()), shown(bar->getCurLabel()));
    }
    // The frame on which the last tick falls.
    EXPECT_EQ(static_cast<int>(std::ceil(c.ticks * 0.016 * 60.0)), n);
    EXPECT_EQ(std::to_string(c.points), shown(bar->getCurLabel()));
}

INSTANTIATE_TEST_SUITE_P(Points, ScoreCountTest,
                         ::testing::Values(CountCase{60, 1, 60}, CountCase{61, 2, 31},
                                           CountCase{600, 10, 60}));

TEST_F(LevelTopBarTest, ExactTargetWinsOnceAndLaterScoresRepeatOnlyTheReport) {
    auto* bar = openBar<LevelGameScoreTopDialog>(1);
    ASSERT_NE(nullptr, bar);
    advance(4.0);
    EXPECT_EQ("300", shown(bar->getTargetLabel()));
    GameNotify::postInt(GameEvents::kScore, 100);
    EXPECT_FALSE(bar->getIsSuccess());
    EXPECT_EQ(100, store().getIntegerForKey(ActivityConfigMgr::kScoreKey));
    GameNotify::postInt(GameEvents::kScore, 200);  // exactly the target
    EXPECT_TRUE(bar->getIsSuccess());
    EXPECT_EQ(2, GameData::getInstance()->getCurActivityLevel(0));
    EXPECT_EQ(0, store().getIntegerForKey(ActivityConfigMgr::kScoreKey));
    EXPECT_EQ(1, successPosts);

    // The celebration once the count-up ends (50 ticks of 4).
    advance(1.2);
    EXPECT_TRUE(bar->getIsShowOver());
    EXPECT_EQ(1u, played("audio/newRecord.mp3"));
    EXPECT_NE(nullptr, scene()->getChildByName("particle"));
    EXPECT_EQ(nullptr, resultDialog()) << "the fill to 100 % is still running";

    GameNotify::postInt(GameEvents::kScore, 50);
    EXPECT_EQ(2, GameData::getInstance()->getCurActivityLevel(0)) << "the level moves on once";
    EXPECT_EQ(0, store().getIntegerForKey(ActivityConfigMgr::kScoreKey));
    EXPECT_EQ(2, successPosts);
    const auto reports =
        analytics("doEventVaule2Int\tactivity_level_success\tgame_in_level\tgame_duration\t1\t");
    EXPECT_EQ(2u, reports.size());
    EXPECT_EQ(2u, analytics("doEventByName\tactivity_level_success_1").size());

    // The result dialog 2 s after the fill to 100 % ended.
    EXPECT_TRUE(analytics("doEventByName\tad_fullscreen_blank_not_ready").empty()) << "the fill runs";
    advance(7.0);
    EXPECT_EQ(1u, analytics("doEventByName\tad_fullscreen_blank_not_ready").size());
    ActivityOverDialog* result = resultDialog();
    ASSERT_NE(nullptr, result);
    EXPECT_TRUE(result->getIsSuccess());
    EXPECT_NEAR(100.f, bar->getProgressNode()->getBar()->getPercentage(), 0.01f);
    advance(5.0);
    EXPECT_EQ(1u, played("audio/newRecord.mp3")) << "the celebration runs once";
}

// With an interstitial ready the win plays it first ("activity", "gameover"); its close opens the
// result dialog, and no blank-ad report is sent.
TEST_F(LevelTopBarTest, WinWithAnAdReadyShowsTheResultAfterTheInterstitial) {
    CPlatformSetup::standIn()->set("standin.ads_filled", "true");
    store().setIntegerForKey(ActivityConfigMgr::targetKey(2), 1);
    store().setIntegerForKey(ActivityConfigMgr::targetKey(3), 1);
    saveSnapshot(2);
    auto* bar = openBar<LevelGameTopDialog>(2);
    ASSERT_NE(nullptr, bar);
    frames(2);
    GameNotify::postInt(GameEvents::kCollectTarget, 2);
    ASSERT_TRUE(bar->getIsSuccess());
    advance(2.3);
    EXPECT_EQ(nullptr, resultDialog()) << "the interstitial is on screen";
    waitFor([this] { return resultDialog() != nullptr; });
    ActivityOverDialog* result = resultDialog();
    ASSERT_NE(nullptr, result);
    EXPECT_TRUE(result->getIsSuccess());
    EXPECT_TRUE(analytics("doEventByName\tad_fullscreen_blank").empty());
    EXPECT_EQ(nullptr, mgr()->getActivitySaveGame());
}

TEST_F(LevelTopBarTest, TargetBelowOneNeverWinsAndKeepsTheScore) {
    auto* bar = openBar<LevelGameScoreTopDialog>(4);
    ASSERT_NE(nullptr, bar);
    advance(4.0);
    GameNotify::postInt(GameEvents::kScore, 40);
    GameNotify::post(GameEvents::kScore);  // no payload: nothing
    GameNotify::postInt(GameEvents::kScore, 30);
    EXPECT_FALSE(bar->getIsSuccess());
    EXPECT_EQ(0, successPosts);
    EXPECT_EQ(70, store().getIntegerForKey(ActivityConfigMgr::kScoreKey));
    EXPECT_EQ(4, GameData::getInstance()->getCurActivityLevel(0));
    advance(6.0);
    EXPECT_TRUE(analytics("doEventByName\tad_fullscreen_blank_not_ready").empty());
    EXPECT_EQ(nullptr, resultDialog());
    EXPECT_FLOAT_EQ(0.f, bar->getProgressNode()->getBar()->getPercentage());
}

// ---- the collection bar ----------------------------------------------------------------------------

TEST_F(LevelTopBarTest, LastMissingGemWinsAndEveryEventBeforeStoresTheCounts) {
    store().setIntegerForKey(ActivityConfigMgr::targetKey(2), 1);  // one gem of a level in progress
    saveSnapshot(2);
    auto* bar = openBar<LevelGameTopDialog>(2);
    ASSERT_NE(nullptr, bar);
    frames(2);
    ASSERT_EQ(2u, bar->getTargetLabels().size());
    EXPECT_EQ("1/2", shown(bar->getTargetLabels()[0]));
    EXPECT_EQ("0/1", shown(bar->getTargetLabels()[1]));

    GameNotify::postInt(GameEvents::kCollectTarget, 3);
    EXPECT_FALSE(bar->getIsSuccess());
    EXPECT_EQ(1, store().getIntegerForKey(ActivityConfigMgr::targetKey(2)));
    EXPECT_EQ(1, store().getIntegerForKey(ActivityConfigMgr::targetKey(3)));
    EXPECT_EQ("1/1", shown(bar->getTargetLabels()[1]));
    GameNotify::postInt(GameEvents::kCollectTarget, 7);  // a picture the bar does not show
    EXPECT_FALSE(bar->getIsSuccess());
    EXPECT_EQ(1, store().getIntegerForKey(ActivityConfigMgr::targetKey(7)));

    GameNotify::postInt(GameEvents::kCollectTarget, 2);  // the last one missing
    EXPECT_TRUE(bar->getIsSuccess());
    EXPECT_EQ(3, GameData::getInstance()->getCurActivityLevel(0));
    EXPECT_EQ(1, successPosts);
    EXPECT_EQ("2/2", shown(bar->getTargetLabels()[0]));
    for (int f : {2, 3, 7}) EXPECT_EQ(0, store().getIntegerForKey(ActivityConfigMgr::targetKey(f))) << f;
    EXPECT_EQ(
        1u, analytics("doEventVaule2Int\tactivity_level_success\tgame_in_level\tgame_duration\t2\t").size());

    // The gem's pulse (0.2 s), the celebration, and 2 s later the result with the counts.
    advance(0.3);
    EXPECT_TRUE(bar->getIsShowOver());
    EXPECT_EQ(1u, played("audio/newRecord.mp3"));
    EXPECT_TRUE(analytics("doEventByName\tad_fullscreen_blank_not_ready").empty());
    EXPECT_EQ(nullptr, resultDialog());
    advance(2.2);
    EXPECT_EQ(1u, analytics("doEventByName\tad_fullscreen_blank_not_ready").size());
    ActivityOverDialog* result = resultDialog();
    ASSERT_NE(nullptr, result);
    EXPECT_TRUE(result->getIsSuccess());
    EXPECT_EQ(nullptr, mgr()->getActivitySaveGame()) << "a won level has no snapshot";
}

TEST_F(LevelTopBarTest, FailedLevelOpensTheResultAsLostAndClearsTheKeys) {
    store().setIntegerForKey(ActivityConfigMgr::targetKey(2), 1);
    store().setIntegerForKey(ActivityConfigMgr::targetKey(3), 1);
    saveSnapshot(2);
    auto* bar = openBar<LevelGameTopDialog>(2);
    ASSERT_NE(nullptr, bar);
    frames(2);
    GameNotify::post(GameEvents::kActivityGameOver);
    ActivityOverDialog* result = resultDialog();
    ASSERT_NE(nullptr, result);
    EXPECT_FALSE(result->getIsSuccess());
    EXPECT_EQ(0, store().getIntegerForKey(ActivityConfigMgr::targetKey(2)));
    EXPECT_EQ(0, store().getIntegerForKey(ActivityConfigMgr::targetKey(3)));
    EXPECT_EQ(2, GameData::getInstance()->getCurActivityLevel(0));
}

TEST_F(LevelTopBarTest, ResumedLevelsShowTheirProgressAtOnceWithoutBanner) {
    store().setIntegerForKey(ActivityConfigMgr::kScoreKey, 150);
    saveSnapshot(1);
    auto* score = openBar<LevelGameScoreTopDialog>(1);
    ASSERT_NE(nullptr, score);
    EXPECT_EQ("150", shown(score->getCurLabel()));
    EXPECT_NEAR(50.f, score->getProgressNode()->getBar()->getPercentage(), 0.01f);
    EXPECT_EQ(1u, played("audio/newGame.mp3"));
    advance(1.0);
    EXPECT_EQ(nullptr, score->getBannerRoot());
    EXPECT_EQ(nullptr, scene()->getChildByName("target_start"));
    score->removeFromParent();

    store().setIntegerForKey(ActivityConfigMgr::targetKey(2), 1);
    saveSnapshot(2);
    auto* gems = openBar<LevelGameTopDialog>(2);
    ASSERT_NE(nullptr, gems);
    ASSERT_EQ(2u, gems->getTargetGems().size());
    for (eng::Node* n : gems->getTargetGems()) EXPECT_TRUE(n->isVisible());
    for (eng::Node* n : gems->getTargetShadows()) EXPECT_TRUE(n->isVisible());
    EXPECT_EQ("1/2", shown(gems->getTargetLabels()[0]));
    EXPECT_TRUE(gems->getTargetLabels()[0]->isVisible());
    EXPECT_EQ(2u, played("audio/newGame.mp3"));
    advance(1.0);
    EXPECT_EQ(nullptr, scene()->getChildByName("target_start"));
    render("bars_resumed_collection");
}

// The three targets of a level: the banner shows them at -180, 0 and 180; the gems fly 0.1, 0.3
// and 0.5 s after the hold; the bar's targets appear when the first lands, and on the first level
// (with the guide flag) the rules dialog opens when the third lands.
TEST_F(LevelTopBarTest, BannerGemsFlyInTurnAndTheRulesOpenWhenTheLastLands) {
    // The first level of this season collects three pictures.
    mgr()->initData("1|2|25,1,35,1,45,1|;2|1|300|;");
    ASSERT_TRUE(GameData::getInstance()->getActivityGuide());
    auto* bar = openBar<LevelGameTopDialog>(1);
    ASSERT_NE(nullptr, bar);
    advance(0.6);
    EXPECT_EQ(nullptr, bar->getBannerRoot());
    EXPECT_EQ(0u, played("audio/newGame.mp3"));
    advance(0.15);  // 0.7 s after the set-up
    ASSERT_NE(nullptr, bar->getBannerRoot());
    EXPECT_EQ(1u, played("audio/newGame.mp3"));
    const auto* desc = dynamic_cast<eng::ui::Text*>(bar->getBannerRoot()->getChildByPath("bgNode/lab_desc"));
    ASSERT_NE(nullptr, desc);
    EXPECT_EQ("Level 1", desc->getString());
    std::vector<eng::RefPtr<eng::Node>> flying;
    for (eng::Node* g : bar->getBannerGems()) flying.emplace_back(g);
    ASSERT_EQ(3u, flying.size());
    const float xs[3] = {-180.f, 0.f, 180.f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(xs[i], flying[i]->getPositionX());
        EXPECT_FLOAT_EQ(102.f, flying[i]->getPositionY());
        EXPECT_EQ(static_cast<int>(2 + i), flying[i]->getTag());
    }
    for (eng::Node* n : bar->getTargetGems()) EXPECT_FALSE(n->isVisible());
    advance(1.0);  // the drop and the pop are over, the hold runs
    render("bars_banner_collection");

    // The hold ends 1.35 s after the banner came (0.4 + 0.1 + 0.85): the gems leave for the scene.
    advance(0.35 + 2.0 / 60);
    std::vector<eng::Vec2> start;
    for (const auto& g : flying) {
        EXPECT_EQ(scene(), g->getParent());
        start.push_back(g->getPosition());
    }
    auto moved = [&](size_t i) { return flying[i]->getPosition().distance(start[i]) > 0.5f; };
    advance(0.1);
    EXPECT_TRUE(moved(0));
    EXPECT_FALSE(moved(1));
    advance(0.2);
    EXPECT_TRUE(moved(1));
    EXPECT_FALSE(moved(2));
    EXPECT_FALSE(bar->getTargetGems()[0]->isVisible()) << "no gem has landed yet";
    advance(0.2);
    EXPECT_TRUE(moved(2));
    EXPECT_TRUE(bar->getTargetGems()[0]->isVisible()) << "the first gem has landed";
    for (eng::Node* n : bar->getTargetLabels()) EXPECT_TRUE(n->isVisible());
    EXPECT_TRUE(analytics("doEventByName\tactivity_level_guide_open").empty());
    EXPECT_EQ(nullptr, scene()->getChildByName(DialogNames::kActivityTip));
    advance(0.35);
    EXPECT_NE(nullptr, scene()->getChildByName(DialogNames::kActivityTip)) << "the last gem has landed";
    EXPECT_LT(bar->getTargetPtInWorld(4).distance(flying[2]->getPosition()), 0.01f);
    EXPECT_EQ(1u, analytics("doEventByName\tactivity_level_guide_open").size());
    for (const auto& g : flying) EXPECT_EQ(nullptr, g->getParent()) << "a landed gem is removed";
    advance(1.0);
    EXPECT_EQ(nullptr, bar->getBannerRoot());
    EXPECT_EQ(nullptr, scene()->getChildByName("target_start"));
}

// The level screen goes (home, a restart) while the banner's gems fly: the banner and the gems in
// the running scene go with the bar, and nothing calls back into it.
TEST_F(LevelTopBarTest, BannerAndFlyingGemsLeaveWithTheBar) {
    auto* bar = openBar<LevelGameTopDialog>(3);
    ASSERT_NE(nullptr, bar);
    advance(0.75);
    std::vector<eng::RefPtr<eng::Node>> flying;
    for (eng::Node* g : bar->getBannerGems()) flying.emplace_back(g);
    ASSERT_EQ(3u, flying.size());
    advance(1.5);  // the first gem is on its way
    ASSERT_EQ(scene(), flying[2]->getParent());
    ActivityGameData::getIntance()->setGameTopBaseDialog(nullptr);
    bar->removeFromParent();
    EXPECT_EQ(nullptr, scene()->getChildByName("target_start"));
    for (const auto& g : flying) EXPECT_EQ(nullptr, g->getParent());
    advance(3.0);
    EXPECT_EQ(nullptr, scene()->getChildByName(DialogNames::kActivityTip));
}

struct RulesCase {
    const char* name;
    int level;
    bool guide;
    bool opens;
};

class BannerRulesTest : public LevelTopBarTest, public ::testing::WithParamInterface<RulesCase> {};

// The rules follow the banner of the first level only, and only with the remote guide flag.
TEST_P(BannerRulesTest, RulesFollowOnlyTheFirstLevelsBannerWithTheGuideFlag) {
    const RulesCase c = GetParam();
    CPlatformSetup::standIn()->set("activity_level_guide", c.guide ? "true" : "false");
    GameData::destroyInstance();  // reads the flag afresh
    GameData::getInstance()->setGameMode(GameMode::Activity);
    mgr()->initData("1|2|25,1|;2|2|25,1|;");
    auto* bar = openBar<LevelGameTopDialog>(c.level);
    ASSERT_NE(nullptr, bar);
    advance(4.0);  // the banner and its one gem are done
    EXPECT_EQ(nullptr, bar->getBannerRoot());
    EXPECT_TRUE(bar->getTargetGems()[0]->isVisible());
    EXPECT_EQ(c.opens, scene()->getChildByName(DialogNames::kActivityTip) != nullptr);
    EXPECT_EQ(c.opens ? 1u : 0u, analytics("doEventByName\tactivity_level_guide_open").size());
}

INSTANTIATE_TEST_SUITE_P(Levels, BannerRulesTest,
                         ::testing::Values(RulesCase{"FirstWithGuide", 1, true, true},
                                           RulesCase{"FirstWithoutGuide", 1, false, false},
                                           RulesCase{"SecondWithGuide", 2, true, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(LevelTopBarTest, ScoreLevelBannerNeverOpensTheRules) {
    auto* bar = openBar<LevelGameScoreTopDialog>(1);
    ASSERT_NE(nullptr, bar);
    advance(0.75);
    ASSERT_NE(nullptr, bar->getBannerRoot());
    advance(1.0);
    render("bars_banner_score");
    advance(3.0);
    EXPECT_EQ(nullptr, bar->getBannerRoot());
    EXPECT_EQ(nullptr, scene()->getChildByName(DialogNames::kActivityTip));
    EXPECT_TRUE(analytics("doEventByName\tactivity_level_guide_open").empty());
    render("bars_score");
}

// ---- the menu, leaving and restarting ----------------------------------------------------------------

TEST_F(LevelTopBarTest, PauseSlidesTheGoalAwayAndAfterOverOnlyClicks) {
    auto* bar = openBar<LevelGameScoreTopDialog>(1);
    ASSERT_NE(nullptr, bar);
    advance(4.0);
    SelectSwitcher* pause = bar->getPauseSwitch();
    ASSERT_NE(nullptr, pause);
    EXPECT_EQ("btn_pause", pause->getName());

    GameNotify::post(GameEvents::kOver);
    const size_t clicks = played("audio/click.mp3");
    tapNode(pause);
    EXPECT_EQ(clicks + 1, played("audio/click.mp3"));
    EXPECT_FALSE(bar->getIsMenuOpened());
    EXPECT_FALSE(bar->getHomeButton()->isVisible());
    EXPECT_TRUE(analytics("doEventByName\tgame_pause").empty());

    GameNotify::post(GameEvents::kRevive);
    tapNode(pause);
    EXPECT_TRUE(bar->getIsMenuOpened());
    advance(0.5);
    for (eng::Node* item :
         {static_cast<eng::Node*>(bar->getHomeButton()), static_cast<eng::Node*>(bar->getRestartButton()),
          static_cast<eng::Node*>(bar->getSoundSwitch())}) {
        EXPECT_TRUE(item->isVisible()) << item->getName();
        EXPECT_FLOAT_EQ(1.f, item->getScaleX()) << item->getName();
    }
    EXPECT_TRUE(bar->getHomeButton()->isTouchEnabled());
    EXPECT_TRUE(bar->getSoundSwitch()->isEnabled());
    eng::Node* anchor = bar->getContainer()->getChildByName("img_cur_bg");
    EXPECT_NEAR(-anchor->getContentSize().width / 2, worldOf(anchor).x, 0.5f) << "just off the left edge";
    EXPECT_EQ(1u, analytics("doEventByName\tgame_pause").size());
    render("bars_menu_open");

    // The sound switch flips music and effects together.
    tapNode(bar->getSoundSwitch());
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
    tapNode(bar->getSoundSwitch());
    EXPECT_TRUE(Audio::getInstance()->getMusicCanPlay());

    tapNode(pause);
    EXPECT_FALSE(bar->getIsMenuOpened());
    EXPECT_FALSE(bar->getHomeButton()->isTouchEnabled()) << "off at once";
    advance(0.5);
    EXPECT_FALSE(bar->getHomeButton()->isVisible());
    EXPECT_FALSE(bar->getSoundSwitch()->isVisible());
    EXPECT_NEAR(70.f, anchor->getPositionX(), 0.01f) << "back at rest";
}

TEST_F(LevelTopBarTest, TheSoundSwitchBringsMusicAndEffectsTogetherWhenTheyDiffer) {
    // Effects off, music on (the settings switch them apart): one tap turns both off, as the
    // classic bar's switch does, rather than swapping which of the two plays.
    Audio::getInstance()->setMusicCanPlay(true);
    Audio::getInstance()->setSoundCanPlay(false);
    auto* bar = openBar<LevelGameScoreTopDialog>(1);
    ASSERT_NE(nullptr, bar);
    advance(4.0);
    tapNode(bar->getPauseSwitch());
    advance(0.5);
    SelectSwitcher* sound = bar->getSoundSwitch();
    ASSERT_TRUE(sound->isVisible());
    tapNode(sound);
    EXPECT_FALSE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_FALSE(Audio::getInstance()->getSoundCanPlay());
    EXPECT_FALSE(sound->getIsSelected());
    advance(0.2);
    tapNode(sound);
    EXPECT_TRUE(Audio::getInstance()->getMusicCanPlay());
    EXPECT_TRUE(Audio::getInstance()->getSoundCanPlay());
    EXPECT_TRUE(sound->getIsSelected());
}

TEST_F(LevelTopBarTest, HomeAsksOnlyWithASnapshotAndKeepsTheProgress) {
    store().setIntegerForKey(ActivityConfigMgr::kScoreKey, 120);
    saveSnapshot(1);
    auto* bar = openBar<LevelGameScoreTopDialog>(1);
    ASSERT_NE(nullptr, bar);
    advance(1.0);
    tapNode(bar->getPauseSwitch());
    advance(0.5);
    tapNode(bar->getHomeButton());
    auto* tips = dynamic_cast<TipsDialog*>(scene()->getChildByName(DialogNames::kTips));
    ASSERT_NE(nullptr, tips);
    EXPECT_TRUE(analytics("doEventByName\tgame_back_activity").empty());
    tips->onOkClick();
    EXPECT_EQ(1u, analytics("doEventByName\tgame_back_activity").size());
    EXPECT_NE(nullptr, mgr()->getActivitySaveGame());
    EXPECT_EQ(120, store().getIntegerForKey(ActivityConfigMgr::kScoreKey));
}

TEST_F(LevelTopBarTest, ConfirmedRestartResetsTheLevelsProgress) {
    store().setIntegerForKey(ActivityConfigMgr::targetKey(2), 1);
    saveSnapshot(2);
    auto* bar = openBar<LevelGameTopDialog>(2);
    ASSERT_NE(nullptr, bar);
    GameNotify::postInt(GameEvents::kCollectTarget, 3);
    ASSERT_EQ(1, store().getIntegerForKey(ActivityConfigMgr::targetKey(3)));
    tapNode(bar->getPauseSwitch());
    advance(0.5);
    tapNode(bar->getRestartButton());
    auto* restart = dynamic_cast<RestartDialog*>(scene()->getChildByName(DialogNames::kRestart));
    ASSERT_NE(nullptr, restart);
    EXPECT_EQ(1, store().getIntegerForKey(ActivityConfigMgr::targetKey(2))) << "nothing before the answer";
    restart->onYesClick();
    EXPECT_EQ(0, store().getIntegerForKey(ActivityConfigMgr::targetKey(2)));
    EXPECT_EQ(0, store().getIntegerForKey(ActivityConfigMgr::targetKey(3)));
    EXPECT_EQ(nullptr, mgr()->getActivitySaveGame());
    EXPECT_EQ(1u, analytics("doEventVauleInt\tactivity_level_restart\tgame_in_level\t2").size());
}

// The classic time limit (60 s since the last interstitial) has passed and an ad is ready: the
// interstitial plays first, its close stores the time and then the restart question comes.
TEST_F(LevelTopBarTest, RestartPlaysADueInterstitialBeforeAsking) {
    CPlatformSetup::standIn()->set("standin.ads_filled", "true");
    ASSERT_EQ(60, GameData::getInstance()->getClassicTimeLimit());
    auto* bar = openBar<LevelGameScoreTopDialog>(1);
    ASSERT_NE(nullptr, bar);
    advance(4.0);
    tapNode(bar->getPauseSwitch());
    advance(0.5);
    tapNode(bar->getRestartButton());
    EXPECT_EQ(nullptr, scene()->getChildByName(DialogNames::kRestart)) << "the interstitial is on screen";
    waitFor([this] { return scene()->getChildByName(DialogNames::kRestart) != nullptr; });
    EXPECT_NE(nullptr, scene()->getChildByName(DialogNames::kRestart));
    EXPECT_EQ(static_cast<int>(eng::WallClock::now()), GameData::getInstance()->getCurClassicFullTime());

    // Within the limit the question comes at once.
    DialogMgr::getInstance()->closeTop();
    advance(1.0);
    tapNode(bar->getRestartButton());
    EXPECT_NE(nullptr, scene()->getChildByName(DialogNames::kRestart));
}

// ---- bars that cannot be built -------------------------------------------------------------------------

TEST_F(LevelTopBarTest, LevelWithoutDefinitionLeavesTheBarInertAndTheProgressKept) {
    store().setIntegerForKey(ActivityConfigMgr::kScoreKey, 80);
    GameData::getInstance()->setCurActivityLevel(9);
    GameTopBaseDialog* bar = GameTopBaseDialog::createForLevelType(1, eng::Size(700, 155));
    ASSERT_NE(nullptr, bar);
    scene()->addChild(bar);
    advance(3.0);
    GameNotify::postInt(GameEvents::kScore, 500);
    GameNotify::post(GameEvents::kActivityGameOver);
    EXPECT_TRUE(bar->isInert());
    EXPECT_TRUE(logged("level 9 has no definition"));
    EXPECT_FALSE(director()->isEnding());
    EXPECT_EQ(80, store().getIntegerForKey(ActivityConfigMgr::kScoreKey));
    EXPECT_EQ(nullptr, bar->getPauseSwitch());
    EXPECT_EQ(nullptr, resultDialog());
    EXPECT_EQ(nullptr, scene()->getChildByName("target_start"));
}

TEST_F(LevelTopBarTest, LayoutWithoutPauseNodeLeavesTheBarInert) {
    // A pack whose collection bar layout lost "node_pause".
    const std::string bare = R"({"version": 1, "root": {"kind": "Node", "name": "root", "children": [
        {"kind": "Node", "name": "panel", "children": [{"kind": "Node", "name": "Image_bg"}]}]}})";
    overlayAsset("ui/activity/LevelGameTopDialog.csb", bare);
    overlayAsset("ui/activity/LevelGameTopDialogFull.csb", bare);
    store().setIntegerForKey(ActivityConfigMgr::targetKey(2), 1);
    GameData::getInstance()->setCurActivityLevel(2);
    GameTopBaseDialog* bar = GameTopBaseDialog::createForLevelType(2, eng::Size(700, 155));
    ASSERT_NE(nullptr, bar);
    scene()->addChild(bar);
    advance(3.0);
    GameNotify::postInt(GameEvents::kCollectTarget, 2);
    EXPECT_TRUE(bar->isInert());
    EXPECT_TRUE(logged("has no \"node_pause\""));
    EXPECT_FALSE(director()->isEnding());
    EXPECT_EQ(1, store().getIntegerForKey(ActivityConfigMgr::targetKey(2)));
    EXPECT_EQ(nullptr, scene()->getChildByName("target_start"));
}

// A banner layout that does not load: no banner, and the collection bar shows its goal at once
// (no gem would land to reveal it).
TEST_F(LevelTopBarTest, CollectionGoalShowsWithoutItsBanner) {
    overlayAsset("ui/activity/TargetStartDialog.csb", "{\"version\": 1, \"root\": ");
    auto* bar = openBar<LevelGameTopDialog>(2);
    ASSERT_NE(nullptr, bar);
    for (eng::Node* n : bar->getTargetGems()) EXPECT_FALSE(n->isVisible());
    advance(0.75);
    EXPECT_EQ(nullptr, bar->getBannerRoot());
    EXPECT_TRUE(logged("the level starts without its banner"));
    ASSERT_EQ(2u, bar->getTargetGems().size());
    for (eng::Node* n : bar->getTargetGems()) EXPECT_TRUE(n->isVisible());
    for (eng::Node* n : bar->getTargetLabels()) EXPECT_TRUE(n->isVisible());
}

}  // namespace
