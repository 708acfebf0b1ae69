// The revive offer on the real game screen: a last move ends a saved game, the offer comes 3.5 s
// later, and each way out of it — a watched video, a declined offer, a cancelled video, a video that
// never came, one that went away before the tap — ends where the player expects: the same game
// going on (saved again without its game-over mark), or the result screen with the save cleared.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "Autoplay.h"
#include "GameScreenTestSupport.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/BoardBits.h"
#include "board/GameBoard.h"
#include "board/MagnetButton.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "data/GameData.h"
#include "data/split.h"
#include "dialogs/ReviveDialog.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "game/GameLayer.h"
#include "game/GameLayerData.h"
#include "game/NewGameTopLayer.h"
#include "platform/CPlatformSetup.h"
#include "platform/CPlatformStandIn.h"
#include "platform/VideoAdsHandler.h"
#include "support/kit/Files.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/MySprite.h"

namespace {

using screentest::GameScreenTest;

// Every third square of the board is empty and no two empty squares touch: once the single square
// of slot 0 has gone into the corner, the 3 x 3 block of slot 1 fits nowhere.
std::string lastMoveGame() {
    std::string board;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            board += std::string(r + c ? "," : "") + ((r + c) % 3 == 0 ? "0&0" : "3&0");
    return "50;" + board + ";0&2&'0,17&3&'0,-1&-1,;0;0&0";
}

int squaresOn(const GameBoard* board) {
    return BoardBits::popCount(board->getOccupancy());
}

class ReviveScreenTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped())
            return;
        GameLayerData::getIntance()->setIsToturialGuided(true);
        // Every ad already requested: nothing else is asked of the stand-in while the cases run.
        GameData::getInstance()->setPreAdsState(7);
        // The interstitial after a game closes as soon as the platform thread gets to it.
        CPlatformSetup::standIn()->set("standin.ad_seconds", "0");
        director()->getEventBus().setPostHook([this](const std::string& name, eng::Ref*) {
            if (name == GameEvents::kRevive)
                ++revives;
            if (name == GameEvents::kOver)
                ++overs;
        });
    }
    void TearDown() override {
        director()->getEventBus().setPostHook(nullptr);
        GameScreenTest::TearDown();
    }

    // Resumes the saved game and plays its last move; the board reports the end.
    void playTheLastMove() {
        eng::KeyValueStore::get().setStringForKey("gameInfo", lastMoveGame());
        GameLayerData::getIntance()->loadGameInfo();
        open("GameLayer");
        ASSERT_NE(gameLayer(), nullptr);
        const int before = overs;
        ASSERT_TRUE(placePiece(0, 0, 0));
        ASSERT_EQ(overs, before + 1) << "the move ends the game";
    }

    ReviveDialog* offer() const {
        GameLayer* g = gameLayer();
        return g ? dynamic_cast<ReviveDialog*>(g->getChildByName("dialog_revive")) : nullptr;
    }

    // The offer 3.5 s after the end (the board greys out first); null when none came. The end was
    // 0.4 s ago after playTheLastMove; the offer returned was set up 0.1 s ago.
    ReviveDialog* waitForOffer(double sinceOver = 0.4) {
        advance(3.4 - sinceOver);
        EXPECT_EQ(offer(), nullptr) << "the grey board shows for 3.5 s first";
        advance(0.2);
        return offer();
    }

    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 at = node->convertToWorldSpace(
            eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        director()->getInputDispatcher().touchBegan(2, at);
        director()->getInputDispatcher().touchEnded(2, at);
    }

    // The platform reports a closed interstitial from its own thread: wait for the condition.
    bool waitForResult() {
        for (int i = 0; i < 600 && sm()->getCurrentType() != SCENE_GAME_OVER; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            advance(0.05);
        }
        return sm()->getCurrentType() == SCENE_GAME_OVER;
    }

    // Game time until the dialog has gone (a video reports about 2 s after the tap), at most 20 s.
    void untilTheOfferIsGone() {
        for (int i = 0; i < 400 && offer(); ++i) advance(0.05);
    }

    std::string analytics() const { return kit::readFile(dataDir() + "/analytics.log"); }
    bool sent(const std::string& line) const { return analytics().find(line + "\n") != std::string::npos; }
    int count(const std::string& line) const {
        const std::string log = "\n" + analytics();
        int n = 0;
        for (size_t at = 0; (at = log.find("\n" + line + "\n", at)) != std::string::npos; ++at) ++n;
        return n;
    }

    int revives = 0;
    int overs = 0;
};

