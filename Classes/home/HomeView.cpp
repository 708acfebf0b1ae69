/*
 * Drives the home screen: it finds the layout's buttons, sets their texts and pictures, arranges
 * them by the current event and carries out their taps. initView binds the layout and then calls
 * updateView, which runs again when the achievement infos change. onBtnClicked picks a handler by
 * the button's tag; play and challenge share the `leaving` flag, so a second tap cannot start
 * another scene change. Questions about events go through a replaceable ActivitySource, which by
 * default asks ActivityConfigMgr. initData's date decides today's challenge and the daily event
 * preview, so it must be set before updateView runs.
 */
#include "home/HomeView.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityEnterView.h"
#include "app/GameEvents.h"
#include "app/SceneManager.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameLayerData.h"
#include "home/RateLayer_Intercept.h"
#include "platform/CPlatformDelegate.h"
#include "platform/GameCenterPlatform.h"
#include "platform/RankBoard.h"
#include "ui/Base/BasicDialog.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/GameFonts.h"

namespace {

// The event ids that decorate the button, with their icons; the countdown sits this far below.
constexpr int kDecoratedFirst = 5;
constexpr float kCountdownOffset = -53.f;
constexpr float kPopFirstStep = 0.15f, kPopUp = 0.25f, kPopSettle = 0.05f, kPopGap = 0.15f;
constexpr float kInvitationDelay = 2.f;
constexpr float kActivityButtonDelay = 0.2f;
constexpr float kPreviewDelay = 0.1f;
// A link's name is at most this wide; its book stands 30 left of it and reaches 50 out.
constexpr float kLinkTextWidth = 260.f;
constexpr float kBookGap = 50.f;

// Cuts or pads the list to days, hours and minutes: {2, 5} becomes {2, 5, 0} and an empty list
// gives three zeros, so callers can index the result without checking its size.
std::array<int, 3> dhm(const std::vector<int>& v) {
    std::array<int, 3> out{0, 0, 0};
    for (size_t i = 0; i < out.size() && i < v.size(); ++i) out[i] = v[i];
    return out;
}

// The event configuration's own answers.
HomeView::ActivitySource configuredSource() {
    // Each function looks the manager up when it is called, so the source holds no event data that
    // could go stale.
    HomeView::ActivitySource s;
    s.currentId = [] { return ActivityConfigMgr::getInstance()->getCurActivityId(); };
    s.isOpen = [](int id) { return ActivityConfigMgr::getInstance()->isAcititvityLastTime(id); };
    s.remainTime = [](int id) { return dhm(ActivityConfigMgr::getInstance()->getActivityRemainTime(id)); };
    s.remainStartTime = [](int id) {
        return dhm(ActivityConfigMgr::getInstance()->getActivityRemainStartTime(id));
    };
    s.createEnterView = [](int id) { return static_cast<BasicDialog*>(ActivityEnterView::create(id)); };
    return s;
}

// The one source shared by all home screens. It is built on first use, so it does not depend on
// the order in which static objects are set up.
HomeView::ActivitySource& source() {
    static HomeView::ActivitySource s = configuredSource();
    return s;
}

// A source without currentId counts as id 0, which updateView treats as no event to show.
int activityId() {
    const auto& s = HomeView::activitySource();
    return s.currentId ? s.currentId() : 0;
}

// An open event takes its time from remainTime, any other from remainStartTime. A source without
// isOpen counts as not open, and a missing time function gives zeros, which countdownText shows as
// "0m".
std::array<int, 3> remaining(int id) {
    const auto& s = HomeView::activitySource();
    const bool open = s.isOpen ? s.isOpen(id) : false;
    const auto& fn = open ? s.remainTime : s.remainStartTime;
    return fn ? fn(id) : std::array<int, 3>{0, 0, 0};
}

}  // namespace

// Replaces the source for the whole program until resetActivitySource is called. A screen already
// showing keeps its stored curActId until its next updateView.
void HomeView::setActivitySource(ActivitySource s) {
    source() = std::move(s);
}

