/*
 * Shows a video offer and turns the video's result into the opener's callbacks. setParams copies
 * the opener's functions, initView builds the panel with a watch and a close button, and onGoClick
 * asks for the video. The result comes back through onVideoRewarded or onVideoMissed, where
 * outcomeTaken lets just the first one count, and both end in close. Whichever way the dialog
 * leaves, onExit drops the handler's callbacks and posts kRotateEnable, so cleanup belongs there
 * and not in the click methods.
 */
#include "dialogs/RotateAdsDialog.h"

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/RotateButton.h"
#include "board/TouchBoard.h"
#include "data/GameData.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogNames.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/RewardArt.h"
#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "platform/VideoAdsHandler.h"
#include "ui/widgets/MySprite.h"

RotateAdsDialog* RotateAdsDialog::create() {
    return eng::makeAutoreleased<RotateAdsDialog>();
}

bool RotateAdsDialog::init() {
    if (!BasicDialog::init())
        return false;
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

// The functions are copied out of the caller's object, since only the copies may be used after
// this call. The first two are wrapped to fit the stored callback type, which takes an argument.
// An empty one leaves its field as it was, while noRewardCallback is overwritten even by an empty
// one; refreshRotateButton tests for that.
void RotateAdsDialog::setParams(void* params) {
    BasicDialog::setParams(nullptr);  // the opener's object is gone after the show call
    auto* offer = static_cast<VideoOfferParams*>(params);
    if (!offer)
        return;
    if (std::function<void()> accept = offer->onAccept)
        accpetVideoAdsCallback = [accept](eng::Ref*) { accept(); };
    if (std::function<void()> reward = offer->onReward)
        videoRewardedCallback = [reward](eng::Ref*) { reward(); };
    noRewardCallback = offer->onNoReward;
}

void RotateAdsDialog::initView() {
    BasicDialog::initView();  // the dim mask at 200
    dialogBg = RewardArt::picture("img/bg_dialog.png", who());
    if (!dialogBg)
        return;  // the mask alone; the back key still closes it
    dialogBg->setName("dialog_bg");
    dialogBg->setPosition(winWidth_ * 0.5f, winHeight_ * 0.54f);
    addChild(dialogBg, 1);
    dialogBg->runAction(
        eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.05f), eng::ScaleTo::create(0.1f, 1.f)));
    // Positions below count from the panel's lower left corner, so W and H reach its right and top
    // edges.
    const eng::Size size = dialogBg->getContentSize();
    const float W = size.width, H = size.height;

    titleBg = RewardArt::picture("dialog/title_bg.png", who());
    if (titleBg) {
        titleBg->setName("title_bg");
        titleBg->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        titleBg->setPosition(W / 2, H);
        dialogBg->addChild(titleBg, 1);
        if (eng::Sprite* title = DialogTexts::languageSprite("label_tips_title_")) {
            title->setName("title");
            const eng::Size t = titleBg->getContentSize();
            title->setPosition(t.width / 2, t.height / 2);
            titleBg->addChild(title);
        }
    }

    closeButton = RewardArt::button(
        "dialog/close.png", [this](eng::Ref* s) { onCanceled(s); }, CLICK_EFFECT_SCALE, who());
    if (closeButton) {
        closeButton->setName(DialogNames::kBtnRewardClose);
        closeButton->setPosition(W - 25.f, H - 25.f);
        closeButton->setTouchAreaSizeScale(2.f);
        dialogBg->addChild(closeButton, 2);
    }

    if (eng::Sprite* pic = RewardArt::picture(offerPicture(), who())) {
        pic->setName("offer_picture");
        pic->setPosition(W / 2, 500.f);
        dialogBg->addChild(pic, 1);
    }

    RewardArt::addPaper(dialogBg, eng::Vec2(W / 2, 280.f), eng::Size(W - 60.f, 190.f), 1, who());
    textLabel =
        eng::Label::createWithTTF(DialogTexts::text(offerTextKey()), DialogTexts::font(), 32.f,
                                  eng::Size(540.f, 200.f), eng::TextHAlign::Center, eng::TextVAlign::Center);
    if (textLabel) {
        textLabel->setName("offer_text");
        textLabel->setTextColor(eng::Color4B(140, 35, 5, 255));
        textLabel->setLineSpacing(20.f);
        textLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        textLabel->setPosition(W / 2, 280.f);
        dialogBg->addChild(textLabel, 1);
    }

    goButton = RewardArt::button(
        "new_common/challenge_btn.png", [this](eng::Ref* s) { onGoClick(s); }, CLICK_EFFECT_SCALE2, who());
    if (goButton) {
        goButton->setName(DialogNames::kBtnRewardVideo);
        goButton->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        goButton->setPosition(W / 2, 130.f);
        goButton->setEnabled(true);
        dialogBg->addChild(goButton, 2);
        watchLabel = DialogTexts::languageSprite("label_watch_btn_");
        RewardArt::placePair(goButton, RewardArt::picture("rotate_ads_tip/icon_ad.png", who()), watchLabel,
                             4.f);
    }
}

