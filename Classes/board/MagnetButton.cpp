/*
 * Runs the magnet button: its stock, its cool-down dial and the offer of a rewarded video when the
 * stock is empty. A tap passes through the touch methods into useMagnet, which spends a magnet,
 * restarts the cool-down and posts kStartUseMagnet. While the cool-down runs, updateProgressByAni
 * ticks once a second and refreshes badge and offer through updateProgressView and
 * updateVideoAdsView. dialPercent_ is the shared record of whether a cool-down is running.
 * setIsEnable rests the button while a dialog or video is up, and isGameOver blocks both use and
 * offer until a revive.
 */
#include "board/MagnetButton.h"

#include <cstdio>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/VideoOfferParams.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "platform/RemoteDefaults.h"
#include "platform/VideoAdsHandler.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/lang/MultiLangLabelTTF.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/UiHelpers.h"

namespace {

constexpr const char* kBackground = "rotate/bg.png";
constexpr const char* kArrowName = "rotateLightArmature";
constexpr const char* kTipKey = "first_magnet_highrisk";
// Names the scheduled tick, so that useMagnet and updateProgressByAni can cancel it.
constexpr const char* kCoolDownKey = "magnetCoolDown";
// The order matters: entries 0 and 1 are the particle rings and entry 2 is the armature, and the
// highlight methods address them by index.
const char* const kHighlightNames[] = {"fullEnergyRoundParticle1", "fullEnergyRoundParticle2",
                                       "fullEnergyRingArmature"};

// Only chooses the mode reported with a reward; the button behaves the same in both modes.
bool inChallenge() {
    return GameData::getInstance()->getGameMode() == GameMode::DailyChallenge;
}

}  // namespace

int MagnetButton::unlockGames() {
    return RemoteDefaults::intValue("Magnet_Unlock", RemoteDefaults::kMagnetUnlockGames);
}

int MagnetButton::coolDownSeconds() {
    return RemoteDefaults::intValue("Magnet_CDTime", RemoteDefaults::kMagnetCDTimeSeconds);
}

MagnetButton::MagnetButton() = default;

MagnetButton::~MagnetButton() {
    // The observers registered in init capture a bare this, so they have to go before the object
    // does.
    GameNotify::forgetAll(this);
    // Balances the retain in init. The tests cover a button whose init gave up before the
    // listeners were made.
    if (listener_)
        listener_->release();
    if (videoListener_)
        videoListener_->release();
}

MagnetButton* MagnetButton::create() {
    auto* b = new MagnetButton();
    if (!b->init()) {
        b->release();
        return nullptr;
    }
    b->autorelease();
    return b;
}

// Both numbers are ignored; the result is the same as from create().
MagnetButton* MagnetButton::create(int, int) {
    return create();
}

bool MagnetButton::init() {
    if (!Node::init())
        return false;
    setName(kNodeName);
    magnetNum = GameData::getInstance()->getCurMagnetNum();
    // Read once, so a remote value that changes later does not reach a button that already exists.
    cdTime = coolDownSeconds();
    cdRemain = static_cast<float>(cdTime);
    // These observers last until the destructor, not just while the button is on stage, so a game
    // over or a revive is also noted while it is off screen.
    GameNotify::observe(this, GameEvents::kRotateEnable, [this](eng::Ref* p) { onRotateEnableNotified(p); });
    GameNotify::observe(this, GameEvents::kMagnetHighlight, [this](eng::Ref* p) { updateUseEffect(p); });
    GameNotify::observe(this, GameEvents::kTouchBegin, [this](eng::Ref* p) { closeHighRiskTips(p); });
    GameNotify::observe(this, GameEvents::kOver, [this](eng::Ref* p) { onGameOverNotified(p); });
    GameNotify::observe(this, GameEvents::kRevive, [this](eng::Ref* p) { onGameReviveNotified(p); });
    listener_ = eng::TouchListener::createSwallowingFor(this);
    // The button keeps its own reference, because onExit takes the listener out of the dispatcher
    // and onEnter puts the same one back.
    listener_->retain();
    initView();
    return true;
}

