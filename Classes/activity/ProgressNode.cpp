/*
 * Shows a percentage as a filling bar with a light riding on the fill's edge. Entering the scene
 * builds the parts and then calls the owner back; from then on setPercentage moves bar and cursor
 * together at once. An animated fill instead runs as an action on the bar, while a repeating
 * callback copies the bar's value to the cursor until the action's last step ends it.
 */
#include "activity/ProgressNode.h"

#include <cmath>

#include "engine/ActionsComposite.h"
#include "engine/ActionsInstant.h"
#include "engine/ActionsInterval.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "ui/widgets/UiHelpers.h"

namespace {
constexpr const char* kCursorSchedule = "progress_cursor";
constexpr int kFillActionTag = 0x5052;  // "PR"
constexpr float kCursorInterval = 0.01f;
constexpr float kCursorFirstDelay = 0.05f;

// The frame stretched by its cap rectangle, from the loaded sheet or the picture file.
eng::NineSliceSprite* createFramePicture(const char* name, const eng::Rect& caps) {
    if (eng::SpriteFrame* f = eng::SpriteFrameCache::get().getSpriteFrameByName(name))
        return eng::NineSliceSprite::createWithSpriteFrame(f, caps);
    return eng::NineSliceSprite::create(name, caps);
}
}  // namespace

ProgressNode* ProgressNode::create() {
    return eng::makeAutoreleased<ProgressNode>();
}

float ProgressNode::cursorXFor(float percent) {
    // The bar is centred on the node, so x runs from -237 to 237: 25 % gives 474 x (0.25 - 0.5) =
    // -118.5.
    return kBarLength * (clampPercent(percent) / 100.f - 0.5f);
}

void ProgressNode::onEnter() {
    eng::Node::onEnter();
    initView();
}

void ProgressNode::onExit() {
    unscheduleAllCallbacks();
    eng::Node::onExit();
}

void ProgressNode::initView() {
    // A node that leaves and enters again builds its parts anew.
    for (eng::Node* part : {frame_, static_cast<eng::Node*>(bar_), static_cast<eng::Node*>(cursor_)})
        if (part)
            part->removeFromParent();
    frame_ = nullptr;
    bar_ = nullptr;
    cursor_ = nullptr;
    // Cleared here because it is set again only when the cursor picture loads; otherwise
    // getParticle would still return the old sparks.
    particle_.reset();

    eng::NineSliceSprite* frame = createFramePicture(kFramePicture, eng::Rect(11, 11, 7, 7));
    if (frame) {
        frame->setPreferredSize(eng::Size(kFrameWidth, kFrameHeight));
        frame->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        frame->setPosition(0.f, 0.f);
        addChild(frame);
        frame_ = frame;
    }

    eng::Sprite* fill = create_sprite(kBarPicture);
    bar_ = fill ? eng::ProgressTimer::create(fill) : nullptr;
    if (bar_) {
        bar_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        bar_->setPosition(0.f, 1.f);
        bar_->setType(eng::ProgressTimer::Type::Bar);
        bar_->setMidpoint(eng::Vec2(0.f, 0.f));
        // Change along x only, with the midpoint at the left, makes the fill grow to the right at
        // full height.
        bar_->setBarChangeRate(eng::Vec2(1.f, 0.f));
        bar_->setPercentage(0.f);
        // The fill keeps the bar's length whatever the picture's size, so the cursor rides its edge.
        const eng::Size own = bar_->getContentSize();
        // A picture without a size would make the scale a division by zero.
        if (own.width > 0.f && own.height > 0.f) {
            bar_->setScaleX(kBarLength / own.width);
            bar_->setScaleY(kBarHeight / own.height);
        }
        addChild(bar_);
    } else {
        eng::logError("ProgressNode: no fill picture %s; the bar shows no progress", kBarPicture);
    }

    cursor_ = create_sprite(kCursorPicture);
    if (cursor_) {
        cursor_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        cursor_->setPosition(-kBarLength / 2.f, 2.f);
        addChild(cursor_, 2);
        particle_ = eng::ParticleSystem::create(kParticleFile);
        if (particle_) {
            particle_->setAutoRemoveOnFinish(true);
            particle_->setScale(0.6f);
            particle_->setPosition(16.f, 22.f);
            cursor_->addChild(particle_.get());
        }
    }

    if (createCallback_)
        createCallback_();
}

void ProgressNode::placeCursor(float percent) {
    if (cursor_)
        cursor_->setPositionX(cursorXFor(percent));
}

void ProgressNode::setPercentage(float p) {
    if (!bar_)
        return;
    percentage_ = clampPercent(p);
    bar_->setPercentage(percentage_);
    placeCursor(percentage_);
}

void ProgressNode::followBar(float) {
    if (bar_)
        placeCursor(bar_->getPercentage());
}

void ProgressNode::doProgressToPercentage(float p) {
    if (!bar_)
        return;
    const float from = bar_->getPercentage();
    // Stopping a running fill also drops its closing step, so the finish callback of the replaced
    // fill does not run.
    bar_->stopAllActions();
    const float to = clampPercent(p);
    // Time follows the distance, up or down: from 20 to 60 is 40 / 100 x 5 = 2 seconds.
    const float duration = std::fabs(to - from) / 100.f * kFullFillTime;
    // The fill runs on the bar, a child: it cannot outlive this node.
    auto* done = eng::CallFunc::create([this, to]() {
        // Following ends before the owner is called, so a new fill started from the finish
        // callback keeps its own schedule.
        unschedule(kCursorSchedule);
        // The follow callback runs at intervals and starts late, so it can miss the end value; a
        // very short fill may end before its first run.
        placeCursor(to);
        if (finishCallback_)
            finishCallback_();
    });
    eng::Action* fill = eng::Sequence::create(eng::ProgressTo::create(duration, to), done);
    fill->setTag(kFillActionTag);
    bar_->runAction(fill);
    if (cursor_)
        cursor_->setVisible(true);
    // Reads the bar's current value on each run rather than computing time again, so the cursor
    // needs no knowledge of the fill's duration.
    schedule([this](float dt) { followBar(dt); }, kCursorInterval, eng::Scheduler::kForever,
             kCursorFirstDelay, kCursorSchedule);
}

void ProgressNode::setParticleVisible(bool visible) {
    if (particle_ && particle_->getParent())
        particle_->setVisible(visible);
}
