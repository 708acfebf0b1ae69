/*
 * Drives the daily challenge's calendar screen: month pages, the chosen day, the month's cup and
 * the Play button. initData must run before initView, because it settles curTaskKey_ and
 * calendar_, from which the month strip is built. After that, page changes, achievement news and
 * the end of the star's flight lead to updateView, which redraws when the page index differs from
 * lastPageIndex_; code that needs a redraw of the same page first sets that field to -1. A day
 * click changes curTaskKey_ and refreshes just the Play button and the tip. After a win,
 * setNeedSelectSign(false) holds the won day in place until onFlyEndCallBack moves on to the next
 * open one.
 */
#include "challenge/ChallengeView.h"

#include <cstdio>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "challenge/MonthItem.h"
#include "challenge/MonthPageView.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/NumberText.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Timeline.h"
#include "engine/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLanguageManager.h"

namespace {
constexpr const char* kCupParticles = "particle/cup_lizi_1.plist";

// Looks in the frame cache, so a picture whose sheet has not been loaded counts as absent.
bool hasFrame(const std::string& name) {
    return eng::SpriteFrameCache::get().getSpriteFrameByName(name) != nullptr;
}

// A null node, or one that is not a Text, is skipped silently, so callers can pass the result of
// getNodeByPath unchecked.
void setText(eng::Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<eng::ui::Text*>(node))
        t->setString(text);
}

}  // namespace

ChallengeView* ChallengeView::create() {
    return eng::makeAutoreleased<ChallengeView>();
}

// The observers registered in initListeners capture this, so they must be dropped before the view
// goes away.
ChallengeView::~ChallengeView() {
    GameNotify::forgetAll(this);
}

std::string ChallengeView::getTaskKey(int year, int month, int day) {
    return DailyChallengeMgr::makeDateKey(year, month, day);
}

// Starts from the day stored in GameData, or from today when none is stored.
void ChallengeView::initData() {
    setKeyboardEnabled(true);
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    todayKey_ = getTaskKey(mgr->getTodayYear(), mgr->getTodayMonth(), mgr->getTodayDay());
    curTaskKey_ = GameData::getInstance()->getChallengeKey();
    if (curTaskKey_.empty())
        curTaskKey_ = todayKey_;
    const auto [monthNumber, day] = DailyChallengeMgr::getDateKey(curTaskKey_);
    (void)day;
    // A month number is year * 100 + month: 202403 splits into year 2024 and month 3. A key that
    // gives 0 or less leaves the manager's selected month as it was.
    if (monthNumber > 0) {
        mgr->setSelYear(monthNumber / 100);
        mgr->setSelMonth(monthNumber % 100);
    }
    calendar_ = mgr->getAllMonthChallengeInfosVec();
}

// Nodes missing from the layout stay null, and the later code tests for that before using them.
void ChallengeView::initView() {
    bindCsb(kLayout);
    btnBefore_ = dynamic_cast<eng::ui::Button*>(getNodeByPath("_root/btn_month_prev"));
    btnNext_ = dynamic_cast<eng::ui::Button*>(getNodeByPath("_root/btn_month_next"));
    btnPlay_ = dynamic_cast<eng::ui::Button*>(getNodeByPath("btn_challenge_play"));
    completeTip_ = getNodeByPath("complete_tip");
    cupLight_ = getNodeByPath("_root/cup_light");
    // The sign on the button is a picture of text, so it is swapped for the current language's
    // frame; without such a frame the layout's own picture stays.
    if (btnPlay_)
        if (auto* sign = dynamic_cast<eng::Sprite*>(btnPlay_->getChildByName("sign")))
            if (eng::SpriteFrame* f = getLanguageFrame("label_btn_challenge_"))
                sign->setSpriteFrame(f);
    if (completeTip_)
        completeTip_->setVisible(false);
    static const char* const kWeekdays[] = {"challenge_week_0", "challenge_week_1", "challenge_week_2",
                                            "challenge_week_3", "challenge_week_4", "challenge_week_5",
                                            "challenge_week_6"};
    for (int d = 0; d < 7; ++d)
        if (auto* t = dynamic_cast<eng::ui::Text*>(getNodeByPath("_bg/week_" + std::to_string(d)))) {
            t->setFontName(MultiLanguageManager::getInstance()->getLanguageFont());
            t->setString(getLocalString(kWeekdays[d]));
        }
    if (cupLight_)
        cupLight_->setVisible(false);
    initPageView();
    // holdBack_ means setNeedSelectSign(false) came before the month strip existed. autoNext_ has
    // to be cleared ahead of updateView, or that call could already leave the won day; the request
    // itself is repeated after it, now that there is a strip to act on.
    if (holdBack_)
        autoNext_ = false;
    updateView();
    if (holdBack_)
        setNeedSelectSign(false);
}

