/*
 * Runs the end-of-game screen as a timed sequence. onEnter counts the game, builds the background,
 * submits the score and arms the rating prompt; initBGView either fills the panel at once or hands
 * over to runCelebration, whose last action calls initSceneView. That method fills the panel,
 * starts the count-up and adds the buttons. The new-record flag must be set before onEnter, which
 * picks the branch by it. The entered, sceneViewBuilt and leaving flags keep the entry work, the
 * panel's contents and the scene switch from happening twice.
 */
#include "game/NewGameOverLayer.h"

#include <string>

#include "app/AssetCatalogue.h"
#include "app/SceneManager.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "home/RateDataMgr.h"
#include "home/RateLayer_Intercept.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GameCenterPlatform.h"
#include "platform/RankBoard.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/MySprite.h"
#include "ui/widgets/UiHelpers.h"

namespace {
constexpr const char* kDigits = "img/num_score.png";
constexpr const char* kMask = "new_common/mask.9.png";
constexpr const char* kPlayPicture = "new_common/challenge_btn.png";
constexpr const char* kCupLight = "over/cup_light.png";
constexpr const char* kNewBestCup = "over/new_best_cup.png";
constexpr const char* kCountKey = "score_update";
constexpr float kButtonY = 266.f;

// Looks the frame up without creating a sprite, so initSceneView can test for a picture it cannot
// do without.
bool hasFrame(const char* name) {
    return eng::SpriteFrameCache::get().getSpriteFrameByName(name) != nullptr;
}

// wait; show at scale 0.01; to 1.2 in 0.2 s; to 1.0 in 0.1 s.
eng::FiniteTimeAction* popIn(float delay) {
    // The node stays hidden during the delay, and its scale is set only when it appears, so
    // callers hide it first and need not prepare the scale. The whole action lasts the delay plus
    // 0.3 s.
    return eng::Sequence::create(eng::DelayTime::create(delay), eng::CallFuncN::create([](eng::Node* n) {
                                     n->setVisible(true);
                                     n->setScale(0.01f);
                                 }),
                                 eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.1f, 1.0f));
}

// Stretches the nine-slice mask to the window size and centres it. Returns null when the frame
// cannot be made, which callers treat as having no dimming.
eng::Node* dimMask(const eng::Size& win, uint8_t opacity) {
    eng::Node* mask = BasicLayer::createSlicedFrame(kMask, 2.f, win);
    if (mask) {
        mask->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        mask->setPosition(win.width / 2, win.height / 2);
        mask->setOpacity(opacity);
    }
    return mask;
}
}  // namespace

NewGameOverLayer::NewGameOverLayer() {
    // The game screen locked touches when the game ended; this screen takes them.
    GameData::getInstance()->setIsDisableTouchState(false);
}

NewGameOverLayer::~NewGameOverLayer() {
    // Scheduled callbacks capture this, so none may remain once the object is gone.
    unscheduleAllCallbacks();
    CPlatformDelegate::onPageEnd(kPageName);
}

