#pragma once
// The result of a day's game. Won: the "Good Job!" celebration of "ui/challenge/win.csb", whose
// "show_end" event fades the view and sends its gold star flying onto the won day of the calendar
// ("fly_challenge_gold"), and whose "finish" event removes the view and may ask for a rating.
// Missed: the "So Close!" view with the gold star filling up to the percent reached, counting it
// in "percent", and after 2.5 s the replay ("btn_over_replay", tag 10001) and calendar
// ("btn_over_challenge", tag 10002) buttons fade in.

#include "ui/Base/BasicDialog.h"

namespace eng {
class ProgressTimer;
}

class OverChallengeView : public BasicDialog {
public:
    static constexpr const char* kLayout = "ui/challenge/overView.csb";
    static constexpr const char* kWinLayout = "ui/challenge/win.csb";
    enum Tag { kTagReplay = 10001, kTagChallenge = 10002 };

    static OverChallengeView* create();
    bool init() override;
    ~OverChallengeView() override;

    void initData() override;
    void initView() override;
    void initListeners() override {}
    void onBtnClicked(eng::Ref* sender) override;
    void setParams(void* params) override;

    virtual bool getFinishState() const { return finishState_; }
    virtual void setFinishState(bool finished) { finishState_ = finished; }
    virtual float getFinishPercent() const { return finishPercent_; }
    virtual void setFinishPercent(float percent) { finishPercent_ = percent; }

    void onUpdatePercent(float dt);
    // The rating prompt after a won day: n = games played + won days.
    static bool isRateDue(int n, int wonDays, int bestScore);

private:
    void initWinView();
    void initLoseView();
    void onWinEvent(const std::string& name);

    bool finishState_ = false;
    float finishPercent_ = 0.f;
    eng::ProgressTimer* percentBar_ = nullptr;
    eng::Node* percentLabel_ = nullptr;
    eng::Node* starLight_ = nullptr;
    int countSoundId_ = 0;
    bool finished_ = false;
};