void MagnetButton::initView() {
    // The background gives the button its size and touch square; a pack without it is broken, and
    // the app ends the orderly way. The button keeps a stand-in size until the loop stops.
    if (!eng::FileUtils::get().isFileExist(kBackground)) {
        eng::logError("MagnetButton: %s is missing; the magnet button cannot be drawn, ending the app",
                      kBackground);
        eng::Director::getInstance()->end();
        setContentSize(eng::Size(110, 110));
    } else {
        eng::Sprite* bg = eng::Sprite::create(kBackground);
        setContentSize(bg->getContentSize());
        bg->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(bg, 0);
    }
    const eng::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    if (eng::Sprite* di = create_sprite("rotate/magnet_di.png")) {
        di->setPosition(centre);
        addChild(di, 1);
    }
    if (eng::Sprite* icon = create_sprite("rotate/magnet_icon.png")) {
        icon->setPosition(centre);
        addChild(icon, 1);
    }
    // The dial covers the icon and uncovers it counter-clockwise as the cool-down runs out.
    if (eng::Sprite* mask = create_sprite("rotate/magnet_mask.png")) {
        cdDial = eng::ProgressTimer::create(mask);
        if (cdDial) {
            cdDial->setType(eng::ProgressTimer::Type::Radial);
            cdDial->setReverseDirection(true);
            cdDial->setPosition(centre);
            addChild(cdDial, 2);
        }
    }
    // The charge shows only while it plays: at rest its bolt would hide the magnet.
    lightning = eng::Armature::create("lightning");
    if (lightning) {
        lightning->setPosition(centre);
        lightning->setVisible(false);
        addChild(lightning, 1);
    }
    // numBgFile_ names the badge picture now shown; updateNumBg compares against it to skip
    // needless swaps.
    numBg = create_sprite(numBgFile_);
    if (numBg) {
        numBg->setPosition(centre + eng::Vec2(30, -22));
        numBg->setScale(0.7f);
        addChild(numBg, 3);
        // The image is cut into cells of 21 x 26 that start at '0', so '3' is taken from the
        // fourth cell.
        numLabel = eng::Label::createWithCharMap("img/num_rotate.png", 21, 26, '0');
        if (numLabel) {
            numLabel->setPosition(numBg->getContentSize().width / 2, numBg->getContentSize().height / 2);
            numBg->addChild(numLabel);
        }
    }
    videoNode = eng::Node::create();
    videoNode->setContentSize(eng::Size(74, 55));
    videoNode->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The same spot as the number badge. The two take turns: updateVideoAdsView hides one whenever
    // it shows the other.
    videoNode->setPosition(centre + eng::Vec2(30, -22));
    videoNode->setScale(0.85f);
    videoNode->setVisible(false);
    addChild(videoNode, 3);
    videoListener_ = eng::TouchListener::create();
    videoListener_->retain();
    videoListener_->setSwallowTouches(true);
    // Tests the touch in the offer's own space, so its 0.85 scale and its position are accounted
    // for.
    auto onOffer = [this](eng::Touch* t) {
        const eng::Size s = videoNode->getContentSize();
        return eng::Rect(0, 0, s.width, s.height)
            .containsPoint(videoNode->convertToNodeSpace(t->getLocation()));
    };
    videoListener_->onTouchBegan = [this, onOffer](eng::Touch* t, eng::InputEvent*) {
        return videoNode->isVisible() && isEnable && GameData::getInstance()->canOperate() && onOffer(t);
    };
    // The finger must also lift on the offer, so sliding off it before letting go cancels the tap.
    videoListener_->onTouchEnded = [this, onOffer](eng::Touch* t, eng::InputEvent*) {
        if (onOffer(t))
            onVideoBtnCallback();
    };
    videoAnim = eng::Armature::create("jumps");
    if (videoAnim) {
        videoAnim->setScale(0.7f);
        // Half of the 74 x 55 node, which centres the animation on the offer.
        videoAnim->setPosition(37, 27.5f);
        videoNode->addChild(videoAnim);
    }
    updateProgressView();
    // The offer starts hidden; the first look at the video comes after 5 s.
    schedule(
        [this](float) {
            if (isEnable)
                updateVideoAdsView();
        },
        5.f, "videoOfferCheck");
}

// ---- using a magnet -------------------------------------------------------------------------------

