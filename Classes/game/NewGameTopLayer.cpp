/*
 * Runs the bar above the board, which shows the score and the best score (or a daily target), a
 * pause control with its sliding menu, and the way to the challenge calendar. init copies the mode
 * and the starting scores from the stores and subscribes to the game's events; initView then
 * builds the nodes and needs the size that create sets after init. Each score event stores the new
 * total at once, while the labels catch up tick by tick, so the stored and shown values differ
 * during a roll. Restart, home and calendar ask the player first where there is something to lose,
 * then hand a closure to the interstitial pacing. The end of a daily challenge disables the
 * controls, may play an ad, and goes on to the result.
 */
#include "game/NewGameTopLayer.h"

#include <cstdio>
#include <string>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "challenge/ChallengeView.h"
#include "challenge/DailyChallengeMgr.h"
#include "challenge/OverChallengeView.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/RestartDialog.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "game/GameLayerData.h"
#include "game/GameScreenParts.h"
#include "game/InterstitialPacing.h"
#include "game/PauseMenu.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/DialogMgr.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/SelectSwitcher.h"

namespace {
constexpr const char* kDigits = "img/num_score.png";
// Size of one digit cell. buildNumber maps the first cell to '0', so a value shown through it must
// not be negative: there is no cell for a minus sign.
constexpr int kDigitW = 28, kDigitH = 41;
constexpr const char* kBackground = "img/board/top_bg.png";
constexpr const char* kClick = "audio/click.mp3";
// The menu items are the result screen's violet buttons, drawn smaller so three fit in the bar.
constexpr float kMenuScale = 0.56f;
// Tag of every menu animation, so a new tap stops the one still running.
constexpr int kMenuActionTag = 3301;

// Centres of the parts along the bar (700 wide); all sit 8 below its middle.
constexpr float kCalendarX = 62.f, kBestX = 225.f, kScoreX = 463.f;
constexpr float kMenuX[3] = {110.f, 296.f, 482.f};

const char* adModeName(GameMode mode) {
    return mode == GameMode::DailyChallenge ? "challengemode" : "classicmode";
}

// Sets the global mode back to Classic before switching, so a caller that still needs the
// challenge mode afterwards must have copied it, as the Leave structs do.
void backToChallengeHome() {
    GameData::getInstance()->setGameMode(GameMode::Classic);
    SceneManager::getInstance()->replaceScene("ChallengeLayer");
    CPlatformDelegate::doEventByName("game_back_challengehome");
}
}  // namespace

// init runs before the size is set, so nothing in it may read getContentSize; work that depends on
// the size belongs in initView.
NewGameTopLayer* NewGameTopLayer::create(const eng::Size& size) {
    auto* bar = new NewGameTopLayer();
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->setContentSize(size);
    bar->autorelease();
    return bar;
}

NewGameTopLayer::~NewGameTopLayer() {
    // The observers registered in init capture a raw `this`, so they must be dropped before the
    // object goes, or a later event would call into freed memory.
    GameNotify::forgetAll(this);
}

// Not capped at 100: a score of 1500 against a target of 1200 gives 125. Without a positive target
// the answer is 0, which also avoids dividing by zero.
float NewGameTopLayer::percentOf(int value, int target) {
    if (target <= 0)
        return 0.f;
    return static_cast<float>(value) / static_cast<float>(target) * 100.f;
}

