/*
 * Runs a button that gathers star energy, turns six steps into one stored rotation and spends a
 * rotation when pressed. addStep and the full-reward event raise the counts; updateProgressView
 * and updateVideoAdsView then draw the bar, badge, glow and video offer from rotateNum, curSteps
 * and isInRotateStatus. A press runs through the touch handlers to useRotate, which spends a
 * rotation and calls the owner's callback, or opens the offer dialog, whose reward returns to
 * useRotate with byVideo set. The callback has to set the rotate status before the views are
 * redrawn, because the offer is hidden by that flag. Touch listeners are registered in onEnter and
 * taken off in onExit.
 */
#include "board/RotateButton.h"

#include <cstdio>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/GameBoard.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/VideoOfferParams.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/DialogMgr.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/UiHelpers.h"
#include "ui/widgets/vokUIProgressBar.h"

namespace {

// The arrow is found again by this name, which keeps updateProgressView from adding a second one
// and lets stopRotateEnableEffect remove it.
constexpr const char* kArrowName = "rotateLightArmature";
// The order matters: startRotateEnableEffect uses entries 0 and 1 for the two particle rounds, 2
// for the ring and 3 for the mask.
const char* const kFullEffectNames[] = {"fullEnergyRoundParticle1", "fullEnergyRoundParticle2",
                                        "fullEnergyRingArmature", "fullEnergyEnergyMaskArmature"};

bool inChallenge() {
    return GameData::getInstance()->getGameMode() == GameMode::DailyChallenge;
}
bool inActivity() {
    return GameData::getInstance()->getGameMode() == GameMode::Activity;
}

// A named effect child at the button's centre; null (and nothing added) when the asset is missing.
eng::Node* addArmature(eng::Node* parent, const std::string& motion, float scale, int z,
                       const std::string& name, const std::string& armature = "starsblast") {
    eng::Armature* a = eng::Armature::create(armature);
    if (!a)
        return nullptr;
    a->setScale(scale);
    a->setPosition(parent->getContentSize().width / 2, parent->getContentSize().height / 2);
    a->setName(name);
    a->play(motion);
    parent->addChild(a, z);
    return a;
}

}  // namespace

RotateButton::RotateButton() = default;

RotateButton::~RotateButton() {
    // The observers registered in init capture this, so they must be gone before the object is.
    GameNotify::forgetAll(this);
    if (listener_)
        listener_->release();
    if (videoListener_)
        videoListener_->release();
}

RotateButton* RotateButton::create() {
    return create(0, 0);
}

RotateButton* RotateButton::create(int rotateNum, int curSteps) {
    // The new object starts with one reference. A failed init releases it, which destroys it; a
    // good one is autoreleased, so the caller has to retain it or add it to a parent to keep it.
    auto* b = new RotateButton();
    // Both counts are set before init because initView draws the first bar and badge from them.
    b->rotateNum = rotateNum;
    b->curSteps = curSteps;
    if (!b->init()) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool RotateButton::init() {
    if (!Node::init())
        return false;
    // Input scripts press it by this name.
    setName(kNodeName);
    isAcceptVideoAds = eng::KeyValueStore::get().getBoolForKey("video_ads_accept", false);
    GameNotify::observe(this, GameEvents::kRotateEnable, [this](eng::Ref* p) { onRotateEnableNotified(p); });
    GameNotify::observe(this, GameEvents::kFullRewardGetRotate,
                        [this](eng::Ref* p) { onFullRewardGetNotified(p); });
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRevive, [this](eng::Ref* p) { onGameReviveNotified(p); });
    listener_ = eng::TouchListener::createSwallowingFor(this);
    // The button holds its own reference, so the listener outlives its removal in onExit and can
    // be registered again in onEnter. The destructor gives the reference back.
    listener_->retain();
    initView();
    return true;
}