void MagnetButton::useMagnet(bool byVideo) {
    if (isGameOver)
        return;
    GameData* data = GameData::getInstance();
    if (magnetNum < 1) {
        if (!byVideo) {
            // During the cool-down the offer is hidden, so a tap then does nothing.
            if (isEnable && isVideoOfferShown())
                onVideoBtnCallback();
            return;
        }
    } else {
        magnetNum -= 1;
        data->setCurMagnetNum(0);
        data->setCurGameMagnetUseTimes(data->getCurGameMagnetUseTimes() + 1);
        char ints[64];
        // The values follow the order of the names in the call below: a third use at score 1200
        // after one spin gives "3,1200,1". The use counter has already been raised by then. Three
        // ints with their commas need at most 36 bytes, so 64 is enough.
        std::snprintf(ints, sizeof ints, "%d,%d,%d", data->getCurGameMagnetUseTimes(), data->getCurScoreNum(),
                      data->getCurGameSpinUseTimes());
        CPlatformDelegate::doEventVauleByStrings("classic_magnet_use", "", "magnet_used,score,spin", "",
                                                 ints);
    }
    cdRemain = static_cast<float>(cdTime);
    setDialPercent(100.f);
    // A step of 0 s takes no time off. It refreshes the display and, when the cool-down length is
    // zero, empties the dial that was just filled.
    updateProgressByAni(0.f);
    // A cool-down may still be ticking from an earlier use, for a magnet won by video can be spent
    // before it ends. Cancelling first leaves a single tick, so time does not run twice as fast.
    unschedule(kCoolDownKey);
    if (cdRemain > 0.f)
        schedule([this](float dt) { updateProgressByAni(dt); }, 1.f, kCoolDownKey);
    GameNotify::post(GameEvents::kStartUseMagnet);
    updateProgressView();
    updateVideoAdsView();
    highlightOff();
    stopLightning();
    playUseRotateEffect();
    Audio::getInstance()->playEffect("audio/starUse.mp3");
}

// ---- cool-down and display ------------------------------------------------------------------------

void MagnetButton::setDialPercent(float percent) {
    // Kept even when the dial picture is missing, because updateVideoAdsView decides by this value
    // and not by the dial.
    dialPercent_ = percent < 0.f ? 0.f : (percent > 100.f ? 100.f : percent);
    if (cdDial)
        cdDial->setPercentage(dialPercent_);
}

void MagnetButton::updateProgressByAni(float dt) {
    if (cdRemain <= 0.f || cdTime <= 0) {
        // Nothing left to count down: the dial is empty, whatever a zero cool-down left it at.
        cdRemain = 0.f;
        setDialPercent(0.f);
        unschedule(kCoolDownKey);
        updateProgressView();
        updateVideoAdsView();
        return;
    }
    // With a cool-down of 60 s the first tick leaves 59 s and a dial of about 98.3%. A tick longer
    // than the rest, such as 1 s with 0.4 s left, would go below zero and is cut to 0 below.
    cdRemain -= dt;
    // The tick that runs the cool-down out empties the dial, so the offer can come back at once.
    if (cdRemain <= 0.f) {
        cdRemain = 0.f;
        unschedule(kCoolDownKey);
    }
    setDialPercent(cdRemain / static_cast<float>(cdTime) * 100.f);
    updateProgressView();
    updateVideoAdsView();
}

void MagnetButton::updateProgressView() {
    if (magnetNum >= 1) {
        // An owned magnet is ready whatever the cool-down says.
        if (cdDial)
            cdDial->setPercentage(0.f);
    } else {
        if (cdDial)
            cdDial->setPercentage(dialPercent_);
        // The arrow has no purpose without a magnet to use, so it leaves with the last one.
        if (eng::Node* arrow = getChildByName(kArrowName))
            arrow->removeFromParent();
    }
    countText_ = std::to_string(magnetNum);
    if (numLabel)
        numLabel->setString(countText_);
    updateNumBg();
    // The badge would show a bare 0 where the offer stands, so it gives way.
    if (numBg)
        numBg->setVisible(!isVideoOfferShown());
}

