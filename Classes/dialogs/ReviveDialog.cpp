/*
 * Offers to continue a lost game for a rewarded video and reports the outcome through one of three
 * callbacks. initView builds the offer under one centred node and starts the timers for help
 * pictures, glow and the delayed close button. A tap on the revive button leads through the video
 * handler to onVideoRewarded or onVideoFailed; the close button leads to the dismissal.
 * buttonsEnabled admits one choice at a time and videoPending one result per video. Handlers hold
 * a reference to the dialog, since callbacks can release it midway.
 */
#include "dialogs/ReviveDialog.h"

#include "data/GameData.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogTexts.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "platform/RemoteDefaults.h"
#include "platform/VideoAdsHandler.h"
#include "ui/Base/DialogMgr.h"
#include "ui/widgets/MySprite.h"
#include "ui/widgets/UiHelpers.h"

namespace {
// One key per timer, so that each can be stopped alone; the two glow keys separate the opening
// glow from those that follow the third help picture.
constexpr const char* kHelpKey = "revive.help";
constexpr const char* kHelpRestKey = "revive.help_rest";
constexpr const char* kGlowKey = "revive.glow";
constexpr const char* kGlowAgainKey = "revive.glow_again";
constexpr const char* kCloseKey = "revive.close";
constexpr const char* kTimesParam = "game_relive_times";

// A frame of the loaded revive sheet, else the loose picture; null (logged) when neither is there.
eng::Sprite* picture(const std::string& name) {
    eng::Sprite* s = nullptr;
    if (eng::SpriteFrameCache::get().getSpriteFrameByName(name))
        s = eng::Sprite::createWithSpriteFrameName(name);
    else
        s = eng::Sprite::create(name);
    if (!s)
        eng::logWarning("ReviveDialog: no picture %s", name.c_str());
    return s;
}

MySprite* button(const std::string& name, MySprite::Callback cb) {
    MySprite* b = eng::SpriteFrameCache::get().getSpriteFrameByName(name)
                      ? MySprite::createWithSpriteFrameName(name, std::move(cb))
                      : MySprite::create(name, std::move(cb));
    if (!b)
        eng::logWarning("ReviveDialog: no picture %s", name.c_str());
    return b;
}

// The choice, also written to the debug log under its short name.
void sendChoice(const char* event, const char* logName, int times) {
    // With times 1, "relive_yes" reaches the log as "relive_yes_1", while the event carries the 1
    // as its parameter. A null logName skips the log line.
    CPlatformDelegate::doEventVauleInt(event, kTimesParam, times);
    if (logName)
        eng::logTrace("doEventByName %s_%d", logName, times);
}
}  // namespace

ReviveDialog* ReviveDialog::create() {
    return eng::makeAutoreleased<ReviveDialog>();
}

ReviveDialog::ReviveDialog() = default;
ReviveDialog::~ReviveDialog() = default;