void RotateButton::initView() {
    eng::Sprite* bg = eng::Sprite::create("rotate/bg.png");
    // Without the pictures the button still counts and reacts; it has a fallback size so it can be
    // pressed.
    if (bg) {
        // The content size comes first: the centre used for the layers below, the effects and the
        // touch area are derived from it.
        setContentSize(bg->getContentSize());
        bg->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(bg, 0);
    } else {
        eng::logWarning("RotateButton::initView data wrong:%s", "rotate/bg.png");
        setContentSize(eng::Size(110, 110));
    }
    const eng::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    // The energy fills the kit's two-layer bar from the bottom edge up; the button's disc is its
    // back, so the bar has none of its own. In the kit's table the vertical direction with its
    // midpoint on the bottom edge is PROGRESS_TOP_TO_BOTTOM.
    energyBar = vokUIProgressBar::create("rotate/energy.png", "");
    if (energyBar) {
        energyBar->setDirection(PROGRESS_TOP_TO_BOTTOM);
        energyBar->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        energyBar->setPosition(centre);
        addChild(energyBar, 1);
    }
    if (eng::Sprite* outer = eng::Sprite::create("rotate/outer.png")) {
        outer->setPosition(centre);
        addChild(outer, 1);
    }
    if (eng::Sprite* cover = eng::Sprite::create("rotate/cover.png")) {
        cover->setPosition(centre);
        addChild(cover, 2);
    }
    // Created from numBgFile, the name updateNumBg later compares with to see whether the picture
    // has to change.
    numBg = eng::Sprite::create(numBgFile);
    if (numBg) {
        numBg->setPosition(centre + eng::Vec2(30, -22));
        numBg->setScale(0.7f);
        addChild(numBg, 3);
        // The character map starts at '0' with cells of 21 by 26, so the label can show the digits
        // of rotateNum. It is a child of the badge and is therefore hidden along with it.
        numLabel = eng::Label::createWithCharMap("img/num_rotate.png", 21, 26, '0');
        if (numLabel) {
            numLabel->setPosition(numBg->getContentSize().width / 2, numBg->getContentSize().height / 2);
            numBg->addChild(numLabel);
        }
    }
    videoNode = eng::Node::create();
    videoNode->setContentSize(eng::Size(74, 55));
    videoNode->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    videoNode->setPosition(centre + eng::Vec2(38, -22));
    videoNode->setScale(0.85f);
    videoNode->setVisible(false);
    addChild(videoNode, 3);
    // The offer is its own touch area; it hears touches only while shown and the button is enabled.
    videoListener_ = eng::TouchListener::create();
    videoListener_->retain();
    videoListener_->setSwallowTouches(true);
    videoListener_->onTouchBegan = [this](eng::Touch* t, eng::InputEvent*) {
        // Returning false leaves the touch to other listeners. Visibility is tested by hand here,
        // since the node stays in place while the offer is hidden.
        if (!videoNode->isVisible() || !isEnable || !GameData::getInstance()->canOperate())
            return false;
        // The test runs in the node's own space, so the 0.85 scale is already accounted for: the
        // 74 wide area covers about 63 units of the button.
        const eng::Size s = videoNode->getContentSize();
        return eng::Rect(0, 0, s.width, s.height)
            .containsPoint(videoNode->convertToNodeSpace(t->getLocation()));
    };
    videoListener_->onTouchEnded = [this](eng::Touch* t, eng::InputEvent*) {
        // The finger must also lift over the offer; sliding off before letting go drops the press.
        const eng::Size s = videoNode->getContentSize();
        if (eng::Rect(0, 0, s.width, s.height).containsPoint(videoNode->convertToNodeSpace(t->getLocation())))
            onVideoBtnCallback();
    };
    videoAnim = eng::Armature::create("jumps");
    if (videoAnim) {
        videoAnim->setScale(0.7f);
        videoAnim->setPosition(37, 27.5f);
        videoNode->addChild(videoAnim);
    }
    // The shown steps start level with the real ones, so a button created with steps shows its bar
    // at once, without the fill animation.
    showSteps = static_cast<float>(curSteps);
    updateProgressView();
    // The offer follows the video's readiness while the button is usable.
    schedule(
        [this](float) {
            if (isEnable && !isInRotateStatus)
                updateVideoAdsView();
        },
        5.f, "videoOfferCheck");
}

// ---- energy ---------------------------------------------------------------------------------------