void MagnetButton::updateNumBg() {
    // The second background takes over at two digits: 9 keeps num_bg.png and 10 switches.
    const std::string want = magnetNum >= 10 ? "rotate/num_bg_2.png" : "rotate/num_bg.png";
    if (want == numBgFile_ || !numBg)
        return;
    // The probe only lends its texture and rectangle and is never added to the button. Copying
    // both keeps numBg and its label in place, and also works when the picture is part of a larger
    // sheet.
    eng::Sprite* probe = create_sprite(want);
    if (!probe || !probe->getTexture()) {
        eng::logTrace("MagnetButton::updateNumBg: no %s", want.c_str());
        return;
    }
    numBg->setTexture(probe->getTexture());
    numBg->setTextureRect(probe->getTextureRect());
    // Recorded only after a successful swap, so a picture that could not be loaded is tried again
    // on the next refresh.
    numBgFile_ = want;
}

// ---- video offer ----------------------------------------------------------------------------------

bool MagnetButton::isVideoOfferShown() const {
    return videoNode && videoNode->isVisible();
}

void MagnetButton::updateVideoAdsView() {
    // Until the tutorial is done the offer is left exactly as it is, which after initView means
    // hidden.
    if (!videoNode || !GameLayerData::getIntance()->getIsToturialGuided())
        return;
    // The offer is for a player with nothing to use: no magnet and the cool-down over. The dial,
    // not cdRemain, says whether a cool-down runs: cdRemain starts full before any use.
    if (magnetNum >= 1 || dialPercent_ > 0.f || !CAdsDelegate::isRewardedAdLoaded()) {
        // Putting the badge back belongs to hiding the offer; otherwise the corner would stay
        // empty.
        videoNode->setVisible(false);
        if (videoAnim)
            videoAnim->stop();
        if (numBg)
            numBg->setVisible(true);
        return;
    }
    // This runs every five seconds and on each cool-down tick, so the event is reported and the
    // animation started only on the change from hidden to shown.
    if (!videoNode->isVisible()) {
        videoNode->setVisible(true);
        CPlatformDelegate::doEventByName("classic_magnet_show");
        if (numBg)
            numBg->setVisible(false);
        if (videoAnim)
            videoAnim->play("Animation_jumps", 1);
    }
}

void MagnetButton::onVideoBtnCallback() {
    if (isGameOver)
        return;
    // The video route starts: the score bar's menu closes, as for the rotate button.
    GameNotify::post(GameEvents::kCloseMenu);
    // The ad is checked again, since the offer may have been put up some seconds ago and an ad can
    // expire or be used elsewhere meanwhile.
    if (!CAdsDelegate::isRewardedAdLoaded())
        return;
    CPlatformDelegate::doEventByName("classic_magent_pop");
    // The dialog keeps the callback and may answer late (the reward comes from a platform report);
    // a button that has left its screen by then ignores it.
    eng::RefPtr<MagnetButton> self(this);
    VideoOfferParams offer;
    offer.item = VideoOfferParams::Item::Magnet;
    offer.onReward = [self] {
        // The captured reference keeps the button alive, but not on screen, so being alive says
        // nothing here and isRunning has to be asked.
        if (self->isRunning())
            self->onPlayVideoAdsFinished();
    };
    // While the dialog is up the button rests; the dialog's "rotate_enable" wakes it.
    if (DialogFactory::hasDialog(DialogNames::kRotate)) {
        // The button rests only if the dialog really opened. After a failed show nothing would
        // send the event that wakes it.
        if (DialogMgr::getInstance()->show(DialogNames::kRotate, &offer))
            setIsEnable(false);
        return;
    }
    // A game built without the video dialogs (a tool, a test): the offer itself was the question,
    // and the video plays. The
    // button rests until the video has an outcome (the flow always ends in one, a timeout as a
    // cancel).
    setIsEnable(false);
    // Tells onExit that callbacks of this button are still registered with the video handler.
    videoPending_ = true;
    auto done = [self](bool rewarded) {
        if (!self->isRunning())
            return;
        // Cleared first, as the video has answered and onExit has nothing left to cancel. The
        // reward comes before the refresh, so updateVideoAdsView already counts the new magnet and
        // hides the offer.
        self->videoPending_ = false;
        if (rewarded)
            self->onPlayVideoAdsFinished();
        self->setIsEnable(true);
        self->updateVideoAdsView();
    };
    VideoAdsHandler::getInstance()->showVideo([done](VideoAdsHandler*) { done(true); },
                                              [done](VideoAdsHandler*) { done(false); }, nullptr, "", "",
                                              false);
}

