/*
 * Slides a strip in from the side that offers a number of rotations for a rewarded video and
 * leaves when its countdown ends. Control runs from showWithAni to the countdown and the chest
 * animation, then either to the timeout or to a tap that stops the countdown and starts a video. A
 * watched video sends one star per rotation to the rotate button, and the landing of the last star
 * closes the strip. The timeout, the other video outcomes and that last star all meet in
 * showCloseAni. The current flight is also put into GameLayerData with a reference of its own,
 * which has to be released exactly once.
 */
#include "dialogs/CollectDialog.h"

#include <cstdio>

#include "activity/ActivityGameBoard.h"
#include "activity/ActivityGameData.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/GameBoard.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/RewardArt.h"
#include "engine/Actions.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/WallClock.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "platform/RemoteDefaults.h"
#include "platform/VideoAdsHandler.h"
#include "ui/Base/Toast.h"
#include "ui/widgets/MySprite.h"

namespace {
constexpr const char* kWho = "CollectDialog";
// Scheduler keys: the countdown and the star launches are scheduled under separate names, so
// stopping the countdown leaves pending stars alone.
constexpr const char* kTimerKey = "collect.timer";
constexpr const char* kFlyKey = "collect.fly";
constexpr const char* kStarTrail = "particle/starsmove.plist";
constexpr const char* kStarFrame = "rotate/stars.png";
constexpr const char* kFont = "img/Jl_num.fnt";
constexpr int kFollowTag = 100;

// Decides which board the box comes from, which button position the stars aim at and which
// analytics names are sent.
bool inActivity() {
    return GameData::getInstance()->isGameMode(GameMode::Activity);
}
}  // namespace

CollectDialog* CollectDialog::create(int count) {
    CollectDialog* d = eng::makeAutoreleased<CollectDialog>();
    if (!d)
        return nullptr;
    // The count has to be set before buildView, which prints it into the count label.
    d->setRewardCount(count);
    d->buildView();
    return d;
}

CollectDialog::~CollectDialog() {
    *self_ = nullptr;
    // The holder names the last flight only while the strip that flew it is there.
    GameLayerData* d = GameLayerData::getIntance();
    // If a later flight has replaced this one in the holder, onRewardFlyAni already released it
    // there. Comparing the pointers keeps the reference from being dropped twice.
    if (lastFlight_ && d->getStarMoveAct() == lastFlight_) {
        d->setStarMoveAct(nullptr);
        lastFlight_->release();
    }
}

bool CollectDialog::init() {
    if (!Node::init())
        return false;
    setName(DialogNames::kCollect);
    setTag(kTag);
    // The countdown length is a remote setting in seconds. The time left starts at the full length
    // but does not run until the strip has slid in.
    countDownTime = static_cast<float>(
        RemoteDefaults::intValue("Rotate_Gift_CountDown", RemoteDefaults::kRotateGiftCountDownSeconds));
    remainTime = countDownTime;
    return true;
}

// Each picture is optional: a missing one is skipped and the rest is still built. The z orders
// stack the background (0), the turning light (1), the chest (2), the button and count plate (3),
// and the icon and texts (4).
void CollectDialog::buildView() {
    bottomBg = RewardArt::picture("new_ui/collect_bg_bottom.png", kWho);
    if (bottomBg)
        addChild(bottomBg, 0);
    collectButton = RewardArt::button(
        "new_ui/collect_btn.png", [this](eng::Ref* s) { onClickWatchAds(s); }, CLICK_EFFECT_SCALE2, kWho);
    if (collectButton) {
        collectButton->setName(DialogNames::kBtnCollect);
        collectButton->setPosition(93.f, -30.f);
        addChild(collectButton, 3);
    }
    // Kept apart from the chest node because the light, the box's flight and the stars need this
    // point even when the armature could not be created.
    treasurePos = eng::Vec2(-49.f, 9.5f);
    if (eng::Sprite* light = RewardArt::picture("new_ui/collect_light.png", kWho)) {
        light->setPosition(treasurePos);
        // Half a turn every 4 s, so the light goes round once in 8 s, without end.
        light->runAction(eng::RepeatForever::create(eng::RotateBy::create(4.f, 180.f)));
        addChild(light, 1);
    }
    treasure = eng::Armature::create("Treasure");
    if (treasure) {
        treasure->setName("treasure");
        treasure->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        treasure->setPosition(treasurePos);
        addChild(treasure, 2);
    }
    if (eng::Sprite* countBg = RewardArt::picture("new_ui/collect_bg.png", kWho)) {
        countBg->setPosition(-48.5f, -44.f);
        addChild(countBg, 3);
    }
    if (eng::Sprite* icon = RewardArt::picture("new_ui/collect_icon.png", kWho)) {
        icon->setPosition(-90.5f, -42.5f);
        addChild(icon, 4);
    }
    char text[32];
    std::snprintf(text, sizeof text, "*%d", rewardCount);
    countLabel = eng::Label::createWithBMFont(kFont, text);
    if (countLabel) {
        countLabel->setName("collect_count");
        countLabel->setScale(0.75f);
        countLabel->setPosition(-36.f, -44.f);
        addChild(countLabel, 4);
    }
    timerLabel = eng::Label::createWithBMFont(kFont, "");
    if (timerLabel) {
        timerLabel->setName("collect_timer");
        timerLabel->setPosition(94.f, 30.f);
        addChild(timerLabel, 4);
    }
    showTimer();
}