void RotateButton::addStep() {
    // The sound is picked by the steps held before this one, so six stars in a row from empty play
    // starAdd0 to starAdd5. The buffer has room to spare: even an 11 character int gives 28
    // characters and the terminator.
    char sound[40];
    std::snprintf(sound, sizeof sound, "audio/starAdd%d.mp3", curSteps);
    Audio::getInstance()->playEffect(sound);
    curSteps += 1;
    // With 5 steps held, the next star makes 6, which becomes 0 steps and one more rotation.
    if (curSteps >= MAXSteps) {
        curSteps -= MAXSteps;
        rotateNum += 1;
    }
    // When the step completed a rotation, curSteps is 0 and this redraws at once; otherwise the
    // bar creeps up to the new step.
    updateProgressByAni(1);
    // The flash takes itself off after one second, so stars landing quickly may overlap without
    // piling up for good.
    if (eng::Node* light = addArmature(this, "Animation1", 0.6f, 1, "starLight", "Starslight")) {
        light->runAction(eng::Sequence::create(eng::DelayTime::create(1.f), eng::RemoveSelf::create()));
    }
    // The classic save holds the classic game only: a star in another mode must not overwrite it.
    // The daily challenge keeps its own save, written by the holder in that mode. A star landing
    // between a drop and its resolution leaves the save to that move (0.1 s later, with this step):
    // saved now, the game would hold the dropped squares with their lines not yet cleared and an
    // emptied tray.
    // The first-run lesson is no game to keep: its stars leave the save alone.
    GameLayerData* layerData = GameLayerData::getIntance();
    GameBoard* board = layerData->getGameBoard();
    // The board may be absent, in which case no move can be pending and the save goes ahead.
    if (!inActivity() && layerData->getIsToturialGuided() && !(board && board->isResolvingMove()))
        layerData->saveGameInfo();
}

// The clamped value is remembered even when there is no bar picture, so the fill can still be read
// back through getProgressPercent.
void RotateButton::setBarPercent(float percent) {
    barPercent = clampPercent(percent);
    if (energyBar)
        energyBar->setPercentage(barPercent);
}

float RotateButton::getProgressPercent() const {
    return barPercent;
}

// Moves the shown fill from showSteps up to curSteps in small ticks. A speed of 1 adds 1/20 step
// every 0.025 s, so one step takes about 20 ticks, or half a second; speed 0 or less counts as 1.
void RotateButton::updateProgressByAni(int speed) {
    // A star arriving during the animation replaces the running one. showSteps is kept, so the bar
    // goes on from where it stands.
    unschedule("progressAni");
    // With no steps there is nothing to fill. The full view is drawn right away, which shows a
    // full bar if a rotation is stored and an empty one if not.
    if (curSteps < 1) {
        showSteps = 0.f;
        updateProgressView();
        updateVideoAdsView();
        return;
    }
    showSpeed = speed > 0 ? speed / 20.f : 1.f / 20.f;
    if (showSteps > curSteps)
        showSteps = 0.f;  // a new rotation was completed: the bar starts again from empty
    schedule(
        [this](float) {
            showSteps += showSpeed;
            if (showSteps >= curSteps) {
                // The float sum may overshoot, so the last tick snaps to the exact count. The
                // badge, count text and glow are redrawn here, not on the ticks before.
                showSteps = static_cast<float>(curSteps);
                unschedule("progressAni");
                updateProgressView();
                return;
            }
            setBarPercent(percentOf(showSteps, static_cast<float>(MAXSteps)));
        },
        0.025f, "progressAni");
}

// Redraws bar, glow, arrow and count from the stored numbers. Call it after changing rotateNum or
// curSteps through the setters, since those store the value and draw nothing.
void RotateButton::updateProgressView() {
    if (rotateNum < 1) {
        // For example, 2 of 6 steps fill a third of the bar.
        setBarPercent(percentOf(static_cast<float>(curSteps), static_cast<float>(MAXSteps)));
        stopRotateEnableEffect();
    } else {
        // With a rotation stored and no steps towards the next, the bar shows full rather than
        // empty. One further step drops it to a sixth, while the count still tells of the stored
        // rotation.
        setBarPercent(curSteps == 0 ? 100.f
                                    : percentOf(static_cast<float>(curSteps), static_cast<float>(MAXSteps)));
        startRotateEnableEffect(curSteps == 0);
        // This method runs often, so the arrow is added just when none is there yet.
        if (!getChildByName(kArrowName))
            addArmature(this, "jiantou", 0.6f, 2, kArrowName);
    }
    countText = std::to_string(rotateNum);
    if (numLabel)
        numLabel->setString(countText);
    updateNumBg();
    // The badge and the video offer take nearly the same place, so they are not shown together.
    if (numBg)
        numBg->setVisible(!isVideoOfferShown());
}