bool ReviveDialog::init() {
    if (!BasicDialog::init())
        return false;
    // The game over locked the board's input; the dialog's buttons need it back.
    GameData::getInstance()->setIsDisableTouchState(false);
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

void ReviveDialog::initView() {
    BasicDialog::initView();  // the dim mask
    content = eng::Node::create();
    // Child positions below are offsets from the middle of the window, and scaling this node pops
    // the whole offer at once.
    content->setPosition(winWidth_ / 2, winHeight_ / 2);
    addChild(content, 1);

    if (eng::Sprite* title = DialogTexts::languageSprite("label_continue_")) {
        title->setName("revive_title");
        title->setPosition(0, kTitleY);
        content->addChild(title, 1);
    }

    // The holder is made once; updateHelpImage only changes its picture.
    helpHolder = picture(helpPictures[0]);
    if (helpHolder) {
        helpHolder->setName("revive_help");
        helpHolder->setPosition(0, kHelpY);
        content->addChild(helpHolder, 1);
    }

    textLabel =
        eng::Label::createWithTTF(DialogTexts::text("get_more_points"), DialogTexts::font(), 34.f,
                                  eng::Size(600.f, 110.f), eng::TextHAlign::Center, eng::TextVAlign::Center);
    if (textLabel) {
        textLabel->setName("revive_text");
        textLabel->setTextColor(eng::Color4B(245, 200, 125, 255));
        textLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        textLabel->setPosition(0, kTextY);
        content->addChild(textLabel, 1);
    }

    // The outer light shines behind the button, the two inner ones on it.
    outerLight = picture("img/revive/btn_light2.png");
    if (outerLight) {
        outerLight->setPosition(0, kReviveY);
        outerLight->setVisible(false);
        content->addChild(outerLight, 1);
    }
    reviveButton = button("img/revive/btn_revive.png", [this](eng::Ref* s) { onClickRevive(s); });
    if (reviveButton) {
        reviveButton->setName("btn_revive");
        reviveButton->setPosition(0, kReviveY);
        content->addChild(reviveButton, 2);
        const eng::Size bs = reviveButton->getContentSize();
        const eng::Vec2 mid(bs.width / 2, bs.height / 2);
        // The loop walks the addresses of the two fields, so each new sprite lands in its member.
        // As children of the button at z 0 they scale with it and lie under the icon and words at
        // z 1.
        for (eng::Sprite** light : {&innerRing, &innerGlow}) {
            *light = picture(light == &innerRing ? "img/revive/btn_light4.png" : "img/revive/btn_light3.png");
            if (*light) {
                (*light)->setPosition(mid);
                (*light)->setVisible(false);
                reviveButton->addChild(*light, 0);
            }
        }
        // The ad icon and the "Continue" words side by side, centred as a pair on the button.
        eng::Sprite* icon = picture("img/revive/btn_icon_ad.png");
        eng::Sprite* words = DialogTexts::languageSprite("label_btn_continue_");
        // A long word in some languages: the pair shrinks to stay inside the button's caps.
        const float room = bs.width * 0.82f;
        const float iconNatural = icon ? icon->getContentSize().width : 0.f;
        const float wordsNatural = words ? words->getContentSize().width * words->getScaleX() : 0.f;
        // The 20 is the space between the two, which gap splits into halves of 10. Example: a
        // button 500 wide leaves 410; an icon of 80 and words of 400 need 500, so fit is 0.82, the
        // widths become 65.6 and 328, and gap is 8.2.
        const float natural = iconNatural + wordsNatural + 20.f;
        const float fit = natural > room ? room / natural : 1.f;
        const float iconW = iconNatural * fit;
        const float wordsW = wordsNatural * fit;
        const float gap = 10.f * fit;
        if (icon) {
            icon->setName("revive_icon");
            icon->setScale(fit);
            // Each part is shifted by half of the other's width, which centres the pair. In the
            // example the icon sits 172.2 left of the middle and the words 41 right of it, so both
            // outer edges are 205 away.
            icon->setPosition(mid.x - (gap + wordsW / 2), mid.y);
            reviveButton->addChild(icon, 1);
        }
        if (words) {
            words->setName("revive_words");
            // Multiplied, not set, because the language sprite may come with a scale of its own,
            // already counted in wordsNatural.
            words->setScale(words->getScale() * fit);
            words->setPosition(mid.x + (gap + iconW / 2), mid.y);
            reviveButton->addChild(words, 1);
        }
    }

    closeButton = button("img/revive/btn_close.png", [this](eng::Ref* s) { onClickClose(s); });
    if (closeButton) {
        closeButton->setName("btn_revive_close");
        closeButton->setPosition(kCloseX, kCloseY);
        closeButton->setTouchAreaSizeScale(1.5f);
        // Unseen and disabled until the close timer has faded it in.
        closeButton->setOpacity(0);
        closeButton->setEnabled(false);
        content->addChild(closeButton, 2);
    }
    closeDelay = RemoteDefaults::floatValue("relive_button_delay", RemoteDefaults::kReliveButtonDelaySeconds);
    eng::logTrace("Remote relive_button_delay = %f", static_cast<double>(closeDelay));

    // A small pop as it comes.
    content->setScale(0.6f);
    content->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.05f), eng::ScaleTo::create(0.1f, 1.f)));

    // Timing from here: the help pictures, the first glow, the close button.
    updateHelpImage(0.f);
    startHelpCycle(kHelpFirstInterval);
    scheduleOnce([this](float) { playReviveBtnAnim(); }, kGlowDelay, kGlowKey);
    scheduleOnce(
        [this](float) {
            if (!closeButton)
                return;
            closeButton->runAction(
                eng::Sequence::create(eng::FadeIn::create(kCloseFade), eng::CallFunc::create([this] {
                                          // Both are set when the fade is complete, so a tap on
                                          // the half-faded button does nothing.
                                          closeButton->setEnabled(true);
                                          closeReady = true;
                                      })));
        },
        closeDelay, kCloseKey);
}