bool NewGameTopLayer::init() {
    if (!BasicDialog::init())
        return false;
    // A bar has no full-window background of its own.
    if (backgroundLayer_) {
        backgroundLayer_->removeFromParent();
        backgroundLayer_ = nullptr;
    }
    GameData* data = GameData::getInstance();
    // The bar keeps its own copy of the mode, so a later change of the global mode does not alter
    // how it handles events.
    gameMode = data->getGameMode();
    if (gameMode == GameMode::DailyChallenge) {
        DailyChallengeMgr* challenges = DailyChallengeMgr::getInstance();
        const std::string& key = data->getChallengeKey();
        // Two records share the day's key: the saved play holds the points so far, the day's own
        // record holds the target. If either is missing its value is 0, and a target of 0 can
        // never be reached by score.
        const ChallengeInfo* saved = challenges->getGameChallengeInfo(key);
        curScoreNum = saved ? GameData::addScore(saved->score, 0) : 0;
        const ChallengeInfo* day = challenges->getChallengeInfo(key);
        dstScoreNum = day ? day->score : 0;
    } else {
        curScoreNum = GameLayerData::getIntance()->getSavedGameScore();
        // -1 stands for "no target"; the finish check in onScoreUpdated and percentOf both take
        // any value below 1 that way.
        dstScoreNum = -1;
    }
    // The store has to hold the starting score before the first score event: onScoreUpdated
    // recognises the first points by a stored 0, and recordScorePhase counts thousands from the
    // stored value.
    data->setCurScoreNum(curScoreNum);
    bestAtStart = curBestScoreNum = data->getBestScoreNum();
    isGameOver = isMenuOpened = false;
    // `score` is the true total and curScoreNum the one on the label. They start equal, so nothing
    // rolls until points arrive.
    score = curScoreNum;
    scoreStep = 0;
    // A restored game already above the best has its record and never announces it again.
    isNewRecord = bestAtStart < curScoreNum;
    GameNotify::observe(this, GameEvents::kScore, [this](eng::Ref* p) { onScoreUpdated(p); });
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRevive, [this](eng::Ref* p) { onGameReviveNotified(p); });
    GameNotify::observe(this, GameEvents::kRestartGame, [this](eng::Ref* p) { onGameRestart(p); });
    GameNotify::observe(this, GameEvents::kChallengeFinish,
                        [this](eng::Ref* p) { onChallengeFinishNotified(p); });
    GameNotify::observe(this, GameEvents::kCloseMenu, [this](eng::Ref* p) { onCloseMenu(p); });
    return true;
}

// ---- the bar -----------------------------------------------------------------------------------

eng::Node* NewGameTopLayer::buildPanel(const char* frame, const eng::Vec2& at, float scale) {
    // A missing picture gives null and not a failure: the callers then place the number directly
    // on the bar.
    eng::Sprite* p = eng::Sprite::createWithSpriteFrameName(frame);
    if (!p)
        return nullptr;
    p->setPosition(at);
    p->setScale(scale);
    addChild(p, 1);
    // The resting place is kept beside the node because a slide can be stopped halfway; closing
    // the menu returns to this point and not to wherever the node happens to be.
    slidingParts.push_back({p, at});
    return p;
}

// With a panel the label becomes its child, so it slides along with it and `at` is in the panel's
// coordinates; without one `at` is in the bar's.
eng::Label* NewGameTopLayer::buildNumber(eng::Node* panel, const eng::Vec2& at, float scale, int value) {
    eng::Label* label = eng::Label::createWithCharMap(kDigits, kDigitW, kDigitH, '0');
    if (!label)
        return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setScale(scale);
    label->setPosition(at);
    if (panel)
        panel->addChild(label, 1);
    else
        addChild(label, 2);
    label->setString(std::to_string(value));
    return label;
}

void NewGameTopLayer::initView() {
    const eng::Size s = getContentSize();
    const float midY = s.height / 2 - 8;
    // 1. Without its background the game's pack is broken: end the app the orderly way.
    if (eng::FileUtils::get().isFileExist(kBackground))
        background = eng::Sprite::create(kBackground);
    if (!background) {
        eng::logError("NewGameTopLayer: %s is missing; the score bar cannot be built, ending the app",
                      kBackground);
        eng::Director::getInstance()->end();
        return;
    }
    background->setPosition(s.width / 2, s.height / 2);
    addChild(background, 0);

    // 2. The pause switch shows "pause" while the menu is closed and "resume" while it is open.
    pauseSwitch = PauseMenu::createPauseSwitch([this] { return isMenuOpened; },
                                               [this](eng::Ref* sender) { onPauseCallback(sender); });
    // Both mode builders below use pauseSwitch without a null check, so it has to exist before
    // step 3.
    if (!pauseSwitch) {
        eng::logError("NewGameTopLayer: no pause switch; ending the app");
        eng::Director::getInstance()->end();
        return;
    }
    // On a 700 wide bar this puts the switch's centre at 617.
    pauseSwitch->setPosition(s.width - 98 + 15, midY);
    addChild(pauseSwitch, 3);

    // 3.
    if (gameMode == GameMode::DailyChallenge)
        initViewChallenge();
    else
        initViewNormal();

    // 4. The challenge calendar.
    challengeButton =
        MySprite::createWithSpriteFrameName("game/menu_btn_bg.png", "game/btn_challenge.png",
                                            [this](eng::Ref* sender) { onChallengeCallback(sender); });
    if (challengeButton) {
        challengeButton->setName("btn_challenge");
        challengeButton->setScale(0.8f);
        challengeButton->setPosition(kCalendarX, midY);
        addChild(challengeButton, 2);
        slidingParts.push_back({challengeButton, challengeButton->getPosition()});
    }

    // 5. The menu items, hidden (and so disabled) until the menu opens.
    menuHolder = eng::Node::create();
    menuHolder->setName("menu");
    menuHolder->setScale(kMenuScale);
    addChild(menuHolder, 4);
    restartItem = buildMenuItem(
        MySprite::createWithSpriteFrameName("game/btn_violet.png", "game/btn_refresh.png",
                                            [this](eng::Ref* sender) { onClickRestart(sender); }),
        "btn_restart", eng::Vec2(kMenuX[0], midY));
    // Kept in the member first, since the sound switch comes ready made; buildMenuItem only names,
    // places and registers it, and accepts null.
    soundItem = PauseMenu::createSoundSwitch();
    buildMenuItem(soundItem, "btn_sound", eng::Vec2(kMenuX[1], midY));
    homeItem =
        buildMenuItem(MySprite::createWithSpriteFrameName("game/btn_violet.png", "game/btn_home.png",
                                                          [this](eng::Ref* sender) { onClickHome(sender); }),
                      "btn_home", eng::Vec2(kMenuX[2], midY));
}