void HomeView::resetActivitySource() {
    source() = configuredSource();
}

const HomeView::ActivitySource& HomeView::activitySource() {
    return source();
}

// Shows at most the two largest units: 2 days, 5 hours, 30 minutes gives "2d 5h", 0/5/30 gives "5h
// 30m" and 0/0/7 gives "7m". Minutes are dropped while a day or more remains.
std::string HomeView::countdownText(int days, int hours, int minutes) {
    char buf[64];
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%dd %dh", days, hours);
    else if (hours > 0)
        std::snprintf(buf, sizeof buf, "%dh %dm", hours, minutes);
    else
        std::snprintf(buf, sizeof buf, "%dm", minutes);
    return buf;
}

std::string HomeView::shareTextFor(const std::string& text, int score) {
    const size_t at = text.find("%d");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + std::to_string(score) + text.substr(at + 2);
}

// An empty remote value counts as not set and gives the built-in address.
std::string HomeView::pageUrl(const char* key, const char* fallback) {
    const std::string value = CPlatformDelegate::getRemoteStringValue(key);
    return value.empty() ? std::string(fallback) : value;
}

// Returns null when init fails. Otherwise the view is autoreleased, so the caller has to add it to
// a parent or retain it to keep it.
HomeView* HomeView::create() {
    auto* v = new HomeView();
    if (!v->init()) {
        v->release();
        return nullptr;
    }
    v->autorelease();
    return v;
}

// The page end is reported on destruction rather than in onExit, so a reference held by a pending
// sheet load (showActivityEnterView) puts it off.
HomeView::~HomeView() {
    CPlatformDelegate::onPageEnd("HomeView");
}

// Reads the date once, so a screen left open past midnight goes on using the day it was opened on.
// todayInfo can be null; canPlayTodayDirectly checks for that.
void HomeView::initData() {
    setKeyboardEnabled(true);
    const std::tm t = eng::WallClock::localTime();
    // std::tm counts years from 1900 and months from 0.
    todayYear = t.tm_year + 1900;
    todayMonth = t.tm_mon + 1;
    todayDay = t.tm_mday;
    todayKey = DailyChallengeMgr::makeDateKey(todayYear, todayMonth, todayDay);
    DailyChallengeMgr* challenges = DailyChallengeMgr::getInstance();
    challenges->getCurrentMonthChallengeInfos(true);
    todayInfo = challenges->getChallengeInfo(todayKey);
}

// Gives null for an unknown tag and also for a button that the layout lacks, so callers have to
// check the result.
eng::ui::Button* HomeView::getButton(int tag) const {
    switch (tag) {
        case kTagPlay:
            return playButton;
        case kTagChallenge:
            return challengeButton;
        case kTagSound:
            return soundButton;
        case kTagRank:
            return rankButton;
        case kTagRate:
            return rateButton;
        case kTagShare:
            return shareButton;
        case kTagTerm:
            return termButton;
        case kTagPrivacy:
            return privacyButton;
        case kTagActivity:
            return activityButton;
        default:
            return nullptr;
    }
}