void ReviveDialog::onEnter() {
    // content is null until initView has run. Reading it before the base call keeps the show event
    // to the first entry, even if the view is built during that call.
    const bool first = !content;
    BasicDialog::onEnter();
    if (first)
        sendChoice("classic_relive_show", "relive_show", reviveTimes);
}

void ReviveDialog::onExit() {
    // Dropping the callbacks here, and the handler's with them, may release the last reference to
    // the dialog before the base call.
    eng::RefPtr<ReviveDialog> keep(this);
    stopHelpTimers();
    reviveCallback = nullptr;
    dismissCallback = nullptr;
    revivewCancelCallback = nullptr;
    // The handler's lambdas hold the dialog; without this a pending video would keep it alive
    // after it left the screen.
    if (videoPending) {
        videoPending = false;
        VideoAdsHandler::getInstance()->cleanVideoCallbacks();
    }
    BasicDialog::onExit();
}

// ---- help pictures and the glow --------------------------------------------------------------------

void ReviveDialog::startHelpCycle(float interval) {
    schedule([this](float dt) { updateHelpImage(dt); }, interval, kHelpKey);
}

void ReviveDialog::stopHelpTimers() {
    unschedule(kHelpKey);
    unschedule(kHelpRestKey);
    unschedule(kGlowAgainKey);
}

// Fades the current picture in over the holder and moves helpIndex on. The cycle timer, the rest
// timer and initView call it; the elapsed time is not used. A picture that cannot be loaded is
// skipped, but the index still advances, so the round goes on.
void ReviveDialog::updateHelpImage(float) {
    const int shown = helpIndex;
    const std::string name = helpPictures[static_cast<size_t>(shown)];
    if (helpHolder) {
        if (eng::Sprite* next = picture(name)) {
            next->setPosition(helpHolder->getPosition());
            next->setOpacity(0);
            content->addChild(next, 2);
            next->runAction(
                eng::Sequence::create(eng::FadeIn::create(kHelpFade), eng::CallFunc::create([this, name] {
                                          // Same choice as in picture(): sheet frame first, else
                                          // the loose file. The holder changes while the new
                                          // sprite covers it at full opacity, and only then does
                                          // RemoveSelf take the cover away, so no gap shows.
                                          if (eng::SpriteFrameCache::get().getSpriteFrameByName(name))
                                              helpHolder->setSpriteFrame(name);
                                          else
                                              helpHolder->setTexture(name);
                                          shownHelp = name;
                                      }),
                                      eng::RemoveSelf::create()));
        }
    }
    if (shown == 2)
        scheduleOnce([this](float) { playReviveBtnAnim(); }, kGlowDelay, kGlowAgainKey);
    // helpIndex now names the next picture: with four of them it would run 0, 1, 2, 3 and back to
    // 0.
    helpIndex = (helpIndex + 1) % static_cast<int>(helpPictures.size());
    if (helpIndex == 0) {
        // A rest after the last picture, then the round starts again, a little quicker.
        unschedule(kHelpKey);
        scheduleOnce(
            [this](float dt) {
                updateHelpImage(dt);
                // With a single picture the call above has already wrapped to 0 and set the next
                // rest itself, so no cycle timer is started on top of it.
                if (helpIndex != 0)
                    startHelpCycle(kHelpLaterInterval);
            },
            kHelpRest, kHelpRestKey);
    }
}

void ReviveDialog::playReviveBtnAnim() {
    if (outerLight) {
        // A glow may start while an earlier one still runs, so its actions are stopped and the
        // start values set anew.
        outerLight->stopAllActions();
        outerLight->setVisible(true);
        outerLight->setOpacity(0);
        outerLight->setScale(1.f);
        outerLight->runAction(eng::Spawn::create(
            eng::Sequence::create(eng::FadeTo::create(0.2f, 215), eng::FadeTo::create(0.4f, 0)),
            eng::ScaleTo::create(0.6f, 1.8f)));
    }
    for (eng::Sprite* light : {innerRing, innerGlow}) {
        if (!light)
            continue;
        light->stopAllActions();
        light->setVisible(true);
        light->setOpacity(0);
        light->setScale(0.9f);
        light->runAction(eng::Spawn::create(
            eng::Sequence::create(eng::FadeTo::create(0.2f, 230), eng::FadeTo::create(0.4f, 0)),
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f), eng::ScaleTo::create(0.4f, 1.f))));
    }
    // The button itself swells with the light, unless a finger is on it.
    if (reviveButton && !reviveButton->isTouchStarted()) {
        // The scale is reset after the stop, as a swell cut short would leave it between 1 and
        // 1.08.
        reviveButton->stopAllActions();
        reviveButton->setScale(1.f);
        reviveButton->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.08f), eng::ScaleTo::create(0.4f, 1.f)));
    }
}

