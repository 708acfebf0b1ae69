/*
 * Steps shared by game screens, written as free functions that work on a screen node passed in and
 * meet through GameData, the key-value store and action tags. The entry steps clear play values,
 * keep room for the banner and space out the ad requests. During play, starFlight builds a
 * movement as a template, and launchStar runs clones of it on a trail and a star and posts an
 * event on landing. On the way out, answerBackKey passes through askBeforeHome to confirmLeave,
 * which either leaves at once or asks first.
 */
#include "game/GameScreenParts.h"

#include <ctime>
#include <string>
#include <vector>

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "app/SceneManager.h"
#include "challenge/DailyChallengeMgr.h"
#include "data/GameData.h"
#include "dialogs/CollectDialog.h"
#include "dialogs/DialogNames.h"
#include "dialogs/TipsDialog.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/WallClock.h"
#include "game/GameLayerData.h"
#include "platform/CAdsDelegate.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/lang/MultiLanguageManager.h"
#include "ui/widgets/Audio.h"
#include "ui/widgets/ShakeAction.h"

namespace GameScreenParts {

namespace {
// The line-clear shake, so a new one replaces one still running.
constexpr int kShakeTag = 20001;
// Lets a later loadAdsOn() replace a waiting sequence, and lets the last request stop it.
constexpr int kAdsSequenceTag = 10001;
constexpr const char* kStarTrail = "particle/starsmove.plist";
}  // namespace

// ---- entry ----------------------------------------------------------------------------------------

int resetPlayState() {
    GameData* data = GameData::getInstance();
    data->setCurScoreNum(0);
    // The last game's end locked input (game over); a new game screen starts with it free.
    data->setIsDisableTouchState(false);
    data->setIsCellTouching(false);
    // The revive count is only read here. resetPerGameCounters() zeroes it, so a caller that needs
    // the old count must take this result first.
    return data->getUseReviveTimes();
}

void resetPerGameCounters() {
    GameData* data = GameData::getInstance();
    data->setUseReviveTimes(0);
    data->setReviveBeforeScore(0);
    data->setReviveLaterAddScore(0);
    data->setCurGameSpinUseTimes(0);
    data->setCurGameMagnetUseTimes(0);
    data->setCurGameMagnetGetTimes(0);
    data->setRotatePackShowTimes(0);
}

void reserveBannerRoom() {
    GameData* data = GameData::getInstance();
    const eng::Size frame = eng::Director::getInstance()->getFrameSize();
    if (frame.height <= 0)
        return;
    // Scales the banner from frame height to a 1280-unit height: a banner of 100 on a frame 2560
    // high needs 50. The margin is only ever raised, so repeated calls do not add up.
    const float bannerDesign = CPlatformDelegate::getBannerHeight() * 1280.f / frame.height;
    if (bannerDesign > data->getTouchBoardMarginBottom())
        data->setTouchBoardMarginBottom(bannerDesign);
}

// Both targets are absolute positions, so the node ends at rest wherever it started. The whole
// slide takes 0.8 seconds, the first 0.2 standing still.
eng::FiniteTimeAction* entrySlide(const eng::Vec2& overshoot, const eng::Vec2& rest) {
    return eng::Sequence::create(eng::DelayTime::create(0.2f), eng::MoveTo::create(0.3f, overshoot),
                                 eng::MoveTo::create(0.3f, rest));
}

void scheduleTrackingPrompt(eng::Node* screen) {
    GameData* data = GameData::getInstance();
    screen->scheduleOnce(
        [data](float) {
            // Both conditions are tested when the timer fires, not when it is set. The flag goes
            // up before the request, so a later screen does not ask again.
            if (!data->getIsAlradyATT() && data->getGamePlayedTimes() >= 1) {
                data->setIsAlradyATT(true);
                CPlatformDelegate::requestATT();
            }
        },
        1.f, "att");
}

void loadAdsOn(eng::Node* host) {
    // The day's ad clicks decide which kinds stay on, before anything is requested.
    CAdsDelegate::installClickLimiter();
    GameData* data = GameData::getInstance();
    // A bit mask of what was already requested: 1 for the banner, 2 for the full-screen ad, 4 for
    // requestAds(). Each bit is set only when its step runs, so state 1 queues the full-screen ad
    // after 5 seconds and requestAds() after 10.
    const int state = data->getPreAdsState();
    if (state == 3 || !GameLayerData::getIntance()->getIsToturialGuided())
        return;
    std::vector<eng::FiniteTimeAction*> steps;
    // Each request brings its own 5-second pause, so from state 0 the three run at 5, 10 and 15
    // seconds. The steps read the state afresh, because earlier steps have changed it by then: it
    // goes 1, 3, 7.
    auto request = [&steps](std::function<void()> fn) {
        steps.push_back(eng::DelayTime::create(5.f));
        steps.push_back(eng::CallFunc::create(std::move(fn)));
    };
    if (!(state & 1))
        request([data] {
            eng::logTrace("GameLayer::loadAds => startLoadBannerAd %d", data->getPreAdsState());
            CPlatformDelegate::startLoadBannerAd();
            data->setPreAdsState(data->getPreAdsState() | 1);
        });
    if (!(state & 2))
        request([data] {
            eng::logTrace("GameLayer::loadAds => doRequestFullAd %d", data->getPreAdsState());
            CPlatformDelegate::doRequestFullAd();
            data->setPreAdsState(data->getPreAdsState() | 2);
        });
    if (!(state & 4))
        request([host, data] {
            eng::logTrace("GameLayer::loadAds => requestAds %d", data->getPreAdsState());
            CAdsDelegate::requestAds();
            data->setPreAdsState(data->getPreAdsState() | 4);
            // Stops the sequence this step belongs to. It has to stay the last step, or the ones
            // after it would be dropped.
            host->stopAllActionsByTag(kAdsSequenceTag);
        });
    if (steps.empty())
        return;
    host->stopAllActionsByTag(kAdsSequenceTag);
    eng::Action* seq = eng::Sequence::create(steps);
    seq->setTag(kAdsSequenceTag);
    host->runAction(seq);
}

void advanceDayCounter() {
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    const std::tm t = eng::WallClock::localTime();
    // std::tm counts years from 1900 and months from 0; the store holds ordinary calendar values.
    const int y = t.tm_year + 1900, m = t.tm_mon + 1, d = t.tm_mday;
    if (store.getIntegerForKey("today_year", 0) == y && store.getIntegerForKey("today_month", 0) == m &&
        store.getIntegerForKey("today_day", 0) == d)
        return;
    // Counts the dates on which this ran, not the days that passed: runs on the 1st and the 5th
    // give 2. A second run on the same date has already returned above.
    const int days = store.getIntegerForKey("total_anthor_day", 0) + 1;
    store.setIntegerForKey("total_anthor_day", days);
    store.setIntegerForKey("today_year", y);
    store.setIntegerForKey("today_month", m);
    store.setIntegerForKey("today_day", d);
    CPlatformDelegate::doEventVaule2Int("game_days", "game_day", days, "game_now_challenge",
                                        DailyChallengeMgr::getInstance()->getPlayedChallengeCount());
}

// ---- during play --------------------------------------------------------------------------------------

void shakeForLines(eng::Node* screen, int lines) {
    screen->stopAllActionsByTag(kShakeTag);
    // A shake stopped midway can leave the screen off its place, so it goes back to the origin
    // before the next one starts. This relies on the screen resting at (0, 0).
    screen->setPosition(0, 0);
    ShakeAction* shake =
        ShakeAction::create(0.1f * static_cast<float>(lines + 1), static_cast<float>(lines + 5));
    if (!shake)
        return;
    shake->setTag(kShakeTag);
    screen->runAction(shake);
}

// The start point must already be in the screen's own space, while the button's position is
// converted here. From (300, 400) the control points are (100, 650) and (800, 650), so the star
// rises to the left and then swings right. The spin lasts as long as the path and goes slightly
// past one full turn.
eng::FiniteTimeAction* starFlight(const eng::Node* screen, const eng::Vec2& from,
                                  const eng::Vec2& rotateButton, float seconds) {
    eng::BezierConfig c;
    c.controlPoint1 = eng::Vec2(from.x - 200, from.y + 250);
    c.controlPoint2 = eng::Vec2(from.x + 500, from.y + 250);
    c.endPosition = screen->convertToNodeSpace(rotateButton);
    return eng::Spawn::create(eng::EaseInOut::create(eng::BezierTo::create(seconds, c), 0.8f),
                              eng::RotateBy::create(seconds, 365.f));
}

// Takes the start in world space and converts it itself. The flight is only cloned, never run, so
// it stays with the caller. True means the star is on its way, not that it has landed.
bool launchStar(eng::Node* screen, eng::FiniteTimeAction* flight, const eng::Vec2& start,
                const StarLaunch& how) {
    if (!eng::FileUtils::get().isFileExist(kStarTrail)) {
        eng::logError("%s: %s is missing; the star cannot fly to the rotate button, ending the app",
                      how.screenName, kStarTrail);
        eng::Director::getInstance()->end();
        return false;
    }
    const eng::Vec2 from = screen->convertToNodeSpace(start);
    // The trail is optional: if it cannot be created, the star still flies.
    if (eng::ParticleSystem* trail = eng::ParticleSystem::create(kStarTrail)) {
        trail->setName(how.trailName);
        trail->setAutoRemoveOnFinish(true);
        trail->setPosition(from);
        screen->addChild(trail, how.z);
        trail->runAction(flight->clone());
    }
    eng::Sprite* star = eng::Sprite::createWithSpriteFrameName("rotate/stars.png");
    if (!star)
        return false;
    star->setName(how.starName);
    star->setPosition(from);
    screen->addChild(star, how.z);
    // Copied into a string owned by the callback, which runs after this function has returned and
    // must not depend on the caller's StarLaunch.
    const std::string landed = how.landedEvent;
    star->runAction(eng::Sequence::create(
        flight->clone(), eng::CallFunc::create([landed] { GameNotify::post(landed.c_str()); }),
        eng::RemoveSelf::create()));
    return true;
}

StarLaunch flyingStar(int z, const char* screenName) {
    return {GameEvents::kFlyStarFinish, "star_trail", "flying_star", z, screenName};
}

// Flies like the star of flyingStar(), but its own event and node names keep the two apart when
// one lands or is looked up.
StarLaunch fullRewardStar(int z, const char* screenName) {
    return {GameEvents::kFullRewardGetRotate, "full_reward_trail", "full_reward_star", z, screenName};
}

void markFullRewardUsed() {
    eng::KeyValueStore::get().setBoolForKey(CAdsDelegate::kFullRewardCanShowKey, false);
    CAdsDelegate::getInstance()->setFullVideoDelayTimer();
    // Posted last, so listeners find the reward already marked as used.
    GameNotify::post(GameEvents::kRotateGlobelPos);
}

void removeFullRewardLayer(eng::Node* screen) {
    if (eng::Node* n = screen->getChildByName(DialogNames::kFullRewardLayer))
        n->removeFromParent();
}

void flyFullRewardStar(eng::Node* screen, const eng::Vec2& centre, const eng::Vec2& rotateButton,
                       const StarLaunch& how) {
    // Held for the length of this call, since launchStar() runs only clones and may return before
    // making one. The centre is converted for starFlight() but passed on unconverted below,
    // because launchStar() converts it again.
    eng::RefPtr<eng::FiniteTimeAction> flight(
        starFlight(screen, screen->convertToNodeSpace(centre), rotateButton, 1.0f));
    removeFullRewardLayer(screen);
    launchStar(screen, flight.get(), centre, how);
}

void showRotateGift(eng::Node* screen, const eng::Node* board, eng::Ref* amount, float windowHeight) {
    if (!amount || screen->getChildByTag(CollectDialog::kTag))
        return;
    CollectDialog* gift = CollectDialog::create(GameNotify::intOf(amount));
    if (!gift)
        return;
    // The gift sits 76 above the board's middle: a board at 500 with height 600 gives 876. With no
    // board, a window height of 1280 gives 716.
    const float boardY = board ? board->getPositionY() : windowHeight / 2;
    const float boardH = board ? board->getContentSize().height : 0.f;
    gift->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    gift->setPositionY(boardY + boardH / 2 + 76.f);
    screen->addChild(gift, 1000);
    gift->showWithAni();
}

// ---- the end and leaving ------------------------------------------------------------------------------

void showAfterInterstitial(eng::Node* keep, bool allowInterstitial, const char* adMode,
                           std::function<void()> show) {
    if (allowInterstitial && CPlatformDelegate::isFullAdFinished()) {
        // The close may come after the screen has gone: it holds the screen, and shows nothing then.
        eng::RefPtr<eng::Node> held(keep);
        // Set before the ad is shown, so that an early close still finds it.
        CPlatformDelegate::getInstance()->setFullAdClosedCallback([held, show] {
            if (held->getParent())
                show();
        });
        CPlatformDelegate::setGameInfo(adMode, "gameover", "");
        CPlatformDelegate::doShowInterstitialAd();
        return;
    }
    // Reached when the caller allows no ad as well as when none is ready; show() then runs before
    // this function returns.
    CPlatformDelegate::doEventByName("ad_fullscreen_blank");
    CPlatformDelegate::doEventByName("ad_fullscreen_blank_not_ready");
    show();
}

// The two events go out on every press, even a blocked one. Each press closes at most one dialog,
// and the question about leaving comes only when none was left to close.
void answerBackKey(const std::function<bool()>& blocked, std::function<void()> leave) {
    GameNotify::post(GameEvents::kStopLight);
    GameNotify::post(GameEvents::kStartOutTimer);
    if (blocked())
        return;
    if (DialogMgr::getInstance()->closeTop()) {
        CPlatformDelegate::doEventByName("quit_ignore");
        return;
    }
    askBeforeHome(std::move(leave));
}

void confirmLeave(const char* tipKey, bool ask, std::function<void()> leaveNow,
                  std::function<void()> leaveConfirmed) {
    if (!ask) {
        leaveNow();
        return;
    }
    // The cast gives null for a missing dialog and for one of another type. Leaving at once then
    // keeps the player from being stuck.
    auto* tips = dynamic_cast<TipsDialog*>(DialogFactory::getDialogByName(DialogNames::kTips));
    if (!tips) {
        leaveNow();
        return;
    }
    tips->setContent(getLocalString(tipKey));
    tips->setOkCallback(std::move(leaveConfirmed));
    DialogMgr::getInstance()->show(tips);
}

void askBeforeHome(std::function<void()> leave) {
    // With a score of 0 goHome() runs directly and the given callback is not called, so it must
    // not hold work that every exit needs.
    confirmLeave("back_home_tip", GameData::getInstance()->getCurScoreNum() >= 1, goHome, std::move(leave));
}

void goHome() {
    SceneManager::getInstance()->replaceScene("HomeLayer");
}

void endPage() {
    CPlatformDelegate::onPageEnd("GameLayer");
    Audio::getInstance()->resumeBackgroundMusic();
}

}  // namespace GameScreenParts