// Builds the month strip inside the layout's holder, or in the middle of the screen when the
// layout has none, and opens it at the month of curTaskKey_.
void ChallengeView::initPageView() {
    eng::Node* holder = getNodeByPath("_bg/board_bg_node");
    if (!holder) {
        eng::logWarning("ChallengeView: %s has no \"_bg/board_bg_node\"; the month strip sits mid-screen",
                        kLayout);
        holder = this;
    }
    pageView_ = MonthPageView::create();
    if (!pageView_)
        return;
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    // Today packed as one number, the form the page source expects: 15 March 2024 becomes
    // 20240315.
    const int today = mgr->getTodayYear() * 10000 + mgr->getTodayMonth() * 100 + mgr->getTodayDay();
    pageView_->initDataSource(eng::Size(573, 416), calendar_, today);
    pageView_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    pageView_->setPosition(holder == this ? eng::Vec2(winWidth_ / 2, winHeight_ / 2) : eng::Vec2());
    holder->addChild(pageView_);
    pageView_->setDayClickedCallback([this](eng::Node* cell) { onItemClicked(cell); });
    pageView_->setPageChangedCallback([this](int v) { onChangePage(v); });
    const auto [monthNumber, day] = DailyChallengeMgr::getDateKey(curTaskKey_);
    (void)day;
    pageView_->gotoMonthPage(monthNumber);
}

void ChallengeView::initListeners() {
    GameNotify::observe(this, GameEvents::kFlyChallengeGold, [this](eng::Ref* p) { onFlyChallengeGold(p); });
    GameNotify::observe(this, "update_achievement_infos", [this](eng::Ref*) {
        // The page has not changed, so without this reset updateView would return before redrawing
        // anything.
        lastPageIndex_ = -1;
        updateView();
    });
}

// A day can be played when the calendar has it, its board holds at least one filled square and it
// does not lie after today.
bool ChallengeView::isCanOpenTask(const std::string& dateKey) const {
    auto [monthNumber, day] = DailyChallengeMgr::getDateKey(dateKey);
    auto m = calendar_.find(monthNumber);
    if (m == calendar_.end())
        return false;
    auto d = m->second.find(day);
    if (d == m->second.end())
        return false;
    bool board = false;
    // A square counts as filled when both its level and its colour are at least 1. The two lists
    // may differ in length, so the loop stops at the end of the shorter one.
    for (size_t k = 0; k < d->second.levels.size() && k < d->second.colours.size(); ++k)
        if (d->second.levels[k] >= 1 && d->second.colours[k] >= 1) {
            board = true;
            break;
        }
    const auto [todayMonth, todayDay] = DailyChallengeMgr::getDateKey(todayKey_);
    // Both dates become year * 10000 + month * 100 + day, so 20240315 <= 20240401 compares
    // correctly across months.
    return board && monthNumber * 100 + day <= todayMonth * 100 + todayDay;
}

// Redraws the screen for the page now shown. The jump to the next open day is a one-shot:
// autoNext_ is cleared here whether or not the day moved.
void ChallengeView::updateView() {
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    if (autoNext_ && mgr->getChallengeState(curTaskKey_) == 1)
        nextValidTaskKey();
    autoNext_ = false;
    if (!pageView_)
        return;
    const int index = pageView_->getCurPageIndex();
    MonthItem* item = pageView_->getCurMonthItem();
    // With no month item yet, lastPageIndex_ is left alone, so a later call for the same page
    // still does the work.
    if (index == lastPageIndex_ || !item)
        return;
    lastPageIndex_ = index;
    pageView_->selectTaskKey(curTaskKey_);
    setButtonEnabled(btnBefore_, index > 0);
    setButtonEnabled(btnNext_, index + 1 < pageView_->getMaxPage());
    const int mn = item->getMonthNumber();
    pageYear_ = mn / 100;
    pageMonth_ = mn % 100;
    if (eng::Node* bg = getNodeByPath("bg"))
        bg->setScale(GameConfig::getInstance()->getBgScale());
    setText(getNodeByPath("_root/date"), numberText("%04d.%02d", pageYear_, pageMonth_));
    const int days = DailyChallengeMgr::getDaysInMonth(pageYear_, pageMonth_);
    const int won = item->getFinishNum();
    setText(getNodeByPath("_root/status"), numberText("%d/%d", won, days));
    // The division is done in whole numbers and rounds down: 30 of 31 days gives 3000 / 31 = 96.
    // The result therefore reaches 100 once all days are won, which is what updateCupStatus takes
    // as complete.
    updateCupStatus(days > 0 ? static_cast<float>(won * 100 / days) : 0.f);
    updateBtnPlayState();
}

