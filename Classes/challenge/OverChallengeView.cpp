/*
 * Shows how a day's game ended, as a win animation or a count of the percent reached, and leads on
 * to the next screen. setParams must run before initView, which picks the branch from the stored
 * outcome. On a win the animation's frame events drive onWinEvent, which announces the gold,
 * removes the view and may add the rating layer to the scene. On a miss a progress bar runs by its
 * own action, while a timer reads it through onUpdatePercent to move the label and the light,
 * until the goal ends both timer and sound.
 */
#include "challenge/OverChallengeView.h"

#include <cstdio>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "dialogs/ConfirmationLayout.h"
#include "dialogs/DialogNames.h"
#include "dialogs/OverChallengeParams.h"
#include "engine/Actions.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/LayoutLoader.h"
#include "engine/Log.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Timeline.h"
#include "engine/TimelinePlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "home/RateDataMgr.h"
#include "home/RateLayer_Intercept.h"
#include "ui/Base/ResourceHandler.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/Audio.h"

namespace {
constexpr const char* kStarLight = "new_challenge_over/finish_star_light.png";
constexpr const char* kCountSound = "audio/scoreUpdate.mp3";

// A null node, or one that is no sprite, fails the cast and is passed over; where no language
// frame is found the picture from the layout stays.
void setLanguagePicture(eng::Node* node, const char* prefix) {
    auto* s = dynamic_cast<eng::Sprite*>(node);
    if (!s)
        return;
    if (eng::SpriteFrame* f = getLanguageFrame(prefix))
        s->setSpriteFrame(f);
}
}  // namespace

OverChallengeView* OverChallengeView::create() {
    return eng::makeAutoreleased<OverChallengeView>();
}

bool OverChallengeView::init() {
    if (!BasicDialog::init())
        return false;
    setName(DialogNames::kChallengeOver);
    ConfirmationLayout::swallowTouchesUnder(this);
    return true;
}

// The view can go while the count is still running, and the sound would outlive it.
// onUpdatePercent sets the id to 0 once it has stopped the sound, so it is not stopped twice.
OverChallengeView::~OverChallengeView() {
    if (countSoundId_ > 0)
        Audio::getInstance()->stopEffect(countSoundId_);
}

// The pointer must be to an OverChallengeParams, as a cast from void* checks nothing. Both values
// are copied, so the struct may go after the call. Null keeps the fields as they were, which for a
// new view means a miss at 0 percent.
void OverChallengeView::setParams(void* params) {
    BasicDialog::setParams(nullptr);
    if (const auto* p = static_cast<const OverChallengeParams*>(params)) {
        finishState_ = p->finished;
        finishPercent_ = p->percent;
    }
}

void OverChallengeView::initData() {
    setKeyboardEnabled(false);
}

// Below 3 it is not due. At 3 a won day or a best score of 5000 is needed as well; after that it
// falls on 8, 13, 18 and so on, whatever the player has reached: for 13, (13 - 3) % 5 = 0.
bool OverChallengeView::isRateDue(int n, int wonDays, int bestScore) {
    if (n == 3)
        return wonDays >= 1 || bestScore >= 5000;
    return n > 3 && (n - 3) % 5 == 0;
}

void OverChallengeView::initView() {
    if (!bindCsb(kLayout))
        return;
    if (eng::Node* bg = getNodeByPath("bg"))
        bg->setScale(GameConfig::getInstance()->getBgScale());
    // The frames hug the window's edges, however tall it is.
    if (eng::Node* top = getNodeByPath("img_top"))
        top->setPositionY(winHeight_ / 2);
    // Heights count from the centre: a window 1280 high puts the top frame at 640 and the bottom
    // one at -640.
    if (eng::Node* bottom = getNodeByPath("img_bottom"))
        bottom->setPositionY(-winHeight_ / 2);
    if (finishState_)
        initWinView();
    else
        initLoseView();
}

