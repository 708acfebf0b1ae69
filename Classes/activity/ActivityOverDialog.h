#pragma once
// The result of an activity level, over the finished board. Won: the light, the "goodjob" diamond
// and the next button (the next level's number on it, or "Congrats" after the last level or a
// special level). Lost: the restart button, the home button and "sp_check", which hides the whole
// dialog while a finger is held on it so the board can be looked at. Either way the level's goal
// is shown: the gems collected of each target, or the score against the target on a progress bar.
//
// Layout "ui/activity/ActivityGameOverDialog.csb"; node name "activity_over". Buttons: "btn_next"
// (tag 10001), "btn_home" (tag 10002). After a win the next button goes to the map after a special
// level (with its reward show) or the last level, else plays the next level; after a loss it plays
// the same level again (a lost special level has earned no reward show). A level without a
// definition counts as the last one: its result leads to the map.

#include <functional>
#include <map>
#include <string>

#include "engine/ui/Widget.h"
#include "ui/Base/BasicDialog.h"

namespace eng {
class Armature;
class Label;
}  // namespace eng
class ProgressNode;

class ActivityOverDialog : public BasicDialog {
public:
    static constexpr const char* kLayout = "ui/activity/ActivityGameOverDialog.csb";
    static constexpr const char* kArmatureFile = "ani/diamond_good/diamond_good.ExportJson";
    static constexpr const char* kArmature = "diamond_good";
    static constexpr const char* kWinMotion = "goodjob";
    static constexpr const char* kLoseMotion = "Unfortunately";
    enum { kTagNext = 10001, kTagHome = 10002 };
    // Nodes the dialog adds, by name: the diamond, the next level's number, the goal's labels.
    static constexpr const char* kDiamondName = "diamond_good";
    static constexpr const char* kNextLevelLabel = "lab_next_level";
    static constexpr const char* kScoreLabel = "lab_score";
    static constexpr const char* kTargetLabel = "lab_target";
    static constexpr const char* kBarName = "score_bar";

    // onSetUp runs at the end of the dialog's set-up (when it is shown), with the dialog itself,
    // so the opener can fill it: the top bars call setGameData there.
    static ActivityOverDialog* create(bool isSuccess, std::function<void(ActivityOverDialog&)> onSetUp = {});
    bool init() override;

    void initData() override;
    void initView() override;
    void onBtnClicked(eng::Ref* sender) override;
    void onBtnNextClicked();
    void onBtnHomeClicked();

    // Score level: both numbers, and the bar at score / target.
    void setGameData(int score, int target);
    // Collection level: each target's "collected/needed" by target file number.
    void setGameData(const std::map<int, int>& collected, const std::map<int, int>& needed);
    bool getIsSuccess() const { return isSuccess_; }

    // The level the dialog speaks of, and what its next button does; valid after set-up.
    int getShownLevel() const { return shownLevel_; }
    int getActivityId() const { return activityId_; }
    bool isLastLevel() const { return lastLevel_; }
    bool isSpecial() const { return special_; }
    // The count label of a target file number, or null.
    eng::Label* getTargetCountLabel(int fileNum) const;
    ProgressNode* getScoreBar() const { return scoreBar_; }
    eng::Label* getScoreLabel() const { return scoreLabel_; }
    eng::Label* getTargetLabel() const { return targetLabel_; }

    // The target file number of each entry of a level's target codes: the tens digit of a target
    // square's code (units digit above 4); another code repeats the entry before (0 at the start).
    static std::vector<int> targetFileNums(const std::vector<int>& codes);

    ActivityOverDialog() = default;

private:
    void initWinLook();
    void initLoseLook();
    void initCollectionGoal(const std::vector<int>& codes, const std::vector<int>& counts);
    void initScoreGoal();
    void placeDiamond();
    void onCheckTouch(eng::ui::TouchEventType type);

    bool isSuccess_ = false;
    std::function<void(ActivityOverDialog&)> onSetUp_;
    int shownLevel_ = 0;
    int activityId_ = 0;
    bool lastLevel_ = false;
    bool special_ = false;
    eng::Armature* diamond_ = nullptr;  // children
    std::map<int, eng::Label*> countLabels_;
    ProgressNode* scoreBar_ = nullptr;
    eng::Label* scoreLabel_ = nullptr;
    eng::Label* targetLabel_ = nullptr;
    float barPercent_ = 0.f;  // given before the bar entered the scene
};