void ChallengeView::setButtonEnabled(eng::ui::Button* b, bool on) {
    if (!b)
        return;
    b->setEnabled(on);
    b->setBright(on);
    if (auto* sign = dynamic_cast<eng::Sprite*>(b->getChildByName("sign")))
        sign->setGrey(!on);
}

// Play needs a day that can be opened and that belongs to the month on display; paging away from
// the chosen day's month disables the button.
void ChallengeView::updateBtnPlayState() {
    const auto [monthNumber, day] = DailyChallengeMgr::getDateKey(curTaskKey_);
    (void)day;
    setButtonEnabled(btnPlay_, isCanOpenTask(curTaskKey_) && monthNumber == pageYear_ * 100 + pageMonth_);
}

// Moves curTaskKey_ to an open, unplayed day of the same month. When there is none the key stays
// as it is, and the choice is not written to GameData here.
void ChallengeView::nextValidTaskKey() {
    DailyChallengeMgr* mgr = DailyChallengeMgr::getInstance();
    const auto [monthNumber, day] = DailyChallengeMgr::getDateKey(curTaskKey_);
    if (monthNumber <= 0)
        return;
    const int year = monthNumber / 100, month = monthNumber % 100;
    // State 0 alone is not enough: isCanOpenTask also turns down future days and days the calendar
    // lacks, so the loops need not know the month's length.
    auto fits = [&](int d) {
        const std::string key = getTaskKey(year, month, d);
        return mgr->getChallengeState(key) == 0 && isCanOpenTask(key);
    };
    // Forward up to day 30 (never 31), then the day itself and back to day 1.
    for (int d = day + 1; d <= 30; ++d)
        if (fits(d)) {
            curTaskKey_ = getTaskKey(year, month, d);
            return;
        }
    // Example: on the 15th, with later days still in the future, the search tests 15, 14, 13 and
    // so on down to 1 and takes the first that fits.
    for (int d = day; d >= 1; --d)
        if (fits(d)) {
            curTaskKey_ = getTaskKey(year, month, d);
            return;
        }
}

