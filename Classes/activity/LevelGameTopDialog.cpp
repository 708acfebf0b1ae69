/*
 * Lays out the gems a level asks for, counts them as collect events come in and leads from the
 * last gem to the result dialog. initView reads the level's target codes into collectedMap and
 * neededMap, keyed by picture number, and tags the shadows, gems and labels with that number so
 * that later events can find them. A counted gem goes into the map first, then into the label,
 * then plays a pulse whose end starts the celebration once the level is won. The banner has its
 * own nodes: its gems move to the running scene and fly to the places of the bar's gems.
 */
#include "activity/LevelGameTopDialog.h"

#include <cstdio>
#include <string>

#include "activity/ActivityConfigInfo.h"
#include "activity/ActivityConfigMgr.h"
#include "activity/ActivityGameData.h"
#include "activity/ActivityOverDialog.h"
#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "data/GameData.h"
#include "dialogs/DialogNames.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "platform/CPlatformDelegate.h"
#include "ui/Base/DialogMgr.h"
#include "ui/widgets/UiHelpers.h"

namespace {
constexpr const char* kShadow = "cells/jewel_shadow.png";
constexpr const char* kGemFormat = "cells/activity_cell/level_gem_%d.png";
constexpr const char* kGemEffect = "cells/activity_cell/level_gem_effect.png";
constexpr const char* kFont = "img/level_finish.fnt";

std::string gemPicture(int fileNum) {
    char buf[64];
    std::snprintf(buf, sizeof buf, kGemFormat, fileNum);
    return buf;
}

std::string countText(int have, int need) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d", have, need);
    return buf;
}

// A missing key counts as 0 and, unlike operator[], the lookup adds no entry to the map.
int countOf(const std::map<int, int>& m, int key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

eng::FiniteTimeAction* popIn(float delay, float peak, uint8_t opacity, float rest) {
    return eng::Sequence::create(
        eng::DelayTime::create(delay),
        eng::Spawn::create(eng::ScaleTo::create(0.2f, peak), eng::FadeTo::create(0.2f, opacity)),
        eng::ScaleTo::create(0.1f, rest));
}
}  // namespace