// The order matters: the sheet is loaded before the layout is bound, the buttons are looked up
// next, and updateView comes last because it works on those pointers. A missing layout does not
// stop the method; the steps after it skip null buttons.
void HomeView::initView() {
    // The first entry comes straight from the splash, without the loading view and its list.
    if (!eng::SpriteFrameCache::get().isSpriteFramesWithFileLoaded(kSheet))
        ResourceHandler::getInstance()->toloadPlist(kSheet);
    if (!bindCsb(kLayout)) {
        eng::logError("HomeView: the home layout %s did not load; only a play button is offered", kLayout);
        addFallbackPlayButton();
    }
    auto find = [this](const char* name) {
        // The warning needs a root node, so a layout that failed to load is reported once above
        // and not again for every button.
        auto* b = dynamic_cast<eng::ui::Button*>(getNodeByPath(name));
        if (!b && getRootNode())
            eng::logWarning("HomeView: %s has no button %s", kLayout, name);
        return b;
    };
    // When the fallback play button was made, the lookup must not overwrite it.
    if (!playButton)
        playButton = find("btn_play");
    challengeButton = find("btn_challenge");
    soundButton = find("btn_sound");
    rankButton = find("btn_rank");
    rateButton = find("btn_rate");
    shareButton = find("btn_share");
    activityButton = find("btn_activity");
    termButton = find("btn_term");
    privacyButton = find("btn_privacy");

    // A tap while the screen is still coming in must not open the event.
    if (activityButton) {
        activityButton->setEnabled(false);
        scheduleOnce([this](float dt) { openActivityBtn(dt); }, kActivityButtonDelay, "open_activity_btn");
    }
    // At a scale of 1 the zoom comes to -0.05.
    for (eng::ui::Button* link : {termButton, privacyButton})
        if (link)
            link->setZoomScale(link->getScaleX() * 0.95f - 1.f);

    GameLayerData* saved = GameLayerData::getIntance();
    // The label follows the stored game, not what was read at start-up: a game left for home with
    // the back key was saved move by move since then.
    saved->loadGameInfo();
    // Both buttons get the same font and size, but only the play button can change to the
    // "continue" text; the challenge button shows the plain play text even when a game is saved.
    for (eng::ui::Button* b : {playButton, challengeButton}) {
        if (!b)
            continue;
        b->setTitleFontName(GameFonts::kDisplay);
        b->setTitleFontSize(58);
        b->setTitleText(
            getLocalString(b == playButton && saved->hasGameSaveStatus() ? "home_continue" : "home_play"));
    }
    updateView();
}

void HomeView::addFallbackPlayButton() {
    // Without its layout the screen still lets the player play.
    playButton =
        eng::ui::Button::create("new_common/challenge_btn.png", "new_common/challenge_btn_pressed.png");
    if (!playButton)
        return;
    playButton->setName("btn_play");
    // onBtnClicked tells the buttons apart by tag, so a button made in code needs the same tag as
    // its counterpart in the layout.
    playButton->setTag(kTagPlay);
    // The same place updateView gives the play button when there is no event.
    playButton->setPosition(eng::Vec2(winWidth_ / 2.f, winHeight_ * 0.42f));
    playButton->addClickEventListener([this](eng::Ref* sender) { onBtnPerClicked(sender); });
    addChild(playButton, 2);
}

void HomeView::initListeners() {
    addObserver(GameEvents::kUpdateAchievementInfos, [this](eng::Ref* o) { onUpdateAchievementInfos(o); });
}

void HomeView::onUpdateAchievementInfos(eng::Ref*) {
    eng::logTrace("HomeView::onUpdateAchievementInfos");
    // The whole screen is refreshed, whatever changed; updateView is written to be repeated.
    updateView();
}

void HomeView::onExit() {
    // A sign-in asked for here and reported after the screen has gone opens no board.
    GameCenterPlatform::clearConnectedCallback();
    BasicLayer::onExit();
}

// Places a node by fractions of the screen, whatever parent it hangs under: on a 720 x 1280 screen
// (0.5, 0.42) is the point (360, 537.6), which is then converted to the parent's own coordinates.
// A node without a parent is left alone, as there is no space to convert to.
void HomeView::placeByScreenFraction(eng::Node* node, float fx, float fy) {
    if (!node || !node->getParent())
        return;
    const eng::Vec2 world(winWidth_ * fx, winHeight_ * fy);
    node->setPosition(node->getParent()->convertToNodeSpace(world));
}

// Looks for the child "sign" under the named button and does nothing if there is none, so it can
// be called even when the layout failed to load.
void HomeView::setSignFrame(const char* button, const std::string& prefix) {
    auto* sign = dynamic_cast<eng::Sprite*>(getNodeByPath(std::string(button) + "/sign"));
    if (!sign)
        return;
    // A missing language picture leaves the layout's own.
    if (eng::SpriteFrame* frame = loadLanguageFrame(prefix))
        sign->setSpriteFrame(frame);
}

