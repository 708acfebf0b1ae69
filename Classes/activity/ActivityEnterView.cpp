/*
 * Shows a season's preview and leads from it to the level map. init stores the season id; initView
 * then loads the layout, applies the season's look and asks ActivityConfigMgr for the state. The
 * answer is kept in isOpen_, which picks the countdown, the description and whether the play
 * button or the coming-soon text shows. onBtnClicked routes taps by tag, and onBtnPlay checks
 * isOpen_ again before it changes the scene.
 */
#include "activity/ActivityEnterView.h"

#include <cstdio>

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityTheme.h"
#include "app/SceneManager.h"
#include "dialogs/ConfirmationLayout.h"
#include "engine/Actions.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/HomeView.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {
// Indexed by look number minus kFirstTheme, so the row order is the look numbering; the values in
// a row follow the field order of Look.
const ActivityEnterView::Look kLooks[] = {
    {"lable_chr_", true, false, true, 20.f, "activity_di.png", 0, 0.f, 0.f, 0.f},
    {"lable_bs_", true, false, true, 20.f, "activity_di.png", 0, 0.f, 0.f, 0.f},
    {"lable_bv_", false, true, false, 0.f, "flowerf_1.png", 0, 0.f, 0.f, 0.f},
    {"enter_lable_flower_", false, false, false, 0.f, "activity_enter_di_4.png", 1, 0.f, 4.f, 0.f},
    {"label_Tulip_", false, false, false, 0.f, "activity_plant.png", 1, 6.f, 7.f, 2.f},
    {"lable_lily_", false, false, false, 0.f, "activity_lily.png", 1, 6.f, 7.f, 2.f},
};

eng::SpriteFrame* frameOf(const char* name) {
    return eng::SpriteFrameCache::get().getSpriteFrameByName(name);
}

// Pads or cuts the list to three values: {5, 3} becomes 5, 3, 0, and an empty list becomes three
// zeros.
std::array<int, 3> dhm(const std::vector<int>& v) {
    std::array<int, 3> out{0, 0, 0};
    for (size_t i = 0; i < out.size() && i < v.size(); ++i) out[i] = v[i];
    return out;
}
}  // namespace

const ActivityEnterView::Look* ActivityEnterView::lookFor(int theme) {
    if (theme < ActivityTheme::kFirstTheme || theme > ActivityTheme::kLastTheme)
        return nullptr;
    return &kLooks[theme - ActivityTheme::kFirstTheme];
}

// Leading zero units are left out but inner ones stay: (0, 2, 5) gives "2h5m" and (3, 0, 5) gives
// "3d0h5m".
std::string ActivityEnterView::timeText(int days, int hours, int minutes) {
    char buf[64];
    if (days < 1 && hours < 1)
        std::snprintf(buf, sizeof buf, "%dm", minutes);
    else if (days < 1)
        std::snprintf(buf, sizeof buf, "%dh%dm", hours, minutes);
    else
        std::snprintf(buf, sizeof buf, "%dd%dh%dm", days, hours, minutes);
    return buf;
}

ActivityEnterView* ActivityEnterView::create(const int& activityId) {
    auto* v = new ActivityEnterView();
    // On success the autorelease pool takes the reference, so a caller that keeps the dialog must
    // have it retained; on failure it is dropped here.
    if (v->init(activityId)) {
        v->autorelease();
        return v;
    }
    v->release();
    return nullptr;
}

bool ActivityEnterView::init(int activityId) {
    if (!BasicDialog::init())
        return false;
    activityId_ = activityId;
    isOpen_ = false;
    setName(kName);
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

ActivityEnterView::~ActivityEnterView() {
    // The home screen loaded the sheet for this preview.
    ResourceHandler::getInstance()->unloadPlist(kSheet);
}

void ActivityEnterView::initView() {
    BasicDialog::initView();  // the dim mask
    // Without the layout there is nothing to fill in; isOpen_ stays false, so onBtnPlay refuses as
    // well.
    if (!initWithCsb(kLayout))
        return;
    if (eng::Node* root = getNodeByPath("root")) {
        root->setScale(1.f);
        root->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.15f, 1.05f), eng::ScaleTo::create(0.1f, 1.f)));
    }
    const Look* look = lookFor(ActivityTheme::themeOf(activityId_));
    if (look)
        applyLook(*look);

    ActivityConfigMgr* mgr = ActivityConfigMgr::getInstance();
    // The id is tested first, so the manager is not asked here whether an id of 0 or less is open.
    isOpen_ = activityId_ > 0 && mgr->isAcititvityLastTime(activityId_);
    const std::array<int, 3> left =
        dhm(isOpen_ ? mgr->getActivityRemainTime(activityId_) : mgr->getActivityRemainStartTime(activityId_));

    if (auto* play = dynamic_cast<eng::ui::Button*>(getNodeByPath("root/btn_play"))) {
        play->loadTextures("new_common/challenge_btn.png", "new_common/challenge_btn.png", "");
        play->setVisible(isOpen_);
        if (auto* sign = dynamic_cast<eng::Sprite*>(play->getChildByName("sign")))
            if (eng::SpriteFrame* f = getLanguageFrame("label_play_"))
                sign->setSpriteFrame(f);
    }
    if (auto* coming = dynamic_cast<eng::ui::Text*>(getNodeByPath("root/txt_coming"))) {
        coming->setVisible(!isOpen_);
        coming->setString(getLocalString("coming_soon"));
        coming->enableShadow(eng::Color4B(249, 190, 109, 255), eng::Size(0.f, -2.f));
    }
    if (auto* time = dynamic_cast<eng::ui::Text*>(getNodeByPath("root/time_bg/txt_time")))
        time->setString(timeText(left[0], left[1], left[2]));
    if (auto* desc = dynamic_cast<eng::ui::Text*>(getNodeByPath("root/describe_txt"))) {
        desc->setTextAreaWidth(520.f);
        desc->setString(getLocalString(isOpen_ ? "activity_enter_tip" : "activity_start_tip"));
    }
}