void CollectDialog::showTimer() {
    if (!timerLabel)
        return;
    char text[32];
    // One decimal, rounded: 4.96 s left reads "5.0S".
    std::snprintf(text, sizeof text, "%.1fS", static_cast<double>(remainTime));
    timerLabel->setString(text);
}

// Reports and counts the showing, then moves the strip from kOutX to kInX in one second. The
// countdown and the box start only on arrival, so the slide costs the player no time.
void CollectDialog::showWithAni() {
    GameData* data = GameData::getInstance();
    // Seconds since the previous strip finished closing, as showCloseAni is what stores that time
    // here.
    const int interval = static_cast<int>(eng::WallClock::now() - data->getLastRotatePackTime());
    CPlatformDelegate::doEventVaule2Int("spin_show", "spin_interval", interval, "spin_num", rewardCount);
    data->setRotatePackShowTimes(data->getRotatePackShowTimes() + 1);
    setPositionX(kOutX);
    runAction(eng::Sequence::create(
        eng::MoveTo::create(1.f, eng::Vec2(kInX, getPositionY())), eng::CallFunc::create([this] {
            schedule([this](float dt) { updateTimerCircle(dt); }, kTick, kTimerKey);
            playShowRewardAni();
        })));
}

void CollectDialog::playShowRewardAni() {
    // The box comes out of the board that is on screen: the classic one, or an activity level's.
    GameBoard* board = inActivity() ? ActivityGameData::getIntance()->getActivityGameBoard()
                                    : GameLayerData::getIntance()->getGameBoard();
    if (!board || !board->getParent())
        return;
    // The board's position is in its parent's space, so it goes through world space into the
    // strip's own. This is valid only once the strip stands still, which is why it is called after
    // the slide.
    const eng::Vec2 at = convertToNodeSpace(board->getParent()->convertToWorldSpace(board->getPosition()));
    eng::Sprite* box = RewardArt::picture("new_ui/collect_box.png", kWho);
    eng::Sprite* lighting = RewardArt::picture("new_ui/collect_lighting.png", kWho);
    // Without the box picture there is no flight to wait for, so the chest opens at once.
    if (!box) {
        startTreasure();
        return;
    }
    box->setName("collect_box");
    box->setPosition(at);
    box->setScale(0.1f);
    box->setOpacity(50);
    addChild(box, 20);
    eng::ParticleSystem* follow = eng::ParticleSystem::create("particle/star_follow.plist");
    if (follow) {
        follow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        follow->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
        follow->setAutoRemoveOnFinish(true);
        follow->setTag(kFollowTag);
        // Hidden while the box grows on the spot; the callback below finds it by its tag and shows
        // it when the box sets off.
        follow->setVisible(false);
        box->addChild(follow);
    }
    if (lighting) {
        lighting->setPosition(at);
        lighting->setScale(0.1f);
        lighting->setOpacity(50);
        addChild(lighting, 10);
    }
    const eng::Vec2 chest = treasurePos;
    // The box swells to 1.1, settles at 1, waits, then flies to the chest: 0.3 + 0.15 + 0.2 + 0.5
    // = 1.15 s until startTreasure. The callback between the wait and the flight starts the
    // lighting's own move, so both leave together.
    box->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.3f, 1.1f), eng::FadeIn::create(0.3f)),
        eng::ScaleTo::create(0.15f, 1.f), eng::DelayTime::create(0.2f),
        eng::CallFunc::create([box, lighting, chest] {
            if (eng::Node* p = box->getChildByTag(kFollowTag))
                p->setVisible(true);
            if (lighting)
                lighting->runAction(eng::Sequence::create(
                    eng::Spawn::create(eng::MoveTo::create(0.5f, eng::Vec2(chest.x + 100.f, chest.y - 190.f)),
                                       eng::ScaleTo::create(0.5f, 1.f), eng::FadeIn::create(0.15f)),
                    eng::FadeOut::create(0.5f), eng::RemoveSelf::create()));
        }),
        eng::Spawn::create(eng::MoveTo::create(0.5f, chest), eng::ScaleTo::create(0.5f, 0.7f)),
        eng::CallFunc::create([this] { startTreasure(); }), eng::RemoveSelf::create()));
}

