/*
 * Plays a pretend video as a timed cover over the running scene and reports whether it was watched
 * to the end. open builds the nodes and a shared Playing state, then starts a repeating tick and a
 * touch listener. Both the tick and the skip button end in finish, which takes the overlay down
 * before it gives the answer. install makes open the handler for the platform's video requests.
 */
#include "VideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/InputListener.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "platform/AdsMode.h"
#include "ui/Base/BasicLayer.h"
#include "ui/widgets/GameFonts.h"

namespace {

// Seconds between countdown steps, and also the shortest video, which keeps the bar's division by
// seconds away from zero.
constexpr float kTick = 0.1f;

// The overlay's state; the cover node owns it through its schedule and its listener.
struct Playing {
    float seconds = 0.f;
    float elapsed = 0.f;
    // Set by the first finish; later calls return at once, so done runs at most once.
    bool answered = false;
    std::function<void(bool)> done;
    // count and bar are plain pointers to children of the cover, usable only while the cover
    // lives. count is null if its label could not be made.
    eng::Label* count = nullptr;
    eng::Node* bar = nullptr;
    float barWidth = 0.f;
    eng::TouchListener* listener = nullptr;  // retained
    ~Playing() {
        if (listener)
            listener->release();
    }
};

// Returns null when the label cannot be created, so callers test the result and leave that text
// out.
eng::Label* label(const std::string& text, float size, const eng::Color4B& color) {
    eng::Label* l = eng::Label::createWithTTF(text, GameFonts::kDisplay, size);
    if (l)
        l->setTextColor(color);
    return l;
}

// Ends the overlay once. The order matters: mark as answered, take what is still needed out of the
// state, remove the nodes, and call done last, so that done finds the overlay gone and may open
// another.
void finish(eng::Node* cover, const std::shared_ptr<Playing>& p, bool rewarded) {
    if (p->answered)
        return;
    p->answered = true;
    eng::logInfo("desktop video: %s", rewarded ? "watched to the end" : "skipped");
    // Keeps the cover alive to the end of this function, since removeFromParent may drop the
    // scene's last reference.
    eng::RefPtr<eng::Node> keep(cover);
    eng::Director::getInstance()->getInputDispatcher().removeTouchListener(p->listener);
    std::function<void(bool)> done = std::move(p->done);
    // The schedule holds the last strong reference to the state: keep it while this runs.
    const std::shared_ptr<Playing> hold = p;
    // This can destroy the closure that p refers to, so nothing below reads p.
    cover->unscheduleAllCallbacks();
    cover->removeFromParent();
    if (done)
        done(rewarded);
}

}  // namespace