// The panel's height and its text's position and font size change relative to their current
// values, so this must run once per loaded layout: a second run would lower the panel by another
// 16.
void ActivityEnterView::applyLook(const Look& look) {
    if (eng::Node* snow = getNodeByPath("root/top_snow"))
        snow->setVisible(look.snow);
    if (eng::Node* heart = getNodeByPath("root/sp_valentine"))
        heart->setVisible(look.valentine);
    if (eng::Node* desc = getNodeByPath("root/describe_txt"))
        desc->setVisible(look.description);
    if (auto* tip = dynamic_cast<eng::Sprite*>(getNodeByPath("root/tip_img"))) {
        tip->setPositionX(look.tipX);
        if (eng::SpriteFrame* f = frameOf(look.tipPicture))
            tip->setSpriteFrame(f);
    }
    auto* panel = dynamic_cast<eng::Sprite*>(getNodeByPath("root/time_bg"));
    eng::SpriteFrame* panelFrame = frameOf("activity_time_4.png");
    // Panel and text change together: if the new frame is missing, the text keeps the place that
    // belongs to the laid-out panel.
    if (look.timePanel && panel && panelFrame) {
        panel->setSpriteFrame(panelFrame);
        panel->setPositionY(panel->getPositionY() - 16.f);
        if (auto* text = dynamic_cast<eng::ui::Text*>(getNodeByPath("root/time_bg/txt_time"))) {
            text->setPosition(text->getPositionX() + look.textDx, text->getPositionY() + look.textDy);
            text->setFontSize(text->getFontSize() - look.fontShrink);
        }
    }
    if (auto* title = dynamic_cast<eng::Sprite*>(getNodeByPath("root/title"))) {
        if (eng::SpriteFrame* f = getLanguageFrame(look.titlePrefix)) {
            title->setSpriteFrame(f);
            // Measured after the frame change, as the width comes from the language picture. One
            // 475 wide is scaled by 380 / 475 = 0.8; one within the limit keeps its scale.
            const float w = title->getContentSize().width;
            if (w > kTitleMaxWidth)
                title->setScale(kTitleMaxWidth / w);
        }
    }
}

void ActivityEnterView::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    if (node->getTag() == kTagClose)
        close();
    else if (node->getTag() == kTagPlay)
        onBtnPlay();
}

void ActivityEnterView::onBtnPlay() {
    eng::RefPtr<ActivityEnterView> keep(this);  // the switch removes the dialog
    auto* play = dynamic_cast<eng::ui::Button*>(getNodeByPath("root/btn_play"));
    // Blocks a second tap during the switch; the paths below that stay on the preview enable the
    // button again.
    if (play)
        play->setEnabled(false);
    if (!isOpen_) {
        if (play)
            play->setEnabled(true);
        eng::logTrace("The activity has not started yet!");
        return;
    }
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    // A missing flag reads as false, so the event is sent before the flag is first stored. This
    // comes before the map check, so an attempt that ends up staying here is counted too.
    if (!store.getBoolForKey(HomeView::kFirstEnterLevelViewKey, false)) {
        CPlatformDelegate::doEventByName("game_entry_activity");
        store.setBoolForKey(HomeView::kFirstEnterLevelViewKey, true);
    }
    // A build without the map would leave the player on an empty scene: stay on the preview.
    if (!SceneManager::hasScreenBuilder(SCENE_LEVEL_HOME)) {
        eng::logWarning("ActivityEnterView: the level map is not part of this build; staying here");
        if (play)
            play->setEnabled(true);
        return;
    }
    SceneManager::getInstance()->gotoLevelHome(true);
}
