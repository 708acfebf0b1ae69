/*
 * Builds a tree of bone nodes from cached armature data and animates it with one TimelinePlayer
 * that runs as an action on the armature itself. create() finds the data and build() attaches the
 * bones, then starts the player, so that the timeline's paths resolve to existing nodes. play()
 * reports Start and hands the motion to the player, whose frame events and range ends come back
 * through the lambdas installed here.
 */
#include "engine/Armature.h"

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace eng {

Armature* Armature::create(const std::string& nameOrPath) {
    ArmatureData* data = ArmatureCache::get().getArmature(nameOrPath);
    if (!data) {
        logWarning("Armature: no armature \"%s\" is loaded", nameOrPath.c_str());
        return nullptr;
    }
    Armature* a = makeAutoreleased<Armature>();
    if (a && !a->build(data))
        return nullptr;
    return a;
}

bool Armature::build(ArmatureData* data) {
    data_ = data;
    setName(data->name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (const auto& b : data->bones) {
        Node* bone = nullptr;
        if (!b.frame.empty()) {
            bone = Sprite::createWithSpriteFrameName(b.frame);
        } else if (!b.file.empty()) {
            bone = Sprite::create(b.file);
        } else {
            bone = Node::create();
        }
        if (!bone)
            return false;
        bone->setName(b.name);
        bone->setPosition(b.position);
        bone->setRotation(b.rotation);
        bone->setScale(b.scale.x, b.scale.y);
        bone->setCascadeOpacityEnabled(true);
        // getBone() walks nodes that are already attached, so a parent must stand before its
        // children in data->bones. ArmatureCache::parse refuses files that break this order.
        Node* parent = b.parent.empty() ? this : getBone(b.parent);
        if (!parent)
            return false;
        parent->addChild(bone, b.z);
    }
    player_ = TimelinePlayer::create(data->timeline.get());
    if (!player_)
        return false;
    runAction(player_.get());
    player_->setFrameEventCallback([this](const std::string& ev, Node* bone, int) {
        if (!frameEvent_)
            return;
        // The handler may release this armature or replace frameEvent_, so both the object and a
        // copy of the callback are held for the call.
        RefPtr<Armature> keep(this);
        FrameEventCallback cb = frameEvent_;
        cb(bone, ev);
    });
    return true;
}

void Armature::onEnter() {
    Node::onEnter();
    // Removal with cleanup stopped the player; an armature put back in a scene keeps animating.
    if (player_ && player_->getTarget() != this)
        runAction(player_.get());
}

Node* Armature::getBone(const std::string& name) const {
    if (!data_)
        return nullptr;
    std::string path = data_->bonePath(name);
    return path.empty() ? nullptr : getChildByPath(path);
}

bool Armature::hasMotion(const std::string& motion) const {
    return data_ && data_->findMotion(motion);
}

bool Armature::play(const std::string& motion, int loop) {
    const ArmatureMotion* m = data_ ? data_->findMotion(motion) : nullptr;
    if (!m || !player_)
        return false;
    // A negative loop takes the motion's own flag, 0 plays once and any other value repeats.
    bool looping = loop < 0 ? m->loop : loop != 0;
    current_ = motion;
    // Installed before the player starts, since player_->play() shows the first frame and fires
    // its events at once. The motion name is captured by value because current_ may change later.
    player_->setLastFrameCallback([this, looping, motion]() {
        if (!movement_)
            return;
        RefPtr<Armature> keep(this);
        MovementCallback cb = movement_;
        cb(this, looping ? MovementEvent::LoopComplete : MovementEvent::Complete, motion);
    });
    if (movement_) {
        RefPtr<Armature> keep(this);
        MovementCallback cb = movement_;
        cb(this, MovementEvent::Start, motion);
        if (current_ != motion)
            return true;  // the callback started another motion
    }
    player_->play(motion, looping);
    return true;
}

void Armature::stop() {
    if (player_)
        player_->pause();
}

bool Armature::isPlaying() const {
    return player_ && player_->isPlaying();
}

}  // namespace eng
