#include "game/GameLayer.h"

#include <cstdio>
#include <string>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "board/GameBoard.h"
#include "board/GameCache.h"
#include "board/MagnetButton.h"
#include "board/TouchBoard.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/ReviveDialog.h"
#include "dialogs/RewardDialog.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameLayerData.h"
#include "game/GameScreenParts.h"
#include "game/NewGameOverLayer.h"
#include "game/NewGameTopLayer.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/ScreenBackground.h"
#include "ui/widgets/Audio.h"

namespace {
// Stars and trails fly above the board and the bars, under the dialogs.
constexpr int kStarZ = 101;
constexpr const char* kScreenName = "GameLayer";
constexpr float kBarW = 700.f, kBarH = 155.f;
constexpr float kTrayW = 700.f, kTrayH = 214.f;
}  // namespace

GameLayer* GameLayer::create() {
    auto* layer = new GameLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GameLayer::GameLayer() {
    GameLayerData* d = GameLayerData::getIntance();
    d->setGameBoard(nullptr);
    d->setTouchBoard(nullptr);
    d->setGameLayer(nullptr);
    BasicLayer::btnTouching = false;
}

GameLayer::~GameLayer() {
    GameScreenParts::endPage();
    GameNotify::forgetAll(this);
    GameLayerData* d = GameLayerData::getIntance();
    if (d->getGameBoard() == gameBoard)
        d->setGameBoard(nullptr);
    if (d->getTouchBoard() == touchBoard)
        d->setTouchBoard(nullptr);
    if (d->getGameLayer() == this)
        d->setGameLayer(nullptr);
}

bool GameLayer::init() {
    if (!BasicLayer::init())
        return false;
    GameCache::getInstance()->init();
    return true;
}

void GameLayer::onEnter() {
    BasicLayer::onEnter();
    loadAds();
}

void GameLayer::onExit() {
    unscheduleAllCallbacks();
    GameNotify::forgetAll(this);
    BasicLayer::onExit();
    // The squares and effects pooled for this game go with the screen. It happens here, when the
    // screen leaves the scene, and not in the destructor: a callback may keep this layer alive into
    // the next game, whose squares the pool must not lose. Squares still shown by a node keep
    // living through that node's reference; the pool only lets go of its own.
    GameLayerData* d = GameLayerData::getIntance();
    if (!d->getGameLayer() || d->getGameLayer() == this)
        GameCache::getInstance()->releaseAll();
}

GameLayer::Layout GameLayer::layoutFor(float W, float H) {
    Layout l;
    l.extra = H > 1282.f ? (H - 1282.f) / 4.f : 0.f;
    l.barY = H - 185.f - l.extra;
    l.board = eng::Vec2(W / 2, l.barY - 354.f - l.extra);
    l.tray = eng::Vec2(W / 2, 207.f + l.extra);
    l.trayLine = l.barY - 708.f - l.extra - (l.extra + 75.f) / 2.f;
    return l;
}

void GameLayer::initData() {
    isGameOver = false;
    setKeyboardEnabled(true);
    useReviveTimes = GameScreenParts::resetPlayState();
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kNewBest, [this](eng::Ref* p) { onGameNewBestNotified(p); });
    GameNotify::observe(this, GameEvents::kToturialFinish, [this](eng::Ref*) { loadAds(); });
    GameNotify::observe(this, GameEvents::kCleanLine, [this](eng::Ref* p) { onGameCleanLine(p); });
    GameNotify::observe(this, GameEvents::kGameStarAction, [this](eng::Ref* p) { doStarMoveAction(p); });
    // The full-screen reward was watched: two rotations fly from the offer to the rotate button,
    // the second 0.1 s after the first.
    GameNotify::observe(this, GameEvents::kFullRewardFinish, [this](eng::Ref*) {
        onFullRewardFlyAni(0.f);
        scheduleOnce([this](float dt) { onFullRewardFlyAni(dt); }, 0.1f, "full_reward_fly");
    });
    GameNotify::observe(this, GameEvents::kFullRewardRemove,
                        [this](eng::Ref* p) { onRemoveFullRewardLayer(p); });
    GameNotify::observe(this, GameEvents::kShowRotatePackage,
                        [this](eng::Ref* p) { onShowRotatePackage(p); });
}