TEST_F(ReviveScreenTest, AWatchedVideoRevivesOnceAndTheGameGoesOnSavedWithoutItsMark) {
    GameData::getInstance()->setGamePlayedTimes(3);  // the magnet button is there too
    playTheLastMove();
    ASSERT_NE(gameLayer()->getMagnetButton(), nullptr);
    EXPECT_TRUE(gameLayer()->getMagnetButton()->getIsGameOver());
    GameBoard* board = gameLayer()->getGameBoard();
    ASSERT_NE(board, nullptr);
    const int full = squaresOn(board);
    ReviveDialog* dialog = waitForOffer();
    ASSERT_NE(dialog, nullptr);
    eng::RefPtr<ReviveDialog> hold(dialog);
    EXPECT_TRUE(sent("doEventVauleInt\tclassic_relive_show\tgame_relive_times\t0"));
    EXPECT_TRUE(logged("doEventByName relive_show_0"));
    EXPECT_TRUE(GameData::getInstance()->getHasLoadVedioAds());

    // Once the close button is there too: two taps on revive and one on close before the video
    // reports make one video, one revive and no decline.
    advance(dialog->getCloseDelay() + ReviveDialog::kCloseFade + 0.1);
    tap(dialog->getReviveButton());
    advance(0.2);  // a picture button fires as it springs back
    EXPECT_FALSE(dialog->getButtonsEnabled());
    tap(dialog->getReviveButton());
    tap(dialog->getCloseButton());
    advance(0.2);
    dialog->onClickRevive(nullptr);
    dialog->onClickClose(nullptr);
    EXPECT_FALSE(sent("doEventVauleInt\tclassic_relive_ignore\tgame_relive_times\t0"));
    untilTheOfferIsGone();
    ASSERT_EQ(offer(), nullptr);
    advance(5.0);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(sm()->getCurrentType(), SCENE_GAME);
    EXPECT_EQ(count("showRewardedAd\tfalse"), 1) << analytics();
    EXPECT_TRUE(sent("setGameInfo\tclassicmode\trelive\t"));
    EXPECT_TRUE(sent("doEventVauleInt\tclassic_relive_success\tgame_relive_times\t0"));

    // The game goes on: counters, flags and the listeners of "revive".
    EXPECT_EQ(gameLayer()->getUseReviveTimes(), 1);
    EXPECT_EQ(GameData::getInstance()->getUseReviveTimes(), 1);
    EXPECT_FALSE(gameLayer()->getIsGameOver());
    EXPECT_FALSE(GameLayerData::getIntance()->getIsGameOver());
    EXPECT_FALSE(board->getIsGameOver());
    TouchBoard* tray = gameLayer()->getTouchBoard();
    EXPECT_FALSE(tray->getIsGameOver());
    EXPECT_FALSE(gameLayer()->getNewGameTopLayer()->getIsGameOver());
    ASSERT_NE(tray->getRotateButton(), nullptr);
    EXPECT_FALSE(tray->getRotateButton()->getIsGameOver());
    EXPECT_FALSE(gameLayer()->getMagnetButton()->getIsGameOver());
    EXPECT_TRUE(GameData::getInstance()->canOperate());
    const int left = squaresOn(board);
    EXPECT_EQ(left, full - 45) << "a revive clears 45 squares of a full board";
    EXPECT_TRUE(board->testHasLoactionToPlayCells(false)) << "the tray's pieces have room again";

    // Saved again, the mark cleared: the same board comes back after a restart.
    const std::vector<std::string> saved = split(savedText(), ";");
    ASSERT_EQ(saved.size(), 5u) << savedText();
    EXPECT_EQ(saved[0], "60");
    EXPECT_EQ(saved[3], "0");
    int savedSquares = 0;
    for (const std::string& sq : split(saved[1], ",")) savedSquares += sq.rfind("0&", 0) != 0;
    EXPECT_EQ(savedSquares, left);
    GameLayerData::getIntance()->loadGameInfo();
    EXPECT_TRUE(GameLayerData::getIntance()->hasGameSaveStatus());

    // Points from here on count as scored since the revive (the piece generator's force rules read
    // them with one revive fewer left).
    const Autoplay::Choice next = Autoplay::choose();
    ASSERT_GE(next.slot, 0);
    ASSERT_TRUE(placePiece(next.slot, next.row, next.col));
    GameData* data = GameData::getInstance();
    EXPECT_EQ(data->getReviveBeforeScore(), 60);
    EXPECT_GE(data->getReviveLaterAddScore(), 10);
    EXPECT_EQ(data->getReviveBeforeScore() + data->getReviveLaterAddScore(), data->getCurScoreNum());
}