// Runs from initView and again on each achievement update, so its steps have to stand repeating:
// `decorated` keeps the icon and stars from being added twice, and the pop-in flag is cleared
// before the animation starts.
void HomeView::updateView() {
    if (eng::Node* bg = getNodeByPath("bg"))
        bg->setScale(GameConfig::getInstance()->getBgScale());

    curActId = activityId();
    eng::logTrace("mCurActId = %d", curActId);
    // Ids below 5 hide the event button and move the others into fixed places. Ids 5 and 6 get the
    // decorated button. From 7 on neither branch runs, so the button keeps its look from the
    // layout.
    if (curActId < kDecoratedFirst) {
        if (activityButton) {
            activityButton->setVisible(false);
            activityButton->setEnabled(false);
        }
        placeByScreenFraction(playButton, 0.5f, 0.42f);
        placeByScreenFraction(challengeButton, 0.5f, 0.58f);
        for (eng::ui::Button* b : {soundButton, rankButton, rateButton, shareButton}) {
            if (!b || !b->getParent())
                continue;
            // The small buttons keep their horizontal place and move to a quarter of the screen's
            // height. The division is undone in placeByScreenFraction: x 180 on a width of 720
            // gives 0.25 and then 180 again. A zero width falls back to the middle instead of
            // dividing by zero.
            const eng::Vec2 world = b->getParent()->convertToWorldSpace(b->getPosition());
            placeByScreenFraction(b, winWidth_ > 0.f ? world.x / winWidth_ : 0.5f, 0.25f);
        }
    } else if (curActId <= 6 && !decorated) {
        loadActAniFinishedCallback();
    }

    setSignFrame("btn_play", "label_home_classic_");
    setSignFrame("btn_challenge", "label_home_challenge_");
    UpdateSoundView();

    GameLayerData* saved = GameLayerData::getIntance();
    if (saved->getIsLoadingReplace()) {
        // Cleared at once so that a later updateView does not play the pop-in again.
        saved->setIsLoadingReplace(false);
        popInButtons();
    }

    // The challenge's state is checked when the delay ends, not here, so the answer is current
    // when the animation would start.
    scheduleOnce([this](float dt) { startChallengeInvitation(dt); }, kInvitationDelay,
                 "challenge_invitation");
    layoutLinks();
}

void HomeView::startChallengeInvitation(float) {
    // State 1 gets no invitation; canPlayTodayDirectly also refuses to start today's board in that
    // state.
    if (DailyChallengeMgr::getInstance()->getChallengeState(todayKey) == 1)
        return;
    eng::TimelinePlayer* timeline = getTimeline();
    // A looping animation that is already running is left alone, which also keeps repeated updates
    // from restarting the invitation. A one-shot animation is replaced. The timeline is null when
    // the layout has none.
    if (timeline && !(timeline->isPlaying() && timeline->isLooping()))
        timeline->play("challenge", true);
}