NewGameOverLayer* NewGameOverLayer::create() {
    // A failed init releases the only reference. On success the layer is autoreleased, so a caller
    // that wants to keep it must add it to a parent or retain it.
    auto* layer = new NewGameOverLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::Scene* NewGameOverLayer::createScene(bool newRecord) {
    eng::Scene* scene = eng::Scene::create();
    NewGameOverLayer* layer = create();
    if (!scene || !layer)
        return scene;
    layer->setName(kName);
    // Must come before the scene is run: onEnter reads the flag through initBGView, and a later
    // change would not bring the celebration back.
    layer->setIsNewRecord(newRecord);
    scene->addChild(layer);
    return scene;
}

bool NewGameOverLayer::init() {
    if (!BasicLayer::init())
        return false;
    GameData* data = GameData::getInstance();
    // Counts screens created, while countGame counts games when the screen first enters.
    data->setGameOverTimes(data->getGameOverTimes() + 1);
    return true;
}

void NewGameOverLayer::onEnter() {
    BasicLayer::onEnter();
    // onEnter can run again if the layer is taken out and put back. Without this guard the game
    // would be counted twice and the whole view built a second time.
    if (entered)
        return;
    entered = true;
    setKeyboardEnabled(true);
    // Runs before checkRatePrompt below, which needs the played count to include this game.
    countGame();
    initBGView();
    submitScore(GameData::getInstance()->getCurScoreNum());
    // Nothing under the result screen hears a touch; its own buttons are drawn above and hear first.
    eng::TouchListener* swallow = eng::TouchListener::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    eng::Director::getInstance()->getInputDispatcher().addTouchListener(swallow, this);
    checkRatePrompt();
}

void NewGameOverLayer::onExit() {
    // Drops a pending rating prompt, count-up tick or sound stop, so none of them fires on a
    // screen that has left.
    unscheduleAllCallbacks();
    // The game service's connected callback that the rank button sets belongs to this screen and
    // goes with it here, so a sign-in that completes later opens no leaderboard from a screen that
    // has gone.
    GameCenterPlatform::clearConnectedCallback();
    BasicLayer::onExit();
}

void NewGameOverLayer::countGame() {
    GameData* data = GameData::getInstance();
    const int played = data->getGamePlayedTimes() + 1;
    data->setGamePlayedTimes(played);
    // Worked out again after each game, so a changed remote threshold takes effect here. With a
    // threshold of 5, the fifth game opens the pack; raising the threshold to 8 would close it
    // again after the sixth.
    data->setIsRotatePackOpen(played >= CPlatformDelegate::getRemoteIntValue("Rotate_Gift_Unlock"));
    // Tests for equality, so the event goes out on the third game and not on later ones.
    if (played == 3) {
        eng::logTrace("NewGameOverLayer: third game played, fan event");
        CPlatformDelegate::logFans();
    }
}

void NewGameOverLayer::checkRatePrompt() {
    GameData* data = GameData::getInstance();
    // Classic games and finished challenges count together: 6 games and 2 challenges give 8. The
    // same sum is stored below when the prompt is scheduled.
    const int m = data->getGamePlayedTimes() + DailyChallengeMgr::getInstance()->getFinishChallengeCount();
    if (!RateDataMgr::isDueAfterClassicGame(m, data->getBestScoreNum()) ||
        !RateDataMgr::getIntance()->shouldShow())
        return;
    // Stored when the prompt is scheduled, not when it appears, so leaving within the delay still
    // uses up this turn.
    data->setShowRatePlayedTimes(m);
    scheduleOnce([this](float dt) { onDelayRateShow(dt); }, kRateDelay, "rate_show");
}

void NewGameOverLayer::onDelayRateShow(float) {
    // The prompt is added beside this screen, under the same parent, so its z-order is compared
    // with the screen's and not with the panel's. Without a parent there is nowhere to show it.
    eng::Node* parent = getParent();
    if (!parent)
        return;
    RateLayer_Intercept* rate = RateLayer_Intercept::create();
    if (!rate)
        return;
    rate->setName(RateLayer_Intercept::kName);
    parent->addChild(rate, RateLayer_Intercept::kZOrder);
}

void NewGameOverLayer::initBGView() {
    if (eng::Node* mask = dimMask(winSize_, 200))
        addChild(mask, -1);
    // A missing picture gives a placeholder and a log line: the result always has its panel.
    panel = eng::Sprite::create("img/bg_dialog.png");
    panel->setPosition(winWidth_ * 0.5f, winHeight_ * 0.54f);
    addChild(panel, 1);
    // Kept in a field because runCelebration works out its landing point from it and both
    // initSceneView and initNormalBtnView lay out their parts by it.
    panelSize = panel->getContentSize();
    // Without a new best the contents are built straight away. Otherwise the panel stays hidden
    // until the celebration's closing callback calls initSceneView.
    if (!isNewRecord) {
        initSceneView();
        return;
    }
    panel->setVisible(false);
    // A second, lighter dimming at layer 2, between the panel at 1 and the celebration at 3. It
    // removes itself after 0.75 s.
    if (eng::Node* flash = dimMask(winSize_, 90)) {
        addChild(flash, 2);
        flash->runAction(eng::Sequence::create(eng::DelayTime::create(0.75f), eng::RemoveSelf::create()));
    }
    runCelebration();
    Audio::getInstance()->playEffect("audio/overNewRecord.mp3");
}

// Animates a container that holds the cup, splash, wings and lights, so they move and scale
// together. The container's steps add up to 0.2 + 0.1 + 1.5 + 0.1 + 0.2 = 2.1 s, the value of
// kCelebrationTime; changing one means changing the other. The decorations remove themselves
// before that, the splash last at 1.8 s.
void NewGameOverLayer::runCelebration() {
    eng::SpriteFrame* cupFrame = eng::SpriteFrameCache::get().getSpriteFrameByName(kNewBestCup);
    eng::Node* c = eng::Node::create();
    c->setName("new_best_celebration");
    c->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (cupFrame) {
        eng::Sprite* cup = eng::Sprite::createWithSpriteFrame(cupFrame);
        c->setContentSize(cup->getContentSize());
        cup->setPosition(cup->getContentSize().width / 2, cup->getContentSize().height / 2);
        c->addChild(cup);
    } else {
        eng::logWarning("NewGameOverLayer: no frame %s; the celebration runs without its cup", kNewBestCup);
    }
    // Both are zero when the cup frame is missing, since the container then has no size. The
    // splash and wings gather at its origin, and the sequence still runs to its end and builds the
    // panel.
    const float w = c->getContentSize().width, h = c->getContentSize().height;
    const float W = winWidth_, H = winHeight_;
    c->setPosition(W * 0.5f, H * 0.58f - 20.f);
    c->setScale(0.01f);
    addChild(c, 3);
    // Turns a height of 515 inside the panel into this layer's coordinates by starting from the
    // panel's bottom edge. The container shrinks to 0.52 on the way, the scale of the cup
    // initSceneView puts there, so one replaces the other without a jump in size.
    const eng::Vec2 landing(panel->getPositionX(), panel->getPositionY() - panelSize.height / 2 + 515.f);
    c->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.4f),
                           eng::MoveTo::create(0.2f, eng::Vec2(W * 0.5f, H * 0.58f))),
        eng::ScaleTo::create(0.1f, 1.2f), eng::DelayTime::create(1.5f), eng::ScaleTo::create(0.1f, 1.4f),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, 0.52f), eng::MoveTo::create(0.2f, landing)),
        eng::CallFunc::create([this] {
            // The panel's own cup takes the celebration's place.
            removeChildByName("new_best_celebration");
            initSceneView();
        })));

    if (eng::Sprite* splash = eng::Sprite::createWithSpriteFrameName("over/best_splash.png")) {
        splash->setPosition(w / 2, h / 2);
        splash->setOpacity(125);
        splash->setScale(0.1f);
        c->addChild(splash, -2);
        splash->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.2f),
            eng::Spawn::create(eng::MoveBy::create(0.2f, eng::Vec2(0, 20)), eng::ScaleTo::create(0.2f, 1.3f)),
            eng::CallFuncN::create([](eng::Node* n) {
                // Started as a separate action because an endless one cannot be a step of a
                // sequence that has to go on. It ends when the splash is removed.
                n->runAction(eng::RepeatForever::create(eng::RotateBy::create(6.f, 180.f)));
            }),
            eng::DelayTime::create(1.2f), eng::ScaleTo::create(0.2f, 0.1f), eng::RemoveSelf::create()));
    }
    // One left-wing picture serves both sides. The second pass flips it and mirrors the anchor
    // (0.925 becomes 0.075), so each wing turns about its inner root.
    for (int side = 0; side < 2; ++side) {
        eng::Sprite* wing = eng::Sprite::createWithSpriteFrameName("over/new_best_wing_left.png");
        if (!wing)
            break;
        const float turn = side == 0 ? 30.f : -30.f;
        wing->setFlippedX(side == 1);
        wing->setAnchorPoint(side == 0 ? eng::Vec2(0.925f, 0.2f) : eng::Vec2(0.075f, 0.2f));
        wing->setPosition(w * (side == 0 ? 0.45f : 0.55f), h * 0.285f);
        // Starts turned back by the same angle that the opening move adds, so the wing stands
        // upright when fully open: -30 + 30 = 0 on the first side.
        wing->setRotation(-turn);
        wing->setScale(0.02f);
        c->addChild(wing, -1);
        wing->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.2f),
            eng::Spawn::create(eng::ScaleTo::create(0.2f, 1.0f), eng::RotateBy::create(0.2f, turn)),
            eng::DelayTime::create(1.0f),
            eng::Spawn::create(eng::ScaleTo::create(0.2f, 0.02f), eng::RotateBy::create(0.2f, -turn)),
            eng::RemoveSelf::create()));
    }
    // The waits are 0.2 s apart so the lights twinkle in turn. The later one is finished at 0.7 +
    // 0.3 + 0.4 + 0.2 = 1.6 s, before the container starts to shrink.
    const struct {
        eng::Vec2 at;
        float wait;
    } lights[] = {{eng::Vec2(75, 222), 0.5f}, {eng::Vec2(206, 137), 0.7f}};
    for (const auto& l : lights) {
        eng::Sprite* light = eng::Sprite::createWithSpriteFrameName("over/best_light.png");
        if (!light)
            break;
        light->setPosition(l.at);
        light->setOpacity(0);
        light->setScale(0.1f);
        c->addChild(light);
        light->runAction(eng::Sequence::create(
            eng::DelayTime::create(l.wait),
            eng::Spawn::create(eng::FadeIn::create(0.3f), eng::ScaleTo::create(0.3f, 1.0f)),
            eng::DelayTime::create(0.4f),
            eng::Spawn::create(eng::FadeOut::create(0.2f), eng::ScaleTo::create(0.2f, 0.2f)),
            eng::RemoveSelf::create()));
    }
}