TEST_F(ReviveScreenTest, TwoRevivesAndTheThirdGameOverGoesStraightToTheResult) {
    playTheLastMove();
    double sinceOver = 0.4;
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE("revive " + std::to_string(k));
        ReviveDialog* dialog = waitForOffer(sinceOver);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getReviveTimes(), k - 1);
        tap(dialog->getReviveButton());
        untilTheOfferIsGone();
        EXPECT_EQ(revives, k);
        EXPECT_EQ(GameData::getInstance()->getUseReviveTimes(), k);
        EXPECT_FALSE(gameLayer()->getIsGameOver());
        // The board decides the next end as it did the first; here it is told at once.
        GameNotify::post(GameEvents::kOver);
        EXPECT_TRUE(gameLayer()->getIsGameOver());
        sinceOver = 0.0;
    }
    EXPECT_EQ(waitForOffer(0.0), nullptr) << "a third game over offers nothing";
    EXPECT_TRUE(gameLayer()->getIsInterstitialAllowed());
    EXPECT_EQ(GameData::getInstance()->getUseReviveTimes(), 0) << "the store's count starts over";
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(revives, 2);
    EXPECT_EQ(savedText(), "");
    EXPECT_TRUE(sent("doEventVauleInt\tclassic_relive_show\tgame_relive_times\t1"));
    EXPECT_FALSE(sent("doEventVauleInt\tclassic_relive_show\tgame_relive_times\t2"));
}

