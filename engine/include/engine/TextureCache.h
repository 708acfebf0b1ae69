#pragma once
// Pictures by path. addImage decodes now; addImageAsync decodes on a loader thread and completes on
// the main thread (through the director's task queue). Textures are reference counted: removing a
// texture drops the cache's reference, and a sprite that still shows it keeps it alive.
// A missing or undecodable picture yields a visible placeholder and one log line.

#include <functional>
#include <map>
#include <string>

namespace eng {

class Texture2D;

class TextureCache {
public:
    static TextureCache& get();

    Texture2D* addImage(const std::string& path);
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> callback);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    // Reference count of the cached texture, 0 when it is not cached.
    int getReferenceCount(const std::string& path) const;
    // Waits for pending async loads (tests, shutdown); their callbacks run on the next main-thread drain.
    void waitForQueue();
};

}  // namespace eng
