// The home screen as a finger uses it: each button's action, the sound switch, today's challenge,
// the event button with its countdown and its preview once a day, the entrance pop and the
// leaderboard sign-in that must not outlive the screen.
#include <gtest/gtest.h>

#include <string>

#include "GameScreenTestSupport.h"
#include "activity/ActivityConfigMgr.h"
#include "app/MainScene.h"
#include "app/Screens.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "game/GameLayerData.h"
#include "home/HomeView.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "platform/GameCenterPlatform.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/widgets/Audio.h"

namespace {

using screentest::GameScreenTest;

// Fixture for tests that drive the home screen by touch. They reach it through `openHome()`, act
// with `press()`, and read the outcome from the current screen, the log and the analytics file.
// The event source and the activity manager are static state that outlives a test, so `TearDown()`
// puts both back.
class HomeScreenTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // A skip in the base `SetUp()` returns only from that function, so this one has to look
        // for itself before it touches the game data.
        if (IsSkipped())
            return;
        GameLayerData::getIntance()->setIsToturialGuided(true);
    }
    void TearDown() override {
        // `announce()` installs callbacks, one of which holds this fixture's pointer. Left in
        // place, it would point at a destroyed object when the next test opens the home screen.
        HomeView::resetActivitySource();
        // One test loads its own event list into this singleton; dropping the instance keeps that
        // list from the tests after it.
        ActivityConfigMgr::destroyInstance();
        GameScreenTest::TearDown();
    }

    // Returns null when the screen that came up is not a HomeView, which is why callers assert on
    // the result before using it.
    HomeView* openHome() {
        open(HomeView::kSceneName);
        return home();
    }
    // Looked up afresh on each call, since every visit may bring a new view. Null while another
    // screen is current.
    HomeView* home() const { return dynamic_cast<HomeView*>(sm()->getCurrentLayer()); }

    // Touches the point where the node stands instead of calling its handler, so the press passes
    // through the input dispatcher as a finger's would. A failed assertion here leaves only this
    // helper, and the calling test carries on.
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        // A node's position is in its parent's space, so it is the parent that converts it to the
        // world point the dispatcher takes.
        const eng::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        eng::InputDispatcher& input = director()->getInputDispatcher();
        // Both calls carry the same touch id, 5, and the same point: one finger going down and up
        // without a drag.
        input.touchBegan(5, at);
        input.touchEnded(5, at);
        advance(0.1);
    }
    // `tag` is one of the HomeView::kTag constants. A button the view does not have comes back as
    // null and fails the assertion in `tap()`.
    void press(int tag) {
        ASSERT_NE(home(), nullptr);
        tap(home()->getButton(tag));
    }

    // Reads the whole file again on each call. The text grows during a test, so a test that cares
    // only about later lines notes the size first and searches from there.
    std::string analytics() const { return kit::readFile(dataDir() + "/analytics.log"); }
    // The added newline ties the match to the end of a line: "showLeaderboard\tcorvanta.classic"
    // is not satisfied by a line ending in "corvanta.classic.high". The start of the line is not
    // tied.
    bool sent(const std::string& line) const { return analytics().find(line + "\n") != std::string::npos; }

    // An event the screen is told of: its id, whether it is open and the time left; its previews
    // are counted.
    int previews = 0;
    // `left` is days, hours and minutes. It is handed out as the time to the end for an open event
    // and as the time to the start for one not yet open, with zeros from the other callback, so a
    // countdown that asks the wrong one shows "0m".
    void announce(int id, bool open, std::array<int, 3> left) {
        HomeView::setActivitySource({[id] { return id; }, [open](int) { return open; },
                                     [open, left](int) {
                                         return open ? left : std::array<int, 3>{0, 0, 0};
                                     },
                                     [open, left](int) {
                                         return open ? std::array<int, 3>{0, 0, 0} : left;
                                     },
                                     [this](int) {
                                         // Counts how often the screen asks for a preview, whether
                                         // by itself or after a press; a plain dialog is enough to
                                         // stand for it.
                                         ++previews;
                                         return BasicDialog::create();
                                     }});
    }

    // Today's puzzle: a board with one square, or none.
    static void addTodayPuzzle(bool withBoard) {
        // Must run before the challenge button is pressed. Without a board the three lists stay
        // empty, which gives a puzzle that exists for today but cannot be started.
        DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
        const std::tm t = eng::WallClock::localTime();
        ChallengeInfo info;
        // `tm_year` counts from 1900 and `tm_mon` from 0, so 130 and 2 become year 2030, month 3.
        // The day comes from the engine's clock, which tests can move, not from the system's.
        info.dateKey = DailyChallengeMgr::makeDateKey(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
        info.score = 500;
        // The three lists run in parallel, one entry for each of 100 squares; only the first
        // square is filled, with level 1 and colour 3.
        if (withBoard) {
            info.levels.assign(100, 0);
            info.colours.assign(100, 0);
            info.stars.assign(100, 0);
            info.levels[0] = 1;
            info.colours[0] = 3;
        }
        mgr->addChallengeInfo(info);
    }
    // Builds the key just as `addTodayPuzzle()` does, so a state set under it belongs to the
    // puzzle added there.
    static std::string todayKey() {
        const std::tm t = eng::WallClock::localTime();
        return DailyChallengeMgr::makeDateKey(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    }
};

// One press on a fresh home screen and what it must lead to. Cases that stay on the home screen
// expect SCENE_HOME.
struct ButtonCase {
    int tag;
    const char* sentLine;  // the analytics line the press sends
    eSceneType screenAfter;
};

class HomeButtonTest : public HomeScreenTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(HomeButtonTest, EachButtonDoesItsOwnThing) {
    const ButtonCase c = GetParam();
    // These scores show up in the expected lines: the share text quotes 120, and a best of 4200
    // leads to the board "corvanta.classic", where the 600000 of a later test leads to
    // "corvanta.classic.high".
    GameData::getInstance()->setCurScoreNum(120);
    GameData::getInstance()->setBestScoreNum(4200);
    ASSERT_NE(openHome(), nullptr);
    press(c.tag);
    // Gives a change of screen time to finish; the current type is read only afterwards.
    advance(1.5);
    EXPECT_TRUE(sent(c.sentLine)) << analytics();
    EXPECT_EQ(sm()->getCurrentType(), c.screenAfter);
    // The prompt hangs on the main scene, not on the home view, so it is looked for there.
    if (c.tag == HomeView::kTagRate) {
        EXPECT_NE(sm()->getMainScene()->getChildByName("dialog_rate"), nullptr);
    }
    // No puzzle was added for today, so this press has to reach the calendar; the log line would
    // mean that its screen was not registered.
    if (c.tag == HomeView::kTagChallenge) {
        EXPECT_FALSE(logged("is not part of this build; staying on the home screen"))
            << "no puzzle today: the calendar";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HomeButtonTest,
    testing::Values(ButtonCase{HomeView::kTagPlay, "doEventByName\thome_classicmode_click", SCENE_GAME},
                    ButtonCase{HomeView::kTagChallenge, "doEventByName\tchallenge_entry", SCENE_CHALLENGE},
                    ButtonCase{HomeView::kTagSound, "doEventByName\thome_soundbutton_click", SCENE_HOME},
                    ButtonCase{HomeView::kTagRank, "showLeaderboard\tcorvanta.classic", SCENE_HOME},
                    ButtonCase{HomeView::kTagRate, "doEventByName\thome_ratebutton_click", SCENE_HOME},
                    ButtonCase{HomeView::kTagShare,
                               "doShareText\tI just scored 120 points in Corvanta! Can you beat me?",
                               SCENE_HOME},
                    ButtonCase{HomeView::kTagTerm, "openWebUrl\tpages/terms_of_use.txt", SCENE_HOME},
                    ButtonCase{HomeView::kTagPrivacy, "openWebUrl\tpages/privacy_policy.txt", SCENE_HOME}));

// Only the terms address is set, so one run shows both the setting being used and the fallback to
// the page in the pack.
TEST_F(HomeScreenTest, ThePagesFollowTheirSettings) {
    CPlatformSetup::standIn()->set(HomeView::kTermsUrlKey, "https://example.invalid/terms");
    ASSERT_NE(openHome(), nullptr);
    press(HomeView::kTagTerm);
    press(HomeView::kTagPrivacy);
    EXPECT_TRUE(sent("openWebUrl\thttps://example.invalid/terms")) << analytics();
    EXPECT_TRUE(sent("openWebUrl\tpages/privacy_policy.txt")) << "unset: the page in the pack";
}

TEST_F(HomeScreenTest, SoundInvertsMusicAndEffectsSeparatelyAndThePictureFollowsTheMusic) {
    Audio* audio = Audio::getInstance();
    // Music and effects start out different on purpose: a button that switched both to one common
    // value would pass from equal starts but fails here.
    audio->setMusicCanPlay(true);
    audio->setSoundCanPlay(false);
    HomeView* view = openHome();
    ASSERT_NE(view, nullptr);
    auto* sign = dynamic_cast<eng::Sprite*>(view->getButton(HomeView::kTagSound)->getChildByName("sign"));
    ASSERT_NE(sign, nullptr);
    eng::SpriteFrameCache& frames = eng::SpriteFrameCache::get();
    EXPECT_EQ(sign->getSpriteFrame(), frames.getSpriteFrameByName("new_home/btn_voice_on.png"));
    press(HomeView::kTagSound);
    EXPECT_FALSE(audio->getMusicCanPlay());
    EXPECT_TRUE(audio->getSoundCanPlay());
    EXPECT_EQ(sign->getSpriteFrame(), frames.getSpriteFrameByName("new_home/btn_voice_off.png"));
    // The second press brings both switches back to where they began, so the picture must return
    // to "on" even though the effects are off again.
    press(HomeView::kTagSound);
    EXPECT_TRUE(audio->getMusicCanPlay());
    EXPECT_FALSE(audio->getSoundCanPlay());
    EXPECT_EQ(sign->getSpriteFrame(), frames.getSpriteFrameByName("new_home/btn_voice_on.png"));
}

// The state of today's puzzle, and in `direct` whether the challenge button should start it
// without the calendar.
struct TodayCase {
    bool puzzle, board, won;
    bool direct;
};

class TodayChallengeTest : public HomeScreenTest, public testing::WithParamInterface<TodayCase> {};

TEST_P(TodayChallengeTest, TodaysUnwonPuzzleStartsAtOnceElseTheCalendar) {
    const TodayCase c = GetParam();
    // Undoes what `SetUp()` set, so that the check after the press proves the challenge button
    // itself marks the tutorial as done.
    GameLayerData::getIntance()->setIsToturialGuided(false);
    if (c.puzzle)
        addTodayPuzzle(c.board);
    // State 1 counts as won. It is stored by day, apart from the puzzle itself.
    if (c.won)
        DailyChallengeMgr::getInstance()->setChallengeState(todayKey(), 1);
    HomeView* view = openHome();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->canPlayTodayDirectly(), c.direct);
    press(HomeView::kTagChallenge);
    advance(2.0);
    EXPECT_TRUE(GameLayerData::getIntance()->getIsToturialGuided()) << "a challenge never starts a tutorial";
    EXPECT_TRUE(sent("doEventByName\thome_challengemode_click"));
    if (c.direct) {
        EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME);
        EXPECT_EQ(GameData::getInstance()->getGameMode(), GameMode::DailyChallenge);
        EXPECT_EQ(GameData::getInstance()->getChallengeKey(), todayKey());
    } else {
        EXPECT_EQ(sm()->getCurrentType(), SCENE_CHALLENGE) << "no game to start today: the calendar";
        // A build without the calendar screen stays on the home screen.
        SceneManager::clearScreenBuilders();
        // Only the home screen is registered again, so the second press on the challenge button
        // finds no builder for the calendar.
        SceneManager::registerScreen(SCENE_HOME, [] { return static_cast<eng::Layer*>(HomeView::create()); });
        ASSERT_NE(openHome(), nullptr);
        press(HomeView::kTagChallenge);
        advance(2.0);
        EXPECT_EQ(sm()->getCurrentType(), SCENE_HOME) << "the calendar is not registered here";
        EXPECT_TRUE(logged("staying on the home screen"));
    }
}