// How an offer ends without a revive.
enum class Way { Decline, Cancel, TimeOut, VideoGone };
struct EndCase {
    const char* name;
    Way way;
    const char* adsAfterOffer;  // the stand-in's ads mode once the offer is up
    bool interstitial;          // the argument gameOver got
    bool dialogStays;           // the result screen comes over the dialog
    const char* event;          // sent on the way out
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ReviveEndTest : public ReviveScreenTest, public testing::WithParamInterface<EndCase> {};

TEST_P(ReviveEndTest, EndsOnTheResultScreenWithTheSaveCleared) {
    const EndCase& c = GetParam();
    GameData::getInstance()->setBestScoreNum(10);
    playTheLastMove();
    eng::RefPtr<GameLayer> game(gameLayer());
    ReviveDialog* dialog = waitForOffer();
    ASSERT_NE(dialog, nullptr);
    eng::RefPtr<ReviveDialog> hold(dialog);
    CPlatformSetup::standIn()->set("standin.ads", c.adsAfterOffer);
    switch (c.way) {
        case Way::Decline:
            advance(dialog->getCloseDelay() + ReviveDialog::kCloseFade + 0.1);
            tap(dialog->getCloseButton());
            break;
        case Way::TimeOut: {
            // The video is still loading when the handler's wait runs out: it hears the time-out,
            // then (as the handler ends every wait) a cancel half a second later.
            CPlatformSetup::standIn()->set("standin.video_seconds", "1000");
            tap(dialog->getReviveButton());
            advance(0.2);
            VideoAdsHandler* handler = VideoAdsHandler::getInstance();
            VideoAdsHandler::Callback timeout = handler->getVideoTimeoutCallback();
            ASSERT_TRUE(timeout);
            timeout(handler);
            handler->setVideoCallbackNum(VideoAdsHandler::kCancelled);
            break;
        }
        case Way::Cancel:
        case Way::VideoGone:
            tap(dialog->getReviveButton());
            break;
    }
    if (!c.dialogStays) {
        untilTheOfferIsGone();
        EXPECT_EQ(offer(), nullptr);
    }
    ASSERT_TRUE(waitForResult());
    advance(2.0);
    EXPECT_EQ(revives, 0);
    EXPECT_EQ(gameLayer(), nullptr);
    EXPECT_EQ(savedText(), "");
    EXPECT_EQ(GameData::getInstance()->getBestScoreNum(), 60);
    EXPECT_TRUE(sent(c.event)) << analytics();
    EXPECT_EQ(GameData::getInstance()->getUseReviveTimes(), 0);
    EXPECT_EQ(hold->getParent() != nullptr, c.dialogStays);
    // The argument of gameOver: an interstitial only where the player chose to end.
    EXPECT_EQ(game->getIsInterstitialAllowed(), c.interstitial);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReviveEndTest,
    testing::Values(
        EndCase{"Decline", Way::Decline, "instant", true, false,
                "doEventVauleInt\tclassic_relive_ignore\tgame_relive_times\t0"},
        EndCase{"Cancel", Way::Cancel, "fail", false, false, "doEventByName\trelive_reward_cancel_0"},
        EndCase{"TimeOut", Way::TimeOut, "instant", false, false, "doEventByName\trelive_reward_cancel_0"},
        EndCase{"VideoGone", Way::VideoGone, "none", true, true,
                "doEventVauleInt\tclassic_relive_yes\tgame_relive_times\t0"}),
    [](const testing::TestParamInfo<EndCase>& i) { return std::string(i.param.name); });

TEST_F(ReviveScreenTest, WithoutAVideoThereIsNoOfferAndTheMissingVideoIsReportedOnce) {
    CPlatformSetup::standIn()->set("standin.ads", "none");
    playTheLastMove();
    EXPECT_EQ(waitForOffer(), nullptr);
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(count("doEventByName\trelive_no_ads"), 1);
    EXPECT_FALSE(sent("doEventVauleInt\tclassic_relive_show\tgame_relive_times\t0"));
    // While a video offered in this game is remembered, its absence is not reported again.
    open("GameLayer");
    ASSERT_NE(gameLayer(), nullptr);
    GameData::getInstance()->setHasLoadVedioAds(true);
    gameLayer()->doShowVideoReviveDialog();
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(count("doEventByName\trelive_no_ads"), 1) << analytics();
}

TEST_F(ReviveScreenTest, ADailyChallengeNeverOffersARevive) {
    playTheLastMove();
    GameData::getInstance()->setGameMode(GameMode::DailyChallenge);
    EXPECT_EQ(waitForOffer(), nullptr);
    advance(2.0);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(revives, 0);
    EXPECT_FALSE(sent("doEventVauleInt\tclassic_relive_show\tgame_relive_times\t0"));
}

TEST_F(ReviveScreenTest, TheCloseButtonWaitsForTheRemoteDelayThenFadesIn) {
    CPlatformSetup::standIn()->set("relive_button_delay", "3.5");
    playTheLastMove();
    ReviveDialog* dialog = waitForOffer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FLOAT_EQ(dialog->getCloseDelay(), 3.5f);
    EXPECT_TRUE(logged("Remote relive_button_delay = 3.500000"));
    MySprite* close = dialog->getCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getName(), "btn_revive_close");
    advance(3.3);
    EXPECT_EQ(close->getOpacity(), 0);
    tap(close);
    dialog->onClickClose(nullptr);
    advance(0.5);
    EXPECT_EQ(offer(), dialog) << "taps before the delay do nothing";
    EXPECT_TRUE(dialog->getButtonsEnabled());
    EXPECT_GT(close->getOpacity(), 0);
    EXPECT_LT(close->getOpacity(), 255);
    advance(1.0);
    EXPECT_EQ(close->getOpacity(), 255);
    tap(close);
    advance(0.2);
    EXPECT_EQ(offer(), nullptr);
}

