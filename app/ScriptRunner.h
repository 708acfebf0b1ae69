#pragma once
// Feeds a parsed input script to the running app, one frame at a time, on the game clock.
//
// Input commands go through the engine's input dispatcher exactly as a finger would: a tap is a
// down and, on the next frame, an up; a drag moves every frame. `place` and `rotate` ask the running
// game where its tray pieces and board cells are, through the targets a game screen installs.
// `press` and `expect-node` look nodes up by name on the running scene, so a script keeps working
// when a layout moves its buttons.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"
#include "engine/Geometry.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

// What a game screen tells the script runner so `place` and `rotate` can be turned into touches.
struct ScriptGameTargets {
    // Design-space point of the tray piece in SLOT; false when the slot is empty or no game runs.
    std::function<bool(int slot, eng::Vec2& out)> trayPiecePoint;
    // Where a finger must let go so that the head square of the piece in SLOT lands on (ROW, COL).
    std::function<bool(int slot, int row, int col, eng::Vec2& out)> dropPoint;
};

class ScriptRunner {
public:
    enum ExitCode { kOk = 0, kMalformed = 2, kFailed = 3 };

    ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName);

    // The game installs these when a screen that can take `place`/`rotate` is running.
    static void setGameTargets(ScriptGameTargets targets);
    static void clearGameTargets();

    // Takes screenshots for the `screenshot` command; false when it could not write the file.
    void setScreenshotter(std::function<bool(const std::string&)> fn) { screenshot_ = std::move(fn); }

    // Called for every posted event (from the event bus's post hook).
    void onEventPosted(const std::string& name);
    // Runs what is due before the next frame; call once per frame before the director's tick.
    void beforeFrame();
    bool isFinished() const { return finished_; }
    // The node `press` and `expect-node` mean: named `name`, on the running scene, visible together
    // with all its ancestors; the last such node in draw order (the one on top). Null when none is.
    static eng::Node* findVisibleNode(const std::string& name);
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }

private:
    void fail(const ScriptCommand& c, const std::string& why);
    bool startCommand(const ScriptCommand& c);
    double now() const;

    std::vector<ScriptCommand> commands_;
    std::string fileName_;
    size_t index_ = 0;
    bool started_ = false;
    double startedAt_ = 0;
    // Drag state: from, to, duration; `dragUp` marks a pending up.
    eng::Vec2 dragFrom_, dragTo_;
    double dragSeconds_ = 0;
    bool pendingUp_ = false;
    eng::Vec2 pendingUpAt_;
    std::vector<std::string> events_;  // every event posted since the run began
    size_t eventCursor_ = 0;           // events before this were consumed by an earlier expect-event
    // What the videos asked for with `video` ended in ("rewarded", "cancelled", "timeout"); shared
    // with the video flow's callbacks, which may answer after the run.
    std::shared_ptr<std::vector<std::string>> videoOutcomes_ = std::make_shared<std::vector<std::string>>();
    size_t videoCursor_ = 0;
    std::function<bool(const std::string&)> screenshot_;
    bool finished_ = false;
    int exitCode_ = kOk;
    std::string failure_;
};