// When it returns false, done has not been called and never will be from here; the caller must
// answer for itself.
bool VideoOverlay::open(bool full, float seconds, std::function<void(bool rewarded)> done) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    if (!scene)
        return false;
    const eng::Size win = director->getWinSize();
    auto p = std::make_shared<Playing>();
    // A zero or negative length becomes 0.1 s, so such a video ends on its first tick.
    p->seconds = std::max(seconds, kTick);
    p->done = std::move(done);

    eng::LayerColor* cover = eng::LayerColor::create(eng::Color4B(8, 6, 24, 235), win.width, win.height);
    cover->setName(kName);
    const float cx = win.width / 2.f, cy = win.height / 2.f;
    if (eng::Node* panel =
            BasicLayer::createSlicedFrame("new_common/tips_bg.png", 20.f, eng::Size(600, 520))) {
        panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        panel->setPosition(cx, cy + 40);
        cover->addChild(panel, 0);
    }
    const eng::Color4B white(255, 255, 255, 255), gold(255, 214, 92, 255), grey(190, 184, 230, 255);
    if (eng::Label* title = label(full ? "Full-screen video" : "Rewarded video", 44, gold)) {
        title->setPosition(cx, cy + 230);
        cover->addChild(title, 1);
    }
    if (eng::Label* note = label("An ad plays here on a phone", 26, grey)) {
        note->setPosition(cx, cy + 170);
        cover->addChild(note, 1);
    }
    p->count = label("", 150, white);
    if (p->count) {
        p->count->setPosition(cx, cy + 40);
        cover->addChild(p->count, 1);
    }
    // The time left as a bar that empties.
    p->barWidth = 440.f;
    eng::LayerColor* track = eng::LayerColor::create(eng::Color4B(60, 52, 120, 255), p->barWidth, 16);
    track->setPosition(cx - p->barWidth / 2.f, cy - 90);
    cover->addChild(track, 1);
    eng::LayerColor* bar = eng::LayerColor::create(gold, p->barWidth, 16);
    bar->setPosition(cx - p->barWidth / 2.f, cy - 90);
    cover->addChild(bar, 2);
    p->bar = bar;
    if (eng::Label* reward = label("Watch to the end for the reward", 28, grey)) {
        reward->setPosition(cx, cy - 140);
        cover->addChild(reward, 1);
    }

    // The skip button.
    eng::Node* skip = eng::Node::create();
    skip->setName(kSkipName);
    skip->setContentSize(eng::Size(260, 96));
    skip->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    skip->setPosition(cx, cy - 300);
    eng::LayerColor* face = eng::LayerColor::create(eng::Color4B(232, 84, 96, 255), 260, 96);
    skip->addChild(face, 0);
    if (eng::Label* text = label("Skip", 44, white)) {
        // Half of 260 x 96, the middle of the button, because children are placed from its lower
        // left corner.
        text->setPosition(130, 48);
        skip->addChild(text, 1);
    }
    cover->addChild(skip, 3);

    // Redraws the number and the bar from elapsed. It is called once below so that the first frame
    // already shows the full time.
    auto update = [p]() {
        const float left = std::max(0.f, p->seconds - p->elapsed);
        if (p->count) {
            char text[16];
            // Rounds up, so 2.9 s left shows 3 and 0 appears only at the end. The small
            // subtraction stops a rounding error such as 3.00001 from showing 4.
            std::snprintf(text, sizeof text, "%d", static_cast<int>(std::ceil(left - 1e-4f)));
            p->count->setString(text);
        }
        // The bar shrinks in proportion: with 2.5 s of 5 s left it is 440 * 2.5 / 5 = 220 wide.
        if (p->bar)
            p->bar->setContentSize(eng::Size(p->barWidth * left / p->seconds, 16));
    };
    update();

    p->listener = eng::TouchListener::create();
    p->listener->retain();
    p->listener->setSwallowTouches(true);
    // Claiming every touch, together with swallowing, keeps the game below from reacting while the
    // video is up.
    p->listener->onTouchBegan = [](eng::Touch*, eng::InputEvent*) { return true; };
    // The listener holds the state weakly: the cover's schedule owns it.
    const std::weak_ptr<Playing> weak = p;
    // A strong pointer here would form a cycle, because the state retains this listener, and
    // neither would be freed.
    p->listener->onTouchEnded = [cover, skip, weak](eng::Touch* t, eng::InputEvent*) {
        const std::shared_ptr<Playing> playing = weak.lock();
        if (!playing)
            return;
        // Only the place where the finger lifts counts. The point is converted to the button's own
        // space, so the test is simply 0 to 260 by 0 to 96.
        const eng::Vec2 at = skip->convertToNodeSpace(t->getLocation());
        const eng::Size& s = skip->getContentSize();
        if (at.x >= 0 && at.y >= 0 && at.x <= s.width && at.y <= s.height)
            finish(cover, playing, false);
    };
    scene->addChild(cover, kZOrder);
    director->getInputDispatcher().addTouchListener(p->listener, cover);
    cover->schedule(
        [cover, p, update](float dt) {
            p->elapsed += dt;
            update();
            // Many 0.1 s steps may add up to slightly less than the length; the tolerance avoids
            // one extra tick. finish comes last because it may destroy this closure.
            if (p->elapsed + 1e-4f >= p->seconds)
                finish(cover, p, true);
        },
        kTick, "video_overlay.tick");
    eng::logInfo("desktop video: %s, %.1f s", full ? "full-screen" : "rewarded",
                 static_cast<double>(seconds));
    return true;
}

void VideoOverlay::install() {
    setVideoOverlayHook([](bool full, float seconds, std::function<void(bool)> done) {
        // open gets a copy of done, so the original is still here to call. With no scene to play
        // over, the video counts as watched and the requester still gets its answer.
        if (!open(full, seconds, done) && done)
            done(true);
    });
}

void VideoOverlay::uninstall() {
    setVideoOverlayHook(nullptr);
}