TEST_F(ReviveScreenTest, HelpPicturesTakeTurnsAndTheButtonGlowsWithTheThird) {
    playTheLastMove();
    ReviveDialog* dialog = waitForOffer();
    ASSERT_NE(dialog, nullptr);
    // The dialog was set up about 0.1 s ago: the first picture came at once, the next come every
    // 2 s; after the third a 4 s rest, then every 1.5 s. The button swells with each glow: 1 s after
    // set-up and 1 s after the third picture starts (at 4 s and 11 s).
    const auto& pics = dialog->getHelpPictures();
    struct Step {
        double at;  // seconds since set-up, give or take a frame
        int index;  // the picture to come next
        int shown;  // the picture the holder shows (its 0.4 s fade done)
        bool glowing;
    };
    double t = 0.1;
    for (const Step& s : {Step{0.6, 1, 0, false}, Step{1.15, 1, 0, true}, Step{2.6, 2, 1, false},
                          Step{4.6, 0, 2, false}, Step{5.15, 0, 2, true}, Step{7.6, 0, 2, false},
                          Step{8.6, 1, 0, false}, Step{10.1, 2, 1, false}, Step{11.6, 0, 2, false},
                          Step{12.15, 0, 2, true}, Step{14.6, 0, 2, false}, Step{15.6, 1, 0, false}}) {
        advance(s.at - t);
        t = s.at;
        SCOPED_TRACE("at " + std::to_string(s.at) + " s");
        EXPECT_EQ(dialog->getHelpIndex(), s.index);
        EXPECT_EQ(dialog->getShownHelpPicture(), pics[static_cast<size_t>(s.shown)]);
        EXPECT_EQ(dialog->getReviveButton()->getScale() > 1.02f, s.glowing)
            << dialog->getReviveButton()->getScale();
    }
    ASSERT_NE(dialog->getTextLabel(), nullptr);
    EXPECT_EQ(dialog->getTextLabel()->getString(), "Watch a short video to clear some space and keep going!");
    EXPECT_EQ(dialog->getTextLabel()->getTextColor(), eng::Color4B(245, 200, 125, 255));
    EXPECT_NE(dialog->getReviveButton()->getChildByName("revive_icon"), nullptr);
    EXPECT_NE(dialog->getReviveButton()->getChildByName("revive_words"), nullptr);
}

TEST_F(ReviveScreenTest, TheButtonsWordsAndIconStayOnItInEveryLanguage) {
    playTheLastMove();
    const char* names[] = {"english", "chinese",    "chinese_tradition", "french",
                           "italian", "german",     "spanish",           "russian",
                           "korean",  "japanese",   "portuguese",        "arabic",
                           "turkish", "vietnamese", "indonesian",        "farsi"};
    MultiLanguageManager* languages = MultiLanguageManager::getInstance();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const int type = MultiLanguageManager::parse(name);
        languages->loadLanguage(type, false);
        ASSERT_EQ(languages->getCurLanguageType(), type);
        ReviveDialog* dialog = ReviveDialog::create();
        gameLayer()->addChild(dialog, 101);
        MySprite* button = dialog->getReviveButton();
        ASSERT_NE(button, nullptr);
        eng::Node* icon = button->getChildByName("revive_icon");
        eng::Node* words = button->getChildByName("revive_words");
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(words, nullptr) << "the language's word picture";
        const float w = button->getContentSize().width;
        const float left = icon->getPositionX() - icon->getContentSize().width * icon->getScaleX() / 2;
        const float right = words->getPositionX() + words->getContentSize().width * words->getScaleX() / 2;
        EXPECT_GE(left, 0.05f * w);
        EXPECT_LE(right, 0.95f * w);
        EXPECT_LT(left + (w - right), 0.5f * w) << "the pair stays centred and readable";
        EXPECT_NEAR(left, w - right, 1.f) << "centred as a pair";
        EXPECT_NE(dialog->getTextLabel()->getString(), "get_more_points") << "a text of its own";
        dialog->removeFromParent();
    }
    languages->loadLanguage(MultiLanguageManager::parse("english"), false);
}

}  // namespace