MySprite* NewGameTopLayer::buildMenuItem(MySprite* item, const char* name, const eng::Vec2& at) {
    // A null item never enters menuItems, so the loops that open and close the menu need no check
    // of their own.
    if (!item)
        return nullptr;
    item->setName(name);
    // The holder stays at the bar's origin and scales its children by kMenuScale, positions
    // included, so bar coordinates are divided by it first: 482 becomes about 860.7 inside the
    // holder, which is drawn at 482 again.
    const eng::Vec2 home(at.x / kMenuScale, at.y / kMenuScale);
    item->setPosition(home);
    item->setVisible(false);
    menuHolder->addChild(item);
    menuItems.push_back({item, home});
    return item;
}

void NewGameTopLayer::initViewNormal() {
    const float midY = getContentSize().height / 2 - 8;
    // The visible pause control carries this name in both modes; in a challenge the plain button
    // gets it and the hidden switch goes without.
    pauseSwitch->setName("btn_pause");
    bestPanel = buildPanel("game/best_bg.png", eng::Vec2(kBestX, midY), 0.9f);
    scorePanel = buildPanel("game/score_bg.png", eng::Vec2(kScoreX, midY), 0.9f);
    if (bestPanel) {
        const eng::Size ps = bestPanel->getContentSize();
        if (eng::Sprite* cup = eng::Sprite::createWithSpriteFrameName("game/cup.png")) {
            cup->setPosition(30, ps.height / 2);
            bestPanel->addChild(cup);
        }
        bestLabel =
            buildNumber(bestPanel, eng::Vec2(ps.width / 2 + 24, ps.height / 2), 0.8f, curBestScoreNum);
    } else {
        bestLabel = buildNumber(nullptr, eng::Vec2(kBestX, midY), 0.8f, curBestScoreNum);
    }
    const eng::Size ss = scorePanel ? scorePanel->getContentSize() : eng::Size();
    scoreLabel = buildNumber(scorePanel,
                             scorePanel ? eng::Vec2(ss.width / 2, ss.height / 2) : eng::Vec2(kScoreX, midY),
                             1.f, curScoreNum);
}

