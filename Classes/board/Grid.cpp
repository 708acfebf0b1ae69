/*
 * Draws one board square as a stack of children: the jewel picture, a star, an ice layer and the
 * covers of a disabled square. The create functions fill in the fields before they call init,
 * because initView reads them to choose the pictures. The plain setters leave the display alone,
 * so updateUI has to follow them, while the change methods redraw by themselves. fileNum_ is the
 * square's own jewel and tempoFileNum_ the one it wears for now. A blast travels as a
 * notification, which a square hears only between onEnter and onExit.
 */
#include "board/Grid.h"

#include "app/GameEvents.h"
#include "app/GameNotify.h"
#include "board/GameCache.h"
#include "data/GameData.h"
#include "data/NumberText.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Timeline.h"
#include "engine/TimelinePlayer.h"

namespace {

constexpr float kSquareSize = 64.f;
// Centred in the square, this keeps the picture half a unit clear of each edge.
constexpr float kPictureSize = 63.f;
// The overlays have no member pointers. They are found again by these names, so adding, looking up
// and removing must use the same constant.
const char* const kStarView = "mStarView";
const char* const kLockState = "mLockState";
const char* const kStoneCover = "mStoneDisableCover";
const char* const kStarCover = "mStarDisableCover";

// Tries the loaded sprite frames and then the file, the same two sources as showPicture, so a path
// accepted here is one that showPicture can display.
bool pictureExists(const std::string& path) {
    return eng::SpriteFrameCache::get().getSpriteFrameByName(path) != nullptr ||
           eng::FileUtils::get().isFileExist(path);
}

// Shows `path` on `sprite`; a missing picture leaves what the sprite showed before.
void showPicture(eng::Sprite* sprite, const std::string& path) {
    if (!sprite || path.empty())
        return;
    if (eng::SpriteFrameCache::get().getSpriteFrameByName(path)) {
        sprite->setSpriteFrame(path);
    } else if (eng::FileUtils::get().isFileExist(path)) {
        sprite->setTexture(path);
    }
}

// Width and height are scaled separately, so a picture that is not square gets stretched: 126 x 63
// at size 63 is scaled by 0.5 and 1. An empty size is left alone, which avoids dividing by zero.
void fitTo(eng::Node* n, float size) {
    if (!n)
        return;
    const eng::Size s = n->getContentSize();
    if (s.width > 0.f && s.height > 0.f)
        n->setScale(size / s.width, size / s.height);
}

}  // namespace

Grid* Grid::create(int fileNum, bool isStar, int retainTimes) {
    auto* g = new Grid();
    g->fileNum_ = fileNum;
    g->tempoFileNum_ = fileNum;
    g->isStarGrid_ = isStar;
    g->retainTimes_ = retainTimes;
    if (!g->init()) {
        // The object is not in the autorelease pool yet, so a failed init has to give up its
        // reference here.
        g->release();
        return nullptr;
    }
    g->autorelease();
    return g;
}

Grid* Grid::createByGuideType() {
    auto* g = new Grid();
    g->cellType_ = CELL_TYPE_GUIDE;
    // The guide picture does not depend on the number; 1 only replaces the default of -1.
    g->fileNum_ = 1;
    g->tempoFileNum_ = 1;
    if (!g->init()) {
        g->release();
        return nullptr;
    }
    g->autorelease();
    return g;
}

Grid* Grid::createByActivityType(int fileNum, int activityCode) {
    auto* g = new Grid();
    g->cellType_ = CELL_TYPE_ACTIVITY;
    g->fileNum_ = fileNum;
    g->tempoFileNum_ = fileNum;
    // Sets the activity kind and the ice count together. It has to run before init, where
    // getResPath and updateLockState read them.
    g->setGridActivityType(activityCode);
    if (!g->init()) {
        g->release();
        return nullptr;
    }
    g->autorelease();
    return g;
}

bool Grid::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Children do not inherit the opacity, so setOpacity hands it on itself.
    setCascadeOpacityEnabled(false);
    initView();
    return true;
}

