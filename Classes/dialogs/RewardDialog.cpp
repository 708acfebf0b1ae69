/*
 * Offers a full-screen video against a running countdown. initView builds the layer and starts two
 * timers: one ticks updateTimerCircle, the other plays the button glow once. A watch tap and the
 * end of the countdown both lead to startVideo, which hides the dialog and gives the video handler
 * callbacks that answer with game events, so this class grants no reward itself. canWatch gates
 * taps, while the scheduled timer is itself the state that isCountingDown reports. Closing stops
 * the countdown before the dialog is removed.
 */
#include "dialogs/RewardDialog.h"

#include <cmath>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "data/GameData.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/RewardArt.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "platform/VideoAdsHandler.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/Toast.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/MySprite.h"
#include "ui/widgets/UiHelpers.h"

namespace {
constexpr const char* kWho = "RewardDialog";
constexpr const char* kTimerKey = "reward.timer";
constexpr const char* kGlowKey = "reward.glow";
constexpr const char* kWatchFrame = "img/revive/btn_revive.png";

std::string digitFrame(int n) {
    return "img/revive/" + std::to_string(n) + ".png";
}

// Call this before the video is asked for, as both callers do, so the context is in place when it
// starts. Every mode but the daily challenge reports "classicmode".
void setVideoContext() {
    const bool challenge = GameData::getInstance()->isGameMode(GameMode::DailyChallenge);
    CPlatformDelegate::setGameInfo(challenge ? "challengemode" : "classicmode", "get_item", "spin_rotate");
}
}  // namespace

// The video's time-out callback may outlive the dialog. It shares this box rather than holding a
// bare pointer, so clearing the box here lets it see that the dialog is gone.
RewardDialog::~RewardDialog() {
    *self_ = nullptr;
}

RewardDialog* RewardDialog::create() {
    return eng::makeAutoreleased<RewardDialog>();
}

