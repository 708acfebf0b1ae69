/*
 * Loads pictures by path and keeps one texture for each, holding a reference until it is removed.
 * addImage() does the whole job at once; addImageAsync() notes the callback in pending_ and queues
 * the path for one worker thread, whose decoded pixels wait in done_ until completeFinished()
 * makes the texture on the main thread and calls back. mutex_ guards jobs_, done_, busy_ and
 * stopping_. textures_ and pending_ are used without it, so the methods that touch them belong on
 * the main thread.
 */
#include "engine/TextureCache.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace eng {

TextureCache& TextureCache::get() {
    static TextureCache instance;
    return instance;
}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
    // Textures still cached at exit are left to the process: their GL context may be gone already.
}

// Touches no member of the cache, so the worker can run it with the mutex released.
TextureCache::Decoded TextureCache::load(const std::string& path) {
    Decoded d;
    d.path = path;
    std::vector<unsigned char> bytes = FileUtils::get().getData(path);
    if (bytes.empty()) {
        d.error = FileUtils::get().isFileExist(path) ? "empty file" : "file not found";
        return d;
    }
    Image image;
    if (!image.decode(bytes.data(), bytes.size(), &d.error))
        return d;
    d.ok = true;
    d.width = image.getWidth();
    d.height = image.getHeight();
    d.pixels = image.takePixels();
    return d;
}

Texture2D* TextureCache::insert(Decoded&& d) {
    Texture2D* tex = nullptr;
    // Owned outright (not autoreleased), so reference counts are exact at once.
    if (d.ok)
        tex = Texture2D::newWithPixels(d.width, d.height, std::move(d.pixels), d.path);
    if (!tex) {
        // Cached under its path, so the picture is reported once however often it is asked for.
        logWarning("TextureCache: cannot load '%s' (%s), showing a placeholder", d.path.c_str(),
                   d.error.empty() ? "bad pixels" : d.error.c_str());
        tex = Texture2D::newPlaceholder(d.path);
    }
    // The map takes over the reference. It would overwrite an existing entry without releasing it,
    // so both callers look the path up first.
    textures_[d.path] = tex;
    return tex;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* t = getTextureForKey(path))
        return t;
    return insert(load(path));
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback) {
    if (Texture2D* cached = getTextureForKey(path)) {
        // Still answered on a later tick, so callers see one order whether or not it was cached.
        RefPtr<Texture2D> keep(cached);
        Director::getInstance()->runOnMainThread([keep, callback]() {
            if (callback)
                callback(keep.get());
        });
        return;
    }
    auto it = pending_.find(path);
    // The path is already on its way: three requests for it make one job and three callbacks.
    if (it != pending_.end()) {
        it->second.push_back(std::move(callback));
        return;
    }
    pending_[path].push_back(std::move(callback));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(path);
        if (!worker_.joinable())
            worker_ = std::thread([this]() { workerLoop(); });
    }
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this]() { return stopping_ || !jobs_.empty(); });
        if (stopping_)
            return;
        std::string path = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking: during the decode the path is in neither jobs_ nor done_, and
        // waiters learn of it only through this flag.
        busy_ = true;
        lock.unlock();
        Decoded d = load(path);
        lock.lock();
        done_.push_back(std::move(d));
        busy_ = false;
        // One drain per result; a drain finishes whatever is done by then.
        Director::getInstance()->runOnMainThread([this]() { completeFinished(); });
        if (jobs_.empty())
            idle_.notify_all();
    }
}

void TextureCache::completeFinished() {
    std::vector<Decoded> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished.swap(done_);
    }
    for (Decoded& d : finished) {
        auto it = pending_.find(d.path);
        if (it == pending_.end())
            continue;  // dropped by removeAllTextures
        // Taken out before the calls, so a callback that asks for the same path again finds the
        // cached texture and does not grow the list being walked.
        std::vector<std::function<void(Texture2D*)>> callbacks = std::move(it->second);
        pending_.erase(it);
        Texture2D* tex = getTextureForKey(d.path);
        if (!tex)
            tex = insert(std::move(d));
        // Keeps the texture alive if a callback removes it from the cache.
        RefPtr<Texture2D> keep(tex);
        for (auto& cb : callbacks)
            if (cb)
                cb(tex);
    }
}

// Waits for decoding only; the callbacks still come from completeFinished() in a later main-thread
// task.
void TextureCache::waitForQueue() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this]() { return jobs_.empty() && !busy_; });
    // Results whose completion task was dropped (director reset) are posted again.
    if (!done_.empty())
        Director::getInstance()->runOnMainThread([this]() { completeFinished(); });
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
}

// Drops the cache's own reference only; other holders keep the texture, and a load in progress
// still ends in the cache.
void TextureCache::removeTextureForKey(const std::string& path) {
    auto it = textures_.find(path);
    if (it == textures_.end())
        return;
    Texture2D* t = it->second;
    textures_.erase(it);
    t->release();
}

void TextureCache::removeAllTextures() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        jobs_.clear();
        // The decode under way is waited out, so its result cannot land in done_ after the clear.
        // Callbacks still pending are dropped uncalled.
        idle_.wait(lock, [this]() { return !busy_; });
        done_.clear();
    }
    pending_.clear();
    std::map<std::string, Texture2D*> old;
    old.swap(textures_);
    for (auto& kv : old) kv.second->release();
}

int TextureCache::getReferenceCount(const std::string& path) const {
    Texture2D* t = getTextureForKey(path);
    return t ? static_cast<int>(t->getReferenceCount()) : 0;
}

}  // namespace eng