void Grid::initView() {
    setContentSize(eng::Size(kSquareSize, kSquareSize));
    // The test lets initView run again without adding a second picture.
    if (!picture_) {
        picture_ = eng::Sprite::create();
        picture_->setPosition(kSquareSize / 2, kSquareSize / 2);
        addChild(picture_, 1);
    }
    setPicture(getResPath(cellType_));
    scalePictureToFit();
    if (cellType_ == CELL_TYPE_NORMAL)
        updateStarUI();
    // In the daily challenge normal and activity squares get their ice here, in other modes only
    // activity squares do. A normal square created elsewhere with two layers keeps that count but
    // shows no ice until updateLockState runs.
    const bool challenge = GameData::getInstance()->getGameMode() == GameMode::DailyChallenge;
    if ((challenge && cellType_ != CELL_TYPE_GUIDE) || (!challenge && cellType_ == CELL_TYPE_ACTIVITY))
        updateLockState();
}

std::string Grid::getResPath(CELL_TYPE kind) const {
    switch (kind) {
        case CELL_TYPE_NORMAL:
            return jewelPath(fileNum_);
        case CELL_TYPE_GUIDE:
            return "cells/guide.png";
        case CELL_TYPE_ACTIVITY:
            // Kind 5 has its own gem pictures; other activity squares look like ordinary jewels.
            if (activityType_ == 5)
                return numberText("cells/activity_cell/level_gem_%d.png", fileNum_);
            return jewelPath(fileNum_);
    }
    return "";
}

// Redraws the whole square from its fields. A guide square only hides its star and ice, so the
// same node can show them again once it has become another kind.
void Grid::updateUI() {
    setPicture(getResPath(cellType_));
    if (cellType_ != CELL_TYPE_GUIDE) {
        updateStarUI();
        updateLockState();
    } else {
        if (auto* star = getChildByName(kStarView))
            star->setVisible(false);
        if (auto* lock = getChildByName(kLockState))
            lock->setVisible(false);
    }
    removeChildByName(kStoneCover);
    removeChildByName(kStarCover);
    if (picture_)
        picture_->setGrey(false);
    scalePictureToFit();
}

void Grid::updateStarUI() {
    if (isStarGrid_) {
        eng::Sprite* star = ensureOverlay(kStarView, starPath(false), 1);
        star->setVisible(true);
    } else if (auto* star = getChildByName(kStarView)) {
        star->setVisible(false);
    }
}

void Grid::changeStarGridStatus(bool star) {
    if (star == isStarGrid_)
        return;
    isStarGrid_ = star;
    updateStarUI();
}

void Grid::updateLockState() {
    if (retainTimes_ >= 1) {
        const std::string path = numberText("cells/break_ice_%d.png", retainTimes_);
        eng::Sprite* lock = ensureOverlay(kLockState, path, 10);
        // ensureOverlay returns an existing sprite with its old picture, so the picture is applied
        // again here: going from 3 layers to 2 replaces break_ice_3.png with break_ice_2.png.
        showPicture(lock, path);
        lock->setVisible(true);
    } else if (auto* lock = getChildByName(kLockState)) {
        lock->setVisible(false);
    }
}

bool Grid::removeOneLock(int k) {
    if (retainTimes_ < 1)
        return false;
    // The count drops at once and the display follows, so callers see the new count straight away.
    // With k = 4 the ice changes 0.12 s later and shows the count as it stands at that moment.
    retainTimes_ -= 1;
    // Each layer break gets its own key so two hits in quick succession both show.
    static unsigned serial = 0;
    scheduleOnce(
        [this](float) {
            updateLockState();
            playIceDisapperAnim();
        },
        k * 0.03f, "removeOneLock" + std::to_string(++serial));
    return true;
}

void Grid::playIceDisapperAnim() {
    GameCache* pool = GameCache::getInstance();
    if (eng::Node* effect = pool->getGameCsbParticleByName("ui/challenge/iceblast.csb")) {
        // The effect carries its timeline as user object. With one, the last frame takes the
        // effect off the square and gives it back to the pool; without one nothing would end the
        // effect, so it goes back immediately.
        auto* timeline = dynamic_cast<eng::Timeline*>(effect->getUserObject());
        // Centred on the square, where the ice layer sits.
        effect->setPosition(kSquareSize / 2, kSquareSize / 2);
        addChild(effect, 11);
        if (eng::TimelinePlayer* player = timeline ? eng::TimelinePlayer::create(timeline) : nullptr) {
            player->setLastFrameCallback([effect]() {
                effect->removeFromParent();
                GameCache::getInstance()->pushToUnusedMap(effect);
            });
            effect->runAction(player);
            player->gotoFrameAndPlay(0, timeline->getDuration(), false);
        } else {
            effect->removeFromParent();
            pool->pushToUnusedMap(effect);
        }
    }
    // Runs whether or not an effect was found, so a hit square returns to its own jewel.
    cleanTempoFileNum();
}