void CollectDialog::startTreasure() {
    if (!treasure)
        return;
    treasure->play("Animation1", 1);
    eng::Armature* chest = treasure;
    treasure->setFrameEventCallFunc([this, chest](eng::Node*, const std::string& event) {
        // The name serves as a guard: while one sparkle is there, a further "end" event adds no
        // second.
        if (event != "end" || getChildByName("treasure_sparkle"))
            return;
        if (eng::Armature* sparkle = eng::Armature::create("Treasure_1")) {
            sparkle->setName("treasure_sparkle");
            sparkle->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            sparkle->setPosition(chest->getPosition());
            sparkle->play("Animation1", 1);
            addChild(sparkle, 3);
        }
    });
}

void CollectDialog::updateTimerCircle(float dt) {
    remainTime -= dt;
    if (remainTime <= 0.f) {
        // Held at zero so that the last text is "0.0S" and not a negative time.
        remainTime = 0.f;
        showTimer();
        unschedule(kTimerKey);
        showCloseAni();
        return;
    }
    showTimer();
}

// Starts the rewarded video. Taps are ignored once a video was started or the strip is leaving, so
// one strip gives its gift at most once.
void CollectDialog::onClickWatchAds(eng::Ref*) {
    if (isWatching || closing)
        return;
    char item[32];
    std::snprintf(item, sizeof item, "spin_gift_%d", rewardCount);
    CPlatformDelegate::setGameInfo(RewardArt::videoMode(), "get_item", item);
    // Without a loaded ad only a toast appears. isWatching stays false and the countdown goes on,
    // so the player can tap again while time is left.
    if (!CAdsDelegate::isRewardedAdLoaded()) {
        showToast(DialogTexts::text("ads_no_net_tip"));
        return;
    }
    isWatching = true;
    // The handler keeps these until the next video: they reach the strip only while it lives and
    // is on screen.
    std::shared_ptr<CollectDialog*> self = self_;
    // self_ is shared with the strip and set to null by its destructor, so a late callback reads
    // null here instead of a dangling pointer. The first callback below pays out the gift; the
    // other two just close the strip.
    auto live = [self]() -> CollectDialog* {
        CollectDialog* d = *self;
        return d && d->isRunning() ? d : nullptr;
    };
    VideoAdsHandler::getInstance()->showVideo(
        [live](VideoAdsHandler*) {
            if (CollectDialog* d = live()) {
                CPlatformDelegate::doEventByName(inActivity() ? "activity_spin_gift_get" : "spin_gift_get");
                d->playGetRewardAni();
            }
        },
        [live](VideoAdsHandler*) {
            if (CollectDialog* d = live())
                d->showCloseAni();
        },
        [live](VideoAdsHandler*) {
            if (CollectDialog* d = live())
                d->showCloseAni();
        },
        "", "", false);
    // The countdown must stop here, or the strip could time out and slide away before the video
    // has paid out.
    unschedule(kTimerKey);
    // Outside an activity the event also carries the whole seconds that were left, cut off and not
    // rounded: 7.9 is sent as 7.
    if (inActivity())
        CPlatformDelegate::doEventByName("activity_spin_gift_click");
    else
        CPlatformDelegate::doEventVauleInt("spin_gift_click", "spin_click", static_cast<int>(remainTime));
}

void CollectDialog::playGetRewardAni() {
    // Goes through the scheduler even for the first star, so the flight begins on a scheduler pass
    // and not inside the video's callback.
    scheduleOnce([this](float dt) { onRewardFlyAni(dt); }, 0.f, kFlyKey);
}