void GameLayer::initView() {
    const float W = winWidth_, H = winHeight_;
    GameData* data = GameData::getInstance();
    GameLayerData* layerData = GameLayerData::getIntance();

    // 1. Background and its top and bottom frames.
    addScreenBackground(this, eng::Size(W, H), 102);

    // 2. Room for the banner below the tray.
    GameScreenParts::reserveBannerRoom();

    // 3. The saved game, or a fresh one with fresh per-game counters. A challenge's finished flag
    // belongs to the game that set it: left over, it would win this day at its first game over.
    data->setChallengeFinish(false);
    if (layerData->hasGameSaveStatus()) {
        data->setCurScoreNum(layerData->getSavedGameScore());
    } else {
        layerData->cleanGameInfo();
        GameScreenParts::resetPerGameCounters();
        useReviveTimes = 0;
    }
    // 4.
    layerData->setGameLayer(this);

    // 5. Board, score bar, tray and the tray's background.
    const Layout l = layoutFor(W, H);
    gameBoard = GameBoard::create(eng::Size(data->getGameBoardWidth(), data->getGameBoardHeight()),
                                  "img/board/board.png");
    if (gameBoard) {
        gameBoard->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        gameBoard->setPosition(l.board);
        addChild(gameBoard, 2);
    }
    newGameTopLayer = NewGameTopLayer::create(eng::Size(kBarW, kBarH));
    if (newGameTopLayer) {
        newGameTopLayer->setPosition(W / 2 - kBarW / 2, H);
        // Above the top decoration frame (102): the generated frame's fog would wash the numbers out.
        addChild(newGameTopLayer, 103);
    }
    touchBoard = TouchBoard::create(eng::Size(kTrayW, kTrayH), l.trayLine);
    if (touchBoard) {
        touchBoard->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        touchBoard->setPosition(W / 2, -300.f);
        addChild(touchBoard, 3);
        touchBgSprite = eng::Sprite::create("img/board/touch_bg.png");
        if (touchBgSprite) {
            touchBgSprite->setPosition(W / 2, -300.f);
            addChild(touchBgSprite);
        }
    }
    // 6. The magnet button: classic games only, once enough games have been played (an unset
    // "Magnet_Unlock" counts as RemoteDefaults::kMagnetUnlockGames, 3).
    if (data->getGameMode() == GameMode::Classic &&
        data->getGamePlayedTimes() >= MagnetButton::unlockGames()) {
        magnetButton = MagnetButton::create();
        if (magnetButton) {
            magnetButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            magnetButton->setPosition(200.f, l.trayLine + 3.f);
            addChild(magnetButton, 2);
        }
    }

    // 7. Entry: the bar drops in from the top, the tray and its background rise from below.
    using GameScreenParts::entrySlide;
    if (newGameTopLayer)
        newGameTopLayer->runAction(
            entrySlide(eng::Vec2(W / 2 - kBarW / 2, l.barY - 20), eng::Vec2(W / 2 - kBarW / 2, l.barY)));
    if (touchBoard) {
        // The lesson's hand waits for the tray to be in place: it points at the tray's piece.
        TouchBoard* tray = touchBoard;
        touchBoard->runAction(eng::Sequence::create(
            entrySlide(l.tray + eng::Vec2(0, 10), l.tray), eng::CallFunc::create([tray] {
                if (!GameLayerData::getIntance()->getIsToturialGuided())
                    tray->showTutorialHand(0.f);
            })));
    }
    if (touchBgSprite)
        touchBgSprite->runAction(entrySlide(l.tray + eng::Vec2(0, 10), l.tray));

    // 8.
    layerData->setGameBoard(gameBoard);
    layerData->setTouchBoard(touchBoard);

    // 9. The tracking prompt, once, after the first finished game.
    GameScreenParts::scheduleTrackingPrompt(this);

    // 10.
    GameScreenParts::advanceDayCounter();
    // 11. The daily challenge: the tray's first-placement hint, the start event and the full-reward
    // offer (not on the first challenge opened from home).
    if (data->getGameMode() == GameMode::DailyChallenge) {
        eng::KeyValueStore& store = eng::KeyValueStore::get();
        store.setBoolForKey("first_put_cell", false);
        CPlatformDelegate::doEventVauleByStrings("challenge_start", "in_challenge", "",
                                                 data->getChallengeKey(), "");
        if (store.getBoolForKey(CAdsDelegate::kFullRewardCanShowKey, true) &&
            !store.getBoolForKey("firstHomeChallenge", false)) {
            // Full-window, so its content sits at the screen's centre; above everything else.
            if (RewardDialog* offer = RewardDialog::create()) {
                offer->setName(DialogNames::kFullRewardLayer);
                offer->setPosition(0, 0);
                addChild(offer, 10000);
            } else {
                eng::logWarning(
                    "GameLayer: the full-reward offer could not be built; the day starts without it");
            }
        }
        if (store.getBoolForKey("firstHomeChallenge", false))
            store.setBoolForKey("firstHomeChallenge", false);
    }
}