void Grid::changeActivityGrid(int fileNum) {
    activityType_ = 5;
    fileNum_ = fileNum;
    tempoFileNum_ = fileNum;
    // Set directly, because changeTempoFileNum turns kind 5 away.
    setPicture(numberText("cells/activity_cell/level_gem_%d.png", fileNum));
}

void Grid::changeTempoFileNum(int f) {
    if (cellType_ == CELL_TYPE_GUIDE || activityType_ == 5 || tempoFileNum_ == f)
        return;
    tempoFileNum_ = f;
    setPicture(jewelPath(f));
    // The new jewel is shown in its enabled look, so the star drops its disabled picture too.
    if (auto* star = dynamic_cast<eng::Sprite*>(getChildByName(kStarView)))
        showPicture(star, starPath(false));
}

void Grid::cleanTempoFileNum() {
    changeTempoFileNum(fileNum_);
}

void Grid::setIsPlaceaAvailable(bool ok) {
    if (cellType_ == CELL_TYPE_GUIDE)
        return;
    // Kind 5 keeps its gem and is only greyed. Other squares swap to the shared disabled jewel and
    // come back through tempoFileNum_, so a temporary jewel survives being unavailable for a
    // while.
    if (cellType_ == CELL_TYPE_ACTIVITY && activityType_ == 5) {
        if (picture_)
            picture_->setGrey(!ok);
    } else {
        setPicture(ok ? jewelPath(tempoFileNum_)
                      : numberText("cells/v%d/jewel_disable.png", GameData::getInstance()->getCellVersion()));
    }
    if (auto* star = dynamic_cast<eng::Sprite*>(getChildByName(kStarView)))
        showPicture(star, starPath(!ok));
}

void Grid::setDisableStatus() {
    const int v = GameData::getInstance()->getCellVersion();
    const std::string stone = numberText("cells/v%d/jewel_disable.png", v);
    // The covers lie over the picture and leave it unchanged, so setEnableStatus only has to
    // remove them. A repeated call reuses them and fades in from 0 again.
    auto* cover = dynamic_cast<eng::Sprite*>(getChildByName(kStoneCover));
    if (!cover) {
        cover = eng::Sprite::create(stone);
        cover->setPosition(kSquareSize / 2, kSquareSize / 2);
        fitTo(cover, kPictureSize);
        addChild(cover, 2, kStoneCover);
    }
    cover->setOpacity(0);
    // 200 of 255 is about 78% opaque, so the jewel still shows faintly through its cover.
    cover->runAction(eng::FadeTo::create(0.5f, 200));
    if (isStarGrid_) {
        auto* starCover = dynamic_cast<eng::Sprite*>(getChildByName(kStarCover));
        if (!starCover) {
            starCover = eng::Sprite::create(numberText("cells/v%d/stars_disable.png", v));
            starCover->setPosition(kSquareSize / 2, kSquareSize / 2);
            addChild(starCover, 2, kStarCover);
        }
        starCover->setOpacity(0);
        starCover->runAction(eng::FadeTo::create(0.5f, 200));
    }
}

void Grid::setEnableStatus() {
    removeChildByName(kStoneCover);
    removeChildByName(kStarCover);
}

// Only the picture and the star follow; ice and covers keep their own opacity.
void Grid::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (picture_)
        picture_->setOpacity(opacity);
    if (auto* star = getChildByName(kStarView))
        star->setOpacity(opacity);
}

void Grid::playJewelBlastEffect() {
    GameNotify::post(GameEvents::kPlayJewelblastEffect, this);
}