// The digit strip starts at '0' with cells of 28 by 41, so the text should hold digits only. If
// the strip cannot be loaded, a label in the language's font takes its place; the result can still
// be null when that fails too.
eng::Label* NewGameOverLayer::numberLabel(const std::string& text) const {
    eng::Label* l = eng::Label::createWithCharMap(kDigits, 28, 41, '0');
    if (!l) {
        eng::logWarning("NewGameOverLayer: no digit strip %s; the score is drawn as text", kDigits);
        l = eng::Label::createWithTTF(text, MultiLanguageManager::getInstance()->getLanguageFont(), 40);
    }
    if (l) {
        l->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        l->setString(text);
    }
    return l;
}

void NewGameOverLayer::initSceneView() {
    // Reached either directly from initBGView or from the celebration's end. A second call would
    // double every child of the panel and restart the count-up.
    if (sceneViewBuilt || !panel)
        return;
    sceneViewBuilt = true;
    const float W = panelSize.width, H = panelSize.height;
    panel->setVisible(true);
    // With a new best the panel simply appears, because the cup has just landed on that spot and a
    // bounce would shift it.
    if (!isNewRecord)
        panel->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.05f), eng::ScaleTo::create(0.1f, 1.0f)));

    if (eng::Sprite* ribbon = eng::Sprite::create("img/bg_dialog_flag.png")) {
        ribbon->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        ribbon->setPosition(W / 2, H - 108);
        panel->addChild(ribbon);
    }
    if (eng::Sprite* title = eng::Sprite::createWithSpriteFrameName("dialog/title_bg.png")) {
        title->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        title->setPosition(W / 2, H);
        panel->addChild(title, 1);
        if (eng::Sprite* words = eng::Sprite::createWithSpriteFrameName("over/title_english.png")) {
            words->setPosition(title->getContentSize().width / 2, title->getContentSize().height / 2);
            title->addChild(words);
        }
    }

    GameData* data = GameData::getInstance();
    eng::Sprite* bestCaption = createLanguageSprite("best_");
    bestCaption->setPosition(W / 2 - 160, 550);
    panel->addChild(bestCaption, 1);
    if (eng::Label* best = numberLabel(std::to_string(data->getBestScoreNum()))) {
        best->setName("over_best_score");
        best->setPosition(W / 2 - 160, 490);
        panel->addChild(best, 1);
    }
    eng::Sprite* scoreCaption = createLanguageSprite("over_score_");
    scoreCaption->setPosition(W / 2 + 160, 550);
    panel->addChild(scoreCaption, 1);
    // Starts at "0"; onScoreUpdate writes the rising values into it.
    scoreLabel = numberLabel("0");
    if (scoreLabel) {
        scoreLabel->setName("over_score");
        scoreLabel->setPosition(W / 2 + 160, 490);
        panel->addChild(scoreLabel, 1);
    }

    // Checked before the count-up is scheduled and before the buttons are made, so the early
    // return leaves neither of them behind while the app ends.
    if (!hasFrame(kCupLight)) {
        AssetCatalogue::reportFatal(std::string("NewGameOverLayer: no frame ") + kCupLight +
                                    "; the app ends");
        eng::Director::getInstance()->end();
        return;
    }
    eng::Sprite* cupLight = eng::Sprite::createWithSpriteFrameName(kCupLight);
    cupLight->setPosition(W / 2, 502);
    panel->addChild(cupLight, 1);
    if (isNewRecord) {
        if (eng::ParticleSystem* stars = eng::ParticleSystem::create("particle/levelup.plist")) {
            stars->setAutoRemoveOnFinish(true);
            stars->setPosition(W / 2, 502);
            panel->addChild(stars, 2);
        }
        if (eng::Sprite* cup = eng::Sprite::createWithSpriteFrameName(kNewBestCup)) {
            cup->setPosition(W / 2, 502);
            // Same scale as the end of the celebration, whose cup this one replaces.
            cup->setScale(0.52f);
            panel->addChild(cup, 2);
        }
    } else if (eng::Sprite* cup = eng::Sprite::createWithSpriteFrameName("over/cup.png")) {
        cup->setPosition(W / 2, 500);
        panel->addChild(cup, 2);
    }

    // The score is copied once, so the count-up has a fixed end even if the store's value changes
    // while it runs.
    finalScore = data->getCurScoreNum();
    shownScore = 0;
    scoreTicks = 0;
    scoreStep = scoreStepFor(finalScore);
    schedule([this](float dt) { onScoreUpdate(dt); }, scoreIntervalFor(finalScore), 0u, 0.f, kCountKey);
    scoreSoundId = Audio::getInstance()->playEffect("audio/scoreUpdate.mp3");
    scheduleOnce([this](float dt) { onScoreUpdateSoundEnd(dt); }, 1.0f, "score_sound_end");
    if (scoreLabel) {
        scoreLabel->setScale(0.01f);
        scoreLabel->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f), eng::ScaleTo::create(0.1f, 1.0f)));
    }
    initNormalBtnView();
}