// The layout holds the widgets of both outcomes, so those of the missed day are hidden before the
// win animation is hung into winAnim.
void OverChallengeView::initWinView() {
    for (const char* n : {"title", "fail_gold", "loseAnim", "percentBg", "percent", "btn_over_replay",
                          "btn_over_challenge", "win_gold"})
        if (eng::Node* node = getNodeByPath(n))
            node->setVisible(false);
    eng::Node* winAnim = getNodeByPath("winAnim");
    const std::vector<unsigned char>& bytes = ResourceHandler::getInstance()->getData(kWinLayout);
    eng::RefPtr<eng::Timeline> timeline;
    eng::Node* win =
        bytes.empty() ? nullptr : eng::LayoutLoader::createNodeWithTimeline(bytes, kWinLayout, timeline);
    Audio::getInstance()->playEffect("audio/overNewRecord.mp3");
    if (!win || !winAnim || !timeline) {
        // Without the celebration the day is still won: end the view as its last frame would.
        eng::logWarning("OverChallengeView: no %s; the result ends at once", kWinLayout);
        eng::RefPtr<OverChallengeView> keep(this);
        scheduleOnce(
            [this](float) {
                // show_end has to come first, since it passes winAnim to the listeners and finish
                // takes the view away.
                onWinEvent("show_end");
                onWinEvent("finish");
            },
            0.1f, "win_fallback");
        return;
    }
    winAnim->addChild(win);
    setLanguagePicture(
        win->getChildByName("_root") ? win->getChildByName("_root")->getChildByName("title") : nullptr,
        "title_goodjob_");
    eng::TimelinePlayer* player = eng::TimelinePlayer::create(timeline.get());
    win->runAction(player);
    // Set before playback starts, so that an event on an early frame is not missed. The view
    // depends on these events: nothing else on this path removes it.
    player->setFrameEventCallback([this](const std::string& name, eng::Node*, int) {
        eng::logTrace("setFrameEventCallFunc getEvent:  %s", name.c_str());
        onWinEvent(name);
    });
    player->gotoFrameAndPlay(0, timeline->getDuration(), false);
}

void OverChallengeView::onWinEvent(const std::string& name) {
    // removeFromParent below may drop the last reference to the view; this one keeps it alive
    // until the method returns.
    eng::RefPtr<OverChallengeView> keep(this);
    if (name == "show_end") {
        for (const char* n : {"bg", "img_top", "img_bottom"})
            if (eng::Node* node = getNodeByPath(n))
                node->runAction(eng::FadeOut::create(0.5f));
        GameNotify::post(GameEvents::kFlyChallengeGold, getNodeByPath("winAnim"));
        return;
    }
    // Other event names are ignored, and finished_ lets a repeated finish pass without a second
    // removal or rating prompt.
    if (name != "finish" || finished_)
        return;
    finished_ = true;
    GameData* data = GameData::getInstance();
    data->setIsDisableTouchState(false);
    // Fetched for the rating layer, which goes on the scene itself because this view is about to
    // leave it.
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    removeFromParent();
    const int won = DailyChallengeMgr::getInstance()->getFinishChallengeCount();
    // Six games played and two won days give 8, a count for which isRateDue says yes.
    const int n = data->getGamePlayedTimes() + won;
    if (isRateDue(n, won, data->getBestScoreNum()) && RateDataMgr::getIntance()->shouldShow() && scene) {
        data->setShowRatePlayedTimes(n);
        if (RateLayer_Intercept* rate = RateLayer_Intercept::create()) {
            rate->setName(RateLayer_Intercept::kName);
            scene->addChild(rate, RateLayer_Intercept::kZOrder);
        }
    }
}

