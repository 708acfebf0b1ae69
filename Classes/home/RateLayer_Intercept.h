#pragma once
// The rating prompt: five stars, then either the platform's own rating (five stars) or a short list
// of reasons for a low rating and a thank-you. Every opener makes it with create(), names it
// "dialog_rate" and adds it at z-order 101 (the home screen to itself, the game-over screen to its
// parent, the challenge result to the running scene); each one made counts as a prompt for today.
//
// Views, by the rate steps: 0 the stars, 1 the reasons, 2 the thank-you. The one button ("btn_rate")
// moves on: from the stars with a star chosen, from the reasons with one ticked, and from the
// thank-you it sends each ticked reason and closes. The close button ("btn_rate_close") ends it in
// any view and stores nothing. Nodes: stars "rate_star_0".."rate_star_4", reason rows
// "rate_reason_0".."rate_reason_4".

#include <string>
#include <vector>

#include "ui/Base/BasicLayer.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class MySprite;

class RateLayer_Intercept : public BasicLayer {
public:
    static constexpr const char* kName = "dialog_rate";
    static constexpr int kZOrder = 101;
    static constexpr int kStarCount = 5;
    static constexpr int kReasonCount = 5;

    static RateLayer_Intercept* create();
    bool init() override;
    void initData() override {}
    void initView() override;

    virtual int getSelectStarNum() const { return selectStarNum; }
    virtual void setSelectStarNum(int k) { selectStarNum = k; }
    virtual int getRateSteps() const { return rateSteps; }
    virtual void setRateSteps(int step) { rateSteps = step; }

    // Touch handlers; each takes the touched node (its tag says which star or reason).
    void onStarClick(eng::Ref* sender);
    void onRate(eng::Ref* sender);
    void onCanceled(eng::Ref* sender);
    void onFeedbackSel(eng::Ref* sender);
    void initFeedbackView();
    void initFeedbackDoneView();

    MySprite* getRateButton() const { return rateBtn; }
    MySprite* getStar(int i) const {
        return i >= 0 && i < kStarCount ? stars[static_cast<size_t>(i)] : nullptr;
    }
    MySprite* getReasonRow(int i) const;
    bool getReasonFlag(int i) const { return i >= 0 && i < kReasonCount && reasonFlags[i]; }
    eng::Sprite* getTickBox(int i) const { return i >= 0 && i < kReasonCount ? tickBoxes[i] : nullptr; }
    MySprite* getCloseButton() const { return closeBtn; }
    eng::Label* getDescription() const { return description; }
    eng::Sprite* getRateButtonLabel() const { return rateBtnLabel; }

    RateLayer_Intercept() = default;

protected:
    ~RateLayer_Intercept() override = default;

private:
    void setRateButtonActive(bool on);
    void closeDialog();

    int selectStarNum = -1;
    int rateSteps = 0;
    eng::Sprite* panel = nullptr;
    eng::Sprite* titleBg = nullptr;
    MySprite* closeBtn = nullptr;
    MySprite* rateBtn = nullptr;
    eng::Sprite* rateBtnLabel = nullptr;
    eng::Label* description = nullptr;
    std::vector<MySprite*> stars;
    std::vector<eng::Node*> starViewNodes;
    bool reasonFlags[kReasonCount] = {false, false, false, false, false};
    eng::Sprite* tickBoxes[kReasonCount] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    std::vector<MySprite*> reasonRows;
    bool closed = false;
};