bool RewardDialog::init() {
    if (!BasicDialog::init())
        return false;
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

// RewardArt answers null for a missing picture, so each piece is tested before use, and methods
// that run later must test these fields again.
void RewardDialog::initView() {
    BasicDialog::initView();  // the dim mask
    content = eng::Node::create();
    content->setName("reward_content");
    content->setPosition(winWidth_ / 2, winHeight_ / 2);
    addChild(content, 1);

    // Ornament first: the rays lie behind everything.
    for (int k = 0; k < 4; ++k) {
        eng::Sprite* rays = RewardArt::picture("img/rewardBg.png", kWho);
        if (!rays)
            break;
        // The four copies meet at one point, each anchored by the corner that touches it. For k =
        // 0 the anchor is (1, 0), so the picture fills the upper left; k = 3 gives (0, 1) and both
        // flips, filling the lower right. A missing picture ends the loop after one warning.
        const bool right = k % 2 == 1, low = k >= 2;
        rays->setAnchorPoint(eng::Vec2(right ? 0.f : 1.f, low ? 1.f : 0.f));
        rays->setFlippedX(right);
        rays->setFlippedY(low);
        rays->setPosition(0.f, 80.f);
        content->addChild(rays, 1);
    }

    dialogBg = RewardArt::picture("img/bg_dialog.png", kWho);
    if (dialogBg) {
        dialogBg->setName("dialog_bg");
        content->addChild(dialogBg, 0);
        if (eng::Sprite* ribbon = RewardArt::picture("dialog/title_bg.png", kWho)) {
            const eng::Size s = dialogBg->getContentSize();
            ribbon->setAnchorPoint(eng::Vec2(0.5f, 1.f));
            ribbon->setPosition(s.width / 2, s.height);
            dialogBg->addChild(ribbon, 1);
        }
    }
    if (eng::Sprite* title = DialogTexts::languageSprite("label_tips_title_")) {
        title->setName("title");
        title->setPosition(0.f, 320.f);
        content->addChild(title, 2);
    }
    if (eng::Armature* demo = eng::Armature::create("anim_rotatedemo")) {
        demo->setName("rotate_demo");
        demo->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        demo->setPosition(0.f, 80.f);
        demo->play("Animation1", 1);
        content->addChild(demo, 2);
    }

    timerBottom = RewardArt::picture("img/revive/time_circle_bot.png", kWho);
    if (timerBottom) {
        timerBottom->setPosition(0.f, 116.f);
        content->addChild(timerBottom, 3);
    }
    if (eng::Sprite* ring = RewardArt::picture("img/revive/time_circle.png", kWho)) {
        timerProgress = eng::ProgressTimer::create(ring);
        timerProgress->setName("reward_timer");
        timerProgress->setType(eng::ProgressTimer::Type::Radial);
        timerProgress->setReverseDirection(true);
        timerProgress->setPercentage(50.f);
        timerProgress->setPosition(0.f, 116.f);
        content->addChild(timerProgress, 4);
    }
    timerDigit = RewardArt::picture(digitFrame(5), kWho);
    if (timerDigit) {
        timerDigit->setName("reward_digit");
        timerDigit->setPosition(0.f, 116.f);
        timerDigit->setScale(0.f);
        content->addChild(timerDigit, 5);
    }

    RewardArt::addPaper(content, eng::Vec2(0.f, -140.f), eng::Size(580.f, 180.f), 2, kWho);
    eng::Label* text =
        eng::Label::createWithTTF(DialogTexts::text("full_ads_reward"), DialogTexts::font(), 34.f,
                                  eng::Size(550.f, 200.f), eng::TextHAlign::Center, eng::TextVAlign::Center);
    if (text) {
        text->setName("reward_text");
        text->setTextColor(eng::Color4B(158, 54, 15, 255));
        text->setLineSpacing(5.f);
        text->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        text->setPosition(0.f, -140.f);
        content->addChild(text, 2);
    }

    glowOuter = RewardArt::picture("img/revive/btn_light2.png", kWho);
    if (glowOuter) {
        glowOuter->setPosition(0.f, -285.f);
        glowOuter->setScale(0.f);
        content->addChild(glowOuter, 1);
    }
    watchButton = RewardArt::button(
        kWatchFrame, [this](eng::Ref* s) { onClickWatchAds(s); }, CLICK_EFFECT_SCALE2, kWho);
    if (watchButton) {
        watchButton->setName("btn_reward_video");
        watchButton->setPosition(0.f, -275.f);
        content->addChild(watchButton, 6);
        const eng::Size bs = watchButton->getContentSize();
        glowInner = RewardArt::picture("img/revive/btn_light4.png", kWho);
        if (glowInner) {
            glowInner->setPosition(bs.width / 2, bs.height / 2);
            glowInner->setScale(0.f);
            watchButton->addChild(glowInner, -1);
        }
        glowFlash = RewardArt::picture("img/revive/btn_light3.png", kWho);
        if (glowFlash) {
            glowFlash->setPosition(bs.width / 2, bs.height / 2);
            glowFlash->setOpacity(0);
            watchButton->addChild(glowFlash, 2);
        }
        RewardArt::placePair(watchButton, RewardArt::picture("img/revive/btn_icon_ad.png", kWho),
                             DialogTexts::languageSprite("label_watch_btn_"), 20.f);
    }

    closeButton = RewardArt::button(
        "dialog/close.png", [this](eng::Ref* s) { onClickClose(s); }, CLICK_EFFECT_SCALE2, kWho);
    if (closeButton) {
        closeButton->setName("btn_reward_close");
        closeButton->setPosition(230.f, 329.f);
        closeButton->setOpacity(0);
        closeButton->setEnabled(false);
        content->addChild(closeButton, 6);
        MySprite* close = closeButton;
        // The button takes taps only after the one-second fade. The action runs on the button
        // itself, so the bare pointer in the callback is valid whenever it fires.
        close->runAction(eng::Sequence::create(eng::FadeIn::create(1.f),
                                               eng::CallFunc::create([close] { close->setEnabled(true); })));
    }

    schedule([this](float dt) { updateTimerCircle(dt); }, kTick, kTimerKey);
    scheduleOnce([this](float) { playReviveBtnAnim(); }, 1.f, kGlowKey);
}

void RewardDialog::onEnter() {
    // initView sets content, so it has to be read before the base call; a built dialog that enters
    // again does not count a second show.
    const bool first = !content;
    BasicDialog::onEnter();
    if (first)
        CPlatformDelegate::doEventByName("challenge_fullvideo_show");
}

bool RewardDialog::isCountingDown() const {
    return isScheduled(kTimerKey);
}

void RewardDialog::stopCountdown() {
    unschedule(kTimerKey);
}

// The pop takes 0.2 + 0.05 + 0.5 + 0.25 = 1 s, the same as the gap between two digits, so one has
// faded when the next starts; stopAllActions cuts short one that runs late. With no frame in the
// cache the sound still plays, and 0 is silent.
void RewardDialog::showDigit(int n) {
    const std::string frame = digitFrame(n);
    eng::SpriteFrame* picture = eng::SpriteFrameCache::get().getSpriteFrameByName(frame);
    if (timerDigit && picture) {
        timerDigit->setSpriteFrame(picture);
        timerDigit->stopAllActions();
        timerDigit->setScale(0.f);
        timerDigit->setOpacity(255);
        timerDigit->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.05f, 1.f),
                                  eng::DelayTime::create(0.5f), eng::FadeOut::create(0.25f)));
    }
    if (n > 3)
        Audio::getInstance()->playEffect("audio/revive_1.mp3");
    else if (n >= 1)
        Audio::getInstance()->playEffect("audio/revive_2.mp3");
}

