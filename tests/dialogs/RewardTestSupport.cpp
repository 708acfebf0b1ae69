/*
 * Loads the asset pack, fakes the platform's ad calls and gives the reward cases their taps, video
 * outcomes and log checks. A case first chooses with setVideoReadyFor() how the readiness
 * questions are answered, then opens a dialog and taps nodes by name. Showing a video does nothing
 * by itself here: the case ends it with watchVideo() or cancelVideo(), which report the outcome
 * through CPlatformCallbacks. What happened is read back from the fake platform's call list and
 * from the log.
 */
#include "RewardTestSupport.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "app/Screens.h"
#include "data/GameData.h"
#include "engine/ArmatureCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputDispatcher.h"
#include "engine/JniValue.h"
#include "engine/KeyValueStore.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/CAdsDelegate.h"
#include "platform/CJavaHelper.h"
#include "platform/CPlatformCallbacks.h"
#include "platform/CPlatformDelegate.h"
#include "platform/VideoAdsHandler.h"
#include "ui/Base/DataDecode.h"
#include "ui/Base/DialogFactory.h"
#include "ui/Base/DialogMgr.h"
#include "ui/Base/ResourceHandler.h"

namespace rewardtest {

namespace {
// An invisible node hides its whole subtree from the search. Children are searched before the node
// itself, and a later match replaces an earlier one, so of two visible buttons with the same name
// under one parent the second is returned.
eng::Node* findIn(eng::Node* node, const std::string& name) {
    if (!node->isVisible())
        return nullptr;
    eng::Node* found = nullptr;
    for (eng::Node* child : node->getChildren())
        if (eng::Node* n = findIn(child, name))
            found = n;  // the last drawn wins
    // The node itself counts only when nothing below it matched.
    if (!found && node->getName() == name)
        found = node;
    return found;
}
}  // namespace

void RewardTest::SetUp() {
    TrayTest::SetUp();
    if (test::builtAssetsDir().empty())
        GTEST_SKIP() << "the generated asset pack is not built";
    eng::FileUtils& files = eng::FileUtils::get();
    files.setAssetRoots({test::builtAssetsDir()});
    files.setDecodeHook(vok_DataDecodeFun);
    files.enableDecode("png", assetDecodeKey());
    // Cached data, the dialog manager and the factory's registrations from an earlier case are
    // dropped before anything is loaded; registerGameDialogs() at the end fills the factory again.
    ResourceHandler::getInstance()->clearDataCache();
    DialogMgr::destroyInstance();
    DialogFactory::reset();
    for (const char* sheet :
         {"plist/new_common.plist", "plist/new_ui.plist", "plist/new_ui_1.plist", "plist/new_ui_2.plist",
          "plist/revive.plist", "ani/rewardvideo/anim_rotatedemo0.plist"})
        ASSERT_TRUE(eng::SpriteFrameCache::get().addSpriteFramesWithFile(sheet)) << sheet;
    for (const char* a : {"ani/magnet/lightning.ExportJson", "ani/rotate_add/jumps.ExportJson",
                          "ani/starsblast/starsblast.ExportJson", "ani/collect/Treasure.ExportJson",
                          "ani/collect/Treasure_1.ExportJson", "ani/rewardvideo/anim_rotatedemo.ExportJson"})
        ASSERT_TRUE(eng::ArmatureCache::get().addArmatureFile(a)) << a;
    // Analytics land in the stand-in's log only with the stub; the fake registry records calls.
    platform->define(CAdsDelegate::kAdsClass, "showRewardedAd", "(Z)V",
                     [](const std::vector<eng::JniValue>&) { return eng::JniValue(); });
    // Both fakes return an empty value, which suits their V (void) signatures.
    platform->define(CAdsDelegate::kAdsClass, "requestAds", "()V",
                     [](const std::vector<eng::JniValue>&) { return eng::JniValue(); });
    registerGameDialogs();
}

void RewardTest::TearDown() {
    // The video callbacks go first, while the objects torn down below still exist.
    VideoAdsHandler::getInstance()->cleanVideoCallbacks();
    DialogMgr::destroyInstance();
    DialogFactory::reset();
    TrayTest::TearDown();
    // Emptied after the base TearDown, so frames and textures stay cached while it runs.
    eng::SpriteFrameCache::get().removeAll();
    eng::TextureCache::get().removeAllTextures();
    ResourceHandler::getInstance()->clearDataCache();
}

// A negative count means always ready, 0 means never, and 2 means yes, yes and then no for good.
// Both readiness methods draw on the same count: with 1, a yes from isRewardedAdLoaded leaves
// isFullRewardedAdLoaded answering no.
void RewardTest::setVideoReadyFor(int readyAnswers) {
    // Shared ownership lets the count outlive this function and stay common to both copies of the
    // lambda.
    auto left = std::make_shared<int>(readyAnswers);
    auto answer = [left](const std::vector<eng::JniValue>&) {
        if (*left < 0)
            return eng::JniValue::ofBool(true);
        const bool ready = *left > 0;
        if (ready)
            --*left;
        return eng::JniValue::ofBool(ready);
    };
    platform->define(CAdsDelegate::kAdsClass, "isRewardedAdLoaded", "()Z", answer);
    platform->define(CAdsDelegate::kAdsClass, "isFullRewardedAdLoaded", "()Z", answer);
}

void RewardTest::watchVideo() {
    CPlatformCallbacks::report(CPlatformCallbacks::Report::RewardedAdViewed);
    // Callers check the posted events as soon as this returns, so the time for the outcome to take
    // effect is spent here.
    advance(1.05);
}

void RewardTest::cancelVideo() {
    CPlatformCallbacks::report(CPlatformCallbacks::Report::RewardedAdCanceled);
    advance(1.05);
}

size_t RewardTest::videosShown() const {
    return platform->callsTo("showRewardedAd").size();
}

eng::Node* RewardTest::findVisible(const std::string& name) const {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    return running ? findIn(running, name) : nullptr;
}

// Returns whether a visible node of that name was found, not whether it reacted; a disabled button
// gives true as well. The touch carries only a position, so the dispatcher decides who receives
// it. The frames run here add a little to a case's elapsed time, which matters close to a time
// limit.
bool RewardTest::tapNode(const std::string& name) {
    eng::Node* node = findVisible(name);
    if (!node)
        return false;
    const eng::Vec2 at = node->convertToWorldSpace(
        eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    director()->getInputDispatcher().touchBegan(0, at);
    director()->getInputDispatcher().touchEnded(0, at);
    frames(2);  // a picture button answers a moment after the finger lifts
    return true;
}

// Matches the end of a line, so text in front of the call is allowed but a longer event name is
// not: "challenge_fullvideo_no" does not match a line ending in "challenge_fullvideo_no_ads".
bool RewardTest::sent(const std::string& event) const {
    const std::string tail = "doEventByName: " + event;
    for (std::string line : logLines()) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        // The size test comes first because the subtraction is unsigned and would wrap for a line
        // shorter than tail.
        if (line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            return true;
    }
    return false;
}

// A key that was never written reads the same as one stored as false.
bool RewardTest::stored(const std::string& key) const {
    return eng::KeyValueStore::get().getBoolForKey(key, false);
}

}  // namespace rewardtest