// The new bar starts with one reference. A failed init drops it here; otherwise the autorelease
// pool takes it, so a caller that keeps the bar has to add it to a parent or retain it.
LevelGameTopDialog* LevelGameTopDialog::create(const eng::Size& size) {
    auto* bar = new LevelGameTopDialog();
    if (!bar->init(size)) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool LevelGameTopDialog::init(const eng::Size& size) {
    return initBar(size);
}

void LevelGameTopDialog::initView() {
    if (inert)
        return;
    if (!bindBar(kLayout)) {
        // Inert bars register no listeners and ignore scores, so the later methods need not cope
        // with a missing container.
        inert = true;
        return;
    }
    eng::Node* panel = container->getChildByName("Image_bg");
    eng::Vec2 origin;
    if (panel) {
        origin = panel->getPosition();
        addDisplay(panel, origin);
        setMenuAnchor(panel);
    } else {
        eng::logWarning("LevelGameTopDialog: %s has no \"Image_bg\"; the targets stand at the bar's centre",
                        kLayout);
    }
    // A resumed level shows its targets at once; a fresh one builds them hidden and leaves it to
    // showTargets to reveal them.
    const bool resumed = ActivityGameData::getIntance()->hasGameSaveStatus();
    const size_t n = levelInfo->mapTargetTypes.size();
    int fileNum = 0;
    for (size_t i = 0; i < n; ++i) {
        // The last digit tells whether the code is a target and the tens digit is its picture: 37
        // ends in 7, so the picture is 3, and 137 gives 3 as well. Code 32 would keep the previous
        // picture, or 0 when it comes first.
        const int code = levelInfo->mapTargetTypes[i];
        // A code that is no target square keeps the picture of the target before it.
        if (code % 10 >= 5)
            fileNum = (code / 10) % 10;
        // A target without a count needs 0 and so never holds up the win.
        const int need = i < levelInfo->mapTargetCounts.size() ? levelInfo->mapTargetCounts[i] : 0;
        const int have = ActivityConfigMgr::getStoredTarget(fileNum);
        // Targets stand 128 apart and centred on the panel: with three of them the offsets are
        // -128, 0 and 128.
        const eng::Vec2 at(origin.x - static_cast<float>(n - 1) * 64.f + 128.f * static_cast<float>(i),
                           origin.y + 12.f);
        if (eng::Sprite* shadow = create_sprite(kShadow)) {
            shadow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            shadow->setPosition(at.x, at.y - 4.f);
            shadow->setScale(1.7f);
            shadow->setOpacity(100);
            // The picture number is the tag of all three nodes of a target; onScoreUpdated and
            // getTargetPtInWorld search by it.
            shadow->setTag(fileNum);
            shadow->setVisible(resumed);
            container->addChild(shadow, 1);
            shadows.push_back(shadow);
            addDisplay(shadow, shadow->getPosition());
        }
        if (eng::Sprite* gem = create_sprite(gemPicture(fileNum))) {
            gem->setPosition(at);
            gem->setScale(0.85f);
            gem->setTag(fileNum);
            gem->setVisible(resumed);
            container->addChild(gem, 2);
            gems.push_back(gem);
            gemRests.push_back(at);
            addDisplay(gem, at);
        }
        if (eng::Label* label = eng::Label::createWithBMFont(kFont, countText(have, need))) {
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            label->setPosition(at.x, at.y - 42.f);
            label->setScale(0.85f);
            label->setTag(fileNum);
            label->setVisible(resumed);
            container->addChild(label, 10);
            labels.push_back(label);
            labelRests.push_back(label->getPosition());
            addDisplay(label, label->getPosition());
        }
        collectedMap[fileNum] = have;
        neededMap[fileNum] = need;
    }
    startLevel();
}

void LevelGameTopDialog::initListeners() {
    if (inert)
        return;
    GameTopBaseDialog::initListeners();
    GameNotify::observe(this, GameEvents::kCollectTarget, [this](eng::Ref* p) { onScoreUpdated(p); });
    GameNotify::observe(this, GameEvents::kActivityGameOver, [this](eng::Ref* p) { onShowActivityOver(p); });
}

void LevelGameTopDialog::onExit() {
    // These gems are children of the scene, not of the bar, so they would outlive it, and their
    // landing step captures the bar. Removing them here ends their flight before the bar goes.
    for (const eng::RefPtr<eng::Node>& gem : flyingGems) gem->removeFromParent();
    flyingGems.clear();
    GameTopBaseDialog::onExit();
}

// The flight's end point: the bar's gem with this tag, converted through its parent. A picture
// without a gem falls back to the base class's point.
eng::Vec2 LevelGameTopDialog::getTargetPtInWorld(int fileNum) {
    for (eng::Node* gem : gems)
        if (gem->getTag() == fileNum && gem->getParent())
            return gem->getParent()->convertToWorldSpace(gem->getPosition());
    return GameTopBaseDialog::getTargetPtInWorld(fileNum);
}

// ---- the goal --------------------------------------------------------------------------------------

void LevelGameTopDialog::storeCounts(bool zero) {
    // Zeroing touches the stored keys alone. collectedMap keeps the real counts, which the label
    // and the result dialog still need after a win.
    eng::KeyValueStore& store = eng::KeyValueStore::get();
    for (const auto& [fileNum, count] : collectedMap)
        store.setIntegerForKey(ActivityConfigMgr::targetKey(fileNum), zero ? 0 : count);
}

// Counts one gem, tests for the win, then updates the label and plays the pulse. The win is
// settled before anything is shown, because onEffectEnd reads isSuccess when the pulse ends.
void LevelGameTopDialog::onScoreUpdated(eng::Ref* payload) {
    if (!payload || inert)
        return;
    const int fileNum = GameNotify::intOf(payload, 0);
    // A picture that is no target gets a fresh entry here. countOf finds no need for it, so it
    // compares as 1 >= 0 and does not block the win.
    ++collectedMap[fileNum];
    bool won = isSuccess;
    if (!won) {
        won = true;
        // The level is won when no entry is short: 5/5 and 7/8 is not yet a win, the eighth gem
        // makes it one.
        for (const auto& [f, count] : collectedMap) won = won && count >= countOf(neededMap, f);
        if (won)
            markWon();
        else
            storeCounts(false);
    }
    if (won) {
        // The win clears the stored progress before the success event goes out, so a listener that
        // reads the keys finds no level in progress.
        storeCounts(true);
        GameNotify::post(GameEvents::kActivitySuccess);
        sendSuccessEvents();
    }

    // The index found among the labels also picks the gem, so both lists have to be filled in the
    // same target order.
    size_t index = 0;
    while (index < labels.size() && labels[index]->getTag() != fileNum) ++index;
    // A picture without a label has nothing to update or to pulse.
    if (index == labels.size())
        return;
    labels[index]->setString(countText(countOf(collectedMap, fileNum), countOf(neededMap, fileNum)));
    eng::Node* gem = index < gems.size() ? gems[index] : nullptr;
    eng::Sprite* effect = gem ? create_sprite(kGemEffect) : nullptr;
    // Without a pulse its end step is run directly, or a win would never reach the celebration.
    if (!effect) {
        onEffectEnd();
        return;
    }
    effect->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    effect->setPosition(gem->getPosition());
    gem->getParent()->addChild(effect, 3);
    effect->runAction(
        eng::Sequence::create(eng::Spawn::create(eng::ScaleTo::create(0.2f, 2.f), eng::FadeOut::create(0.2f)),
                              // Removing the effect stops its actions: the end step goes first.
                              eng::CallFunc::create([this] { onEffectEnd(); }), eng::RemoveSelf::create()));
}

// Runs at the end of every pulse. Several pulses may still be running when the level is won; the
// first to end after that starts the celebration, and isShowOver stops the others from starting it
// again.
void LevelGameTopDialog::onEffectEnd() {
    if (!isSuccess || isShowOver)
        return;
    isShowOver = true;
    playCelebration();
    scheduleOnce([this](float) { runWinDialogStep([this] { showResultDialog(); }); }, kWinDialogDelay,
                 "win_dialog");
}

void LevelGameTopDialog::showResultDialog() {
    // The dialog's callback gets copies of the maps, so it does not depend on the bar when it
    // fills in the counts.
    const std::map<int, int> collected = collectedMap, needed = neededMap;
    ActivityOverDialog* dialog = ActivityOverDialog::create(
        getIsSuccess(), [collected, needed](ActivityOverDialog& d) { d.setGameData(collected, needed); });
    if (dialog)
        DialogMgr::getInstance()->show(dialog);
    else
        eng::logError("LevelGameTopDialog: no result dialog for level %d", levelInfo->level);
    // Cleared last and in both cases, whether a dialog was shown or not.
    ActivityConfigMgr::getInstance()->setGameChallengeInfo(nullptr);
}

// The game-over path: the stored progress is dropped and the result dialog comes at once, without
// celebration or delay. getIsSuccess decides which result it shows.
void LevelGameTopDialog::onShowActivityOver(eng::Ref*) {
    if (inert)
        return;
    storeCounts(true);
    showResultDialog();
}

void LevelGameTopDialog::onShowActivityOver() {
    CPlatformDelegate::doEventByName("activity_level_guide_open");
    DialogMgr::getInstance()->show(DialogNames::kActivityTip);
}

void LevelGameTopDialog::resetProgressKeys() {
    storeCounts(true);
}

// ---- the banner ------------------------------------------------------------------------------------

void LevelGameTopDialog::showTargets() {
    for (eng::Node* n : shadows) n->setVisible(true);
    for (eng::Node* n : gems) n->setVisible(true);
    for (eng::Node* n : labels) n->setVisible(true);
}

// Builds a small, transparent copy of each target on the banner and gives runBanner two actions:
// one that pops the copies in and one that sends the gems to the bar.
void LevelGameTopDialog::showTargetAni() {
    eng::Node* content = openBanner();
    if (!content) {
        // Without the banner no gem would land to reveal the goal: show it now.
        showTargets();
        return;
    }
    // The banner follows neededMap, so its targets stand in ascending picture order, whatever
    // their order in the bar. The tag, not the position, later leads each gem to its place.
    const int n = static_cast<int>(neededMap.size());
    int i = 0;
    for (const auto& [fileNum, need] : neededMap) {
        // Centred around 0 with a step of 180: two targets stand at -90 and 90, three at -180, 0
        // and 180.
        const float x = static_cast<float>((1 - n) * 90 + 180 * i);
        ++i;
        if (eng::Sprite* shadow = create_sprite(kShadow)) {
            shadow->setPosition(x, 97.f);
            shadow->setScale(0.1f);
            shadow->setOpacity(0);
            shadow->setTag(fileNum);
            content->addChild(shadow, 1);
            bannerShadows.push_back(shadow);
        }
        if (eng::Sprite* gem = create_sprite(gemPicture(fileNum))) {
            gem->setPosition(x, 102.f);
            gem->setScale(0.1f);
            gem->setOpacity(0);
            gem->setTag(fileNum);
            content->addChild(gem, 2);
            bannerGems.push_back(gem);
        }
        if (eng::Label* label = eng::Label::createWithBMFont(kFont, std::to_string(need))) {
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            label->setPosition(x, 42.f);
            label->setScale(0.1f);
            label->setOpacity(0);
            content->addChild(label, 3);
            bannerLabels.push_back(label);
        }
    }
    // The pop step works on copies because the member lists are cleared by flyBannerGems and
    // forgetBannerNodes.
    const std::vector<eng::Node*> g = bannerGems, s = bannerShadows, l = bannerLabels;
    eng::FiniteTimeAction* pop = eng::CallFunc::create([g, s, l] {
        // Gems and their shadows pop in one after the other, 0.1 s apart: the third starts at 0.2
        // s and rests at 0.5 s. The labels pop in together.
        for (size_t k = 0; k < g.size(); ++k)
            g[k]->runAction(popIn(static_cast<float>(k) * 0.1f, 1.3f, 255, 1.1f));
        for (size_t k = 0; k < s.size(); ++k)
            s[k]->runAction(popIn(static_cast<float>(k) * 0.1f, 2.4f, 100, 2.15f));
        for (eng::Node* label : l)
            label->runAction(eng::Sequence::create(
                eng::Spawn::create(eng::ScaleTo::create(0.1f, 1.1f), eng::FadeTo::create(0.1f, 255)),
                eng::ScaleTo::create(0.1f, 1.f)));
    });
    // The final wait grows with the number of gems. With three it is 0.6 s, while the last gem
    // sets off after 0.5 s and is removed at 0.8 s; it can outlast this action because it already
    // belongs to the scene.
    runBanner(pop, eng::Sequence::create(eng::DelayTime::create(0.85f),
                                         eng::CallFunc::create([this] { flyBannerGems(); }),
                                         eng::DelayTime::create(static_cast<float>(n) * 0.2f)));
}

void LevelGameTopDialog::flyBannerGems() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    const size_t count = bannerGems.size();
    for (size_t i = 0; i < count; ++i) {
        // One gem leaves every 0.2 s, the first after 0.1 s. Its shadow fades out over the same
        // time.
        const float d = 0.1f + 0.2f * static_cast<float>(i);
        eng::Node* gem = bannerGems[i];
        const eng::Vec2 to = getTargetPtInWorld(gem->getTag());
        // The gem leaves the banner for the scene, keeping its place on the screen.
        const eng::Vec2 from = gem->getParent()->convertToWorldSpace(gem->getPosition());
        // removeFromParent may drop the last reference, so this one keeps the gem alive until the
        // scene holds it. The copy in flyingGems then lets onExit find it.
        eng::RefPtr<eng::Node> keep(gem);
        gem->removeFromParent();
        gem->setPosition(from);
        // Just below the dialogs, so a dialog that opens during the flight covers the gem.
        scene->addChild(gem, DialogMgr::kDialogZOrder - 1);
        flyingGems.push_back(keep);
        if (i < bannerShadows.size())
            bannerShadows[i]->runAction(eng::FadeOut::create(d));
        const bool last = i + 1 == count;
        gem->runAction(eng::Sequence::create(
            eng::DelayTime::create(d),
            eng::Spawn::create(eng::MoveTo::create(0.2f, to), eng::ScaleTo::create(0.2f, 1.1f)),
            eng::ScaleTo::create(0.1f, 0.8f), eng::CallFunc::create([this, gem, last] {
                // The first gem to land reveals all targets; the calls after it change nothing.
                showTargets();
                GameData* data = GameData::getInstance();
                // The rules open after the last landing, and just for level 1 with the guide
                // switched on.
                if (last && data->getCurActivityLevel(0) == 1 && data->getActivityGuide())
                    onShowActivityOver();
                for (auto it = flyingGems.begin(); it != flyingGems.end(); ++it)
                    if (it->get() == gem) {
                        // The scene still holds the gem after this erase, so the pointer stays
                        // good for removeFromParent below. The loop has to stop here because the
                        // erase invalidates the iterator.
                        flyingGems.erase(it);
                        break;
                    }
                gem->removeFromParent();
            })));
    }
    // Each label shrinks away after the same delay as the gem with its index.
    for (size_t i = 0; i < bannerLabels.size(); ++i) {
        const float d = 0.1f + 0.2f * static_cast<float>(i);
        bannerLabels[i]->runAction(eng::Sequence::create(
            eng::DelayTime::create(d), eng::ScaleTo::create(0.2f, 0.f), eng::RemoveSelf::create()));
    }
    // The gems now belong to the scene and flyingGems, so the banner's list must not refer to them
    // any longer.
    bannerGems.clear();
}

void LevelGameTopDialog::forgetBannerNodes() {
    bannerGems.clear();
    bannerShadows.clear();
    bannerLabels.clear();
}
