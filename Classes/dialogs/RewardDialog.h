#pragma once
// The full-reward offer at the start of a day's challenge: a full-screen rewarded video for two
// rotations. A full-screen layer whose content is centred on the window; the game screen adds it as
// its child "fullRewardLayer" (DialogNames::kFullRewardLayer), or it opens by name as
// "dialog_reward".
//
// A 5.1 s countdown runs on the ring (digits 5 to 0 pop as it passes them); the watch button
// "btn_reward_video" starts the video while the countdown runs (not in its last second); the close
// button "btn_reward_close" fades in over the first second. Left alone, the video starts by
// itself when the countdown ends. Rewarded: "full_reward_finish" (the game screen flies the two
// rotations in and removes the dialog); cancelled, timed out or no video at the end:
// "full_reward_remove". A watch tap with no video ready toasts "ads_no_net_tip" and the
// countdown goes on; close removes it with no event.

#include <functional>
#include <memory>

#include "ui/Base/BasicDialog.h"

class MySprite;
namespace eng {
class Label;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace eng

class RewardDialog : public BasicDialog {
public:
    using Callback = std::function<void(eng::Ref* sender)>;
    static constexpr float kTotalTime = 5.1f;
    static constexpr float kTick = 0.025f;

    static RewardDialog* create();
    bool init() override;
    void initView() override;
    void onEnter() override;

    // Stored, never called (the reward reaches the game through "full_reward_finish").
    virtual Callback getRewardCallback() const { return rewardCallback; }
    virtual void setRewardCallback(Callback cb) { rewardCallback = std::move(cb); }

    void onClickWatchAds(eng::Ref* sender);
    void onClickClose(eng::Ref* sender);
    void updateTimerCircle(float dt);
    void timeOutWatch();
    void playReviveBtnAnim();

    float getRemainTime() const { return remainTime; }
    bool getCanWatch() const { return canWatch; }
    MySprite* getWatchButton() const { return watchButton; }
    MySprite* getCloseButton() const { return closeButton; }
    eng::Sprite* getTimerDigit() const { return timerDigit; }
    eng::ProgressTimer* getTimerProgress() const { return timerProgress; }
    bool isCountingDown() const;

    RewardDialog() = default;

protected:
    ~RewardDialog() override;

private:
    void stopCountdown();
    void showDigit(int n);
    void removeSelf();
    // The video with the dialog hidden; `retryOnTimeout` lets a tapped watch try again.
    void startVideo(bool retryOnTimeout);

    Callback rewardCallback;
    eng::Node* content = nullptr;
    eng::Sprite* dialogBg = nullptr;
    eng::Sprite* timerBottom = nullptr;
    eng::ProgressTimer* timerProgress = nullptr;
    eng::Sprite* timerDigit = nullptr;
    float totalTime = kTotalTime;
    float remainTime = kTotalTime;
    eng::Sprite* glowOuter = nullptr;
    eng::Sprite* glowInner = nullptr;
    eng::Sprite* glowFlash = nullptr;
    MySprite* watchButton = nullptr;
    MySprite* closeButton = nullptr;
    bool canWatch = true;
    bool watchDead = false;  // the last second: a tap does nothing
    // What the video flow's time-out callback holds: this dialog while it lives, null afterwards.
    std::shared_ptr<RewardDialog*> self_ = std::make_shared<RewardDialog*>(this);
};