void GameLayer::advanceDayCounter() {
    GameScreenParts::advanceDayCounter();
}

void GameLayer::loadAds() {
    GameScreenParts::loadAdsOn(this);
}

void GameLayer::loadAdsOn(eng::Node* host) {
    GameScreenParts::loadAdsOn(host);
}

void GameLayer::onGameOverNotified(eng::Ref*) {
    if (isGameOver)
        return;
    isGameOver = true;
    GameData* data = GameData::getInstance();
    data->setIsDisableTouchState(true);
    GameLayerData* layerData = GameLayerData::getIntance();
    layerData->setIsGameOver(true);
    // The saved text now carries the game-over mark: a restart from here starts a new game.
    layerData->saveGameInfo();
    if (data->getGameMode() == GameMode::Classic) {
        Audio::getInstance()->playEffect("audio/over.mp3");
        data->setReviveBeforeScore(data->getCurScoreNum());
        data->setReviveLaterAddScore(0);
        data->setCurMagnetNum(0);
        scheduleOnce([this](float dt) { onDelayGameOver(dt); }, 3.5f, "delay_game_over");
        if (useReviveTimes > 1)
            data->setUseReviveTimes(0);
    } else {
        const std::string key = data->getChallengeKey();
        const int minutes = data->getCurGameUsedTime() / 60;
        if (data->getChallengeFinish()) {
            if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene())
                if (eng::ParticleSystem* p = eng::ParticleSystem::create("particle/levelup.plist")) {
                    p->setPosition(winWidth_ / 2, winHeight_ / 2 + 500);
                    scene->addChild(p, 101);
                }
            CPlatformDelegate::doEventVauleByStrings("challenge_success", "in_challenge", "duration", key,
                                                     std::to_string(minutes));
            Audio::getInstance()->playEffect("audio/newRecord.mp3");
        } else {
            CPlatformDelegate::doEventVauleByStrings("challenge_fail", "in_challenge", "duration", key,
                                                     std::to_string(minutes));
            Audio::getInstance()->playEffect("audio/over.mp3");
        }
        scheduleOnce([](float) { GameNotify::post(GameEvents::kChallengeFinish); }, 4.f, "challenge_finish");
    }
}

void GameLayer::onDelayGameOver(float) {
    doShowVideoReviveDialog();
}

void GameLayer::doShowVideoReviveDialog() {
    GameData* data = GameData::getInstance();
    GameLayerData* layerData = GameLayerData::getIntance();
    auto endGame = [](GameLayer* layer, bool allowInterstitial) {
        updateBestScoreNum();
        GameLayerData::getIntance()->cleanGameInfo();
        layer->gameOver(allowInterstitial);
    };
    // A daily challenge never continues, and a classic game continues at most twice.
    if (data->getGameMode() == GameMode::DailyChallenge || useReviveTimes > 1) {
        endGame(this, true);
        return;
    }
    if (!CAdsDelegate::isRewardedAdLoaded()) {
        // Reported once until a video has been offered again.
        if (!data->getHasLoadVedioAds())
            CPlatformDelegate::doEventByName("relive_no_ads");
        endGame(this, true);
        return;
    }
    data->setHasLoadVedioAds(true);
    ReviveDialog* revive = ReviveDialog::create();
    if (!revive) {
        endGame(this, true);
        return;
    }
    revive->setName(DialogNames::kRevive);
    revive->setReviveTimes(useReviveTimes);
    // The callbacks hold the screen (the dialog, its child, drops them as it leaves). A screen that
    // has left the scene has nothing left to end or continue.
    eng::RefPtr<GameLayer> keep(this);
    revive->setDismissCallback([keep, endGame](ReviveDialog*) {
        if (keep->getParent())
            endGame(keep.get(), true);
    });
    revive->setRevivewCancelCallback([keep, endGame](ReviveDialog*) {
        if (keep->getParent())
            endGame(keep.get(), false);
    });
    revive->setReviveCallback([keep, layerData](ReviveDialog*) {
        if (!keep->getParent())
            return;
        // The board clears room, the tray, power-ups and score bar take the game up again.
        GameNotify::post(GameEvents::kRevive);
        keep->useReviveTimes += 1;
        GameData::getInstance()->setUseReviveTimes(keep->useReviveTimes);
        keep->isGameOver = false;
        layerData->setIsGameOver(false);
        layerData->saveGameInfo();
    });
    // Full-window, so its centre is the screen's; a child of the screen, under the result screen.
    revive->setPosition(0, 0);
    addChild(revive, 101);
}