void RewardDialog::updateTimerCircle(float dt) {
    const float before = remainTime;
    remainTime -= dt;
    // The lowest whole second passed on this tick shows (a long frame may pass more than one).
    int passed = -1;
    // A digit counts as passed when the tick starts at or above it and ends below it. Going down
    // from 5 and overwriting keeps the lowest: a tick from 3.2 to 1.9 matches 3, then 2, and shows
    // 2. With no match passed stays -1.
    for (int n = 5; n >= 0; --n)
        if (before >= static_cast<float>(n) && remainTime < static_cast<float>(n))
            passed = n;
    if (passed >= 0)
        showDigit(passed);
    if (timerProgress)
        timerProgress->setPercentage(std::max(0.f, remainTime) / totalTime * 100.f);
    // Taps are shut off and the ring is hidden before timeOutWatch settles the outcome. The return
    // keeps the last-second step below from running as well.
    if (remainTime < 0.f) {
        remainTime = 0.f;
        canWatch = false;
        if (timerProgress)
            timerProgress->setVisible(false);
        if (timerBottom)
            timerBottom->setVisible(false);
        timeOutWatch();
        return;
    }
    // The last second: a tap would race the video that starts by itself.
    if (remainTime < 1.f && !watchDead && watchButton) {
        watchDead = true;
        watchButton->setCallback([](eng::Ref*) {});
    }
}

void RewardDialog::startVideo(bool retryOnTimeout) {
    setVisible(false);
    // The first two callbacks capture nothing and reach the game through events alone, so they
    // work whether or not the dialog still exists. The time-out callback needs the dialog, so it
    // takes a copy of the shared box and tests it first.
    std::shared_ptr<RewardDialog*> self = self_;
    VideoAdsHandler::getInstance()->showVideo(
        [](VideoAdsHandler*) {
            CPlatformDelegate::doEventByName("challenge_fullvideo_success");
            GameNotify::post(GameEvents::kFullRewardFinish);
        },
        [](VideoAdsHandler*) { GameNotify::post(GameEvents::kFullRewardRemove); },
        [self, retryOnTimeout](VideoAdsHandler*) {
            if (retryOnTimeout && *self)
                (*self)->canWatch = true;
            GameNotify::post(GameEvents::kFullRewardRemove);
        },
        "", "", true);
}

void RewardDialog::onClickWatchAds(eng::Ref*) {
    if (!canWatch)
        return;
    // Cleared before the video is asked for, so a second tap is ignored while it plays. With no
    // video ready it stays false: later taps do nothing, and the running countdown makes the next
    // attempt.
    canWatch = false;
    setVideoContext();
    if (CAdsDelegate::isFullRewardedAdLoaded()) {
        startVideo(true);
        stopCountdown();
        CPlatformDelegate::doEventByName("challenge_fullvideo_yes");
        return;
    }
    CPlatformDelegate::doEventByName("challenge_fullvideo_no_ads");
    showToast(DialogTexts::text("ads_no_net_tip"));
}

// Does not look at canWatch, so the automatic start is tried even after a tap found no video. The
// countdown is stopped first, which keeps later ticks from calling this again.
void RewardDialog::timeOutWatch() {
    stopCountdown();
    setVideoContext();
    if (CAdsDelegate::isFullRewardedAdLoaded()) {
        startVideo(false);
        CPlatformDelegate::doEventByName("challenge_fullvideo_yes");
        return;
    }
    CPlatformDelegate::doEventByName("challenge_fullvideo_no_ads");
    GameNotify::post(GameEvents::kFullRewardRemove);
}

void RewardDialog::onClickClose(eng::Ref*) {
    stopCountdown();
    CPlatformDelegate::doEventByName("challenge_fullvideo_ignore");
    removeSelf();
}

void RewardDialog::removeSelf() {
    // Leaving the parent may drop the last reference, so this one keeps the object alive until the
    // method returns.
    eng::RefPtr<RewardDialog> keep(this);
    // Opened by name it leaves through the manager; as the game screen's child it just goes.
    if (!close())
        removeFromParent();
}

// Sets each glow to a known scale and opacity first, since initView left them invisible and an
// earlier run may have been cut off. The outer light brightens for 0.2 s and fades for 0.4 s,
// matching its 0.6 s growth to 1.8, so it is gone when it is largest.
void RewardDialog::playReviveBtnAnim() {
    if (glowOuter) {
        glowOuter->stopAllActions();
        glowOuter->setOpacity(0);
        glowOuter->setScale(1.f);
        glowOuter->runAction(eng::Spawn::create(
            eng::Sequence::create(eng::FadeTo::create(0.2f, 215), eng::FadeTo::create(0.4f, 0)),
            eng::ScaleTo::create(0.6f, 1.8f)));
    }
    if (glowInner) {
        glowInner->stopAllActions();
        glowInner->setScale(1.f);
        glowInner->setOpacity(0);
        glowInner->runAction(
            eng::Sequence::create(eng::FadeTo::create(0.3f, 255), eng::FadeTo::create(0.3f, 0)));
    }
    if (watchButton) {
        watchButton->setScale(1.f);
        watchButton->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.2f), eng::ScaleTo::create(0.3f, 1.f)));
        createSlashOnNode(watchButton, kWatchFrame, "img/revive/btn_light.png", 1.f, 0.01f, false, 2.f, 1.f);
    }
    if (glowFlash) {
        glowFlash->stopAllActions();
        glowFlash->setOpacity(0);
        glowFlash->setScale(1.f);
        glowFlash->runAction(
            eng::Sequence::create(eng::FadeTo::create(0.3f, 215), eng::FadeTo::create(0.3f, 0)));
    }
}