// A puzzle starts at once only when it exists, has a board and is not won. The last three rows
// each break one of these conditions.
INSTANTIATE_TEST_SUITE_P(Today, TodayChallengeTest,
                         testing::Values(TodayCase{true, true, false, true},
                                         TodayCase{true, true, true, false},
                                         TodayCase{true, false, false, false},
                                         TodayCase{false, false, false, false}));

TEST_F(HomeScreenTest, TheInvitationLoopsWhileTodayIsNotWon) {
    HomeView* view = openHome();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getTimeline(), nullptr);
    // The loop does not start with the view but within the following second, so its absence right
    // after opening is expected.
    EXPECT_FALSE(view->getTimeline()->isPlaying());
    advance(1.0);
    EXPECT_TRUE(view->getTimeline()->isPlaying());
    EXPECT_TRUE(view->getTimeline()->isLooping());

    DailyChallengeMgr::getInstance()->setChallengeState(todayKey(), 1);
    open("GameLayer");
    advance(1.0);
    view = openHome();
    ASSERT_NE(view, nullptr);
    // Well beyond the 1 s after which the loop was running on the first visit, so a still timeline
    // means it was held back, not that it is late.
    advance(2.5);
    EXPECT_FALSE(view->getTimeline()->isPlaying()) << "today is won";
}

