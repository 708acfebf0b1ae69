#pragma once
// Draws finished draw lists on a thread of its own. The game's thread ticks, handles input and
// builds the next frame's list while this thread spends the GL driver's time on the last one: on a
// software rasteriser that is most of a busy frame (setting up and binning every particle's two
// triangles), and on a phone it is the driver's submission work. One frame is in flight at a time:
// handing over the next list first waits until the last is drawn, so the game never runs more than
// a frame ahead and a slow frame slows the game instead of piling up.
//
// The GL context is current on this thread from start() to stop(); nothing else may use it then.
// Work that needs the context at once (reading a frame back, drawing into a picture) goes through
// run(), which waits for it. Everything else here is called from the game's thread only.
//
// The textures a handed-over list names are retained until it has been drawn (the game may drop a
// picture the moment its node goes) and released on the game's thread, where references live.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/RenderQueue.h"

namespace eng {

class Texture2D;

class RenderThread {
public:
    RenderThread() = default;
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Starts the thread; `bind` makes the context current on it, `unbind` releases it there at the
    // end. The caller must have released the context on its own thread first. False (and a log
    // line) when no thread can be had: the caller keeps the context, and submit() and run() then
    // do their work on the calling thread.
    bool start(std::function<void()> bind, std::function<void()> unbind);
    // Waits for the frame in flight, runs `last` on the thread (freeing GL objects, say) with the
    // context still current, unbinds it, joins, and releases the textures still held.
    void stop(const std::function<void()>& last = nullptr);
    bool isRunning() const { return thread_.joinable(); }

    // Takes `queue` for drawing (it is swapped with the list drawn before, so the caller gets back a
    // list to clear and refill) and has `draw` draw it on the thread. Waits first until the frame
    // before has been drawn. Not running, it draws `queue` here, at once.
    void submit(RenderQueue& queue, std::function<void(const RenderQueue&)> draw);
    // Runs `job` on the thread once the frame in flight is drawn, and waits for it.
    void run(const std::function<void()>& job);
    // Waits until the frame in flight has been drawn.
    void finish();

    // CPU time this thread spent on the last frame drawn, in milliseconds.
    double getLastFrameCpuMs() const;

    // Runs `job` where the GL context is current: on the running render thread when there is one
    // (waiting for it), else right here. For GL work outside the frame, such as render targets.
    static void runWithContext(const std::function<void()>& job);

private:
    void loop(std::function<void()> bind, std::function<void()> unbind);
    void waitIdle(std::unique_lock<std::mutex>& lock);
    void releaseDrawnTextures();

    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::function<void()> job_;  // the work posted, empty when there is none
    bool busy_ = false;          // a job is posted or running
    bool stopping_ = false;
    std::function<void()> unbind_;
    RenderQueue frame_;                 // the list being (or last) drawn
    std::vector<Texture2D*> retained_;  // its textures, released once it is drawn
    double lastFrameCpuMs_ = 0.0;
};

}  // namespace eng
