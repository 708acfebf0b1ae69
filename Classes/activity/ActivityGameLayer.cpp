#include "activity/ActivityGameLayer.h"

#include <string>

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameBoard.h"
#include "activity/ActivityGameData.h"
#include "activity/ActivityTouchBoard.h"
#include "activity/GameTopBaseDialog.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "board/Cell.h"
#include "board/GameCache.h"
#include "board/Grid.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "game/GameScreenParts.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/ScreenBackground.h"
#include "ui/widgets/Audio.h"

namespace {
constexpr const char* kScreenName = "ActivityGameLayer";
// Above the top decoration frame (102), as the classic score bar: the frame's fog would wash the
// goal out. The board and the tray come above the bar, so a collected gem is seen all the way to
// the bar's target, and a dragged piece above the board.
constexpr int kFramesZ = 102;
constexpr int kBarZ = 103;
constexpr int kBoardZ = 104;
constexpr int kTrayZ = 105;
// Stars and trails fly above the tray, under the rotate gift strip's dialogs.
constexpr int kStarZ = 1001;

int currentLevel() {
    return GameData::getInstance()->getCurActivityLevel(0);
}
}  // namespace

ActivityGameLayer* ActivityGameLayer::create() {
    auto* layer = new ActivityGameLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ActivityGameLayer::ActivityGameLayer() {
    ActivityGameData* d = ActivityGameData::getIntance();
    d->setActivityGameBoard(nullptr);
    d->setActivityTouchBoard(nullptr);
    d->setActivityGameLayer(nullptr);
    d->setGameTopBaseDialog(nullptr);
    BasicLayer::btnTouching = false;
}

ActivityGameLayer::~ActivityGameLayer() {
    // Normally done when the screen left the scene; a screen destroyed without leaving it (a test,
    // a failed build) lets go here, of its own links only.
    GameNotify::forgetAll(this);
    unregister();
}

bool ActivityGameLayer::init() {
    if (!BasicLayer::init())
        return false;
    GameCache::getInstance()->init();
    return true;
}

void ActivityGameLayer::onEnter() {
    BasicLayer::onEnter();
    if (leavingUndefined)
        return;
    CPlatformDelegate::doEventVauleInt("activity_level_start", "game_in_level", currentLevel());
    loadAds();
}

void ActivityGameLayer::onExit() {
    // Everything of leaving happens here rather than in the destructor: a callback may keep this
    // layer alive until the next level's screen is up, whose game mode, links and squares must not
    // be undone by this one.
    unscheduleAllCallbacks();
    GameNotify::forgetAll(this);
    const bool won = gameTopBaseDialog && gameTopBaseDialog->getIsSuccess();
    const bool current = registered && ActivityGameData::getIntance()->getActivityGameLayer() == this;
    BasicLayer::onExit();
    if (!registered) {
        // A level that was never played (no definition) still let go of the pool it prepared.
        if (!ActivityGameData::getIntance()->getActivityGameLayer())
            GameCache::getInstance()->releaseAll();
        return;
    }
    GameScreenParts::endPage();
    // A won level keeps no snapshot, whatever the last save wrote.
    if (won)
        ActivityConfigMgr::getInstance()->setGameChallengeInfo(nullptr);
    unregister();
    if (current) {
        GameCache::getInstance()->releaseAll();
        GameData::getInstance()->setGameMode(GameMode::Classic);
    }
}

void ActivityGameLayer::unregister() {
    if (!registered)
        return;
    registered = false;
    ActivityGameData* d = ActivityGameData::getIntance();
    if (d->getActivityGameLayer() != this)
        return;
    d->setActivityGameLayer(nullptr);
    if (d->getActivityGameBoard() == activityGameBoard)
        d->setActivityGameBoard(nullptr);
    if (d->getActivityTouchBoard() == activityTouchBoard)
        d->setActivityTouchBoard(nullptr);
    if (d->getGameTopBaseDialog() == gameTopBaseDialog)
        d->setGameTopBaseDialog(nullptr);
    d->setPlayEndQueries({}, {});
}

ActivityGameLayer::Layout ActivityGameLayer::layoutFor(float W, float H) {
    Layout l;
    const float m = H - 30.f - 100.f - (kBarHeight + 708.f + kTrayHeight + 75.f);
    l.slack = m > 0.f ? m * 0.25f : 0.f;
    const float t = H - kBarHeight - 30.f - l.slack;
    l.bar = eng::Vec2(W / 2 - kBarWidth / 2, t);
    l.tray = eng::Vec2(W / 2, l.slack + 100.f + kTrayHeight / 2);
    l.board = eng::Vec2(W / 2, t - 354.f - l.slack);
    // As the classic tray: the rotate button sits on the line below the board.
    l.trayLine = t - 708.f - l.slack - (l.slack + 75.f) / 2.f;
    return l;
}

void ActivityGameLayer::initData() {
    isGameOver = false;
    gameOverPosted = false;
    setKeyboardEnabled(true);
    useReviveTimes = GameScreenParts::resetPlayState();
    GameData* data = GameData::getInstance();
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    // The level's points so far are the game's current score: the back key asks before points are
    // left, and the activity generator reads the running score (through the board's revive
    // bookkeeping) as the classic one does. A resumed score level starts from its saved score.
    GameNotify::observe(this, GameEvents::kScore, [data](eng::Ref* p) {
        if (p)
            data->setCurScoreNum(GameData::addScore(data->getCurScoreNum(), GameNotify::intOf(p)));
    });
    GameNotify::observe(this, GameEvents::kCleanLine, [this](eng::Ref* p) { onGameCleanLine(p); });
    GameNotify::observe(this, GameEvents::kGameStarAction, [this](eng::Ref* p) { doStarMoveAction(p); });
    GameNotify::observe(this, GameEvents::kShowRotatePackage,
                        [this](eng::Ref* p) { onShowRotatePackage(p); });
    GameNotify::observe(this, GameEvents::kFullRewardFinish, [this](eng::Ref*) {
        onFullRewardFlyAni(0.f);
        scheduleOnce([this](float dt) { onFullRewardFlyAni(dt); }, 0.1f, "full_reward_fly");
    });
    GameNotify::observe(this, GameEvents::kFullRewardRemove,
                        [this](eng::Ref* p) { onRemoveFullRewardLayer(p); });
}

void ActivityGameLayer::initView() {
    const float W = winWidth_, H = winHeight_;
    GameData* data = GameData::getInstance();
    ActivityGameData* play = ActivityGameData::getIntance();
    ActivityConfigMgr* mgr = ActivityConfigMgr::getInstance();

    // 1. The backdrop, the activity's game mode and room for the banner below the tray.
    addScreenBackground(this, eng::Size(W, H), kFramesZ);
    const int level = currentLevel();
    const ActivityConfigInfo* def = mgr->getActivityConfigInfo(level);
    if (!def) {
        leaveUndefinedLevel(level);
        return;
    }
    data->setGameMode(GameMode::Activity);
    GameScreenParts::reserveBannerRoom();

    // 2. A level in progress goes on with its score; a fresh one starts the play clock and the
    // per-level counters.
    const bool resumed = play->hasGameSaveStatus();
    if (resumed) {
        const ActivityConfigInfo* snap = mgr->getActivitySaveGame();
        play->setSavedGameScore(snap && def->isScoreLevel() ? snap->curScore : 0);
        data->setCurScoreNum(play->getSavedGameScore());
    } else {
        play->setSavedGameScore(0);
        play->cleanGameInfo();
        GameScreenParts::resetPerGameCounters();
        useReviveTimes = 0;
    }
    play->setIsGameOver(false);

    // 3. From here on the snapshot asks this screen and its bar whether the play has ended.
    play->setActivityGameLayer(this);
    registered = true;
    play->setPlayEndQueries([this] { return isGameOver; },
                            [this] { return gameTopBaseDialog && gameTopBaseDialog->getIsSuccess(); });

    // 4. Board, tray and its background, and the level's top bar.
    const Layout l = layoutFor(W, H);
    activityGameBoard = ActivityGameBoard::create(
        eng::Size(data->getGameBoardWidth(), data->getGameBoardHeight()), "img/board/board.png");
    if (activityGameBoard) {
        activityGameBoard->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        activityGameBoard->setPosition(l.board);
        addChild(activityGameBoard, kBoardZ);
        // A gem flies to its target on the bar; to the top of the board while the bar has none.
        activityGameBoard->setTargetPointQuery([](int fileNum, eng::Vec2& out) {
            GameTopBaseDialog* bar = ActivityGameData::getIntance()->getGameTopBaseDialog();
            if (!bar)
                return false;
            out = bar->getTargetPtInWorld(fileNum);
            // (0, 0), the screen's corner, is the bar's "no such target".
            return out.x != 0.f || out.y != 0.f;
        });
    }
    // The tray builds its pieces from the snapshot or the generator as it is made, and the
    // generator's gem supply asks the board: the board is registered first.
    play->setActivityGameBoard(activityGameBoard);
    activityTouchBoard = ActivityTouchBoard::create(eng::Size(kTrayWidth, kTrayHeight), l.trayLine);
    if (activityTouchBoard) {
        activityTouchBoard->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        activityTouchBoard->setPosition(W / 2, -300.f);
        addChild(activityTouchBoard, kTrayZ);
        touchBgSprite = eng::Sprite::create("img/board/touch_bg.png");
        if (touchBgSprite) {
            touchBgSprite->setPosition(W / 2, -300.f);
            addChild(touchBgSprite, kBoardZ);
        }
    }
    play->setActivityTouchBoard(activityTouchBoard);
    if (resumed && activityGameBoard) {
        // What the snapshot gave back, in its own board notation, so a resume can be compared with
        // the text it came from.
        std::string squares;
        for (int r = 0; r < ActivityGameBoard::kSide; ++r)
            for (int c = 0; c < ActivityGameBoard::kSide; ++c) {
                const Grid* g = activityGameBoard->getGird(r, c);
                squares += (r || c ? "," : "") +
                           (g ? std::to_string(g->getFileNum()) + std::to_string(g->getActivityType())
                              : std::string("00"));
            }
        std::string pieces;
        if (activityTouchBoard) {
            const std::vector<Cell*>& slots = activityTouchBoard->getNextCellsVec();
            for (size_t s = 0; s < slots.size(); ++s)
                pieces += (s ? "," : "") + (slots[s] ? std::to_string(slots[s]->getType()) + "&" +
                                                           std::to_string(slots[s]->getFileNum())
                                                     : std::string("-1&-1"));
        }
        eng::logTrace("ActivityGameLayer: level %d resumed with score %d, the board %s and the tray %s",
                      level, data->getCurScoreNum(), squares.c_str(), pieces.c_str());
    }
    // 5. The score bar for a score level, the collection bar otherwise.
    gameTopBaseDialog =
        GameTopBaseDialog::createForLevelType(def->levelType, eng::Size(kBarWidth, kBarHeight));
    if (gameTopBaseDialog) {
        gameTopBaseDialog->setPosition(l.bar.x, H);
        addChild(gameTopBaseDialog, kBarZ);
    } else {
        eng::logError(
            "ActivityGameLayer: the top bar of level %d could not be built; the level plays "
            "without its goal display",
            level);
    }
    // 6.
    play->setGameTopBaseDialog(gameTopBaseDialog);

    // The entry: the bar drops in from the top, the tray and its background rise from below.
    using GameScreenParts::entrySlide;
    if (gameTopBaseDialog)
        gameTopBaseDialog->runAction(entrySlide(l.bar - eng::Vec2(0, 20), l.bar));
    if (activityTouchBoard)
        activityTouchBoard->runAction(entrySlide(l.tray + eng::Vec2(0, 10), l.tray));
    if (touchBgSprite)
        touchBgSprite->runAction(entrySlide(l.tray + eng::Vec2(0, 10), l.tray));

    // The tracking prompt, once, after the first finished game.
    GameScreenParts::scheduleTrackingPrompt(this);
    GameScreenParts::advanceDayCounter();
}

void ActivityGameLayer::leaveUndefinedLevel(int level) {
    // The season defines fewer levels than the player has reached (a short level file): there is
    // nothing to play. The level map shows the season finished; without one, home.
    leavingUndefined = true;
    eng::logWarning(
        "ActivityGameLayer: level %d is not defined (the season has %d levels); going to "
        "the level map",
        level, ActivityConfigMgr::getInstance()->getAllLevelNums());
    setKeyboardEnabled(false);
    // Not from inside this screen's own entry: the switch runs at the start of the next frame.
    eng::Director::getInstance()->runOnMainThread([] {
        SceneManager* scenes = SceneManager::getInstance();
        if (SceneManager::hasScreenBuilder(SCENE_LEVEL_HOME))
            scenes->gotoLevelHome(true);
        else
            scenes->gotoHome();
    });
}

void ActivityGameLayer::loadAds() {
    GameScreenParts::loadAdsOn(this);
}

bool ActivityGameLayer::isLevelWon() const {
    return (gameTopBaseDialog && gameTopBaseDialog->getIsSuccess()) ||
           (activityGameBoard && activityGameBoard->isLevelWon());
}

void ActivityGameLayer::onGameOverNotified(eng::Ref*) {
    // Once per screen, and never after the level was won: a winning move is not also a loss.
    if (isGameOver || isLevelWon())
        return;
    isGameOver = true;
    GameData::getInstance()->setIsDisableTouchState(true);
    ActivityGameData* play = ActivityGameData::getIntance();
    play->setIsGameOver(true);
    // The screen now reports game over, so this drops the snapshot: a lost level is not resumed.
    play->saveGameInfo();
    Audio::getInstance()->playEffect("audio/over.mp3");
    scheduleOnce([this](float dt) { onDelayGameOver(dt); }, 3.5f, "delay_game_over");
}

void ActivityGameLayer::onDelayGameOver(float) {
    gameOver(true);
}

void ActivityGameLayer::gameOver(bool showInterstitial) {
    GameData* data = GameData::getInstance();
    const int seconds = data->getCurGameUsedTime();
    data->setCurGameUsedTime(0);
    interstitialAllowed = showInterstitial;
    const int level = currentLevel();
    CPlatformDelegate::doEventVaule2Int("activity_level_fail", "game_in_level", level, "game_duration",
                                        seconds);
    ActivityConfigMgr::doActivityEvent("activity_level_fail", level - 1);
    scheduleOnce([this](float dt) { onGameOverShow(dt); }, 0.3f, "game_over_show");
}

void ActivityGameLayer::onGameOverShow(float) {
    GameScreenParts::showAfterInterstitial(this, interstitialAllowed, "activity", [this] { postGameOver(); });
}

void ActivityGameLayer::postGameOver() {
    // One result per lost level, however the interstitial reports its close.
    if (gameOverPosted)
        return;
    gameOverPosted = true;
    GameNotify::post(GameEvents::kActivityGameOver);
}

void ActivityGameLayer::onkeyBack() {
    // Home without a point scored asks nothing; the snapshot, if any, stays for the next visit.
    GameScreenParts::answerBackKey(
        [this] {
            return leavingUndefined || isGameOver || BasicLayer::btnTouching ||
                   (activityTouchBoard && activityTouchBoard->getTouching());
        },
        GameScreenParts::goHome);
}

void ActivityGameLayer::onGameCleanLine(eng::Ref*) {
    GameScreenParts::shakeForLines(this, ActivityGameData::getIntance()->getCleanLine());
}

void ActivityGameLayer::doStarFlyAni(const eng::Vec2& start) {
    // The tray answers with its rotate button's screen position.
    GameNotify::post(GameEvents::kRotateGlobelPos);
    ActivityGameData* d = ActivityGameData::getIntance();
    d->setAniStartPos(start);
    starMoveAct = GameScreenParts::starFlight(this, convertToNodeSpace(start), d->getRotateBtnPos(), 1.5f);
    GameNotify::post(GameEvents::kGameStarAction);
}

void ActivityGameLayer::doStarMoveAction(eng::Ref*) {
    eng::RefPtr<eng::FiniteTimeAction> flight = starMoveAct;
    starMoveAct.reset();
    if (flight)
        GameScreenParts::launchStar(this, flight.get(), ActivityGameData::getIntance()->getAniStartPos(),
                                    GameScreenParts::flyingStar(kStarZ, kScreenName));
}

void ActivityGameLayer::onFullRewardFlyAni(float) {
    GameScreenParts::markFullRewardUsed();
    const eng::Vec2 centre(winWidth_ / 2, winHeight_ / 2);
    ActivityGameData* d = ActivityGameData::getIntance();
    d->setAniStartPos(centre);
    GameScreenParts::flyFullRewardStar(this, centre, d->getRotateBtnPos(),
                                       GameScreenParts::fullRewardStar(kStarZ, kScreenName));
}

void ActivityGameLayer::onShowRotatePackage(eng::Ref* amount) {
    GameScreenParts::showRotateGift(this, activityGameBoard, amount, winHeight_);
}

void ActivityGameLayer::onRemoveFullRewardLayer(eng::Ref*) {
    GameScreenParts::removeFullRewardLayer(this);
}
