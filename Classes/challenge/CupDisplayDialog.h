#pragma once
// The trophy hall: one page per year (2021 first) with the twelve monthly cups, the unlocked ones
// in colour and first, the locked ones grey, each in month order. It asks the game service for the
// cup list when it opens and redraws when the answer comes ("update_achievement_infos").
//
// Layout "ui/challenge/cupDisplayView.csb". Buttons by tag: 10001 close ("btn_cup_close"), 10002
// the service's achievements ("btn_cup_achievements"), 10003 previous year ("btn_cup_left"),
// 10004 next year ("btn_cup_right"). The cups shown are named "cup_<yyyy>_<mm>".

#include <vector>

#include "ui/Base/BasicDialog.h"

namespace eng::ui {
class PageView;
class Widget;
}  // namespace eng::ui

class CupDisplayDialog : public BasicDialog {
public:
    static constexpr const char* kLayout = "ui/challenge/cupDisplayView.csb";
    static constexpr int kCupsPerPage = 12;
    static constexpr float kColumnStep = 237.f;
    enum Tag { kTagClose = 10001, kTagAchievements = 10002, kTagLeft = 10003, kTagRight = 10004 };

    static CupDisplayDialog* create();
    bool init() override;
    ~CupDisplayDialog() override;

    void initData() override;
    void initView() override;
    void initListeners() override;
    void onBtnClicked(eng::Ref* sender) override;
    void onkeyBack() override;

    void updateView();
    void addItems(int page, int count);
    void clearCups();
    void setCupInfo(eng::Node* node, int year, int month, bool unlocked);
    void onUpdateAchievementInfos(eng::Ref*);

    // The row step for a window: 242, 264 when its height is exactly twice its width, 286 above.
    static float rowStepFor(float width, float height);
    int getPageYear(int page) const;
    int getCurPage() const { return curPage_; }
    eng::ui::PageView* getPageView() const { return pageView_; }

private:
    struct Page {
        int year = 0;
        std::vector<eng::ui::Widget*> items;
    };
    void showPageNumber(int page);

    eng::ui::PageView* pageView_ = nullptr;
    std::vector<Page> pages_;
    float rowStep_ = 242.f;
    int curPage_ = -1;
};
