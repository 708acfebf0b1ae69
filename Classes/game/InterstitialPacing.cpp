/*
 * Puts every way out of a game that goes through leave behind one test: either the action runs at
 * once, or a cover goes up and its finish callback hands over to afterCover. Limits, score and
 * last-shown times live in GameData; paceOf reads them and markShown writes the time back when an
 * ad closes. The action is copied into each callback, so it does not depend on the caller's Leave
 * staying alive.
 */
#include "game/InterstitialPacing.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/GameLoadingLayer.h"

namespace InterstitialPacing {

namespace {
// Above the dialogs (101), so a closing confirmation never shows over the cover.
constexpr int kCoverZOrder = 200;

// Accepts a null cover and one already detached from its parent, so both exits of afterCover can
// call it without checks.
void dropCover(const eng::RefPtr<eng::Node>& cover) {
    if (cover && cover->getParent())
        cover->removeFromParentAndCleanup(true);
}
}  // namespace

// Both comparisons include the limit: with limits 500 and 60, a score of 500 is due 60 seconds
// after the last ad but not after 59.
bool isDue(const Pace& pace, int score, int64_t now) {
    return pace.scoreLimit >= 1 && pace.timeLimit >= 1 && score >= pace.scoreLimit &&
           now - pace.lastShown >= pace.timeLimit;
}

Pace paceOf(GameMode mode) {
    const GameData* data = GameData::getInstance();
    Pace p;
    if (mode == GameMode::DailyChallenge) {
        p.scoreLimit = data->getChallengeScoreLimit();
        p.timeLimit = data->getChallengeTimeLimit();
        p.lastShown = data->getCurChallengeFullTime();
    } else {
        p.scoreLimit = data->getClassicScoreLimit();
        p.timeLimit = data->getClassicTimeLimit();
        p.lastShown = data->getCurClassicFullTime();
    }
    return p;
}

void markShown(GameMode mode, int64_t now) {
    const int t = static_cast<int>(now);
    if (mode == GameMode::DailyChallenge)
        GameData::getInstance()->setCurChallengeFullTime(t);
    else
        GameData::getInstance()->setCurClassicFullTime(t);
}

bool isDueNow(GameMode mode) {
    return isDue(paceOf(mode), GameData::getInstance()->getCurScoreNum(), eng::WallClock::now());
}

void afterCover(const Leave& leave, eng::Node* coverNode) {
    // Holds a reference so the cover still exists when the ad closes.
    eng::RefPtr<eng::Node> cover(coverNode);
    if (CPlatformDelegate::isFullAdFinished()) {
        const GameMode mode = leave.mode;
        std::function<void()> action = leave.action;
        // Registered before the ad is requested, so the close finds this callback in place.
        CPlatformDelegate::getInstance()->setFullAdClosedCallback([mode, action, cover] {
            markShown(mode, eng::WallClock::now());
            dropCover(cover);
            if (action)
                action();
        });
        CPlatformDelegate::setGameInfo(leave.adMode, "gameScene", "");
        CPlatformDelegate::doShowInterstitialAd();
        return;
    }
    if (leave.logBlank) {
        CPlatformDelegate::doEventByName("ad_fullscreen_blank");
        CPlatformDelegate::doEventByName("ad_fullscreen_blank_not_ready");
    }
    dropCover(cover);
    if (leave.action)
        leave.action();
}

void leave(Leave leave) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!isDueNow(leave.mode) || !scene) {
        if (leave.action)
            leave.action();
        return;
    }
    GameLoadingLayer* cover = GameLoadingLayer::create();
    if (!cover) {
        // No cover to wait behind: go straight on to the ad (or the action).
        afterCover(leave, nullptr);
        return;
    }
    eng::logTrace("InterstitialPacing: an interstitial is due (%s); covering for %.1f s",
                  leave.adMode.c_str(), static_cast<double>(GameLoadingLayer::kCoverSeconds));
    scene->addChild(cover, kCoverZOrder);
    // Captures a copy of the Leave, because the parameter is gone when the cover finishes.
    cover->setFinishCallback([leave, cover] { afterCover(leave, cover); });
}

}  // namespace InterstitialPacing
