#pragma once
// The rotate offer: one rotation for a rewarded video, opened by the rotate button when it has no
// rotation left ("dialog_rotate", VideoOfferParams). MagnetAdsDialog is the same dialog offering a
// magnet; the dialog factory builds that one when the offer is opened for the magnet.
//
// The panel "dialog_bg" holds the "Tips" ribbon, the close button "btn_reward_close", the offer's
// picture and words, and the watch button "btn_reward_video". Watch (once; a second tap while the
// video runs does nothing): the ad context, then, with a video ready, the video through
// VideoAdsHandler and the opener's accept callback. Rewarded: the opener's reward callback, then
// the dialog goes. Cancelled or no video in time: the rotate button's video badge is refreshed
// (the opener's own when it gave one, else the classic tray's; an activity level has no classic
// tray), then the dialog goes. Close: "rotate_ads_cancel". Leaving the scene forgets the video
// flow's callbacks and posts "rotate_enable", so the power-up buttons take touches again.

#include <functional>

#include "dialogs/VideoOfferParams.h"
#include "ui/Base/BasicDialog.h"

class MySprite;
class VideoAdsHandler;
namespace eng {
class Label;
class Sprite;
}  // namespace eng

class RotateAdsDialog : public BasicDialog {
public:
    using Callback = std::function<void(eng::Ref* sender)>;

    static RotateAdsDialog* create();
    bool init() override;
    void initView() override;
    void onExit() override;
    // Copies the opener's VideoOfferParams (the callbacks); the object lives only for the call.
    void setParams(void* params) override;

    virtual Callback getVideoRewardedCallback() const { return videoRewardedCallback; }
    virtual void setVideoRewardedCallback(Callback cb) { videoRewardedCallback = std::move(cb); }
    virtual Callback getAccpetVideoAdsCallback() const { return accpetVideoAdsCallback; }
    virtual void setAccpetVideoAdsCallback(Callback cb) { accpetVideoAdsCallback = std::move(cb); }

    void onGoClick(eng::Ref* sender);
    void onCanceled(eng::Ref* sender);

    virtual VideoOfferParams::Item getItem() const { return VideoOfferParams::Item::Rotation; }
    eng::Sprite* getDialogBg() const { return dialogBg; }
    eng::Sprite* getTitleBg() const { return titleBg; }
    MySprite* getGoButton() const { return goButton; }
    MySprite* getCloseButton() const { return closeButton; }
    eng::Sprite* getWatchLabel() const { return watchLabel; }
    eng::Label* getTextLabel() const { return textLabel; }
    bool getIsWatching() const { return isWatching; }

    RotateAdsDialog() = default;

protected:
    ~RotateAdsDialog() override = default;

    // What the offer is: its picture, its words, the item of its ad context and the analytics of
    // a started video.
    virtual const char* offerPicture() const { return "rotate_ads_tip/pic_rotate.png"; }
    virtual const char* offerTextKey() const { return "rotate_ads_tip"; }
    virtual void reportWatch() const;
    virtual const char* videoStartedEvent() const { return "video_rotate"; }
    virtual const char* who() const { return "RotateAdsDialog"; }

private:
    void onVideoRewarded(VideoAdsHandler* handler);
    void onVideoMissed();
    void refreshRotateButton();

    Callback videoRewardedCallback;
    Callback accpetVideoAdsCallback;
    std::function<void()> noRewardCallback;
    eng::Sprite* dialogBg = nullptr;
    eng::Sprite* titleBg = nullptr;
    MySprite* goButton = nullptr;
    MySprite* closeButton = nullptr;
    eng::Sprite* watchLabel = nullptr;
    eng::Label* textLabel = nullptr;
    bool isWatching = false;
    bool outcomeTaken = false;  // a time-out is followed by a cancel: the first one counts
};