// The two largest useful units are shown. With days left the minutes are dropped, so 2, 0, 59
// gives "2d 0h"; without days it is hours and minutes, as in "1h 0m"; under an hour, minutes
// alone, down to "0m".
TEST(HomeCountdown, DaysHoursAndMinutesAsTheTimeLeftNeedsThem) {
    const struct {
        int d, h, m;
        const char* text;
    } cases[] = {{0, 5, 12, "5h 12m"}, {0, 0, 40, "40m"},  {2, 3, 0, "2d 3h"},     {2, 0, 59, "2d 0h"},
                 {0, 0, 0, "0m"},      {0, 1, 0, "1h 0m"}, {31, 23, 59, "31d 23h"}};
    for (const auto& c : cases) EXPECT_EQ(HomeView::countdownText(c.d, c.h, c.m), c.text) << c.text;
}

// `shown` and `decorated` are separate: event 7 has a visible button but no icon. `icon` is read
// only for decorated events.
struct EventCase {
    int id;
    bool shown;
    bool decorated;
    const char* icon;
};

class HomeEventTest : public HomeScreenTest, public testing::WithParamInterface<EventCase> {};

TEST_P(HomeEventTest, TheEventButtonShowsOnlyForDecoratedEvents) {
    const EventCase c = GetParam();
    announce(c.id, true, {0, 5, 12});
    HomeView* view = openHome();
    ASSERT_NE(view, nullptr);
    eng::ui::Button* activity = view->getButton(HomeView::kTagActivity);
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity->isVisible(), c.shown);
    EXPECT_EQ(view->getActivityIcon() != nullptr, c.decorated);
    if (c.decorated) {
        EXPECT_EQ(view->getActivityIcon()->getSpriteFrame(),
                  eng::SpriteFrameCache::get().getSpriteFrameByName(c.icon));
        ASSERT_NE(view->getCountdownLabel(), nullptr);
        EXPECT_EQ(view->getCountdownLabel()->getString(), "5h 12m");
        int stars = 0;
        // Each comparison adds 1 when the child is there, so the sum is 5 only if star_0 to star_4
        // all exist.
        for (int k = 0; k < 5; ++k) stars += activity->getChildByName("star_" + std::to_string(k)) != nullptr;
        EXPECT_EQ(stars, 5);
    }
    if (!c.shown) {
        // The others move up into the space: play and challenge in the middle, the small row below.
        const eng::Size win = director()->getWinSize();
        // Positions are compared as shares of the window, through world space, so the figures hold
        // whatever the window size or the button's parent.
        auto fraction = [&win](eng::Node* n) {
            const eng::Vec2 w = n->getParent()->convertToWorldSpace(n->getPosition());
            return eng::Vec2(w.x / win.width, w.y / win.height);
        };
        // The tolerance is a thousandth of the window, about one pixel in a height of 1000.
        EXPECT_NEAR(fraction(view->getButton(HomeView::kTagPlay)).y, 0.42f, 1e-3f);
        EXPECT_NEAR(fraction(view->getButton(HomeView::kTagChallenge)).y, 0.58f, 1e-3f);
        EXPECT_NEAR(fraction(view->getButton(HomeView::kTagPlay)).x, 0.5f, 1e-3f);
        for (int tag : {HomeView::kTagSound, HomeView::kTagRank, HomeView::kTagRate, HomeView::kTagShare})
            EXPECT_NEAR(fraction(view->getButton(tag)).y, 0.25f, 1e-3f) << tag;
        EXPECT_LT(fraction(view->getButton(HomeView::kTagSound)).x,
                  fraction(view->getButton(HomeView::kTagShare)).x);
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, HomeEventTest,
                         testing::Values(EventCase{0, false, false, ""}, EventCase{3, false, false, ""},
                                         EventCase{5, true, true, "new_home/activity_icon.png"},
                                         EventCase{6, true, true, "new_home/activity_lily_icon.png"},
                                         EventCase{7, true, false, ""}));