void MagnetButton::onPlayVideoAdsFinished() {
    CPlatformDelegate::doEventByName("classic_magnet_get");
    GameData* data = GameData::getInstance();
    // The stock goes up before the two refreshes, which then clear the dial, show the new count
    // and take the offer away.
    magnetNum += 1;
    data->setCurGameMagnetGetTimes(data->getCurGameMagnetGetTimes() + 1);
    data->setCurMagnetNum(1);
    updateProgressView();
    updateVideoAdsView();
    playLightning();
    CPlatformDelegate::doEventVaule2String("ad_reward_item", "item_name,game_mode", "",
                                           inChallenge() ? "spin_magnet,challenge" : "spin_magnet,classic",
                                           "");
}

void MagnetButton::playLightning() {
    if (!lightning)
        return;
    // Visibility doubles as the charging flag that isCharging reads, so play and stop must change
    // it together with the animation.
    lightning->setVisible(true);
    lightning->play("Animation1");
}

void MagnetButton::stopLightning() {
    if (!lightning)
        return;
    lightning->stop();
    lightning->setVisible(false);
}

void MagnetButton::setIsEnable(bool on) {
    isEnable = on;
    // Only the offer's listener is switched off. The button's own listener stays active and checks
    // isEnable in onTouchBegan, so touches still close the menu while the button rests.
    if (videoListener_)
        videoListener_->setEnabled(on);
}

// ---- highlight ------------------------------------------------------------------------------------

bool MagnetButton::isHighlighted() const {
    // Either the armature or the first particle ring is enough, since one of them may have failed
    // to load.
    return getChildByName(kHighlightNames[2]) != nullptr || getChildByName(kHighlightNames[0]) != nullptr;
}

bool MagnetButton::isCharging() const {
    return lightning && lightning->isVisible();
}

void MagnetButton::updateUseEffect(eng::Ref* payload) {
    // Only a payload of 1 lights the button; other values turn the highlight off.
    if (GameNotify::intOf(payload, 0) != 1) {
        highlightOff();
        return;
    }
    // Nothing to use and nothing to offer means there is nothing to point at, so the request is
    // dropped.
    if (magnetNum < 1 && !isVideoOfferShown())
        return;
    startRotateEnableEffect(true);
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    // A key not yet stored reads as true, so the tip appears with the first highlight. It is
    // stored as false straight away and later highlights skip it, even after a restart.
    if (store.getBoolForKey(kTipKey, true)) {
        store.setBoolForKey(kTipKey, false);
        showHighRiskTips();
    }
}

void MagnetButton::startRotateEnableEffect(bool) {
    const eng::Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    for (int k = 0; k < 2; ++k) {
        // Parts already in place are kept, so repeated highlight events neither pile up particles
        // nor restart the ring.
        if (getChildByName(kHighlightNames[k]))
            continue;
        if (eng::ParticleSystem* p = eng::ParticleSystem::create("particle/starsround.plist")) {
            p->setScale(0.6f);
            p->setName(kHighlightNames[k]);
            p->setPosition(centre);
            addChild(p, 1);
        }
    }
    if (!getChildByName(kHighlightNames[2])) {
        if (eng::Armature* ring = eng::Armature::create("starsblast")) {
            ring->setScale(0.5f);
            ring->setPosition(centre);
            ring->setName(kHighlightNames[2]);
            ring->play("Light2");
            addChild(ring, 1);
        }
    }
    playLightning();
}

void MagnetButton::stopRotateEnableEffect() {
    for (const char* name : kHighlightNames)
        if (eng::Node* n = getChildByName(name))
            n->removeFromParent();
}

void MagnetButton::highlightOff() {
    // Takes away the rings only. The lightning goes on until stopLightning, which useMagnet calls
    // right after this.
    stopRotateEnableEffect();
}

void MagnetButton::playUseRotateEffect() {
    if (eng::ParticleSystem* p = eng::ParticleSystem::create("particle/Starblast_1.plist")) {
        p->setScale(0.6f);
        p->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        // Added without a name, so stopRotateEnableEffect does not remove this burst.
        addChild(p, 2);
    }
}

