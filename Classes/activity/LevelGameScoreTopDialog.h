#pragma once
// The top bar of a score level: the target score, the score so far rolling up to its value and a
// progress bar filling towards the target. The placement that reaches the target wins the level
// (a target below 1 never wins); "player_activity_score" keeps the score of the level in progress.
// After the count-up and the fill, the level-up celebration and the result dialog follow.

#include "activity/GameTopBaseDialog.h"

namespace eng {
namespace ui {
class TextBMFont;
}
}  // namespace eng
class ProgressNode;

class LevelGameScoreTopDialog : public GameTopBaseDialog {
public:
    static constexpr const char* kLayout = "ui/activity/LevelGameScoreTopDialog.csb";

    static LevelGameScoreTopDialog* create(const eng::Size& size);
    using GameTopBaseDialog::init;
    bool init(const eng::Size& size);

    // "score": the points of a placement.
    void onScoreUpdated(eng::Ref* payload);
    // One tick of the count-up of "lab_cur".
    void onScoreUpdating(float dt);
    void onShowActivityOver(eng::Ref* sender) override;
    void showTargetAni() override;

    int getScore() const { return score; }
    int getShownScore() const { return shownScore; }
    int getTargetScore() const { return targetScore; }
    int getCountStep() const { return countStep; }
    bool getIsCountDone() const { return isCountDone; }
    bool getIsProgressDone() const { return isProgressDone; }
    ProgressNode* getProgressNode() const { return progress; }
    eng::ui::TextBMFont* getCurLabel() const { return labCur; }
    eng::ui::TextBMFont* getTargetLabel() const { return labTarget; }

    LevelGameScoreTopDialog() = default;

protected:
    void initView() override;
    void initListeners() override;
    void onMenuSliding(bool opening) override;
    void resetProgressKeys() override;
    void forgetBannerNodes() override;

private:
    // After the count-up and the fill both ended: 2 s, then the win dialog step.
    void tryToShowOverLayer();

    int score = 0;
    int countStep = 1;
    int shownScore = 0;
    int targetScore = 0;
    bool isCountDone = false;
    bool isProgressDone = false;
    bool overScheduled = false;
    eng::ui::TextBMFont* labCur = nullptr;
    eng::ui::TextBMFont* labTarget = nullptr;
    ProgressNode* progress = nullptr;
    std::vector<eng::Node*> bannerFrames;
};