// Centres book and name together on each link. With a link 300 wide and a name 200 wide, the
// middle is 150 and the name starts at 150 - (200 - 50) / 2 = 75 and ends at 275. The book stands
// at 45 and its side reaches out to 25, so the pair spans 25 to 275, centred on 150.
void HomeView::layoutLinks() {
    const std::string& font = MultiLanguageManager::getInstance()->getLanguageFont();
    const struct {
        const char* button;
        const char* key;
    } links[] = {{"btn_term", "terms_dialog_terms_of_use"}, {"btn_privacy", "terms_dialog_privacy_policy"}};
    for (const auto& l : links) {
        const std::string base = l.button;
        auto* text = dynamic_cast<eng::ui::Text*>(getNodeByPath(base + "/use_txt"));
        if (!text)
            continue;
        text->setFontName(font);
        text->setString(getLocalString(l.key));
        // A long name shrinks to its half of the screen, and the book and the name stand centred
        // on the link together.
        if (text->getContentSize().width > kLinkTextWidth && text->getFontSize() > 0.f) {
            // The size shrinks in proportion to the excess width: a name 390 wide at font size 30
            // gets size 20.
            text->setFontSize(text->getFontSize() * kLinkTextWidth / text->getContentSize().width);
        }
        // Measured again here because the font size may just have changed; the old width would put
        // the name, line and book off centre.
        const eng::Size size = text->getContentSize();
        eng::Node* link = text->getParent();
        const float middle = link ? link->getContentSize().width / 2.f : text->getPositionX();
        const float left = middle - (size.width - kBookGap) / 2.f;
        // A position refers to the anchor point, so the anchor's share of the width is added to
        // the left edge: left 75, width 200 and anchor 0.5 give 175.
        text->setPositionX(left + size.width * text->getAnchorPoint().x);
        if (eng::Node* line = getNodeByPath(base + "/img_line")) {
            const eng::Size pic = line->getContentSize();
            // Stretches the line to the name's width and a height of 2: a 100 x 4 picture under a
            // name 200 wide is scaled by 2 and 0.5. An empty picture is skipped, since its size is
            // the divisor.
            if (pic.width > 0.f && pic.height > 0.f)
                line->setScale(size.width / pic.width, 2.f / pic.height);
            line->setPositionX(left + size.width / 2.f);
        }
        if (eng::Node* book = getNodeByPath(base + "/book"))
            book->setPositionX(left - 30.f);
    }
}

// One sequence serves as the clock for all the buttons and starts each button's own animation in
// turn. It runs on the logo, or on this view when the layout has no logo.
void HomeView::popInButtons() {
    eng::Node* logo = getNodeByPath("logo");
    std::vector<eng::FiniteTimeAction*> steps;
    steps.push_back(eng::DelayTime::create(kPopFirstStep));
    for (eng::ui::Button* b :
         {playButton, challengeButton, soundButton, rankButton, rateButton, shareButton}) {
        if (!b)
            continue;
        // Every button is shrunk before the clock starts, so the later ones stay out of sight
        // until their turn.
        b->setScale(0.f);
        // The callback runs later and from another node's action, so it holds its own reference to
        // the button.
        eng::RefPtr<eng::ui::Button> button(b);
        steps.push_back(eng::CallFunc::create([button]() {
            button->runAction(eng::Sequence::create(eng::ScaleTo::create(kPopUp, 1.1f),
                                                    eng::ScaleTo::create(kPopSettle, 1.f)));
        }));
        // Each button takes 0.25 + 0.05 + 0.15 = 0.45 s before the next one starts. With all six
        // present the last starts at 0.15 + 5 x 0.45 = 2.4 s and has settled at 2.7 s. A missing
        // button leaves no gap.
        steps.push_back(eng::DelayTime::create(kPopUp + kPopSettle + kPopGap));
    }
    (logo ? logo : this)->runAction(eng::Sequence::create(steps));
}

// The picture follows the music flag alone; the effects flag is not looked at.
void HomeView::UpdateSoundView() {
    if (!soundButton)
        return;
    if (auto* sign = dynamic_cast<eng::Sprite*>(soundButton->getChildByName("sign"))) {
        const char* frame = Audio::getInstance()->getMusicCanPlay() ? "new_home/btn_voice_on.png"
                                                                    : "new_home/btn_voice_off.png";
        sign->setSpriteFrame(frame);
    }
}