// Divides the score by 40 and rounds up, so at most 40 steps reach it. 1000 gives 25, exactly 40
// steps; 45 gives 1 + 1 = 2, which takes 23 steps and is cut from 46 to 45 on the last. Scores up
// to 40 go up by one, and zero still gets a step of 1.
int NewGameOverLayer::scoreStepFor(int score) {
    if (score <= 40)
        return 1;
    return score / 40 + (score % 40 != 0 ? 1 : 0);
}

float NewGameOverLayer::scoreIntervalFor(int score) {
    if (score <= 0)
        return 0.3f;
    if (score <= 4)
        return 0.1f;
    if (score <= 9)
        return 0.04f;
    if (score <= 19)
        return 0.02f;
    if (score <= 39)
        return 0.015f;
    return 0.016f;
}

void NewGameOverLayer::onScoreUpdate(float) {
    ++scoreTicks;
    shownScore += scoreStep;
    // Also covers a score of zero: the first tick reaches 1, is pulled back to 0 and stops the
    // schedule.
    if (shownScore >= finalScore) {
        shownScore = finalScore;
        unschedule(kCountKey);
    }
    if (scoreLabel)
        scoreLabel->setString(std::to_string(shownScore));
}

void NewGameOverLayer::onScoreUpdateSoundEnd(float) {
    // An id of zero or less counts as no sound playing. The id is cleared afterwards so that a
    // later call cannot stop another effect.
    if (scoreSoundId > 0)
        Audio::getInstance()->stopEffect(scoreSoundId);
    scoreSoundId = -1;
}