void RotateAdsDialog::reportWatch() const {
    eng::logTrace("RotateAdsDialog::onGoClick");
    CPlatformDelegate::setGameInfo(RewardArt::videoMode(), "get_item", "spin_rotate");
    if (GameData::getInstance()->isGameMode(GameMode::Activity))
        CPlatformDelegate::doEventByName("item_activity_spin_watch");
}

void RotateAdsDialog::onGoClick(eng::Ref*) {
    if (isWatching || getClosing())
        return;
    reportWatch();
    if (!CAdsDelegate::isRewardedAdLoaded())
        return;  // the offer stays; the player may close it
    // Set before the handler is called, so another tap cannot ask for a second video. It stays
    // false when no video is loaded, so the player can tap again, and reportWatch has then run for
    // that tap too.
    isWatching = true;
    // The handler holds these until the outcome; onExit forgets them, so they never outlive us.
    VideoAdsHandler::getInstance()->showVideo([this](VideoAdsHandler* h) { onVideoRewarded(h); },
                                              [this](VideoAdsHandler*) { onVideoMissed(); },
                                              [this](VideoAdsHandler*) { onVideoMissed(); }, "", "", false);
    CPlatformDelegate::doEventByName(videoStartedEvent());
    // Runs a copy, so the function stays whole even if it leads to the field being changed or the
    // dialog going away.
    if (Callback accept = accpetVideoAdsCallback)
        accept(this);
}

// The flag is set before the callback runs, so a report that arrives during it is ignored. keep
// holds the dialog through the reward callback, which could release it, because close still has to
// run on it.
void RotateAdsDialog::onVideoRewarded(VideoAdsHandler* handler) {
    if (outcomeTaken)
        return;
    outcomeTaken = true;
    eng::RefPtr<RotateAdsDialog> keep(this);
    if (Callback reward = videoRewardedCallback)
        reward(handler);
    close();
}

// Cancelled and timed-out videos both come here; the rotate button is refreshed before the dialog
// closes.
void RotateAdsDialog::onVideoMissed() {
    if (outcomeTaken)
        return;
    outcomeTaken = true;
    eng::RefPtr<RotateAdsDialog> keep(this);
    refreshRotateButton();
    close();
}

// The opener's own refresh wins when it gave one. Otherwise the classic tray is looked up, and a
// missing tray or button ends it quietly.
void RotateAdsDialog::refreshRotateButton() {
    if (noRewardCallback) {
        std::function<void()> refresh = noRewardCallback;
        refresh();
        return;
    }
    // The classic tray belongs to the classic and challenge games; an activity level has its own
    // tray, and whatever the classic holder still names is not on screen.
    if (GameData::getInstance()->isGameMode(GameMode::Activity)) {
        eng::logTrace("%s: no classic tray in an activity level; the rotate button refreshes itself", who());
        return;
    }
    TouchBoard* tray = GameLayerData::getIntance()->getTouchBoard();
    if (RotateButton* rotate = tray ? tray->getRotateButton() : nullptr)
        rotate->updateVideoAdsView();
}

// The closing test keeps a second tap from reporting the cancel twice.
void RotateAdsDialog::onCanceled(eng::Ref*) {
    if (getClosing())
        return;
    CPlatformDelegate::doEventByName("rotate_ads_cancel");
    close();
}

// The handler's callbacks capture this, so they are dropped before the dialog goes. keep holds the
// dialog until the base onExit has run, whatever the listeners of the event do.
void RotateAdsDialog::onExit() {
    eng::RefPtr<RotateAdsDialog> keep(this);
    VideoAdsHandler::getInstance()->cleanVideoCallbacks();
    GameNotify::post(GameEvents::kRotateEnable);
    BasicDialog::onExit();
}
