#pragma once
// Pictures by path. addImage decodes now; addImageAsync decodes on a loader thread and completes on
// the main thread (through the director's task queue). Textures are reference counted: removing a
// texture drops the cache's reference, and a sprite that still shows it keeps it alive.
// A missing or undecodable picture yields a visible placeholder and one log line.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class Texture2D;

class TextureCache {
public:
    static TextureCache& get();

    Texture2D* addImage(const std::string& path);
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    // Drops every texture and every pending async request (their callbacks never run).
    void removeAllTextures();
    // Reference count of the cached texture, 0 when it is not cached.
    int getReferenceCount(const std::string& path) const;
    // Waits for pending async loads (tests, shutdown); their callbacks run on the next main-thread drain.
    void waitForQueue();
    size_t getTextureCount() const { return textures_.size(); }

    ~TextureCache();

private:
    TextureCache() = default;
    struct Decoded {
        std::string path;
        bool ok = false;
        int width = 0, height = 0;
        std::vector<unsigned char> pixels;
        std::string error;
    };
    static Decoded load(const std::string& path);
    Texture2D* insert(Decoded&& decoded);
    void workerLoop();
    void completeFinished();

    std::map<std::string, Texture2D*> textures_;  // each retained once by the cache
    // Async state: requests are handed to one loader thread; results come back through done_.
    std::map<std::string, std::vector<std::function<void(Texture2D*)>>> pending_;  // main thread only
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::string> jobs_;
    std::vector<Decoded> done_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace eng