// Shows the month's cup, either whole or filled up to `percent`, and settles whether the Play
// button or the completion tip is visible.
void ChallengeView::updateCupStatus(float percent) {
    std::string picture = numberText("img/challenge/cup/cup%d/cup%d.png", pageYear_, pageMonth_);
    // A month without its own picture borrows the 2021 cup of the same month: cup2023/cup5.png
    // becomes cup2021/cup5.png. The missing name is reported as an event first. If the substitute
    // is absent too, the sprites keep the picture they have.
    if (!hasFrame(picture)) {
        CPlatformDelegate::doEventByName(picture);
        char buf[64];
        std::snprintf(buf, sizeof buf, "img/challenge/cup/cup2021/cup%d.png", pageMonth_);
        picture = buf;
    }
    const bool pictureThere = hasFrame(picture);
    for (const char* path : {"_root/cup_dark", "_root/cup", "_root/cup_shadow"})
        if (auto* s = dynamic_cast<eng::Sprite*>(getNodeByPath(path)))
            if (pictureThere)
                s->setSpriteFrame(picture);
    eng::Node* cup = getNodeByPath("_root/cup");
    const bool complete = percent >= 100.f;
    if (complete) {
        if (cup)
            cup->setVisible(true);
        if (cupProgress_)
            cupProgress_->setVisible(false);
        // Reached on each refresh of a completed month, not just on the first.
        DailyChallengeMgr::getInstance()->unlockAchievement(pageYear_, pageMonth_);
    } else {
        if (cup)
            cup->setVisible(false);
        // The filling cup is built once, at the first incomplete month that has a picture, and
        // reused for later pages.
        if (!cupProgress_ && cup && pictureThere) {
            eng::Sprite* fill = eng::Sprite::createWithSpriteFrameName(picture);
            cupProgress_ = fill ? eng::ProgressTimer::create(fill) : nullptr;
            if (cupProgress_) {
                cupProgress_->setName("cup_progress");
                cupProgress_->setType(eng::ProgressTimer::Type::Bar);
                // The midpoint at the bottom and a change rate in y alone make the bar grow
                // upwards at full width.
                cupProgress_->setMidpoint(eng::Vec2(0.5f, 0.f));
                cupProgress_->setBarChangeRate(eng::Vec2(0.f, 1.f));
                cupProgress_->setAnchorPoint(eng::Vec2(0.5f, 0.f));
                cupProgress_->setScale(cup->getScaleX());
                const eng::Size cs = cup->getContentSize();
                // The bar is anchored at its bottom, so it is lowered by half the cup's scaled
                // height, which lines up with a cup anchored at its centre: y 300, height 200 and
                // scale 0.5 give 300 - 50 = 250.
                cupProgress_->setPosition(cup->getPosition().x,
                                          cup->getPosition().y - cs.height * cup->getScaleY() / 2);
                cup->getParent()->addChild(cupProgress_, cup->getLocalZOrder());
                // The cup picture serves as a stencil, so the particles show within the cup's
                // outline and do not spill past it.
                eng::Sprite* stencil = eng::Sprite::createWithSpriteFrameName(picture);
                eng::ClippingNode* clip = stencil ? eng::ClippingNode::create(stencil) : nullptr;
                if (clip) {
                    stencil->setPosition(cs.width / 2, cs.height / 2);
                    clip->setAlphaThreshold(0.9f);
                    cupProgress_->addChild(clip, 1);
                    if (eng::ParticleSystem* p = eng::ParticleSystem::create(kCupParticles)) {
                        clip->addChild(p);
                        cupParticles_ = p;
                    }
                }
            }
        }
        if (cupProgress_) {
            cupProgress_->setVisible(true);
            // The bar may have been built for another month, so its picture is set again on each
            // refresh.
            if (pictureThere)
                if (eng::Sprite* s = cupProgress_->getSprite())
                    s->setSpriteFrame(picture);
            cupProgress_->setPercentage(percent);
            if (cupParticles_) {
                const eng::Size cs =
                    cupProgress_->getSprite() ? cupProgress_->getSprite()->getContentSize() : eng::Size();
                // Keeps the particles at the surface of the filling: with a height of 200 and 96
                // percent they sit at y 192.
                cupParticles_->setPosition(cs.width / 2, cs.height * percent / 100.f);
            }
        }
    }
    const auto [monthNumber, day] = DailyChallengeMgr::getDateKey(curTaskKey_);
    (void)day;
    // The tip takes the button's place when the month is complete and the chosen day lies in
    // another month. If the chosen day is on this page, the button stays visible even though the
    // month is complete.
    const bool hidePlay = complete && monthNumber != pageYear_ * 100 + pageMonth_;
    if (btnPlay_)
        btnPlay_->setVisible(!hidePlay);
    if (completeTip_) {
        completeTip_->setVisible(hidePlay);
        if (hidePlay) {
            setText(completeTip_, getLocalString("challenge_complete"));
            if (btnPlay_)
                completeTip_->setPosition(btnPlay_->getPosition());
        }
    }
    if (cupLight_) {
        cupLight_->setVisible(complete);
        // The light's animation is loaded at most once and loops from then on; later refreshes
        // just show or hide its parent node.
        if (complete && !cupLightRunning_) {
            const std::vector<unsigned char>& bytes = ResourceHandler::getInstance()->getData(kCupLight);
            eng::RefPtr<eng::Timeline> timeline;
            eng::Node* light = bytes.empty()
                                   ? nullptr
                                   : eng::LayoutLoader::createNodeWithTimeline(bytes, kCupLight, timeline);
            if (light) {
                cupLight_->addChild(light);
                if (timeline) {
                    eng::TimelinePlayer* player = eng::TimelinePlayer::create(timeline.get());
                    light->runAction(player);
                    player->gotoFrameAndPlay(0, timeline->getDuration(), true);
                }
            }
            cupLightRunning_ = true;
        }
    }
}

// Passing false holds the screen on the day just played until its star has landed; passing true
// does nothing. Called before the strip exists, it is merely noted in holdBack_ and repeated by
// initView.
void ChallengeView::setNeedSelectSign(bool sign) {
    if (sign)
        return;
    if (!pageView_) {
        holdBack_ = true;
        return;
    }
    holdBack_ = false;
    // The won day stays the current one until its star has landed (onFlyEndCallBack moves on).
    autoNext_ = false;
    const std::string played = GameData::getInstance()->getChallengeKey();
    // The played day may differ from the one chosen here. selectedCell_ is cleared with the
    // change, because onItemClicked ignores a click on the cell it remembers.
    if (!played.empty() && played != curTaskKey_) {
        curTaskKey_ = played;
        selectedCell_ = nullptr;
        pageView_->selectTaskKey(curTaskKey_);
    }
    // Turning pages is blocked during the celebration, so the star's target day stays on display;
    // onFlyEndCallBack lifts the block.
    setOprateEnable(false);
    pageView_->forceCurItemUnfinished(curTaskKey_);
}