// Makes one round button of the row, hidden until its pop-in starts after the given delay. The
// click is a member pointer, so the three buttons share this code and differ only in picture,
// place and handler. Returns null, with nothing added, when the sprite cannot be made.
MySprite* NewGameOverLayer::rowButton(const char* name, const char* icon, float x, float delay,
                                      void (NewGameOverLayer::*click)()) {
    MySprite* b = MySprite::createWithSpriteFrameName(
        "game/btn_violet.png", icon, [this, click](eng::Ref*) { (this->*click)(); }, CLICK_EFFECT_SCALE2);
    if (!b)
        return nullptr;
    b->setName(name);
    b->setPosition(x, kButtonY);
    b->setVisible(false);
    panel->addChild(b, 3);
    b->runAction(popIn(delay));
    return b;
}

void NewGameOverLayer::initNormalBtnView() {
    const float W = panelSize.width;
    homeButton =
        rowButton("btn_over_home", "game/btn_home.png", W / 2 - 172, 1.1f, &NewGameOverLayer::onHomeClicked);
    rankButton = rowButton("btn_over_rank", "game/btn_violet_ranking.png", W / 2, 1.25f,
                           &NewGameOverLayer::onRankClicked);
    shareButton = rowButton("btn_over_share", "game/btn_violet_share.png", W / 2 + 172, 1.4f,
                            &NewGameOverLayer::onShareClicked);

    // The placeholder keeps the picture's size available, and that size becomes the touch area of
    // the empty button around it.
    eng::SpriteFrame* frame = eng::SpriteFrameCache::get().getSpriteFrameOrPlaceholder(kPlayPicture);
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrame(frame);
    playButton = MySprite::createEmpty(
        picture->getContentSize(), [this](eng::Ref*) { onPlayAgainClicked(); }, CLICK_EFFECT_SCALE2);
    if (!playButton)
        return;
    playButton->setName("btn_play_again");
    playButton->setIsOnlyOnceClick(true);
    playButton->setPosition(W / 2, 130);
    playButton->setVisible(false);
    const eng::Size size = playButton->getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    playButton->addChild(picture);
    if (eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("over/btn_play_icon.png")) {
        icon->setPosition(picture->getContentSize().width / 2, picture->getContentSize().height / 2);
        picture->addChild(icon);
    }
    panel->addChild(playButton, 3);
    // The pop-in ends at 1.8 + 0.3 = 2.1 s and the breathing starts one second later. It is
    // started from a callback so that it begins from the final scale.
    playButton->runAction(eng::Sequence::create(
        popIn(1.8f), eng::DelayTime::create(1.0f),
        eng::CallFuncN::create([](eng::Node* n) { n->runAction(getBreathAni(0.01f, 0.5f, 0.95f)); })));
    // Timed on the picture itself, so the sweep never outlives it.
    picture->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.1f), eng::CallFuncN::create([](eng::Node* n) {
            createSlashOnNode(n, kPlayPicture, "flash.png", 0.6f, 0.01f, true, 2.f, 0.01f);
        })));
}

