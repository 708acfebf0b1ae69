#pragma once
// The season preview the home screen opens: the season's title picture, its description, the
// time left (until it ends while it is open for play, until it opens while it is only announced)
// and, while it is open, the play button that leads to the level map. The look (title, snow or
// heart, the picture under the text, the time panel) follows the season's look
// (ActivityTheme::themeOf); a season without a look changes none of the laid-out nodes.
//
// Layout "ui/activity/ActivityEnterView.csb" on the sheet "plist/level_enter.plist", which the home
// screen loads before it opens the preview and the preview unloads when it goes. Node name
// "activity_enter_view"; buttons "btn_play" (tag 10001), "btn_close" (tag 10002).

#include <array>
#include <string>

#include "ui/Base/BasicDialog.h"

class ActivityEnterView : public BasicDialog {
public:
    static constexpr const char* kLayout = "ui/activity/ActivityEnterView.csb";
    static constexpr const char* kSheet = "plist/level_enter.plist";
    static constexpr const char* kName = "activity_enter_view";
    static constexpr float kTitleMaxWidth = 380.f;
    enum Tag { kTagPlay = 10001, kTagClose = 10002 };

    // How a look changes the laid-out preview.
    struct Look {
        const char* titlePrefix;  // language picture of the title
        bool snow, valentine, description;
        float tipX;
        const char* tipPicture;
        // The time panel: 0 as laid out; else it takes "activity_time_4.png" and moves down 16,
        // its text moves by (textDx, textDy) and its font shrinks by fontShrink.
        int timePanel;
        float textDx, textDy, fontShrink;
    };
    // The look of a season's look number (1..6), null for none.
    static const Look* lookFor(int theme);
    // "%dd%dh%dm"; with no days "%dh%dm"; with no days and no hours "%dm".
    static std::string timeText(int days, int hours, int minutes);

    static ActivityEnterView* create(const int& activityId);
    using BasicDialog::init;
    bool init(int activityId);
    ~ActivityEnterView() override;

    void initData() override {}
    void initView() override;
    void initListeners() override {}
    void onBtnClicked(eng::Ref* sender) override;
    void onBtnPlay();

    int getActivityId() const { return activityId_; }
    bool getIsOpen() const { return isOpen_; }

    ActivityEnterView() = default;

private:
    void applyLook(const Look& look);
    int activityId_ = 0;
    bool isOpen_ = false;
};