TEST_F(HomeScreenTest, TheCountdownCountsToTheStartOfAnEventNotYetOpen) {
    // Not open, so the time given is the time to the start. The 7 minutes fall away because days
    // are left.
    announce(5, false, {2, 3, 7});
    HomeView* view = openHome();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getCountdownLabel(), nullptr);
    EXPECT_EQ(view->getCountdownLabel()->getString(), "2d 3h");
}

TEST_F(HomeScreenTest, TheEventComesFromTheActivityConfiguration) {
    // Event 5 is open until noon two days on; event 3 was only ever announced before it.
    ASSERT_TRUE(ActivityConfigMgr::getInstance()->loadSpecialLevelConfigFromText(R"({"activity": [
        {"id": 3, "actType": 1, "showTime": "2025-01-01;00:00:00", "startTime": "2025-01-02;00:00:00",
         "endTime": "2025-01-03;00:00:00", "rewardLevel": [5], "rewardId": [1]},
        {"id": 5, "actType": 1, "showTime": "2025-12-01;00:00:00", "startTime": "2025-12-20;00:00:00",
         "endTime": "2025-12-25;12:00:00", "rewardLevel": [5], "rewardId": [1]}]})"));
    // `announce()` is not called here, so the view uses its default source, which reads the
    // configuration loaded above.
    HomeView* view = openHome();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getCurActId(), 5);
    EXPECT_TRUE(view->getButton(HomeView::kTagActivity)->isVisible());
    ASSERT_NE(view->getCountdownLabel(), nullptr);
    // This text depends on the fixture's clock standing 2 days and 12 hours before the end of
    // event 5, with any odd minutes dropped. Move the clock or the event's end and it must change
    // too.
    EXPECT_EQ(view->getCountdownLabel()->getString(), "2d 12h");
}