void RotateButton::updateNumBg() {
    // From 10 rotations on, the count has two digits and gets the other badge picture.
    const std::string want = rotateNum >= 10 ? "rotate/num_bg_2.png" : "rotate/num_bg.png";
    if (want == numBgFile || !numBg)
        return;
    // The probe sprite is there to load the picture and lend its texture and rectangle; the badge
    // itself stays, along with its label child and its place.
    eng::Sprite* probe = eng::Sprite::create(want);
    if (!probe) {
        eng::logTrace("updateNumBg pSpriteFrame:%s", want.c_str());
        return;
    }
    numBg->setTexture(probe->getTexture());
    numBg->setTextureRect(probe->getTextureRect());
    // The name is recorded after the swap has worked, so a picture that failed to load is tried
    // again on the next redraw.
    numBgFile = want;
}

// Brings the glow into line with the state and may be called repeatedly: pieces already present
// are found by name and left running. The mask belongs to the full bar, so it is added or removed
// as full changes, while the rest stays.
void RotateButton::startRotateEnableEffect(bool full) {
    for (int k = 0; k < 2; ++k) {
        if (getChildByName(kFullEffectNames[k]))
            continue;
        if (eng::ParticleSystem* p = eng::ParticleSystem::create("particle/starsround.plist")) {
            p->setScale(0.6f);
            p->setName(kFullEffectNames[k]);
            p->setPosition(getContentSize().width / 2, getContentSize().height / 2);
            addChild(p, 1);
        }
    }
    if (!getChildByName(kFullEffectNames[2]))
        addArmature(this, "Light2", 0.5f, 1, kFullEffectNames[2]);
    eng::Node* mask = getChildByName(kFullEffectNames[3]);
    if (full && !mask)
        addArmature(this, "Mask", 0.5f, 1, kFullEffectNames[3]);
    else if (!full && mask)
        mask->removeFromParent();
}

// Removes the glow and the arrow, whichever of them exist. Neither is hidden for later;
// updateProgressView builds them anew when a rotation is available.
void RotateButton::stopRotateEnableEffect() {
    for (const char* name : kFullEffectNames)
        if (eng::Node* n = getChildByName(name))
            n->removeFromParent();
    if (eng::Node* arrow = getChildByName(kArrowName))
        arrow->removeFromParent();
}

void RotateButton::playUseRotateEffect() {
    for (const char* motion : {"Light", "Shandian"}) {
        eng::Armature* a = eng::Armature::create("starsblast");
        if (!a)
            continue;
        a->setScale(0.6f);
        a->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        // A finished effect removes itself through an action rather than directly, so the armature
        // is not taken down from inside its own event callback.
        a->setMovementEventCallFunc([](eng::Armature* self, eng::MovementEvent e, const std::string&) {
            if (e == eng::MovementEvent::Complete)
                self->runAction(eng::RemoveSelf::create());
        });
        // A loop count of 0 plays the motion once, which is what lets the Complete event arrive.
        a->play(motion, 0);
        addChild(a, 2);
    }
    if (eng::ParticleSystem* p = eng::ParticleSystem::create("particle/Starblast_1.plist")) {
        p->setScale(0.6f);
        p->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(p, 2);
    }
}

// ---- using a rotation -----------------------------------------------------------------------------

void RotateButton::useRotate(bool byVideo) {
    if (isGameOver)
        return;
    // A video pays for the rotation it gives: a rotation the player already owns stays stored.
    if (!byVideo) {
        // Without a stored rotation a press on the button body acts like a press on the offer, if
        // that is showing, and does nothing otherwise.
        if (rotateNum < 1) {
            if (videoNode && videoNode->isVisible())
                onVideoBtnCallback();
            return;
        }
        // The count drops before the callback runs, so the owner already sees the new number.
        rotateNum -= 1;
        GameData* data = GameData::getInstance();
        // This counter covers rotations spent from the store; those paid for by a video do not
        // raise it.
        data->setCurGameSpinUseTimes(data->getCurGameSpinUseTimes() + 1);
        if (inActivity())
            CPlatformDelegate::doEventByName("item_activity_spin_click");
    }
    // The callback comes before the redraw: the tray sets isInRotateStatus in it, and
    // updateVideoAdsView below needs that flag to keep the offer hidden during rotate mode.
    if (useRotateCallback)
        useRotateCallback(this);
    updateProgressView();
    updateVideoAdsView();
    // If rotations remain, updateProgressView has just put the glow and arrow back, so they are
    // removed after it. They return when rotate mode ends and the view is redrawn.
    stopRotateEnableEffect();
    playUseRotateEffect();
    Audio::getInstance()->playEffect("audio/starUse.mp3");
}