void NewGameTopLayer::initViewChallenge() {
    const float midY = getContentSize().height / 2 - 8;
    // The day's puzzle pauses with a plain button where the switch sits; the switch stays unseen.
    pauseSwitch->setVisible(false);
    challengePauseButton = MySprite::createWithSpriteFrameName(
        "game/menu_btn_bg.png", "game/btn_pause.png", [this](eng::Ref* sender) { onPauseCallback(sender); });
    if (challengePauseButton) {
        challengePauseButton->setName("btn_pause");
        challengePauseButton->setScale(0.6f);
        // The hidden switch still serves as the anchor here, which is why initView places it
        // before the mode is looked at.
        challengePauseButton->setPosition(pauseSwitch->getPosition());
        addChild(challengePauseButton, 3);
    }
    bestPanel = buildPanel("game/best_challenge_bg.png", eng::Vec2(kBestX, midY), 0.9f);
    scorePanel = buildPanel("game/score_challenge_bg.png", eng::Vec2(kScoreX, midY), 0.9f);
    // In a challenge the slot of the best score shows the target. A missing target is shown as 0,
    // never as a negative number.
    const int target = dstScoreNum > 0 ? dstScoreNum : 0;
    if (bestPanel) {
        const eng::Size ps = bestPanel->getContentSize();
        if (eng::Sprite* star = eng::Sprite::createWithSpriteFrameName("game/challenge_star.png")) {
            star->setPosition(30, ps.height / 2);
            bestPanel->addChild(star);
        }
        bestLabel = buildNumber(bestPanel, eng::Vec2(ps.width / 2 + 24, ps.height / 2), 0.85f, target);
    } else {
        bestLabel = buildNumber(nullptr, eng::Vec2(kBestX, midY), 0.85f, target);
    }
    const eng::Size ss = scorePanel ? scorePanel->getContentSize() : eng::Size();
    scoreLabel = buildNumber(scorePanel,
                             scorePanel ? eng::Vec2(ss.width / 2, ss.height / 2) : eng::Vec2(kScoreX, midY),
                             1.f, curScoreNum);
}

void NewGameTopLayer::onExit() {
    // Stopping a roll halfway loses only the animation, because the full total was stored when the
    // points arrived.
    unscheduleAllCallbacks();
    BasicDialog::onExit();
}

// ---- score -------------------------------------------------------------------------------------

void NewGameTopLayer::onScoreUpdated(eng::Ref* payload) {
    // Held to the score range, so a stray payload cannot overflow the roll-up arithmetic below.
    const int points = GameData::addScore(GameNotify::intOf(payload, 0), 0);
    GameData* data = GameData::getInstance();
    const bool classic = gameMode == GameMode::Classic;
    // Must be read before the new total is stored further down. A game resumed with points has a
    // stored score above 0 and so is not reported as started again.
    const bool firstPoints = data->getCurScoreNum() == 0;
    if (classic && firstPoints) {
        CPlatformDelegate::doEventVauleByStrings("classic_game_start", "game_types", "game_playtimes",
                                                 data->getClassicCellType(),
                                                 std::to_string(data->getGamePlayedTimes()));
    }
    score = GameData::addScore(score, points);
    if (classic) {
        // Compared with the best at the start, since the stored best rises along with the score.
        // isNewRecord makes the announcement happen once per bar, and a player whose best was 0
        // gets none.
        if (GameLayerData::getIntance()->getIsToturialGuided() && !isNewRecord && bestAtStart > 0 &&
            score > bestAtStart) {
            isNewRecord = true;
            Audio::getInstance()->playEffect("audio/newRecord.mp3");
            GameNotify::post(GameEvents::kNewBest);
        }
        if (firstPoints) {
            eng::KeyValueStore& store = eng::KeyValueStore::get();
            // The second-play test has to come before the first-play one. In the first game the
            // first flag is still true, so this block is skipped and the next one clears it; the
            // other way round, one move would report both plays.
            if (!store.getBoolForKey("game_first_play", true) &&
                store.getBoolForKey("game_second_play", true)) {
                CPlatformDelegate::doEventByName("game_second_play");
                store.setBoolForKey("game_second_play", false);
            }
            if (store.getBoolForKey("game_first_play", true) && data->getGamePlayedTimes() == 0) {
                CPlatformDelegate::doEventByName("game_first_play");
                store.setBoolForKey("game_first_play", false);
            }
        }
        // Has to run before setCurScoreNum below, because it reads the score before this move from
        // the store.
        recordScorePhase();
    }
    if (dstScoreNum > 0 && score >= dstScoreNum)
        data->setChallengeFinish(true);
    // Points divided by 60 and rounded up, so a move of more than 60 points takes at most 60 ticks
    // by itself: 150 points go up by 3 in 50 ticks. Up to 60 points the label counts by ones. If
    // an earlier roll is unfinished, its remainder is rolled too, with the new step.
    scoreStep = points > 60 ? (points + 59) / 60 : 1;
    // Read before setBestScoreNum below, since the gap between the old best and the new score sets
    // the step of the best label. Without a new best the step is 0 and that label stays still.
    const int best = data->getBestScoreNum();
    bestStep = score > best ? (score - best + 59) / 60 : 0;
    // The store holds the score before the board writes the saved game of this move.
    data->setCurScoreNum(score);
    if (score > best)
        data->setBestScoreNum(score);
    schedule([this](float dt) { onScoreUpdating(dt); }, 0.016f, "score_roll");
}