TEST_F(HomeScreenTest, ThePreviewOpensByItselfOnceADay) {
    announce(5, false, {1, 0, 0});
    ASSERT_NE(openHome(), nullptr);
    // Nothing was pressed: opening the screen was enough to ask for the preview.
    EXPECT_EQ(previews, 1);
    const std::tm t = eng::WallClock::localTime();
    // The stored day is year, month and day run together without padding: year 2030, month 3, day
    // 9 gives "203039". It must match character for character.
    const std::string day =
        std::to_string(t.tm_year + 1900) + std::to_string(t.tm_mon + 1) + std::to_string(t.tm_mday);
    EXPECT_EQ(eng::KeyValueStore::get().getStringForKey(HomeView::kTipsTimeKey, ""), day);
    // Back to the home screen the same day: no preview.
    open("GameLayer");
    advance(1.0);
    ASSERT_NE(openHome(), nullptr);
    EXPECT_EQ(previews, 1);
    // The next day it comes once more.
    eng::WallClock::advanceBy(24 * 3600);
    // The home screen has to be left and entered again, as the preview is tied to a visit.
    open("GameLayer");
    advance(1.0);
    ASSERT_NE(openHome(), nullptr);
    EXPECT_EQ(previews, 2);
}

TEST_F(HomeScreenTest, TheEventButtonPreviewsAnEventNotYetOpenAndWaitsForTheEntrance) {
    // With no day stored, the coming visit counts as the first of the day.
    eng::KeyValueStore::get().setStringForKey(HomeView::kTipsTimeKey, "");
    announce(5, false, {1, 0, 0});
    HomeView* view = openHome();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(previews, 1) << "the first visit of the day";
    // Takes away the preview that opened by itself and restarts the count, so the one counted next
    // can come only from the press.
    DialogMgr::getInstance()->clear();
    previews = 0;
    eng::ui::Button* activity = view->getButton(HomeView::kTagActivity);
    press(HomeView::kTagActivity);
    EXPECT_EQ(previews, 1);
    // `press()` has already run 0.1 s, so the button is halfway through its hold; the 0.2 s that
    // follow bring it to 0.3 s, past the end.
    EXPECT_FALSE(activity->isEnabled()) << "held for 0.2 s";
    advance(0.2);
    EXPECT_TRUE(activity->isEnabled());
    // A look at the preview does not count as a first visit; only pressing the button of an open
    // event sets this mark.
    EXPECT_FALSE(eng::KeyValueStore::get().getBoolForKey(HomeView::kFirstEnterLevelViewKey, false));
}