// Decorates the event button once per screen: icon, stars, countdown and then the daily preview.
// updateView calls it for ids 5 and 6.
void HomeView::loadActAniFinishedCallback() {
    if (!activityButton || decorated)
        return;
    // Set before anything is created, so a missing icon picture is not tried again on the next
    // update. That case also leaves out the countdown and the preview.
    decorated = true;
    const char* iconFrame = curActId == 6 ? "new_home/activity_lily_icon.png" : "new_home/activity_icon.png";
    activityIcon = eng::Sprite::createWithSpriteFrameName(iconFrame);
    if (!activityIcon)
        return;
    // Children are placed in the button's own coordinates, so the icon, stars and countdown are
    // all set relative to this centre.
    const eng::Size box = activityButton->getContentSize();
    const eng::Vec2 centre(box.width / 2.f, box.height / 2.f);
    activityIcon->setName("icon");
    activityIcon->setPosition(centre);
    activityButton->addChild(activityIcon, 1);

    // Five stars twinkle round the icon, each on its own random rhythm.
    const eng::Vec2 stars[] = {{25, 65}, {-30, 50}, {-50, 25}, {5, 7}, {45, 30}};
    eng::Random& rnd = eng::Random::effects();
    auto between = [&rnd](float lo, float hi) { return lo + (hi - lo) * rnd.nextReal(); };
    int k = 0;
    for (const eng::Vec2& at : stars) {
        eng::Sprite* star = eng::Sprite::createWithSpriteFrameName("new_home/star.png");
        if (!star)
            continue;
        // The number goes up only for stars that were created, so the names run without gaps from
        // star_0.
        star->setName("star_" + std::to_string(k++));
        star->setPosition(centre + at);
        activityButton->addChild(star, 2);
        // The times are drawn once per star, so each repeats a fixed cycle of its own. With
        // nextReal between 0 and 1 a cycle lasts from 1 + 1.2 + 0.2 = 2.4 s to 3 + 2.3 + 3.5 = 8.8
        // s, and the stars drift apart.
        star->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::FadeOut::create(between(1.f, 3.f)), eng::FadeIn::create(between(1.2f, 2.3f)),
            eng::DelayTime::create(between(0.2f, 3.5f)))));
    }

    const std::array<int, 3> left = remaining(curActId);
    countdownLabel = eng::Label::createWithTTF(countdownText(left[0], left[1], left[2]),
                                               MultiLanguageManager::getInstance()->getLanguageFont(), 26);
    if (countdownLabel) {
        // A dark band keeps the time readable over the icon.
        if (eng::Sprite* band = eng::Sprite::createWithSpriteFrameName("new_home/time_bg.png")) {
            band->setName("countdown_bg");
            band->setPosition(centre + eng::Vec2(5.f, kCountdownOffset));
            // The drawing order is icon 1, stars 2, band 3 and text 4, so no star crosses the
            // time.
            activityButton->addChild(band, 3);
        }
        countdownLabel->setName("countdown");
        countdownLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        countdownLabel->setTextColor(eng::Color4B(242, 194, 131, 255));
        countdownLabel->enableShadow(eng::Color4B(40, 20, 0, 160), eng::Size(1, -2));
        countdownLabel->setPosition(centre + eng::Vec2(5.f, kCountdownOffset));
        activityButton->addChild(countdownLabel, 4);
    }

    // The preview opens by itself once a calendar day.
    char day[32];
    std::snprintf(day, sizeof day, "%d%d%d", todayYear, todayMonth, todayDay);
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    if (store.getStringForKey(kTipsTimeKey, "0") != day) {
        // Stored before the preview opens, so one that cannot be shown is not tried again the same
        // day.
        store.setStringForKey(kTipsTimeKey, day);
        scheduleOnce([this](float) { showActivityEnterView(); }, kPreviewDelay, "activity_preview");
    }
}

// A hidden button stays disabled: updateView may have hidden it, for want of an event, between the
// scheduling and this call.
void HomeView::openActivityBtn(float) {
    if (activityButton && activityButton->isVisible())
        activityButton->setEnabled(true);
}

void HomeView::showActivityEnterView() {
    // The reference keeps this object alive until the sheet has loaded, but not on screen; that is
    // why the callback still checks for a parent.
    eng::RefPtr<HomeView> keep(this);
    ResourceHandler::getInstance()->toloadPlistAsync(kLevelEnterSheet, [keep]() {
        // The screen may have gone while the sheet loaded.
        if (keep->getParent())
            keep->toloadFinishedCallback();
    });
}