void GameLayer::updateBestScoreNum() {
    GameData* data = GameData::getInstance();
    if (data->getCurScoreNum() > data->getBestScoreNum())
        data->setBestScoreNum(data->getCurScoreNum());
}

void GameLayer::gameOver(bool allowInterstitial) {
    GameData* data = GameData::getInstance();
    const int duration = data->getCurGameUsedTime();
    data->setCurGameUsedTime(0);
    interstitialAllowed = allowInterstitial;
    const bool newBest = newGameTopLayer && newGameTopLayer->getIsNewRecord();
    char ints[160];
    std::snprintf(ints, sizeof ints, "%d,%d,%d,%d,%d,%d,%d", data->getGamePlayedTimes(),
                  data->getCurScoreNum(), duration, useReviveTimes, data->getCurGameMagnetGetTimes(),
                  data->getCurGameMagnetUseTimes(), data->getRotatePackShowTimes());
    CPlatformDelegate::doEventVauleByStrings(
        "classic_game_over", "isNewBest,game_types",
        "game_playtimes,game_score,game_duration,game_relive_times,magnet_get_times,magnet_used_times,spin_"
        "gift_times",
        std::string(newBest ? "true" : "false") + "," + data->getClassicCellType(), ints);
    scheduleOnce([this](float dt) { onGameOverShow(dt); }, 0.3f, "game_over_show");
}

void GameLayer::onGameOverShow(float) {
    GameScreenParts::showAfterInterstitial(this, interstitialAllowed, "classicmode",
                                           [this] { showResult(); });
}

void GameLayer::showResult() {
    NewGameOverLayer* over = NewGameOverLayer::create();
    if (!over)
        return;
    over->setName("dialog_over");
    over->setIsNewRecord(newGameTopLayer && newGameTopLayer->getIsNewRecord());
    SceneManager::getInstance()->enterNextSceneImmediately(SCENE_GAME_OVER, over);
}

void GameLayer::onkeyBack() {
    GameScreenParts::answerBackKey(
        [this] {
            return isGameOver || BasicLayer::btnTouching ||
                   !GameLayerData::getIntance()->getIsToturialGuided() ||
                   (touchBoard && touchBoard->getTouching());
        },
        [] {
            // A daily challenge left for home may show an interstitial first.
            if (GameData::getInstance()->isGameMode(GameMode::DailyChallenge)) {
                if (CPlatformDelegate::isFullAdFinished()) {
                    CPlatformDelegate::getInstance()->setFullAdClosedCallback(GameScreenParts::goHome);
                    CPlatformDelegate::setGameInfo("challengemode", "others", "");
                    CPlatformDelegate::doShowInterstitialAd();
                    return;
                }
                CPlatformDelegate::doEventByName("ad_fullscreen_blank");
            }
            GameScreenParts::goHome();
        });
}

void GameLayer::onGameCleanLine(eng::Ref*) {
    GameScreenParts::shakeForLines(this, GameLayerData::getIntance()->getCleanLine());
}

