#pragma once
// The rotate power-up button of the tray. Every star square cleared on the board adds one energy step;
// six steps make one stored rotation. Pressing the button spends a rotation and puts the tray into
// rotate mode. With nothing stored and a rewarded video ready, the button offers a rotation for a
// video. The board asks it whether a turned piece may count in the game-over test.

#include <functional>
#include <string>

#include "engine/Node.h"

namespace eng {
class Armature;
class Label;
class Sprite;
class Touch;
class TouchListener;
}  // namespace eng
class vokUIProgressBar;

class RotateButton : public eng::Node {
public:
    using Callback = std::function<void(RotateButton*)>;
    // The node name scripts and tests press.
    static constexpr const char* kNodeName = "btn_rotate";

    static RotateButton* create();
    static RotateButton* create(int rotateNum, int curSteps);

    bool init() override;
    void initView();

    // One energy step: a star reached the button.
    void addStep();
    // Spends a rotation (or, byVideo, takes the one the video paid for) and enters rotate mode.
    void useRotate(bool byVideo);

    void updateProgressView();
    void updateProgressByAni(int speed);
    void updateVideoAdsView();
    void updateNumBg();
    void startRotateEnableEffect(bool full);
    void stopRotateEnableEffect();
    void playUseRotateEffect();

    // The video offer was pressed: with a video ready, opens the rotate offer "dialog_rotate"
    // (RotateAdsDialog) through DialogMgr, passing VideoOfferParams (accept → onAccpetVideoAds,
    // reward → onPlayVideoAdsFinished, no reward → updateVideoAdsView on this button, so the
    // dialog never has to find the button through a tray).
    void onVideoBtnCallback();
    void onAccpetVideoAds();
    void onPlayVideoAdsFinished();
    void setAcceptVideoAds(bool on);
    bool getAcceptVideoAds() const { return isAcceptVideoAds; }

    void onRotateEnableNotified(eng::Ref*);
    void onFullRewardGetNotified(eng::Ref*);
    void onGameOverNotified(eng::Ref*);
    void onGameReviveNotified(eng::Ref*);

    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void onTouchCancelled(eng::Touch* touch);
    void onEnter() override;
    void onExit() override;

    int getRotateNum() const { return rotateNum; }
    void setRotateNum(int n) { rotateNum = n; }
    int getCurSteps() const { return curSteps; }
    void setCurSteps(int s) { curSteps = s; }
    int getMAXSteps() const { return MAXSteps; }
    const Callback& getUseRotateCallback() const { return useRotateCallback; }
    void setUseRotateCallback(Callback cb) { useRotateCallback = std::move(cb); }
    const Callback& getFullRewardCallback() const { return fullRewardCallback; }
    void setFullRewardCallback(Callback cb) { fullRewardCallback = std::move(cb); }
    bool getIsEnable() const { return isEnable; }
    void setIsEnable(bool on);
    bool getIsInRotateStatus() const { return isInRotateStatus; }
    void setIsInRotateStatus(bool on) { isInRotateStatus = on; }
    bool getIsMovedOut() const { return isMovedOut; }
    float getShowSteps() const { return showSteps; }
    float getShowSpeed() const { return showSpeed; }
    int getAddSoundIndex() const { return addSoundIndex; }
    bool getIsGameOver() const { return isGameOver; }
    void setIsGameOver(bool over) { isGameOver = over; }
    // The video offer is showing (and the badge hidden).
    bool isVideoOfferShown() const;
    // The energy bar's fill in per cent (0 without a bar picture).
    float getProgressPercent() const;
    // The energy bar (null when it could not be built).
    vokUIProgressBar* getEnergyBar() const { return energyBar; }
    const std::string& getCountText() const;

    RotateButton();

protected:
    ~RotateButton() override;

private:
    void setBarPercent(float percent);
    bool touchInside(eng::Touch* touch) const;

    int rotateNum = 0;
    int curSteps = 0;
    int MAXSteps = 6;
    Callback useRotateCallback;
    Callback fullRewardCallback;
    bool isEnable = true;
    bool isInRotateStatus = false;
    vokUIProgressBar* energyBar = nullptr;
    eng::Sprite* numBg = nullptr;
    eng::Label* numLabel = nullptr;
    eng::Node* videoNode = nullptr;
    eng::Armature* videoAnim = nullptr;
    bool isMovedOut = true;
    float showSteps = 0.f;
    float showSpeed = 0.f;
    bool isAcceptVideoAds = false;
    int addSoundIndex = 4;
    bool isGameOver = false;
    float barPercent = 0.f;
    std::string countText = "0";
    std::string numBgFile = "rotate/num_bg.png";
    eng::TouchListener* listener_ = nullptr;
    eng::TouchListener* videoListener_ = nullptr;
};