void NewGameOverLayer::onHomeClicked() {
    // Shares its flag with play again, so a quick tap on both buttons makes one scene switch.
    if (leaving)
        return;
    leaving = true;
    SceneManager::getInstance()->replaceScene("HomeLayer");
}

void NewGameOverLayer::onRankClicked() {
    // The best score goes to the leaderboard: submitted and shown when the player is signed in,
    // otherwise after the sign-in this asks for.
    RankBoard::onRankButton();
}

void NewGameOverLayer::submitScore(int score) {
    // The high board above 500,000, else the regular board; nothing while signed out.
    RankBoard::submitScore(score);
}

void NewGameOverLayer::showRankBoard() {
    // The high board for a player above 500,000 there or locally, else the regular board.
    RankBoard::showRankBoard();
}

std::string NewGameOverLayer::shareTextFor(const std::string& text, int score) {
    const size_t at = text.find("%d");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + std::to_string(score) + text.substr(at + 2);
}

void NewGameOverLayer::onShareClicked() {
    CPlatformDelegate::doShareText(
        shareTextFor(getLocalString("share_google"), GameData::getInstance()->getCurScoreNum()));
}

void NewGameOverLayer::onPlayAgainClicked() {
    if (leaving)
        return;
    leaving = true;
    // The switch to the game is immediate and removes this screen while its button is handling
    // the click.
    eng::RefPtr<NewGameOverLayer> keep(this);
    GameData* data = GameData::getInstance();
    // The revive amounts live in the shared store and would otherwise carry over into the next
    // game.
    data->setReviveBeforeScore(0);
    data->setReviveLaterAddScore(0);
    // The saved game was discarded when the game ended, so the game screen starts a new one.
    SceneManager::getInstance()->replaceScene("GameLayer");
}