void GameLayer::onGameNewBestNotified(eng::Ref*) {
    const float W = winWidth_, H = winHeight_;
    eng::Node* box = eng::Node::create();
    box->setContentSize(eng::Size(500, 500));
    box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    box->setPosition(W / 2, 0.765f * H);
    addChild(box, 101);
    if (eng::Sprite* light = eng::Sprite::createWithSpriteFrameName("game/new_best/light.png")) {
        light->setPosition(250, 250);
        light->setOpacity(0);
        light->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::FadeIn::create(0.2f), eng::ScaleTo::create(0.2f, 1.1f)),
            eng::ScaleTo::create(0.1f, 1.f), eng::RotateBy::create(2.f, 30.f),
            eng::CallFunc::create([this, box] {
                // The light's turn ends in the level-up burst at the crown's spot.
                if (eng::ParticleSystem* p = eng::ParticleSystem::create("particle/levelup.plist")) {
                    p->setPosition(box->getPosition());
                    p->setAutoRemoveOnFinish(true);
                    addChild(p, 101);
                }
            })));
        box->addChild(light, 0);
    }
    if (eng::Sprite* crown = eng::Sprite::createWithSpriteFrameName("game/new_best/crown.png")) {
        crown->setPosition(250, 250 - 38);
        crown->setScale(0.8f, 1.2f);
        crown->setOpacity(0);
        crown->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::FadeIn::create(0.2f), eng::MoveBy::create(0.2f, eng::Vec2(0, 135)),
                               eng::ScaleTo::create(0.2f, 1.f)),
            eng::MoveBy::create(0.1f, eng::Vec2(0, -10)), eng::ScaleTo::create(0.2f, 1.1f)));
        box->addChild(crown, 1);
    }
    if (eng::Sprite* label = eng::Sprite::createWithSpriteFrameName("game/new_best/label.png")) {
        label->setPosition(250, 180);
        label->setScale(0.01f);
        label->runAction(eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.1f),
                                               eng::ScaleTo::create(0.1f, 1.f),
                                               eng::ScaleTo::create(0.3f, 1.1f)));
        box->addChild(label, 2);
    }
    box->runAction(eng::Sequence::create(eng::DelayTime::create(2.01f), eng::ScaleTo::create(0.2f, 1.1f),
                                         eng::ScaleTo::create(0.3f, 0.01f), eng::RemoveSelf::create()));
}

void GameLayer::doStarFlyAni(const eng::Vec2& start) {
    // The tray answers with the rotate button's screen position.
    GameNotify::post(GameEvents::kRotateGlobelPos);
    GameLayerData* d = GameLayerData::getIntance();
    // The flight runs on children of this layer, which a line clear shakes: layer space, so the star
    // shakes with the board it left.
    eng::Action* fly =
        GameScreenParts::starFlight(this, convertToNodeSpace(start), d->getRotateBtnPos(), 1.5f);
    // The holder keeps the flight alive until the trail has copied it.
    fly->retain();
    if (eng::Action* old = d->getStarMoveAct())
        old->release();
    d->setAniStartPos(start);
    d->setStarMoveAct(fly);
    GameNotify::post(GameEvents::kGameStarAction);
}

void GameLayer::doStarMoveAction(eng::Ref*) {
    GameLayerData* d = GameLayerData::getIntance();
    eng::Action* act = d->getStarMoveAct();
    if (!act)
        return;
    d->setStarMoveAct(nullptr);
    eng::RefPtr<eng::Action> hold(act);
    act->release();
    if (auto* flight = dynamic_cast<eng::FiniteTimeAction*>(act))
        GameScreenParts::launchStar(this, flight, d->getAniStartPos(),
                                    GameScreenParts::flyingStar(kStarZ, kScreenName));
}

void GameLayer::onFullRewardFlyAni(float) {
    GameScreenParts::markFullRewardUsed();
    // The star leaves from where the offer stood: the window's centre.
    const eng::Vec2 centre(winWidth_ / 2, winHeight_ / 2);
    GameLayerData* d = GameLayerData::getIntance();
    d->setAniStartPos(centre);
    GameScreenParts::flyFullRewardStar(this, centre, d->getRotateBtnPos(),
                                       GameScreenParts::fullRewardStar(kStarZ, kScreenName));
}

void GameLayer::onShowRotatePackage(eng::Ref* amount) {
    GameScreenParts::showRotateGift(this, gameBoard, amount, winHeight_);
}

void GameLayer::onRemoveFullRewardLayer(eng::Ref*) {
    GameScreenParts::removeFullRewardLayer(this);
}