// ---- video offer ----------------------------------------------------------------------------------

bool RotateButton::isVideoOfferShown() const {
    return videoNode && videoNode->isVisible();
}

const std::string& RotateButton::getCountText() const {
    return countText;
}

// Shows the offer when no rotation is stored, rotate mode is off and a rewarded video is loaded;
// otherwise hides it and brings the badge back. Until the first-run lesson is done it changes
// nothing.
void RotateButton::updateVideoAdsView() {
    if (!videoNode || !GameLayerData::getIntance()->getIsToturialGuided())
        return;
    if (rotateNum >= 1 || isInRotateStatus || !CAdsDelegate::isRewardedAdLoaded()) {
        videoNode->setVisible(false);
        if (videoAnim)
            videoAnim->stop();
        if (numBg)
            numBg->setVisible(true);
        return;
    }
    // Acts on the change from hidden to shown, so the repeated check from the schedule does not
    // restart the animation.
    if (!videoNode->isVisible()) {
        videoNode->setVisible(true);
        if (numBg)
            numBg->setVisible(false);
        if (videoAnim)
            videoAnim->play("Animation_jumps", 1);
    }
}

void RotateButton::onVideoBtnCallback() {
    if (isGameOver)
        return;
    // The press is reported and the menu closed before the video is looked at, so both happen even
    // if the video is no longer ready.
    CPlatformDelegate::doEventByName("spin_click");
    if (inChallenge())
        CPlatformDelegate::doEventByName("item_challenge_spin_click");
    GameNotify::post(GameEvents::kCloseMenu);
    if (!CAdsDelegate::isRewardedAdLoaded())
        return;
    // The dialog keeps the callbacks and may answer late (a video's reward comes from another
    // thread's report); a button that has left its screen by then ignores them.
    eng::RefPtr<RotateButton> self(this);
    // The three callbacks hold a counted reference to the button, so it stays alive for as long as
    // one of them is kept.
    VideoOfferParams offer;
    offer.onAccept = [self] {
        if (self->isRunning())
            self->onAccpetVideoAds();
    };
    offer.onReward = [self] {
        if (self->isRunning())
            self->onPlayVideoAdsFinished();
    };
    offer.onNoReward = [self] {
        if (self->isRunning())
            self->updateVideoAdsView();
    };
    DialogMgr::getInstance()->show(DialogNames::kRotate, &offer);
}

void RotateButton::onAccpetVideoAds() {
    CPlatformDelegate::doEventByName("spin_watch");
    if (inChallenge())
        CPlatformDelegate::doEventByName("item_challenge_spin_watch");
    setAcceptVideoAds(true);
    // Hides the offer while the video runs. The badge stays hidden until updateVideoAdsView or
    // updateProgressView next runs.
    if (videoNode)
        videoNode->setVisible(false);
}

void RotateButton::onPlayVideoAdsFinished() {
    CPlatformDelegate::doEventByName("spin_get");
    if (inChallenge())
        CPlatformDelegate::doEventByName("item_challenge_spin_get");
    else if (inActivity())
        CPlatformDelegate::doEventByName("item_activity_spin_get");
    CPlatformDelegate::doEventVaule2String("ad_reward_item", "item_name,game_mode", "",
                                           inChallenge() ? "spin_rotate,challenge" : "spin_rotate,classic",
                                           "");
    // The rotation is used at once and does not pass through rotateNum, so the stored count is the
    // same before and after.
    useRotate(true);
    // Enabling here also switches the offer's own listener back on.
    setIsEnable(true);
}

// The stored flag is written when the value first turns true. Passing false changes this object
// alone, and a button created later reads the stored true again.
void RotateButton::setAcceptVideoAds(bool on) {
    if (on && !isAcceptVideoAds)
        eng::KeyValueStore::get().setBoolForKey("video_ads_accept", true);
    isAcceptVideoAds = on;
}

// Two things hold the state: isEnable, which onTouchBegan tests, and the offer's listener, which
// is switched directly. Set it through this method to keep them in step.
void RotateButton::setIsEnable(bool on) {
    isEnable = on;
    if (videoListener_)
        videoListener_->setEnabled(on);
}