TEST_F(HomeScreenTest, TheEventButtonOfAnOpenEventGoesToTheLevelMapAndMarksTheFirstVisit) {
    announce(5, true, {1, 0, 0});
    // A build without the level map: the home stays.
    SceneManager::unregisterScreen(SCENE_LEVEL_HOME);
    HomeView* view = openHome();
    ASSERT_NE(view, nullptr);
    press(HomeView::kTagActivity);
    EXPECT_TRUE(sent("doEventByName\tgame_entry_activity"));
    // The mark is set although the map could not open, which is why the press that does open it
    // sends no second entry event.
    EXPECT_TRUE(eng::KeyValueStore::get().getBoolForKey(HomeView::kFirstEnterLevelViewKey, false));
    EXPECT_TRUE(logged("is not part of this build")) << "the level map is not registered here";
    EXPECT_TRUE(view->getButton(HomeView::kTagActivity)->isEnabled()) << "the player may try again";
    // With the map, the next press opens it; the first visit is not sent again.
    registerGameScreens();
    // The first press already wrote the entry line, so only text added after this point may be
    // searched.
    const size_t before = analytics().size();
    press(HomeView::kTagActivity);
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_LEVEL_HOME);
    EXPECT_EQ(analytics().find("game_entry_activity", before), std::string::npos) << "only the first time";
}