void OverChallengeView::initLoseView() {
    // The targets are absolute angles, so the zero-length step back to 0 gives the next 12 s round
    // its full way to 360 again.
    if (eng::Node* lose = getNodeByPath("loseAnim"))
        lose->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::RotateTo::create(12.f, 360.f), eng::RotateTo::create(0.f, 0.f))));
    percentLabel_ = getNodeByPath("percent");
    if (auto* gold = dynamic_cast<eng::Sprite*>(getNodeByPath("win_gold"))) {
        gold->setVisible(false);
        // The hidden gold sprite serves as the pattern: the bar takes over its frame, anchor,
        // position, scale and z order, and so stands where the layout put the star.
        eng::Sprite* fill = eng::Sprite::createWithSpriteFrame(gold->getSpriteFrame());
        percentBar_ = fill ? eng::ProgressTimer::create(fill) : nullptr;
        if (percentBar_) {
            percentBar_->setName("percent_bar");
            percentBar_->setType(eng::ProgressTimer::Type::Bar);
            // A midpoint on the bottom edge and a change rate of 0 across and 1 up make the bar
            // grow upwards at full width.
            percentBar_->setMidpoint(eng::Vec2(0.5f, 0.f));
            percentBar_->setBarChangeRate(eng::Vec2(0.f, 1.f));
            percentBar_->setAnchorPoint(gold->getAnchorPoint());
            percentBar_->setPosition(gold->getPosition());
            percentBar_->setScale(gold->getScaleX());
            percentBar_->setPercentage(0.f);
            gold->getParent()->addChild(percentBar_, gold->getLocalZOrder());
            // A second copy of the star acts as the stencil, so the light shows only inside the
            // star's outline; the alpha threshold keeps its faint edge pixels out.
            eng::Sprite* stencil = eng::Sprite::createWithSpriteFrame(gold->getSpriteFrame());
            eng::ClippingNode* clip = stencil ? eng::ClippingNode::create(stencil) : nullptr;
            const eng::Size gs = gold->getContentSize();
            if (clip) {
                stencil->setPosition(gs.width / 2, gs.height / 2);
                clip->setAlphaThreshold(0.9f);
                clip->setContentSize(gs);
                percentBar_->addChild(clip, 1);
                if (eng::Sprite* light = eng::Sprite::createWithSpriteFrameName(kStarLight)) {
                    // Anchored at its top edge, the light starts just below the star, and its top
                    // then follows the fill level.
                    light->setAnchorPoint(eng::Vec2(0.5f, 1.f));
                    light->setPosition(gs.width / 2, 0.f);
                    clip->addChild(light);
                    starLight_ = light;
                }
            }
            percentBar_->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.1f),
                eng::EaseQuarticOut::create(eng::ProgressTo::create(3.f, finishPercent_))));
        }
    }
    countSoundId_ = Audio::getInstance()->playEffect(kCountSound, true);
    schedule([this](float dt) { onUpdatePercent(dt); }, 0.015f, "percent");
    setLanguagePicture(getNodeByPath("title"), "label_unfortunately_");
    Audio::getInstance()->playEffect("audio/challenge_failed.mp3");
    for (const char* n : {"btn_over_replay", "btn_over_challenge"}) {
        auto* b = dynamic_cast<eng::ui::Button*>(getNodeByPath(n));
        if (!b)
            continue;
        // Disabled while invisible, or a tap on the empty spot would count. Touches work again
        // after 2.5 + 1 = 3.5 s, when the count of 0.1 + 3 s is over. The callback runs as an
        // action of the button itself, so the plain pointer is still good then.
        b->setEnabled(false);
        b->setOpacity(0);
        b->runAction(eng::Sequence::create(eng::DelayTime::create(2.5f), eng::FadeIn::create(1.f),
                                           eng::CallFunc::create([b] { b->setEnabled(true); })));
    }
    // Has to follow the start of the sound and the timer: with a percent of 0, or without a bar,
    // the count is already done here and this call ends both.
    onUpdatePercent(0.f);
}

void OverChallengeView::onUpdatePercent(float) {
    // A percent of 120 counts to 100 and is done there. Without a bar the target itself is taken
    // as the current value, so the first call shows the final number.
    const float target = finishPercent_ > 100.f ? 100.f : finishPercent_;
    float now = percentBar_ ? percentBar_->getPercentage() : target;
    // The eased bar ends a hair below its goal; the label ends on the goal itself.
    const bool done = now >= target - 0.001f;
    if (done)
        now = target;
    if (auto* t = dynamic_cast<eng::ui::Text*>(percentLabel_)) {
        char buf[16];
        // Cut, not rounded: 66.7 shows as 66%. That is why a bar at 69.9995 is first set to its
        // goal of 70, or the label would stop at 69%.
        std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(now));
        t->setString(buf);
    }
    // The percent becomes a height within the star: 25 percent of a star 200 high puts the light
    // at 50.
    if (starLight_ && percentBar_ && percentBar_->getSprite())
        starLight_->setPositionY(now * percentBar_->getSprite()->getContentSize().height / 100.f);
    if (done) {
        unschedule("percent");
        if (countSoundId_ > 0) {
            Audio::getInstance()->stopEffect(countSoundId_);
            countSoundId_ = 0;
        }
    }
}

void OverChallengeView::onBtnClicked(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node)
        return;
    GameData* data = GameData::getInstance();
    // The tag tells the buttons apart, and other tags do nothing. Replay leaves the game mode
    // alone, while the way to the calendar sets it to Classic. Both lift the touch lock first, as
    // GameData::canOperate stays false while it is set.
    if (node->getTag() == kTagReplay) {
        data->setIsDisableTouchState(false);
        SceneManager::getInstance()->replaceScene("GameLayer");
    } else if (node->getTag() == kTagChallenge) {
        data->setIsDisableTouchState(false);
        data->setGameMode(GameMode::Classic);
        SceneManager::getInstance()->replaceScene("ChallengeLayer");
    }
}