// ---- choices ---------------------------------------------------------------------------------------

void ReviveDialog::runOnce(Callback& cb) {
    // The member is emptied before the call, so the callback cannot be run a second time from
    // inside itself. If it removes the dialog, onExit clears an empty member and not the running
    // function.
    Callback fn = std::move(cb);
    cb = nullptr;
    if (fn)
        fn(this);
}

void ReviveDialog::leave() {
    eng::RefPtr<ReviveDialog> keep(this);
    stopHelpTimers();
    // When close returns false the dialog is removed directly, unless a callback has already taken
    // it off its parent.
    if (!close() && getParent())
        removeFromParent();
}

void ReviveDialog::onClickRevive(eng::Ref*) {
    if (!buttonsEnabled)
        return;
    eng::RefPtr<ReviveDialog> keep(this);
    buttonsEnabled = false;
    stopHelpTimers();
    if (CAdsDelegate::isRewardedAdLoaded()) {
        // Set before showVideo, because a result reported during that call would otherwise be
        // dropped by the videoPending test.
        videoPending = true;
        // The handler's callbacks hold the dialog while the video plays; a dialog that leaves the
        // screen before the video has reported lets go of them (onExit).
        eng::RefPtr<ReviveDialog> self(this);
        VideoAdsHandler::getInstance()->showVideo([self](VideoAdsHandler*) { self->onVideoRewarded(); },
                                                  [self](VideoAdsHandler*) { self->onVideoFailed(); },
                                                  [self](VideoAdsHandler*) { self->onVideoFailed(); }, "", "",
                                                  false);
    } else {
        // The video went away since the offer: as declined. The result screen comes over the dialog.
        eng::logWarning("ReviveDialog: the rewarded video offered is gone; the game ends as declined");
        runOnce(dismissCallback);
    }
    sendChoice("classic_relive_yes", "relive_yes", reviveTimes);
}

void ReviveDialog::onVideoRewarded() {
    if (!videoPending)
        return;
    videoPending = false;
    eng::RefPtr<ReviveDialog> keep(this);
    // This frees the lambdas that hold the dialog, which is why keep is taken first. videoPending
    // is already false, so onExit does not clean a second time.
    VideoAdsHandler::getInstance()->cleanVideoCallbacks();
    CPlatformDelegate::setGameInfo("classicmode", "relive", "");
    sendChoice("classic_relive_success", nullptr, reviveTimes);
    runOnce(reviveCallback);
    // Whatever the outcome, the other two callbacks are spent with it.
    dismissCallback = nullptr;
    revivewCancelCallback = nullptr;
    leave();
}

void ReviveDialog::onVideoFailed() {
    // A time-out is followed by the handler's own "cancelled": one outcome per video.
    if (!videoPending)
        return;
    videoPending = false;
    eng::RefPtr<ReviveDialog> keep(this);
    VideoAdsHandler::getInstance()->cleanVideoCallbacks();
    buttonsEnabled = true;
    // Has to come before leave, since onExit would drop the cancel callback without running it.
    onCanceled(this);
    leave();
}

void ReviveDialog::onCanceled(eng::Ref*) {
    eng::RefPtr<ReviveDialog> keep(this);
    runOnce(revivewCancelCallback);
    reviveCallback = nullptr;
    dismissCallback = nullptr;
    // The count is part of the event name here, as in "relive_reward_cancel_1", not a parameter.
    CPlatformDelegate::doEventByName("relive_reward_cancel_" + std::to_string(reviveTimes));
}

void ReviveDialog::onClickClose(eng::Ref*) {
    // A tap is ignored once a choice is made, and before the fade-in has finished.
    if (!buttonsEnabled || !closeReady)
        return;
    eng::RefPtr<ReviveDialog> keep(this);
    buttonsEnabled = false;
    stopHelpTimers();
    runOnce(dismissCallback);
    reviveCallback = nullptr;
    revivewCancelCallback = nullptr;
    sendChoice("classic_relive_ignore", "relive_ignore", reviveTimes);
    leave();
}