// Switches touch alone, without the brightness and grey sign of setButtonEnabled, so the month
// buttons keep their look.
void ChallengeView::setOprateEnable(bool on) {
    for (eng::ui::Button* b : {btnBefore_, btnNext_})
        if (b)
            b->setTouchEnabled(on);
}

void ChallengeView::onChangePage(int) {
    updateView();
}

// Makes the clicked day the current one and stores it, so the screen opens on it next time. A cell
// without a date leaves the current day unchanged.
void ChallengeView::onItemClicked(eng::Node* cell) {
    if (!cell || cell == selectedCell_)
        return;
    selectedCell_ = cell;
    if (MonthItem* item = pageView_ ? pageView_->getCurMonthItem() : nullptr) {
        const std::string key = item->getDateKeyOf(cell);
        if (!key.empty()) {
            curTaskKey_ = key;
            GameData::getInstance()->setChallengeKey(key);
        }
    }
    // updateCupStatus may have put the tip in place of the button; a click on a day brings the
    // button back.
    if (btnPlay_)
        btnPlay_->setVisible(true);
    if (completeTip_)
        completeTip_->setVisible(false);
    updateBtnPlayState();
}

// Sends the celebration's star to the selected day. The payload is the star's node, and the flight
// is skipped when it is missing or has no parent.
void ChallengeView::onFlyChallengeGold(eng::Ref* payload) {
    auto* star = dynamic_cast<eng::Node*>(payload);
    eng::Node* cell = pageView_ ? pageView_->getSelectDay() : nullptr;
    if (!cell)
        return;
    eng::RefPtr<ChallengeView> keep(this);
    // Scheduled before the star is checked, so the screen moves on even when nothing flies. The
    // delay equals the 0.5 s of the flight below; change both together.
    scheduleOnce([this](float) { onFlyEndCallBack(); }, 0.5f, "fly_end");
    if (!star || !star->getParent())
        return;
    // The cell's position is relative to its own parent, so it goes through world space to reach
    // the coordinates of the star's parent.
    const eng::Vec2 world = cell->getParent()->convertToWorldSpace(cell->getPosition());
    // The celebration's star sits at the origin of the node that flies, so the node lands on the day.
    const eng::Vec2 target = star->getParent()->convertToNodeSpace(world);
    star->runAction(eng::MoveTo::create(0.5f, target));
}

// Chooses the next open day, then redraws. That day is in the same month, so the page index
// usually stays equal and the first updateView returns early; resetting lastPageIndex_ makes the
// second one refresh the count, the cup and the button.
void ChallengeView::onFlyEndCallBack() {
    nextValidTaskKey();
    updateView();
    if (pageView_) {
        pageView_->updateCurPageIndex();
        lastPageIndex_ = -1;
        updateView();
    }
    setOprateEnable(true);
}

void ChallengeView::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    switch (node->getTag()) {
        case kTagShow:
            CPlatformDelegate::doEventByName("game_open_showroom");
            SceneManager::getInstance()->gotoCupDisplay();
            break;
        case kTagBefore:
            if (pageView_)
                pageView_->gotoBeforePage();
            break;
        case kTagNext:
            if (pageView_)
                pageView_->gotoNextPage();
            break;
        case kTagPlay: {
            CPlatformDelegate::doEventByName("challengehome_challenge_entry");
            // While autoNext_ is pending this call can still change curTaskKey_, so it comes
            // before the key is stored.
            updateView();
            GameData* data = GameData::getInstance();
            // The scene change carries nothing but a scene name, so the mode and the day must be
            // in GameData beforehand.
            data->setGameMode(GameMode::DailyChallenge);
            data->setChallengeKey(curTaskKey_);
            SceneManager::getInstance()->replaceScene("GameLayer");
            break;
        }
        case kTagHome:
            SceneManager::getInstance()->replaceScene("HomeLayer");
            break;
        default:
            break;
    }
}

// The back key leads to the same scene as the home button.
void ChallengeView::onkeyBack() {
    SceneManager::getInstance()->replaceScene("HomeLayer");
}