void NewGameTopLayer::recordScorePhase() {
    GameData* data = GameData::getInstance();
    const int from = data->getCurScoreNum();
    // Every thousand passed by this move: 1000..20000 each, then every 5000 to 100000, then every 10000.
    for (int k = from / 1000 + 1; k <= score / 1000; ++k) {
        const bool logged = k < 21 || (k <= 100 && k % 5 == 0) || (k > 100 && k % 10 == 0);
        if (!logged)
            continue;
        CPlatformDelegate::doEventVauleInt("point", "points", 1000 * k);
        if (k == 1 && data->getGamePlayedTimes() == 0)
            CPlatformDelegate::doEventByName("first_point_1000");
    }
}

void NewGameTopLayer::onScoreUpdating(float) {
    if (curScoreNum < score) {
        curScoreNum += scoreStep;
        if (bestStep > 0)
            curBestScoreNum += bestStep;
        // Rounded-up steps can pass the total, so the last tick sets the exact value: 130 points
        // by 3 reach 132 on tick 44 and are put back to 130. The best label is settled at the same
        // moment.
        if (curScoreNum >= score) {
            curScoreNum = score;
            if (bestStep > 0)
                curBestScoreNum = score;
        }
    }
    if (scoreLabel)
        scoreLabel->setString(std::to_string(curScoreNum));
    // Classic only, because in a challenge this label holds the target and must not move.
    if (bestLabel && gameMode == GameMode::Classic && bestStep > 0)
        bestLabel->setString(std::to_string(curBestScoreNum));
    if (curScoreNum >= score)
        unschedule("score_roll");
}

// ---- the pause menu ----------------------------------------------------------------------------

void NewGameTopLayer::onPauseCallback(eng::Ref*) {
    Audio::getInstance()->playEffect(kClick);
    // The click still sounds, but the menu stays as it is during the tutorial and after the game
    // has ended.
    if (!GameLayerData::getIntance()->getIsToturialGuided() || isGameOver)
        return;
    // Both lists are stopped before a new move starts. Otherwise a slide from the last tap would
    // pull against the new one, and a pending shrink could hide an item that has just been
    // reopened.
    for (const Moving& m : slidingParts) m.node->stopAllActionsByTag(kMenuActionTag);
    for (const Moving& m : menuItems) m.node->stopAllActionsByTag(kMenuActionTag);
    if (isMenuOpened)
        closeMenu();
    else
        openMenu();
    // The pause switch reads this flag through the closure given to it in initView, so the flag
    // also decides which picture it shows.
    isMenuOpened = !isMenuOpened;
}

void NewGameTopLayer::openMenu() {
    // Each part moves left by the full width of the bar: on a 700 wide bar a panel resting at 225
    // goes to -475, out of the bar's area.
    const float out = getContentSize().width;
    for (const Moving& m : slidingParts)
        m.node->runAction(PauseMenu::slideAway(eng::Vec2(m.home.x - out, m.home.y), kMenuActionTag));
    const float overshoot = 15.f / kMenuScale;  // 15 in the bar, whatever the menu's scale
    for (const Moving& m : menuItems) {
        auto* item = static_cast<MySprite*>(m.node);
        // Place and size are set anew because a stopped animation may have left the item anywhere
        // between its two ends.
        item->setPosition(m.home);
        item->setScale(0.01f);
        item->setVisible(true);  // and so enabled
        item->runAction(PauseMenu::growIn(m.home, overshoot, kMenuActionTag));
    }
    CPlatformDelegate::doEventByName("game_pause");
}

void NewGameTopLayer::closeMenu() {
    for (const Moving& m : slidingParts) m.node->runAction(PauseMenu::slideBack(m.home, kMenuActionTag));
    for (const Moving& m : menuItems) {
        auto* item = static_cast<MySprite*>(m.node);
        // Off at once: a tap on an item that is shrinking away must not restart or leave the game.
        item->setEnabled(false);
        item->runAction(PauseMenu::shrinkAway([item] { item->setVisible(false); }, kMenuActionTag));
    }
}