void HomeView::toloadFinishedCallback() {
    const auto& create = activitySource().createEnterView;
    // Null when the source has no creator or the creator makes nothing for this event; the home
    // screen then stays as it is.
    BasicDialog* preview = create ? create(curActId) : nullptr;
    if (!preview) {
        eng::logTrace("HomeView: no preview of event %d in this build", curActId);
        return;
    }
    preview->setName(kActivityEnterDialog);
    DialogMgr::getInstance()->show(preview);
}

void HomeView::submitScore(int score) {
    RankBoard::submitScore(score);
}

void HomeView::showRankBoard() {
    RankBoard::showRankBoard();
}

// A sender that is not a node and a tag without a case are ignored.
void HomeView::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    switch (node->getTag()) {
        case kTagPlay:
            onPlayClicked();
            break;
        case kTagChallenge:
            onChallengeClicked();
            break;
        case kTagSound:
            onSoundClicked();
            break;
        case kTagRank:
            onRankClicked();
            break;
        case kTagRate:
            onRateClicked();
            break;
        case kTagShare:
            onShareClicked();
            break;
        case kTagTerm:
            onTermClicked();
            break;
        case kTagPrivacy:
            onPrivacyClicked();
            break;
        case kTagActivity:
            onActivityClicked();
            break;
        default:
            break;
    }
}

void HomeView::onPlayClicked() {
    // Shared with onChallengeClicked, so the first of the two taps wins. Nothing here clears the
    // flag again, as the screen is being replaced.
    if (leaving)
        return;
    leaving = true;
    // Replacing the scene can drop the last other reference to this view while the method is still
    // running.
    eng::RefPtr<HomeView> keep(this);
    // The store may hold a newer saved game than the one read at start-up (a game left for home).
    GameLayerData::getIntance()->loadGameInfo();
    // The saved game and the mode are set before the scene is replaced, so the game screen finds
    // them ready.
    GameData::getInstance()->setGameMode(GameMode::Classic);
    SceneManager::getInstance()->replaceScene("GameLayer");
    CPlatformDelegate::doEventByName("home_classicmode_click");
}

// Today's board can start at once only if its info exists with both levels and colours and its
// state is not 1. Otherwise onChallengeClicked goes to the challenge screen.
bool HomeView::canPlayTodayDirectly() const {
    if (!todayInfo || todayInfo->levels.empty() || todayInfo->colours.empty())
        return false;
    return DailyChallengeMgr::getInstance()->getChallengeState(todayKey) != 1;
}

void HomeView::onChallengeClicked() {
    if (leaving)
        return;
    leaving = true;
    eng::RefPtr<HomeView> keep(this);
    GameLayerData* saved = GameLayerData::getIntance();
    // A challenge never starts with the board's tutorial.
    if (!saved->getIsToturialGuided())
        saved->setIsToturialGuided(true);
    CPlatformDelegate::doEventByName("home_challengemode_click");
    CPlatformDelegate::doEventByName("challenge_entry");
    if (canPlayTodayDirectly()) {
        GameData* data = GameData::getInstance();
        // The key names the day to play and belongs with the mode; both are set before the game
        // screen is created.
        data->setChallengeKey(todayKey);
        data->setGameMode(GameMode::DailyChallenge);
        SceneManager::getInstance()->replaceScene("GameLayer");
        return;
    }
    // The player stays here when the challenge screen is missing, so the lock is lifted and the
    // play and challenge buttons work again.
    if (!gotoRegistered(SCENE_CHALLENGE))
        leaving = false;
}

void HomeView::onSoundClicked() {
    Audio* audio = Audio::getInstance();
    audio->setMusicCanPlay(!audio->getMusicCanPlay());
    audio->setSoundCanPlay(!audio->getSoundCanPlay());
    CPlatformDelegate::doEventByName("home_soundbutton_click");
    // Comes after the flags are changed, because the picture is chosen from the music flag.
    UpdateSoundView();
}

void HomeView::onRankClicked() {
    RankBoard::onRankButton();
}

