#pragma once
// The challenge calendar: the month strip (MonthPageView) with the won days' stars and the rings of
// days in play, the month's date and "won/days" count, its cup filling as days are won, and the
// play, trophy-hall, month and home buttons. After a won day the result view's gold star flies onto
// the day, and the selection moves on to the next open day.
//
// Layout "ui/challenge/challengeView.csb". Buttons by tag: 10001 trophy hall ("btn_cups"), 10002
// previous month ("_root/btn_month_prev"), 10003 next month ("_root/btn_month_next"), 10004 play
// ("btn_challenge_play"), 10005 home ("btn_challenge_back"). Day cells are "day_1".."day_31".

#include <string>

#include "challenge/DailyChallengeMgr.h"
#include "ui/Base/BasicLayer.h"

namespace eng {
class ProgressTimer;
class Sprite;
namespace ui {
class Button;
}
}  // namespace eng
class MonthPageView;

class ChallengeView : public BasicLayer {
public:
    static constexpr const char* kLayout = "ui/challenge/challengeView.csb";
    static constexpr const char* kCupLight = "ui/challenge/cup_light.csb";
    enum Tag { kTagShow = 10001, kTagBefore = 10002, kTagNext = 10003, kTagPlay = 10004, kTagHome = 10005 };

    static ChallengeView* create();
    ~ChallengeView() override;

    void initData() override;
    void initView() override;
    void initListeners() override;
    void onBtnClicked(eng::Ref* sender) override;
    void onkeyBack() override;

    virtual bool getAutoNextValidTaskId() const { return autoNext_; }
    virtual void setAutoNextValidTaskId(bool on) { autoNext_ = on; }

    void updateView();
    void updateCupStatus(float percent);
    void updateBtnPlayState();
    void nextValidTaskKey();
    bool isCanOpenTask(const std::string& dateKey) const;
    // With false the current day shows as not yet won until the result's star lands on it.
    void setNeedSelectSign(bool sign);
    void setOprateEnable(bool on);
    void onChangePage(int);
    void onItemClicked(eng::Node* cell);
    void onFlyChallengeGold(eng::Ref* star);
    void onFlyEndCallBack();
    static std::string getTaskKey(int year, int month, int day);

    const std::string& getCurTaskKey() const { return curTaskKey_; }
    MonthPageView* getPageView() const { return pageView_; }
    int getPageYear() const { return pageYear_; }
    int getPageMonth() const { return pageMonth_; }
    eng::ProgressTimer* getCupProgress() const { return cupProgress_; }

    ChallengeView() = default;

private:
    void initPageView();
    void setButtonEnabled(eng::ui::Button* b, bool on);

    std::string curTaskKey_;
    std::string todayKey_;
    DailyChallengeMgr::Calendar calendar_;
    int pageYear_ = 0, pageMonth_ = 0;
    int lastPageIndex_ = -1;
    eng::Node* selectedCell_ = nullptr;
    bool autoNext_ = false;
    bool holdBack_ = false;  // setNeedSelectSign(false) before the view was built
    MonthPageView* pageView_ = nullptr;
    eng::ProgressTimer* cupProgress_ = nullptr;
    eng::Node* cupParticles_ = nullptr;
    eng::ui::Button* btnBefore_ = nullptr;
    eng::ui::Button* btnNext_ = nullptr;
    eng::ui::Button* btnPlay_ = nullptr;
    eng::Node* completeTip_ = nullptr;
    eng::Node* cupLight_ = nullptr;
    bool cupLightRunning_ = false;
};
