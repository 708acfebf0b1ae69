/*
 * Plays a parsed script against the running game by sending touches and keys to the input
 * dispatcher. Each beforeFrame() call starts the command at index_ through startCommand(), then
 * either moves on at once or returns and looks again on later calls until the command completes or
 * times out. Posted events and video outcomes collect in lists, and a cursor into each makes an
 * expectation search only what follows the previous match. fail(), quit or the end of the list
 * sets finished_, which stops the playing.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cstdio>

#include "engine/Director.h"
#include "engine/InputListener.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/VideoAdsHandler.h"

namespace {
// One set of callbacks shared by every runner, used by place and rotate to turn slots and cells
// into points.
ScriptGameTargets g_targets;
constexpr int kFinger = 0;

// The last node named `name` in draw order below `node` whose own flag and every ancestor's flag
// below `node` say visible: when a dialog and the screen under it both have one, the one on top. A
// node scaled to nothing (a button about to pop in) is not seen yet.
eng::Node* lastVisibleNamed(eng::Node* node, const std::string& name) {
    eng::Node* found = nullptr;
    for (eng::Node* child : node->getChildren()) {
        if (!child || !child->isVisible() || child->getScaleX() == 0.f || child->getScaleY() == 0.f)
            continue;
        // Later matches overwrite earlier ones, and a match below a child overwrites the child
        // itself. A hidden or zero-scaled child was skipped above together with its whole subtree.
        if (child->getName() == name)
            found = child;
        if (eng::Node* below = lastVisibleNamed(child, name))
            found = below;
    }
    return found;
}
}  // namespace

eng::Node* ScriptRunner::findVisibleNode(const std::string& name) {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // An empty name is refused because it would match nodes that were never named. The scene
    // itself is not a candidate, only what is below it.
    if (!scene || !scene->isVisible() || name.empty())
        return nullptr;
    return lastVisibleNamed(scene, name);
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName)
    : commands_(std::move(commands)), fileName_(std::move(fileName)) {}

void ScriptRunner::setGameTargets(ScriptGameTargets targets) {
    g_targets = std::move(targets);
}

void ScriptRunner::clearGameTargets() {
    // With the callbacks empty again, place and rotate fail with a message instead of calling into
    // a game that has gone.
    g_targets = ScriptGameTargets();
}

double ScriptRunner::now() const {
    return eng::Director::getInstance()->getTime();
}

void ScriptRunner::onEventPosted(const std::string& name) {
    // Recorded whether or not an expectation is waiting, so an event posted before its
    // expect-event line starts can still satisfy it.
    events_.push_back(name);
}

void ScriptRunner::fail(const ScriptCommand& c, const std::string& why) {
    failure_ = fileName_ + ":" + std::to_string(c.line) + ": " + why;
    eng::logError("script: %s", failure_.c_str());
    exitCode_ = kFailed;
    finished_ = true;
}

// Returns true when the command is complete at once.
bool ScriptRunner::startCommand(const ScriptCommand& c) {
    auto& input = eng::Director::getInstance()->getInputDispatcher();
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Wait:
            // "wait 0" completes at once, and the next command starts in the same call.
            return c.seconds <= 0;
        case K::Down:
            input.touchBegan(kFinger, {c.x1, c.y1});
            return true;
        case K::Move:
            input.touchMoved(kFinger, {c.x1, c.y1});
            return true;
        case K::Up:
            input.touchEnded(kFinger, {c.x1, c.y1});
            return true;
        case K::Tap:
            input.touchBegan(kFinger, {c.x1, c.y1});
            // Only the down is sent now. The next beforeFrame() sends the up, so the game has a
            // frame with the finger held.
            pendingUp_ = true;
            pendingUpAt_ = {c.x1, c.y1};
            return true;
        case K::KeyBack:
            input.keyPressed(eng::KeyCode::Back);
            input.keyReleased(eng::KeyCode::Back);
            return true;
        case K::Drag:
            dragFrom_ = {c.x1, c.y1};
            dragTo_ = {c.x2, c.y2};
            dragSeconds_ = c.seconds;
            input.touchBegan(kFinger, dragFrom_);
            // Not finished: beforeFrame() sends the moves and, at the end, schedules the up.
            return false;
        case K::Place: {
            eng::Vec2 from, to;
            if (!g_targets.trayPiecePoint || !g_targets.trayPiecePoint(c.slot, from)) {
                fail(c, "place: no tray piece in slot " + std::to_string(c.slot));
                return true;
            }
            if (!g_targets.dropPoint || !g_targets.dropPoint(c.slot, c.row, c.col, to)) {
                fail(c, "place: cell (" + std::to_string(c.row) + ", " + std::to_string(c.col) +
                            ") cannot be reached");
                return true;
            }
            // Both ends are known before the finger goes down, so a refused place leaves no touch
            // hanging.
            dragFrom_ = from;
            dragTo_ = to;
            dragSeconds_ = 0.25;  // an unhurried finger
            input.touchBegan(kFinger, dragFrom_);
            return false;
        }
        case K::Rotate: {
            eng::Vec2 at;
            if (!g_targets.trayPiecePoint || !g_targets.trayPiecePoint(c.slot, at)) {
                fail(c, "rotate: no tray piece in slot " + std::to_string(c.slot));
                return true;
            }
            input.touchBegan(kFinger, at);
            pendingUp_ = true;
            pendingUpAt_ = at;
            return true;
        }
        case K::ExpectEvent:
            return false;
        case K::Press: {
            eng::Node* node = findVisibleNode(c.text);
            if (!node) {
                fail(c, "press: no visible node named '" + c.text + "'");
                return true;
            }
            const eng::Size& size = node->getContentSize();
            // The middle of the node in its own coordinates, (100, 40) for a 200 by 80 button,
            // converted to world space. The press is an ordinary touch through the dispatcher, so
            // a layer that swallows touches above the node can take it.
            const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
            eng::logTrace("script: press %s at (%.1f, %.1f)", c.text.c_str(), static_cast<double>(at.x),
                          static_cast<double>(at.y));
            input.touchBegan(kFinger, at);
            pendingUp_ = true;
            pendingUpAt_ = at;
            return true;
        }
        case K::ExpectNode:
            return false;
        case K::Screenshot:
            if (!screenshot_ || !screenshot_(c.text))
                fail(c, "screenshot: could not write " + c.text);
            return true;
        case K::Video: {
            // As a reward button asks for its video; the outcome is the flow's answer.
            const std::weak_ptr<std::vector<std::string>> outcomes = videoOutcomes_;
            auto note = [outcomes](const char* what) {
                return [outcomes, what](VideoAdsHandler*) {
                    eng::logInfo("script: video %s", what);
                    if (auto list = outcomes.lock())
                        list->push_back(what);
                };
            };
            VideoAdsHandler::getInstance()->showVideo(note("rewarded"), note("cancelled"), note("timeout"),
                                                      "", "", c.text == "full");
            return true;
        }
        case K::ExpectVideo:
            return false;
        case K::Quit:
            finished_ = true;
            eng::Director::getInstance()->end();
            return true;
    }
    return true;
}

void ScriptRunner::beforeFrame() {
    auto& input = eng::Director::getInstance()->getInputDispatcher();
    if (pendingUp_) {
        pendingUp_ = false;
        input.touchEnded(kFinger, pendingUpAt_);
        return;  // the up takes this frame, as a lifted finger would
    }
    // Commands that complete at once run one after another in the same call: a down, a move and a
    // key need no frame between them.
    while (!finished_ && index_ < commands_.size()) {
        const ScriptCommand& c = commands_[index_];
        if (!started_) {
            started_ = true;
            startedAt_ = now();
            bool done = startCommand(c);
            // Must come before done is looked at: a failed command also returns true, and without
            // this test the next command would start.
            if (finished_)
                return;
            if (done) {
                ++index_;
                started_ = false;
                if (pendingUp_)
                    return;  // finish the tap before anything else
                continue;
            }
        }
        // A command that spans frames.
        double elapsed = now() - startedAt_;
        using K = ScriptCommand::Kind;
        if (c.kind == K::Wait) {
            // The small slack absorbs rounding in a clock that adds up frame times: ten steps of
            // 0.1 sum to slightly less than 1, yet should satisfy "wait 1".
            if (elapsed + 1e-9 < c.seconds)
                return;
        } else if (c.kind == K::Drag || c.kind == K::Place) {
            // The share of the path covered, held at 1 and set to 1 for a zero duration to avoid
            // dividing by it. After 0.1 s of a 0.25 s drag from x = 100 to x = 300, t is 0.4 and x
            // is 180.
            double t = dragSeconds_ > 0 ? std::min(1.0, elapsed / dragSeconds_) : 1.0;
            eng::Vec2 p = dragFrom_ + (dragTo_ - dragFrom_) * static_cast<float>(t);
            input.touchMoved(kFinger, p);
            if (t < 1.0)
                return;
            // The last move is sent now and the up on the next call; the following command starts
            // on the call after that.
            pendingUp_ = true;
            pendingUpAt_ = dragTo_;
            ++index_;
            started_ = false;
            return;
        } else if (c.kind == K::ExpectEvent) {
            // Searches from the cursor. With events A, B, A, expecting B puts the cursor at 2, so
            // expecting A then finds the third event; the first A has been passed for good.
            auto it = std::find(events_.begin() + static_cast<long>(eventCursor_), events_.end(), c.text);
            if (it == events_.end()) {
                // The search comes before this test, so even a time-out of 0 gets one look.
                if (elapsed + 1e-9 >= c.seconds) {
                    char secs[32];
                    std::snprintf(secs, sizeof secs, "%g", c.seconds);
                    fail(c, "expect-event: no '" + c.text + "' within " + secs + " s");
                }
                return;
            }
            eventCursor_ = static_cast<size_t>(it - events_.begin()) + 1;
        } else if (c.kind == K::ExpectVideo) {
            const std::vector<std::string>& seen = *videoOutcomes_;
            auto it = std::find(seen.begin() + static_cast<long>(videoCursor_), seen.end(), c.text);
            if (it == seen.end()) {
                if (elapsed + 1e-9 >= c.seconds) {
                    char secs[32];
                    std::snprintf(secs, sizeof secs, "%g", c.seconds);
                    std::string got;
                    // Lists the outcomes not yet matched, so a script awaiting "rewarded" reports
                    // that the video ended "cancelled".
                    for (size_t k = videoCursor_; k < seen.size(); ++k)
                        got += (got.empty() ? "" : ", ") + seen[k];
                    fail(c, "expect-video: no '" + c.text + "' within " + secs + " s" +
                                (got.empty() ? "" : " (the video ended: " + got + ")"));
                }
                return;
            }
            videoCursor_ = static_cast<size_t>(it - seen.begin()) + 1;
        } else if (c.kind == K::ExpectNode) {
            // Tests the scene as it is now, with no memory: a node that appears and goes between
            // two calls is missed.
            if (!findVisibleNode(c.text)) {
                if (elapsed + 1e-9 >= c.seconds) {
                    char secs[32];
                    std::snprintf(secs, sizeof secs, "%g", c.seconds);
                    fail(c, "expect-node: no visible node named '" + c.text + "' within " + secs + " s");
                }
                return;
            }
        }
        ++index_;
        started_ = false;
    }
    // An empty script finishes on its first call. A tap or drag in last place returns earlier with
    // its up pending, so finished_ is set only on the call after that up.
    if (index_ >= commands_.size())
        finished_ = true;
}