void Grid::doPlayJewelBlastEffect(eng::Ref* sender) {
    // Each square on stage observes the same event, so the sender picks out the one that blasts.
    if (sender != this)
        return;
    ++blastTimes_;
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene)
        return;
    // The effects are added to the scene and can play on after the square has been removed, so the
    // centre goes through world space into the scene's space.
    const eng::Vec2 at = convertToWorldSpace(eng::Vec2(kSquareSize / 2, kSquareSize / 2));
    GameCache* pool = GameCache::getInstance();
    if (eng::ParticleSystem* burst = pool->getGameParticleByName("particle/zhalie.plist")) {
        burst->setPosition(scene->convertToNodeSpace(at));
        scene->addChild(burst, 100);
    }
    // The falling pieces match the jewel worn now, which may differ from fileNum_.
    if (eng::Texture2D* fall = pool->getJewelfall(tempoFileNum_)) {
        if (eng::ParticleSystem* jewels = pool->getGameParticleByName("particle/jewel_fall_1.plist")) {
            jewels->resetSystem();
            jewels->setTexture(fall, pool->getJewelfallRect(tempoFileNum_));
            jewels->setPosition(scene->convertToNodeSpace(at));
            scene->addChild(jewels, 101);
        }
    }
    if (isStarGrid_ && isVisible() && getParent()) {
        if (eng::ParticleSystem* stars = pool->getGameParticleByName("particle/starsblast.plist")) {
            stars->setPosition(scene->convertToNodeSpace(at));
            scene->addChild(stars, 102);
        }
    }
}

void Grid::playDropDownEffects() {
    if (row_ == targetRow_)
        return;
    // Takes 0.05 s for each row: from row 5 to row 2 is 0.15 s, ending at y = 2 x 66 + 32 = 164.
    // row_ must be the higher one, or the duration turns negative, and it is not updated here.
    runAction(eng::MoveTo::create((row_ - targetRow_) * 0.05f,
                                  eng::Vec2(getPositionX(), targetRow_ * 66.f + 32.f)));
}

void Grid::setGridActivityType(int code) {
    if (code < 5) {
        activityType_ = 1;
        retainTimes_ = code - 1;
    } else {
        activityType_ = 5;
        retainTimes_ = code - 5;
    }
    // Code 3 gives kind 1 with two layers and code 7 gives kind 5 with two; code 0 would give -1
    // layers, which becomes 0 here.
    if (retainTimes_ < 0)
        retainTimes_ = 0;
}

void Grid::resetForReuse() {
    stopAllActions();
    // Drops ice changes still waiting from removeOneLock, which would otherwise show up in the
    // square's next life.
    unscheduleAllCallbacks();
    setRotation(0.f);
    setVisible(true);
    setScale(1.f);
    setOpacity(255);
    // The cell type, the file numbers and the star flag are not reset, so they have to be set
    // anew, with updateUI after them.
    activityType_ = 1;
    retainTimes_ = 0;
    row_ = col_ = targetRow_ = 0;
    setEnableStatus();
    if (picture_)
        picture_->setGrey(false);
}

void Grid::onEnter() {
    Node::onEnter();
    GameNotify::observe(this, GameEvents::kPlayJewelblastEffect,
                        [this](eng::Ref* sender) { doPlayJewelBlastEffect(sender); });
}

void Grid::onExit() {
    GameNotify::forget(this, GameEvents::kPlayJewelblastEffect);
    Node::onExit();
}

void Grid::setPicture(const std::string& path) {
    if (path.empty())
        return;
    shownPicture_ = path;
    if (!pictureExists(path)) {
        // Shared by all squares, so one warning is logged per run, however many pictures are
        // missing.
        static bool warned = false;
        if (!warned) {
            warned = true;
            eng::logWarning("Grid: picture %s not found, the square keeps its picture", path.c_str());
        }
        return;
    }
    showPicture(picture_, path);
}

eng::Sprite* Grid::ensureOverlay(const std::string& name, const std::string& path, int z) {
    // An existing overlay wins: path and z count only when the sprite is first made.
    if (auto* s = dynamic_cast<eng::Sprite*>(getChildByName(name)))
        return s;
    // From the loaded sheet when it holds the picture (as the square's own picture is), so a board
    // of starred squares still draws in one batch; from the file otherwise.
    eng::Sprite* s = eng::Sprite::create();
    showPicture(s, path);
    s->setPosition(kSquareSize / 2, kSquareSize / 2);
    addChild(s, z, name);
    return s;
}

void Grid::scalePictureToFit() {
    fitTo(picture_, kPictureSize);
}

std::string Grid::jewelPath(int f) const {
    // With cell version 2 and f = 3 this is cells/v2/jewel_3.png.
    return numberText("cells/v%d/jewel_%d.png", GameData::getInstance()->getCellVersion(), f);
}

std::string Grid::starPath(bool disabled) const {
    return numberText(disabled ? "cells/v%d/stars_disable.png" : "cells/v%d/stars.png",
                      GameData::getInstance()->getCellVersion());
}
