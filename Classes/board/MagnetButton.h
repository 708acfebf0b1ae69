#pragma once
// The magnet power-up button of a classic game. It holds the magnets the player owns (normally 0 or
// 1); a tap spends one and tells the board to pull every square down ("start_use_magnet"). A use
// starts a cool-down, shown by a dial that empties over "Magnet_CDTime" seconds. With no magnet, the
// cool-down over and a rewarded video ready, the badge gives way to a video offer that earns one.
// When two or more tray pieces fit nowhere the button lights up, and the very first time it also
// shows a tip.

#include <functional>
#include <string>

#include "engine/Node.h"

namespace eng {
class Armature;
class Label;
class ProgressTimer;
class Sprite;
class Touch;
class TouchListener;
}  // namespace eng

class MagnetButton : public eng::Node {
public:
    using Callback = std::function<void(MagnetButton*)>;

    // The node name input scripts press.
    static constexpr const char* kNodeName = "btn_magnet";
    // "Magnet_Unlock" (games played before the button shows) and "Magnet_CDTime" (seconds of
    // cool-down); unset, they fall back to RemoteDefaults (3 games, 30 s), the stand-ins' own values.
    static int unlockGames();
    static int coolDownSeconds();

    static MagnetButton* create();
    // The two counts are not used: the magnets come from the player's store either way.
    static MagnetButton* create(int, int);

    bool init() override;
    void initView();

    // A tap (byVideo false) or a video's reward (true): see the .cpp for the rules.
    void useMagnet(bool byVideo);

    void updateProgressView();
    void updateProgressByAni(float dt);
    void updateVideoAdsView();
    void updateNumBg();
    void startRotateEnableEffect(bool full);
    void stopRotateEnableEffect();
    void playUseRotateEffect();

    void showHighRiskTips();
    void closeHighRiskTips(eng::Ref*);
    // "magnet_highlight": payload 1 lights the button up (when it has something to give), else off.
    void updateUseEffect(eng::Ref* payload);

    // The offer was pressed: with a video ready, the magnet's video offer "dialog_rotate"
    // (MagnetAdsDialog, opened with VideoOfferParams::Item::Magnet); a game built without the video
    // dialogs (a tool, a test) plays the video itself through VideoAdsHandler.
    void onVideoBtnCallback();
    void onPlayVideoAdsFinished();

    void onRotateEnableNotified(eng::Ref*);
    void onGameOverNotified(eng::Ref*);
    void onGameReviveNotified(eng::Ref*);

    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled(eng::Touch* touch);
    void onEnter() override;
    void onExit() override;

    int getMagnetNum() const { return magnetNum; }
    void setMagnetNum(int n) { magnetNum = n; }
    const Callback& getFullRewardCallback() const { return fullRewardCallback; }
    void setFullRewardCallback(Callback cb) { fullRewardCallback = std::move(cb); }
    bool getIsEnable() const { return isEnable; }
    void setIsEnable(bool on);
    bool getIsMovedOut() const { return isMovedOut; }
    int getCdTime() const { return cdTime; }
    float getCdRemain() const { return cdRemain; }
    bool getIsGameOver() const { return isGameOver; }
    void setIsGameOver(bool over) { isGameOver = over; }
    eng::Node* getHighRiskTip() const { return highRiskTip; }

    // The dial's fill in per cent: 0 when no cool-down is running.
    float getDialPercent() const { return dialPercent_; }
    bool isVideoOfferShown() const;
    bool isHighlighted() const;
    bool isCharging() const;
    const std::string& getCountText() const { return countText_; }

    MagnetButton();

protected:
    ~MagnetButton() override;

private:
    void setDialPercent(float percent);
    bool touchInside(eng::Touch* touch) const;
    void highlightOff();
    void playLightning();
    void stopLightning();

    int magnetNum = 0;
    Callback fullRewardCallback;
    eng::ProgressTimer* cdDial = nullptr;
    eng::Armature* lightning = nullptr;
    eng::Sprite* numBg = nullptr;
    eng::Label* numLabel = nullptr;
    eng::Node* videoNode = nullptr;
    eng::Armature* videoAnim = nullptr;
    bool isEnable = true;
    bool isMovedOut = true;
    int cdTime = 0;
    float cdRemain = 0.f;
    bool isGameOver = false;
    eng::Node* highRiskTip = nullptr;

    float dialPercent_ = 0.f;
    bool videoPending_ = false;  // this button's video runs in VideoAdsHandler
    std::string countText_ = "0";
    std::string numBgFile_ = "rotate/num_bg.png";
    eng::TouchListener* listener_ = nullptr;
    eng::TouchListener* videoListener_ = nullptr;
};
