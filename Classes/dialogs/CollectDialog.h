#pragma once
// The rotate gift: a strip that slides in at the side of the board and offers N rotations for a
// rewarded video, for "Rotate_Gift_CountDown" seconds. The classic and activity game screens show
// it on "show_rotate_package" (a child of the screen with tag 1001, DialogNames::kCollect).
//
//   showWithAni   slides in (1 s), then counts down (0.1 s ticks) while a box flies from the board
//                 into the treasure chest;
//   "btn_collect" with a video ready: the video; watched → one star per rotation flies to the
//                 rotate button, each landing posts "full_reward_get_rotate", the last slides the
//                 strip out; cancelled or none in time → slides out. No video ready: a toast, and
//                 the countdown goes on;
//   countdown end slides out. Sliding out stores the last gift time and removes the strip.

#include <functional>
#include <memory>

#include "engine/Node.h"

class MySprite;
namespace eng {
class Action;
class Armature;
class Label;
class Sprite;
}  // namespace eng

class CollectDialog : public eng::Node {
public:
    using Callback = std::function<void(eng::Ref* sender)>;
    static constexpr int kTag = 1001;
    static constexpr float kInX = 130.f, kOutX = -187.f;
    static constexpr float kTick = 0.1f;

    static CollectDialog* create(int count);
    bool init() override;

    virtual Callback getRewardCallback() const { return rewardCallback; }
    virtual void setRewardCallback(Callback cb) { rewardCallback = std::move(cb); }
    virtual int getRewardCount() const { return rewardCount; }
    virtual void setRewardCount(int n) { rewardCount = n; }

    void showWithAni();
    void showCloseAni();
    void playShowRewardAni();
    void playGetRewardAni();
    void onRewardFlyAni(float dt);
    void updateTimerCircle(float dt);
    void onClickWatchAds(eng::Ref* sender);

    float getCountDownTime() const { return countDownTime; }
    float getRemainTime() const { return remainTime; }
    bool getIsWatching() const { return isWatching; }
    bool isClosing() const { return closing; }
    MySprite* getCollectButton() const { return collectButton; }
    eng::Label* getTimerLabel() const { return timerLabel; }
    eng::Label* getCountLabel() const { return countLabel; }
    eng::Armature* getTreasure() const { return treasure; }

    CollectDialog() = default;

protected:
    ~CollectDialog() override;

private:
    void buildView();
    void startTreasure();
    void showTimer();

    Callback rewardCallback;
    int rewardCount = 0;
    eng::Sprite* bottomBg = nullptr;
    eng::Armature* treasure = nullptr;
    eng::Label* countLabel = nullptr;
    eng::Label* timerLabel = nullptr;
    float countDownTime = 0.f;
    float remainTime = 0.f;
    MySprite* collectButton = nullptr;
    bool isWatching = false;
    bool closing = false;
    eng::Vec2 treasurePos;
    eng::Action* lastFlight_ = nullptr;  // compared only: the flight this strip left in the holder
    // What the video flow's callbacks hold: this strip while it lives, null once it is gone (the
    // flow keeps a caller's callbacks until the next video).
    std::shared_ptr<CollectDialog*> self_ = std::make_shared<CollectDialog*>(this);
};