void HomeView::onRateClicked() {
    eng::Node* parent = getParent();
    // The prompt is added to this view's parent, so that is where an open one is looked for; a
    // second tap then does not stack another.
    if (!parent || parent->getChildByName(RateLayer_Intercept::kName))
        return;
    RateLayer_Intercept* rate = RateLayer_Intercept::create();
    if (!rate)
        return;
    rate->setName(RateLayer_Intercept::kName);
    parent->addChild(rate, RateLayer_Intercept::kZOrder);
    CPlatformDelegate::doEventByName("home_ratebutton_click");
}

void HomeView::onShareClicked() {
    CPlatformDelegate::doShareText(
        shareTextFor(getLocalString("share_google"), GameData::getInstance()->getCurScoreNum()));
    CPlatformDelegate::doEventByName("home_sharebutton_click");
}

void HomeView::onTermClicked() {
    CPlatformDelegate::openWebUrl(pageUrl(kTermsUrlKey, kDefaultTermsUrl));
}

void HomeView::onPrivacyClicked() {
    CPlatformDelegate::openWebUrl(pageUrl(kPrivacyUrlKey, kDefaultPrivacyUrl));
}

// Leads to the preview while the event is not open and to the level screen once it is. The button
// is disabled first so that quick taps do not start either twice, and each path that stays here
// turns it on again, except when there is no event.
void HomeView::onActivityClicked() {
    if (!activityButton)
        return;
    activityButton->setEnabled(false);
    if (curActId <= 0)
        return;
    const auto& s = activitySource();
    const bool open = s.isOpen ? s.isOpen(curActId) : false;
    if (!open) {
        showActivityEnterView();
        // The short pause swallows repeated taps while the preview is on its way.
        scheduleOnce([this](float dt) { openActivityBtn(dt); }, kActivityButtonDelay, "open_activity_btn");
        return;
    }
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    // The flag is kept in the store, so this event is reported on the first entry and not again on
    // later visits or starts.
    if (!store.getBoolForKey(kFirstEnterLevelViewKey, false)) {
        CPlatformDelegate::doEventByName("game_entry_activity");
        store.setBoolForKey(kFirstEnterLevelViewKey, true);
    }
    // No scene change took place, so the button is enabled at once instead of after the delay.
    if (!gotoRegistered(SCENE_LEVEL_HOME))
        openActivityBtn(0.f);
}

// Returns false when the player stays on the home screen; the callers then undo the lock they set.
// Any type other than SCENE_CHALLENGE leads to the level home, so a further screen needs its own
// branch here.
bool HomeView::gotoRegistered(eSceneType type) {
    // A screen this build does not have would leave the player on an empty scene: stay here.
    if (!SceneManager::hasScreenBuilder(type)) {
        eng::logWarning("HomeView: screen %d is not part of this build; staying on the home screen",
                        static_cast<int>(type));
        return false;
    }
    if (type == SCENE_CHALLENGE)
        SceneManager::getInstance()->gotoChallenge(true);
    else
        SceneManager::getInstance()->gotoLevelHome(true);
    return true;
}

// One press does one thing, tried in this order: remove the rating prompt, close the top dialog,
// leave a quit question that is already there, and otherwise ask whether to quit.
void HomeView::onkeyBack() {
    // The rating prompt is not one of the manager's dialogs: the key takes it away itself.
    eng::Node* rate = getChildByName(DialogNames::kRate);
    // The prompt may hang under this view or under its parent, where onRateClicked adds its own,
    // so both are searched.
    if (!rate && getParent())
        rate = getParent()->getChildByName(DialogNames::kRate);
    if (rate) {
        rate->removeFromParent();
        CPlatformDelegate::doEventByName("quit_ignore");
        return;
    }
    DialogMgr* dialogs = DialogMgr::getInstance();
    // True means a dialog has taken the press, so the quit question must not follow it.
    if (dialogs->closeTop())
        return;
    // A dialog still popping in (or going) refuses to close; a quick second press must not stack a
    // second question over the first.
    if (getParent() && getParent()->getChildByName(DialogNames::kQuit))
        return;
    dialogs->clear();
    dialogs->show(DialogNames::kQuit);
}
