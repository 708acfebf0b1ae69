#pragma once
// The loop: one running scene, the scheduler, the action manager, input, named events and the
// main-thread task queue.
//
// tick(dt) runs, in order: queued main-thread tasks, the scheduler (which steps actions too), the
// frame hook (the renderer draws there) and the autorelease drain. The headless loop steps a fixed
// clock of 1/60 s; advance(seconds) fast-forwards it, so every timed behaviour can be tested exactly.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/EventBus.h"
#include "engine/Geometry.h"
#include "engine/InputDispatcher.h"
#include "engine/Scheduler.h"

namespace eng {

class Scene;

enum class ResolutionPolicy { ShowAll, ExactFit, NoBorder, FixedWidth, FixedHeight };

class Director {
public:
    static Director* getInstance();
    static constexpr float kFixedStep = 1.f / 60.f;

    // ---- scene --------------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Replaces the running scene at the end of the current frame (at once when no frame runs).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }

    // ---- loop ---------------------------------------------------------------------------------
    void tick(float dt);
    // Steps the fixed clock until `seconds` more of game time have passed.
    void advance(double seconds);
    // Game-clock seconds since the start (sum of every tick's dt).
    double getTime() const { return time_; }
    unsigned long getFrameCount() const { return frames_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Asks the loop to end; the app's main loop checks it.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    // Called once per tick after the game logic, with the running scene (the renderer hooks in here).
    void setFrameHook(std::function<void(Scene*)> hook) { frameHook_ = std::move(hook); }
    void setShowStats(bool on) { showStats_ = on; }
    bool isShowStats() const { return showStats_; }

    // Thread-safe: runs `task` on the main thread at the start of the next tick.
    void runOnMainThread(std::function<void()> task);
    // Runs queued tasks now (main thread only). Returns how many ran.
    size_t drainMainThreadTasks();

    // ---- screen -------------------------------------------------------------------------------
    // The backend installs how a view (window or offscreen surface) is made. createView calls it;
    // without a factory the view is a bare frame of the asked size (tests, tools).
    using ViewFactory = std::function<bool(const std::string& title, const Size& frame)>;
    void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
    bool hasView() const { return hasView_; }
    bool createView(const std::string& title, const Size& frame);
    // Frame size: the window's pixels (or the headless surface).
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    // The design area visible in the frame and its origin (0,0 for show-all).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The window size in design units, as screens use it.
    Size getWinSize() const { return designSize_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The rectangle of the frame the design area occupies (letterboxing), in frame pixels, origin top-left.
    Rect getViewportInFrame() const;
    // Frame pixel (origin top-left) to design coordinates (origin bottom-left).
    Vec2 frameToDesign(const Vec2& framePoint) const;

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventBus& getEventBus() { return events_; }
    InputDispatcher& getInputDispatcher() { return input_; }

    // Puts the director back to its starting state: no scene, empty scheduler, queues and
    // listeners, clock at zero. Tests call it between cases.
    void reset();

private:
    Director();
    void updateScales();
    void swapScene();

    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    bool inTick_ = false;
    Scheduler scheduler_;
    ActionManager actions_;
    EventBus events_;
    InputDispatcher input_;
    double time_ = 0.0;
    unsigned long frames_ = 0;
    bool animating_ = true;
    bool ending_ = false;
    bool showStats_ = false;
    std::function<void(Scene*)> frameHook_;
    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;

    ViewFactory viewFactory_;
    bool hasView_ = false;
    Size frameSize_{720.f, 1280.f};
    Size designSize_{720.f, 1280.f};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1.f, scaleY_ = 1.f;
};

}  // namespace eng