void CollectDialog::onRewardFlyAni(float) {
    // The tray answers with the rotate button's screen position. (An activity level's tray answers
    // the same event for its own button.)
    GameNotify::post(GameEvents::kRotateGlobelPos);
    // The button position is read only after the event above, so that the tray's answer is already
    // in place.
    GameLayerData* d = GameLayerData::getIntance();
    const eng::Vec2 from = treasure ? treasure->getPosition() : treasurePos;
    // The points are in the strip's space. From the chest at (-49, 9.5) the controls are (-149,
    // 159.5) and (251, 159.5): the path swings up and left before it turns to the button.
    eng::BezierConfig c;
    c.controlPoint1 = eng::Vec2(from.x - 100.f, from.y + 150.f);
    c.controlPoint2 = eng::Vec2(from.x + 300.f, from.y + 150.f);
    c.endPosition = convertToNodeSpace(inActivity() ? ActivityGameData::getIntance()->getRotateBtnPos()
                                                    : d->getRotateBtnPos());
    eng::FiniteTimeAction* fly = eng::Spawn::create(
        eng::EaseInOut::create(eng::BezierTo::create(1.f, c), 0.8f), eng::RotateBy::create(1.f, 365.f));
    // The holder gets a reference of its own, taken here; the one for the flight it named before
    // is given back first. The action itself is never run in this method: trail and star each run
    // a clone, since a running action belongs to one node.
    fly->retain();
    if (eng::Action* old = d->getStarMoveAct())
        old->release();
    d->setAniStartPos(convertToWorldSpace(from));
    d->setStarMoveAct(fly);
    lastFlight_ = fly;

    if (!eng::FileUtils::get().isFileExist(kStarTrail)) {
        eng::logError("CollectDialog: %s is missing; the gift's stars cannot fly, ending the app",
                      kStarTrail);
        eng::Director::getInstance()->end();
        return;
    }
    if (eng::ParticleSystem* trail = eng::ParticleSystem::create(kStarTrail)) {
        trail->setAutoRemoveOnFinish(true);
        trail->setPosition(from);
        addChild(trail, 101);
        trail->runAction(eng::Sequence::create(fly->clone(), eng::RemoveSelf::create()));
    }
    if (!eng::SpriteFrameCache::get().getSpriteFrameByName(kStarFrame)) {
        // Nothing can land: the strip stays where it is.
        eng::logWarning("CollectDialog: no frame %s; the gift sends no star", kStarFrame);
        return;
    }
    // Read before the count goes down, because the star's callback needs to know on landing
    // whether it was the final one. A count of 1 or less still sends one star.
    const bool last = rewardCount <= 1;
    eng::Sprite* star = eng::Sprite::createWithSpriteFrameName(kStarFrame);
    star->setName("gift_star");
    star->setPosition(from);
    addChild(star, 101);
    // Each landing posts the event once, so a gift of 3 posts it three times. The last one also
    // closes the strip.
    star->runAction(eng::Sequence::create(fly->clone(), eng::CallFunc::create([this, last] {
                                              GameNotify::post(GameEvents::kFullRewardGetRotate);
                                              if (last)
                                                  showCloseAni();
                                          }),
                                          eng::RemoveSelf::create()));
    rewardCount -= 1;
    // The delay is the number of stars left times 0.1 s, so launches get closer together: a gift
    // of 3 sends stars at 0, 0.2 and 0.3 s. Each flight lasts 1 s, so they land in the same order.
    if (rewardCount >= 1)
        scheduleOnce([this](float dt) { onRewardFlyAni(dt); }, static_cast<float>(rewardCount) * 0.1f,
                     kFlyKey);
}

// May be reached from the countdown, a video callback or the last star; the closing flag lets only
// the first call through and also blocks further taps.
void CollectDialog::showCloseAni() {
    if (closing)
        return;
    closing = true;
    unschedule(kTimerKey);
    // The gift time is stored when the slide out ends, so the cool-down counts from the strip's
    // departure and not from its appearance. Removal comes last, after the time is written.
    runAction(eng::Sequence::create(
        eng::MoveTo::create(1.f, eng::Vec2(kOutX, getPositionY())), eng::CallFunc::create([] {
            GameData::getInstance()->setLastRotatePackTime(static_cast<int>(eng::WallClock::now()));
        }),
        eng::RemoveSelf::create()));
}