// ---- events ---------------------------------------------------------------------------------------

void RotateButton::onRotateEnableNotified(eng::Ref*) {
    setIsEnable(true);
}

void RotateButton::onFullRewardGetNotified(eng::Ref*) {
    // A whole rotation is added and curSteps is left alone, so progress towards the next one is
    // kept.
    rotateNum += 1;
    updateProgressView();
    // Runs after updateProgressView on purpose: if the offer was showing, that call left the badge
    // hidden, and this one hides the offer and shows the badge with the new count.
    updateVideoAdsView();
    // The activity keeps its own save with its own screens; the classic save is never touched there.
    if (!inActivity())
        GameLayerData::getIntance()->saveGameInfo();
    char sound[40];
    std::snprintf(sound, sizeof sound, "audio/starAdd%d.mp3", addSoundIndex);
    Audio::getInstance()->playEffect(sound);
    // Successive rewards alternate between two sounds: starAdd4, starAdd5, then starAdd4 again.
    addSoundIndex = addSoundIndex == 4 ? 5 : 4;
}

void RotateButton::onGameOverNotified(eng::Ref*) {
    // Touches still arrive after this; the flag stops them in useRotate and onVideoBtnCallback, so
    // neither a rotation nor a video can be used until a revive clears it.
    isGameOver = true;
}

void RotateButton::onGameReviveNotified(eng::Ref*) {
    isGameOver = false;
}

// ---- touches --------------------------------------------------------------------------------------

bool RotateButton::touchInside(eng::Touch* touch) const {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    // The touch area is a square with the width as its side, whatever the height of the picture.
    const float side = getContentSize().width;
    return eng::Rect(0, 0, side, side).containsPoint(p);
}

bool RotateButton::onTouchBegan(eng::Touch* touch) {
    GameData* data = GameData::getInstance();
    if (!data->canOperate())
        return false;
    // This comes before the button's own tests, so a touch elsewhere in this area closes the menu
    // too, even while the button is disabled or in rotate mode.
    if (eng::Rect(0, 0, 720, 1050).containsPoint(touch->getLocation()))
        GameNotify::post(GameEvents::kCloseMenu);
    if (isInRotateStatus || !isEnable)
        return false;
    if (!touchInside(touch))
        return false;
    // Marks the press for the other controls. The end, the cancel or leaving the screen during the
    // press has to clear it again.
    data->setIsRotateTouching(true);
    isMovedOut = false;
    return true;
}

void RotateButton::onTouchMoved(eng::Touch* touch) {
    // Once set, the flag stays for the rest of the touch: sliding off and back on does not revive
    // the press.
    if (!touchInside(touch))
        isMovedOut = true;
}

void RotateButton::onTouchEnded(eng::Touch* touch) {
    if (!isMovedOut && touchInside(touch))
        useRotate(false);
    // True is also the resting value, so false means a press is under way and has not left the
    // button.
    isMovedOut = true;
    GameData::getInstance()->setIsRotateTouching(false);
}

void RotateButton::onTouchCancelled(eng::Touch*) {
    stopAllActions();
    isMovedOut = true;
    GameData::getInstance()->setIsRotateTouching(false);
}

void RotateButton::onEnter() {
    Node::onEnter();
    eng::InputDispatcher& input = eng::Director::getInstance()->getInputDispatcher();
    // Removing first keeps a listener from being registered twice when the button is entered
    // again.
    input.removeTouchListener(listener_);
    input.addTouchListener(listener_, this);
    if (videoListener_ && videoNode) {
        input.removeTouchListener(videoListener_);
        input.addTouchListener(videoListener_, videoNode);
    }
}

void RotateButton::onExit() {
    eng::Director::getInstance()->getInputDispatcher().removeTouchListener(listener_);
    if (videoListener_)
        eng::Director::getInstance()->getInputDispatcher().removeTouchListener(videoListener_);
    // Leaving under a finger must not keep the other controls locked.
    if (!isMovedOut)
        GameData::getInstance()->setIsRotateTouching(false);
    isMovedOut = true;
    // Ends a running bar animation and a restore still waiting on this button, so neither fires
    // after it has left the screen.
    unscheduleAllCallbacks();
    Node::onExit();
}
