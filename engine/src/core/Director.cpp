/*
 * Drives the program one frame at a time and maps between window pixels and design coordinates. A
 * tick runs the queued tasks, then the scheduler, the actions and a pending scene swap, and last
 * drains the autorelease pool. A scene change requested while inTick_ is set waits in next_ until
 * both updates are done; at other times it happens at once. The scales follow from frame size,
 * design size and policy, so the code that changes one of these ends in updateScales().
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/AutoreleasePool.h"
#include "engine/Scene.h"

namespace eng {

Director* Director::getInstance() {
    // Never destroyed: nodes may still unregister from it during static destruction.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    updateScales();
}

void Director::runWithScene(Scene* scene) {
    if (running_) {
        replaceScene(scene);
        return;
    }
    if (!scene)
        return;
    scene->retain();
    running_ = scene;
    running_->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene)
        return;
    // Retaining before the release below keeps a scene alive that already waits in next_ and is
    // passed again.
    scene->retain();
    if (next_)
        next_->release();
    next_ = scene;
    if (!inTick_)
        swapScene();
}

void Director::swapScene() {
    if (!next_)
        return;
    Scene* old = running_;
    running_ = next_;
    next_ = nullptr;
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    running_->onEnter();
}

void Director::tick(float dt) {
    drainMainThreadTasks();
    if (animating_) {
        inTick_ = true;
        time_ += dt;
        // Counted before the updates because ActionManager stamps new actions with this number:
        // one started by a schedule below waits for the next tick, while one started by a task
        // above carries the previous number and can step in this one.
        ++frames_;
        scheduler_.update(dt);
        actions_.update(dt);
        inTick_ = false;
        swapScene();
        if (frameHook_ && running_)
            frameHook_(running_);
    }
    AutoreleasePool::get().drain();
}

void Director::advance(double seconds) {
    // Whole fixed steps; a remainder below half a step is not worth a frame.
    long steps = static_cast<long>(seconds / kFixedStep + 0.5);
    for (long i = 0; i < steps && !ending_; ++i) tick(kFixedStep);
}

void Director::runOnMainThread(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

// The batch runs outside the lock, so a task may call runOnMainThread() without deadlock; what it
// queues waits for the next drain.
size_t Director::drainMainThreadTasks() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch) task();
    return batch.size();
}

bool Director::createView(const std::string& title, const Size& frame) {
    if (viewFactory_) {
        hasView_ = viewFactory_(title, frame);
    } else {
        setFrameSize(frame);
        hasView_ = true;
    }
    return hasView_;
}

void Director::setFrameSize(const Size& size) {
    frameSize_ = size;
    updateScales();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(width, height);
    policy_ = policy;
    updateScales();
}

// For a 720x1280 design in a 1440x1920 frame the raw scales are 2 and 1.5. ShowAll takes 1.5 and
// leaves side bars, NoBorder takes 2 and crops, FixedHeight widens the design to 960, and
// FixedWidth shortens it to 960. A size of zero or less gives scale 1 instead of a division by
// zero.
void Director::updateScales() {
    if (designSize_.width <= 0 || designSize_.height <= 0 || frameSize_.width <= 0 ||
        frameSize_.height <= 0) {
        scaleX_ = scaleY_ = 1.f;
        return;
    }
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::ShowAll:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::NoBorder:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::FixedHeight:
            scaleX_ = scaleY_;
            designSize_.width = frameSize_.width / scaleX_;
            break;
        case ResolutionPolicy::FixedWidth:
            scaleY_ = scaleX_;
            designSize_.height = frameSize_.height / scaleY_;
            break;
        case ResolutionPolicy::ExactFit:
            break;
    }
}

Size Director::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

// NoBorder crops evenly on both sides: if 720x960 of a 720x1280 design is visible, the origin is
// (0, 160).
Vec2 Director::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder) {
        Size v = getVisibleSize();
        return Vec2((designSize_.width - v.width) / 2, (designSize_.height - v.height) / 2);
    }
    return Vec2();
}

Rect Director::getViewportInFrame() const {
    float w = designSize_.width * scaleX_;
    float h = designSize_.height * scaleY_;
    return Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

// Frame y grows downwards, design y upwards. With 720x1280 shown by ShowAll in 1440x1920, the
// point (720, 960) loses the 180-pixel side bar and becomes (360, 640).
Vec2 Director::frameToDesign(const Vec2& p) const {
    Rect v = getViewportInFrame();
    float yFromBottom = frameSize_.height - p.y;
    float viewportBottom = frameSize_.height - v.origin.y - v.size.height;
    return Vec2((p.x - v.origin.x) / scaleX_, (yFromBottom - viewportBottom) / scaleY_);
}

void Director::reset() {
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    // A scene still waiting was never entered, so it gets no onExit().
    if (next_) {
        next_->release();
        next_ = nullptr;
    }
    scheduler_.unscheduleAll();
    actions_.removeAll();
    input_.removeAll();
    events_ = EventBus();
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.clear();
    }
    AutoreleasePool::get().drain();
    time_ = 0.0;
    frames_ = 0;
    animating_ = true;
    ending_ = false;
    frameHook_ = nullptr;
    viewFactory_ = nullptr;
    hasView_ = false;
    frameSize_ = Size(720.f, 1280.f);
    designSize_ = Size(720.f, 1280.f);
    policy_ = ResolutionPolicy::ShowAll;
    updateScales();
}

}  // namespace eng