void NewGameTopLayer::onCloseMenu(eng::Ref*) {
    if (!isMenuOpened)
        return;
    // Closes by the same path as a tap, with the click sound and the slide.
    onPauseCallback(nullptr);
    isMenuOpened = false;
    // The switch was not tapped itself here, so it has to be told to show the closed state. A
    // challenge uses a plain button with nothing to update.
    if (gameMode == GameMode::Classic && pauseSwitch)
        pauseSwitch->updateSelectView();
}

// ---- leaving and restarting ----------------------------------------------------------------------

void NewGameTopLayer::onClickRestart(eng::Ref*) {
    // During the tutorial there is no question and no ad pacing; onGameRestart then marks the
    // tutorial as finished.
    if (!GameLayerData::getIntance()->getIsToturialGuided()) {
        GameNotify::post(GameEvents::kRestartGame);
        return;
    }
    RestartDialog* dialog = RestartDialog::create();
    // Without a dialog the restart still goes through, directly and without the ad pacing.
    if (!dialog) {
        GameNotify::post(GameEvents::kRestartGame);
        return;
    }
    dialog->setName(DialogNames::kRestart);
    // The closure takes a copy of the mode and not `this`, so it stays valid if the bar is gone
    // when the player answers.
    const GameMode mode = gameMode;
    dialog->setYesCallback([mode] {
        InterstitialPacing::Leave leave;
        leave.mode = mode;
        leave.adMode = adModeName(mode);
        // Posted as an event and not called on the bar: the action may run only after an ad has
        // closed, and a destroyed bar has already unsubscribed.
        leave.action = [] { GameNotify::post(GameEvents::kRestartGame); };
        if (mode == GameMode::Classic && !InterstitialPacing::isDueNow(mode))
            eng::logTrace("onClickRestart %s", "notification_game_restart");
        InterstitialPacing::leave(std::move(leave));
    });
    DialogMgr::getInstance()->show(dialog);
}

void NewGameTopLayer::onClickHome(eng::Ref*) {
    const GameMode mode = gameMode;
    GameScreenParts::askBeforeHome([mode] {
        InterstitialPacing::Leave leave;
        leave.mode = mode;
        // The home action names the classic mode so, unlike the others.
        leave.adMode = mode == GameMode::DailyChallenge ? "challengemode" : "classicemode";
        leave.logBlank = true;
        leave.action = GameScreenParts::goHome;
        InterstitialPacing::leave(std::move(leave));
    });
}

bool NewGameTopLayer::challengeCalendarExists() {
    // Asked both by the calendar button and by the result of a won challenge; the flag keeps the
    // warning from being repeated on every tap.
    if (SceneManager::hasScreenBuilder(SCENE_CHALLENGE))
        return true;
    if (!toldNoCalendar) {
        toldNoCalendar = true;
        eng::logWarning(
            "NewGameTopLayer: this build has no challenge calendar; the calendar button stays put");
    }
    return false;
}

void NewGameTopLayer::onChallengeCallback(eng::Ref*) {
    Audio::getInstance()->playEffect(kClick);
    // Switching to a screen nobody can build would leave the player on an empty scene.
    if (!challengeCalendarExists())
        return;
    // From 1 point on the player is asked and the ad pacing applies; at 0 points
    // backToChallengeHome runs at once, with neither.
    GameScreenParts::confirmLeave("back_challenge_tip", score >= 1, backToChallengeHome, [] {
        eng::logTrace("NewGameTopLayer::onChallengeCallback onFullAdsClosedCallback 111");
        InterstitialPacing::Leave leave;
        // The challenge's pace and ad name apply even when leaving a classic game, since this
        // button is on the bar in both modes.
        leave.mode = GameMode::DailyChallenge;
        leave.adMode = "challengemode";
        leave.logBlank = true;
        leave.action = backToChallengeHome;
        InterstitialPacing::leave(std::move(leave));
    });
}

void NewGameTopLayer::onGameRestart(eng::Ref*) {
    if (isGameOver)
        return;
    GameLayerData* layerData = GameLayerData::getIntance();
    // The saved game is cleared before the scene is replaced, because the next bar's init takes
    // its starting score from the same holder.
    layerData->cleanGameInfo();
    GameData* data = GameData::getInstance();
    data->setReviveBeforeScore(0);
    data->setReviveLaterAddScore(0);
    if (!layerData->getIsToturialGuided()) {
        // Set before the event is posted, so observers already find the tutorial finished when
        // they ask.
        layerData->setIsToturialGuided(true);
        GameNotify::post(GameEvents::kToturialFinish);
    }
    if (gameMode == GameMode::DailyChallenge) {
        // Copied, because the key is used again for the analytics after the day's saved play has
        // been given up. The duration is a whole division by 60, so 119 is reported as 1.
        const std::string key = data->getChallengeKey();
        DailyChallengeMgr::getInstance()->setGameChallengeInfo(key, nullptr);
        CPlatformDelegate::doEventVauleByStrings("challenge_restart", "in_challenge", "duration", key,
                                                 std::to_string(data->getCurGameUsedTime() / 60));
    }
    SceneManager::getInstance()->replaceScene("GameLayer");
    CPlatformDelegate::doEventByName("game_replay");
}

