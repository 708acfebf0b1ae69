#pragma once
// A skeletal animation node built from a cached ArmatureData: one sprite per bone and a player
// for its motions. play(name) starts a motion (looping as the file says, unless told otherwise);
// the movement callback hears Start, Complete (a motion that does not loop ended) and
// LoopComplete (each lap); the frame-event callback hears the motion's named events with their bone.

#include <functional>
#include <string>

#include "engine/ArmatureCache.h"
#include "engine/Node.h"
#include "engine/TimelinePlayer.h"

namespace eng {

enum class MovementEvent { Start, Complete, LoopComplete };

class Armature : public Node {
public:
    // Null (with a log line) when no armature of that name or path is cached.
    static Armature* create(const std::string& nameOrPath);
    bool init() override { return Node::init(); }

    // -1 keeps the file's loop flag, 0 plays once, 1 loops.
    bool play(const std::string& motion, int loop = -1);
    void stop();
    bool isPlaying() const;
    const std::string& getCurrentMotion() const { return current_; }
    bool hasMotion(const std::string& motion) const;
    Node* getBone(const std::string& name) const;
    ArmatureData* getData() const { return data_.get(); }
    TimelinePlayer* getPlayer() const { return player_.get(); }

    using MovementCallback = std::function<void(Armature*, MovementEvent, const std::string& motion)>;
    using FrameEventCallback = std::function<void(Node* bone, const std::string& event)>;
    void setMovementEventCallFunc(MovementCallback cb) { movement_ = std::move(cb); }
    void setFrameEventCallFunc(FrameEventCallback cb) { frameEvent_ = std::move(cb); }

    void onEnter() override;

    Armature() = default;

private:
    bool build(ArmatureData* data);
    RefPtr<ArmatureData> data_;
    RefPtr<TimelinePlayer> player_;
    std::string current_;
    MovementCallback movement_;
    FrameEventCallback frameEvent_;
};

}  // namespace eng