TEST_F(HomeScreenTest, AfterTheSplashTheSixButtonsPopInOneAfterAnother) {
    // As the splash hands over: straight in, with the loading-replace flag set.
    GameLayerData::getIntance()->setIsLoadingReplace(true);
    // The view is made by hand and put in at once instead of through `openHome()`, to follow the
    // splash's own path into the home screen.
    HomeView* view = HomeView::create();
    sm()->enterNextSingleSceneImmediately(SCENE_HOME, view);
    // Entering uses the flag up, so the pop belongs to this one entrance and later visits start at
    // full size.
    EXPECT_FALSE(GameLayerData::getIntance()->getIsLoadingReplace());
    const int order[] = {HomeView::kTagPlay, HomeView::kTagChallenge, HomeView::kTagSound,
                         HomeView::kTagRank, HomeView::kTagRate,      HomeView::kTagShare};
    for (int tag : order) EXPECT_EQ(view->getButton(tag)->getScaleX(), 0.f) << tag;
    // 0.15 s, then for each button a pop of 0.3 s and 0.15 s before the next.
    advance(0.15 + 0.45 + 0.45 + 0.05);
    // Button k, counted from 0, pops from 0.15 + 0.45k to 0.45 + 0.45k seconds. At 1.10 s the
    // first two are done (0.45 and 0.90), the third is under way and so not checked, and the
    // fourth waits until 1.50.
    EXPECT_FLOAT_EQ(view->getButton(order[0])->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(view->getButton(order[1])->getScaleX(), 1.f);
    EXPECT_EQ(view->getButton(order[3])->getScaleX(), 0.f) << "not its turn yet";
    // Brings the time to 3.10 s; the sixth button is done at 2.70.
    advance(2.0);
    for (int tag : order) EXPECT_FLOAT_EQ(view->getButton(tag)->getScaleX(), 1.f) << tag;
    // A later visit comes without the pop.
    open("GameLayer");
    advance(1.0);
    ASSERT_NE(openHome(), nullptr);
    EXPECT_FLOAT_EQ(home()->getButton(HomeView::kTagPlay)->getScaleX(), 1.f);
}

TEST_F(HomeScreenTest, ASignInReportedWhileHomeIsUpOpensTheBoardOfTheBest) {
    CPlatformSetup::standIn()->set("standin.game_service", "sign_in");
    // No delay, so the sign-in is reported while the home screen is still up.
    CPlatformSetup::standIn()->set("standin.game_service_seconds", "0");
    GameData::getInstance()->setBestScoreNum(600000);
    ASSERT_NE(openHome(), nullptr);
    press(HomeView::kTagRank);
    ASSERT_NE(GameCenterPlatform::peekInstance(), nullptr);
    CPlatformSetup::standIn()->waitIdle();
    advance(0.1);
    EXPECT_TRUE(sent("submitScore\tcorvanta.classic.high\t600000")) << analytics();
    EXPECT_TRUE(sent("showLeaderboard\tcorvanta.classic.high")) << analytics();
}

TEST_F(HomeScreenTest, ASignInTheRankButtonAskedForGoesWithTheScreen) {
    // The sign-in is reported long after the player has moved on.
    CPlatformSetup::standIn()->set("standin.game_service", "sign_in");
    // Far longer than the test runs, so the sign-in is still pending when the player leaves and
    // can be reported by hand below.
    CPlatformSetup::standIn()->set("standin.game_service_seconds", "600");
    ASSERT_NE(openHome(), nullptr);
    press(HomeView::kTagRank);
    ASSERT_NE(GameCenterPlatform::peekInstance(), nullptr);
    EXPECT_TRUE(GameCenterPlatform::peekInstance()->hasConnectedCallback()) << "waits for the sign-in";
    press(HomeView::kTagPlay);
    advance(1.5);
    ASSERT_EQ(sm()->getCurrentType(), SCENE_GAME);
    EXPECT_FALSE(GameCenterPlatform::peekInstance()->hasConnectedCallback())
        << "a sign-in reported after the home screen has gone opens no board over the game";
    const size_t before = analytics().size();
    // Plays the late report. With the callback gone, no leaderboard line may follow the position
    // noted just before.
    GameCenterPlatform::peekInstance()->onGameCenterConnected();
    EXPECT_EQ(analytics().find("showLeaderboard", before), std::string::npos) << analytics();
}

TEST_F(HomeScreenTest, ADamagedLayoutStillLeavesAPlayButton) {
    // A pack whose home layouts are cut short, in front of the real one.
    const std::string broken = dataDir() + "/broken";
    // Both home layouts are cut off in the middle of a string, so loading fails whichever of the
    // two the view picks.
    for (const char* name : {"/ui/challenge/HomeView.csb", "/ui/challenge/HomeViewFull.csb"})
        ASSERT_TRUE(kit::writeFile(broken + name, "{\"version\": 1, \"root\": {\"kind\": \"Bu"));
    // The broken pack comes first and hides the real layouts; everything it lacks is still found
    // in the real pack.
    eng::FileUtils::get().setAssetRoots({broken, test::builtAssetsDir()});
    // A layout kept from an earlier test would be used in place of the broken file.
    ResourceHandler::getInstance()->clearDataCache();
    HomeView* view = openHome();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(logged("did not load; only a play button is offered"));
    ASSERT_NE(view->getPlayButton(), nullptr);
    // The other buttons come from the layout, so asking for one gives null; the play button still
    // answers to its usual tag, as the press below shows.
    EXPECT_EQ(view->getButton(HomeView::kTagChallenge), nullptr);
    press(HomeView::kTagPlay);
    advance(1.5);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME);
    // The handler is shared between tests, so nothing read from the broken pack may stay in its
    // cache.
    ResourceHandler::getInstance()->clearDataCache();
}

TEST_F(HomeScreenTest, TheBackKeyTakesTheRatingPromptAwayFirst) {
    registerGameDialogs();
    ASSERT_NE(openHome(), nullptr);
    press(HomeView::kTagRate);
    ASSERT_NE(sm()->getMainScene()->getChildByName("dialog_rate"), nullptr);
    HomeView* view = home();
    ASSERT_NE(view, nullptr);
    // With the prompt up, this press is spent on closing it: the dismissal is sent and the quit
    // dialog must not appear as well.
    view->onKeyPressed(eng::KeyCode::Back);
    view->onKeyReleased(eng::KeyCode::Back);
    EXPECT_EQ(sm()->getMainScene()->getChildByName("dialog_rate"), nullptr);
    EXPECT_TRUE(sent("doEventByName\tquit_ignore"));
    EXPECT_EQ(sm()->getMainScene()->getChildByName("dialog_quit"), nullptr);
    // Now nothing is in the way, so the same key asks whether to quit.
    view->onKeyPressed(eng::KeyCode::Back);
    advance(0.5);
    EXPECT_NE(sm()->getMainScene()->getChildByName("dialog_quit"), nullptr);
}

}  // namespace