// ---- the end of a daily challenge ----------------------------------------------------------------

void NewGameTopLayer::onChallengeFinishNotified(eng::Ref*) {
    // Pausing and leaving are shut off from here on, so no tap can change the screen while an ad
    // or the result is on its way. The cast gives the list one element type.
    for (MySprite* b : {static_cast<MySprite*>(pauseSwitch), challengePauseButton, challengeButton})
        if (b)
            b->setEnabled(false);
    GameData* data = GameData::getInstance();
    const bool finished = data->getChallengeFinish();
    // A win is stored before any ad is shown, so it does not depend on the ad closing properly.
    if (finished)
        DailyChallengeMgr::getInstance()->setChallengeState(data->getChallengeKey(), 1);
    // Kept in a member because showChallengeResult may run only after the ad has closed.
    challengePercent = percentOf(score, dstScoreNum);
    eng::logInfo("NewGameTopLayer: the daily challenge ended %s at %.1f %% of its target",
                 finished ? "won" : "short", static_cast<double>(challengePercent));
    // True here means that an ad is ready to be shown, as the branch shows it straight away.
    if (CPlatformDelegate::isFullAdFinished()) {
        // The reference keeps the bar alive until the ad closes. If the bar has been taken off its
        // parent by then, the result is dropped, so it cannot replace a screen the player has
        // since moved to.
        eng::RefPtr<NewGameTopLayer> keep(this);
        // Set before the ad is started, so that even an immediate close finds its callback.
        CPlatformDelegate::getInstance()->setFullAdClosedCallback([keep, finished] {
            if (keep->getParent())
                keep->showChallengeResult(finished);
        });
        CPlatformDelegate::setGameInfo("challengemode", "gameover", "");
        CPlatformDelegate::doShowInterstitialAd();
        return;
    }
    // This may switch the scene and take the bar down, so only static calls follow it and no
    // member is touched.
    showChallengeResult(finished);
    CPlatformDelegate::doEventByName("ad_fullscreen_blank");
    CPlatformDelegate::doEventByName("ad_fullscreen_blank_not_ready");
}

void NewGameTopLayer::showChallengeResult(bool finished) {
    // Won: the calendar comes first and holds the day back until the result's star lands on it.
    // Missed: the result is the only screen, with its replay and calendar buttons.
    eng::RefPtr<NewGameTopLayer> keep(this);  // the switch below removes the game screen
    const float percent = challengePercent;
    // A win without a calendar to show falls through to the single result screen below.
    if (finished && challengeCalendarExists()) {
        SceneManager* scenes = SceneManager::getInstance();
        // The calendar moves its selection off a won day as it opens; the day just won stays the
        // current one until the result's star lands on it.
        const std::string day = GameData::getInstance()->getChallengeKey();
        scenes->gotoChallenge(false);
        GameData::getInstance()->setChallengeKey(day);
        // The cast gives null when the current layer is not the calendar; the sign is then left
        // alone and the result is still shown.
        if (auto* calendar = dynamic_cast<ChallengeView*>(scenes->getCurrentLayer()))
            calendar->setNeedSelectSign(false);
        // Opened only after the switch, so that it stands over the calendar and not on the game
        // screen being left.
        DialogMgr::getInstance()->showOverChallengeDialog(percent >= 100.f, percent);
        return;
    }
    OverChallengeView* view = OverChallengeView::create();
    // Without a view there is nothing to enter, so the player is sent to the calendar instead of
    // staying on a bar whose controls are disabled.
    if (!view) {
        eng::logError("NewGameTopLayer: no challenge result view; back to the calendar");
        backToChallengeHome();
        return;
    }
    view->setFinishState(false);
    view->setFinishPercent(percent);
    SceneManager::getInstance()->enterNextSingleSceneImmediately(SCENE_GAME_OVER, view);
}
