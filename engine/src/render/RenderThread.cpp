/*
 * Runs drawing jobs one at a time on a thread that holds the GL context. submit() swaps a frame's
 * draw list in and returns while it is drawn; run() hands over a job and waits for it. The two
 * sides meet through job_ and busy_ under mutex_, with wake_ announcing work and idle_ its end.
 * Without a thread, jobs run on the caller.
 */
#include "engine/RenderThread.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace eng {

namespace {

// The running render thread, for GL work that must happen where the context is current.
std::atomic<RenderThread*> g_running{nullptr};

// Counts the calling thread's processor time, not time spent waiting: 0 s and 2,500,000 ns give
// 2.5.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

}  // namespace

RenderThread::~RenderThread() {
    stop();
}

bool RenderThread::start(std::function<void()> bind, std::function<void()> unbind) {
    if (thread_.joinable())
        return true;
    stopping_ = false;
    busy_ = true;  // until the context is bound there
    try {
        thread_ = std::thread(&RenderThread::loop, this, std::move(bind), std::move(unbind));
    } catch (const std::system_error& e) {
        busy_ = false;
        logWarning("RenderThread: no thread to draw on (%s); frames are drawn by the caller", e.what());
        return false;
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waitIdle(lock);
    }
    // Published after the wait, so runWithContext() cannot pick this thread before bind has run.
    g_running.store(this);
    return true;
}

void RenderThread::loop(std::function<void()> bind, std::function<void()> unbind) {
    if (bind)
        bind();
    std::unique_lock<std::mutex> lock(mutex_);
    busy_ = false;
    idle_.notify_all();
    for (;;) {
        // A waiting job is taken before stopping_ is looked at, so work already handed over still
        // runs.
        wake_.wait(lock, [this] { return job_ || stopping_; });
        if (job_) {
            std::function<void()> job = std::move(job_);
            job_ = nullptr;
            // The job runs unlocked because submit()'s job takes mutex_ itself to store its time;
            // holding it here would deadlock.
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            idle_.notify_all();
            continue;
        }
        break;  // stopping, nothing left to do
    }
    lock.unlock();
    if (unbind)
        unbind();
}

// busy_ is set when a job is handed over, so this waits for a queued job as well as a running one.
void RenderThread::waitIdle(std::unique_lock<std::mutex>& lock) {
    idle_.wait(lock, [this] { return !busy_; });
}

void RenderThread::releaseDrawnTextures() {
    // Called on the game's thread with the thread idle: the list that named them has been drawn.
    for (Texture2D* t : retained_) t->release();
    retained_.clear();
}

void RenderThread::stop(const std::function<void()>& last) {
    if (!thread_.joinable())
        return;
    // Runs while the context is still bound, ahead of unbind; skipped when no thread was running.
    if (last)
        run(last);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        waitIdle(lock);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    RenderThread* self = this;
    // Clears the pointer only if it still names this object, leaving another running thread
    // registered.
    g_running.compare_exchange_strong(self, nullptr);
    releaseDrawnTextures();
    frame_.clear();
}

void RenderThread::submit(RenderQueue& queue, std::function<void(const RenderQueue&)> draw) {
    if (!thread_.joinable()) {
        // Not running (never started, or no thread could be had): the caller holds the context.
        draw(queue);
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    waitIdle(lock);
    releaseDrawnTextures();
    // The thread is idle, so frame_ can change hands; the caller gets the previous list back in
    // exchange.
    std::swap(frame_, queue);
    for (const DrawCommand& c : frame_.getCommands()) {
        if (c.texture && std::find(retained_.begin(), retained_.end(), c.texture) == retained_.end()) {
            // Keeps each distinct texture alive until the list is drawn, even if the game drops it
            // meanwhile.
            c.texture->retain();
            retained_.push_back(c.texture);
        }
    }
    busy_ = true;
    job_ = [this, draw = std::move(draw)] {
        const double cpu0 = threadCpuMs();
        draw(frame_);
        const double spent = threadCpuMs() - cpu0;
        std::lock_guard<std::mutex> guard(mutex_);
        lastFrameCpuMs_ = spent;
    };
    lock.unlock();
    wake_.notify_one();
}

// Must not be called from a job on this thread: busy_ would stay true and the wait would never
// end.
void RenderThread::run(const std::function<void()>& job) {
    if (!thread_.joinable()) {
        job();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    waitIdle(lock);
    busy_ = true;
    job_ = [&job] { job(); };
    wake_.notify_one();
    waitIdle(lock);
}

void RenderThread::finish() {
    if (!thread_.joinable())
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    waitIdle(lock);
}

double RenderThread::getLastFrameCpuMs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastFrameCpuMs_;
}

void RenderThread::runWithContext(const std::function<void()>& job) {
    RenderThread* running = g_running.load();
    // Work already on the render thread runs directly, which avoids that wait.
    if (running && running->thread_.get_id() != std::this_thread::get_id())
        running->run(job);
    else
        job();
}

}  // namespace eng