void MagnetButton::showHighRiskTips() {
    // The pointer also serves as the flag that a tip is open, which keeps it to one at a time.
    if (highRiskTip)
        return;
    eng::Sprite* bg = create_sprite("rotate/highrisk_tip_bg.png");
    if (!bg)
        return;
    bg->setPosition(150, 150);
    if (MultiLangLabelTTF* text = MultiLangLabelTTF::create(
            "magnet_ads_tip", 19, eng::Size(307, 65), eng::TextHAlign::Center, eng::TextVAlign::Center)) {
        text->setColor(eng::Color3B(115, 73, 66));
        text->setPosition(177, 98);
        bg->addChild(text);
    }
    // Over everything else on the button.
    addChild(bg, 10);
    highRiskTip = bg;
}

void MagnetButton::closeHighRiskTips(eng::Ref*) {
    if (!highRiskTip)
        return;
    highRiskTip->removeFromParent();
    // Must be cleared along with the removal: the child may be gone by now, and a leftover pointer
    // would also stop the next tip from opening.
    highRiskTip = nullptr;
}

// ---- events ---------------------------------------------------------------------------------------

void MagnetButton::onRotateEnableNotified(eng::Ref*) {
    setIsEnable(true);
}

void MagnetButton::onGameOverNotified(eng::Ref*) {
    // Touches are still accepted after this; useMagnet and onVideoBtnCallback are what turn back,
    // so the stock stays untouched.
    isGameOver = true;
}

void MagnetButton::onGameReviveNotified(eng::Ref*) {
    isGameOver = false;
}

// ---- touches --------------------------------------------------------------------------------------

bool MagnetButton::touchInside(eng::Touch* touch) const {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    // The touch area is a square with the button's width as its side; the height plays no part.
    const float side = getContentSize().width;
    return eng::Rect(0, 0, side, side).containsPoint(p);
}

bool MagnetButton::onTouchBegan(eng::Touch* touch) {
    GameData* data = GameData::getInstance();
    if (!data->canOperate())
        return false;
    // Comes before the tests on the button itself, so a touch anywhere in this area closes the
    // menu even if it misses the button or the button is resting.
    if (eng::Rect(0, 0, 720, 1050).containsPoint(touch->getLocation()))
        GameNotify::post(GameEvents::kCloseMenu);
    // Unlike the rotate button it also works in rotate mode.
    if (!isEnable || !touchInside(touch))
        return false;
    // Raised while a finger holds the button. Ending, cancelling and leaving the stage each lower
    // it again, and a new way out of a press has to do the same.
    data->setIsRotateTouching(true);
    isMovedOut = false;
    return true;
}

void MagnetButton::onTouchMoved(eng::Touch* touch) {
    // Never taken back during a press, so sliding off and returning does not count as a tap.
    if (!touchInside(touch))
        isMovedOut = true;
}

void MagnetButton::onTouchEnded(eng::Touch* touch) {
    if (!isMovedOut && touchInside(touch))
        useMagnet(false);
    isMovedOut = true;
    GameData::getInstance()->setIsRotateTouching(false);
}

void MagnetButton::onTouchCancelled(eng::Touch*) {
    stopAllActions();
    isMovedOut = true;
    GameData::getInstance()->setIsRotateTouching(false);
}

void MagnetButton::onEnter() {
    Node::onEnter();
    eng::InputDispatcher& input = eng::Director::getInstance()->getInputDispatcher();
    // Removing before adding keeps a listener from being registered twice when the button enters
    // the stage again.
    input.removeTouchListener(listener_);
    input.addTouchListener(listener_, this);
    if (videoListener_ && videoNode) {
        input.removeTouchListener(videoListener_);
        input.addTouchListener(videoListener_, videoNode);
    }
}

void MagnetButton::onExit() {
    // A video still running for this button answers no one once it has gone.
    if (videoPending_) {
        videoPending_ = false;
        VideoAdsHandler::getInstance()->cleanVideoCallbacks();
    }
    eng::InputDispatcher& input = eng::Director::getInstance()->getInputDispatcher();
    input.removeTouchListener(listener_);
    if (videoListener_)
        input.removeTouchListener(videoListener_);
    // isMovedOut is still false when the button leaves in the middle of a press. No end of touch
    // will arrive any more, so the touching flag is lowered here.
    if (!isMovedOut)
        GameData::getInstance()->setIsRotateTouching(false);
    isMovedOut = true;
    // Stops the cool-down tick and the five-second look at the offer, both of which call into this
    // button.
    unscheduleAllCallbacks();
    Node::onExit();
}
