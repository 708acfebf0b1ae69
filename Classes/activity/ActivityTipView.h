#pragma once
// The activity's rules: the "Tips" title, a looping demonstration of collecting gems and the rules
// text. Opened by the level map's rules button and, on the first level, by the top bar once the
// level's gems have flown in. Closing it during a level is counted ("activity_level_guide_close").
//
// Layout "ui/activity/ActivityTipView.csb"; node name "activity_tip"; close button "btn_close"
// (tag 10001).

#include "ui/Base/BasicDialog.h"

namespace eng {
class Armature;
}

class ActivityTipView : public BasicDialog {
public:
    static constexpr const char* kLayout = "ui/activity/ActivityTipView.csb";
    static constexpr const char* kArmatureFile = "ani/activity/dia_tips.ExportJson";
    static constexpr const char* kArmaturePicture = "ani/activity/dia_tips0.png";
    static constexpr const char* kArmature = "dia_tips";
    static constexpr const char* kMotion = "Animation1";
    enum { kTagClose = 10001 };

    // Loads the demonstration's picture and animation first.
    static ActivityTipView* create();
    bool init() override;
    void initView() override;
    void onBtnClicked(eng::Ref* sender) override;
    void onBtnClose();
    // However it closes (its button, the back key through the dialog manager).
    void onOutAnimalFinish() override;

    eng::Armature* getDemo() const { return demo_; }

    ActivityTipView() = default;

private:
    eng::Armature* demo_ = nullptr;  // a child
};
