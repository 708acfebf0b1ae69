/*
 * Loads, unloads and caches what screens need by passing each call on to the engine's caches; the
 * only data kept here is the byte cache behind getData. Every picture that loads asynchronously,
 * including those of sheets and armatures, goes through one helper, loadPicture, which consults a
 * process-wide switch and defers the completion in both modes. Follow-up work such as cutting a
 * sheet's frames or adding an armature is chained inside that completion, ahead of the caller's
 * callback.
 */
#include "ui/Base/ResourceHandler.h"

#include <atomic>

#include "engine/ArmatureCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

ResourceHandler* ResourceHandler::getInstance() {
    // Created on first use and never deleted, so lambdas that capture the handler stay valid
    // however late they run.
    static ResourceHandler* instance = new ResourceHandler();
    return instance;
}

std::string ResourceHandler::sheetPicturePath(const std::string& plistPath) {
    size_t dot = plistPath.find_last_of('.');
    size_t slash = plistPath.find_last_of('/');
    // A dot counts as an extension only after the last slash: "plist/policy.plist" becomes
    // "plist/policy.png", while "a.b/sheet" has its dot in the folder name and becomes
    // "a.b/sheet.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return plistPath + ".png";
    return plistPath.substr(0, dot) + ".png";
}

namespace {
std::atomic<bool> g_loadInBackground{true};

// Decodes now when background loading is off; either way the completion runs on a later drain of
// the main-thread queue, so callers see one order.
void loadPicture(const std::string& path, std::function<void()> done) {
    // The switch is read once per call, so changing it affects later loads but not one already
    // started.
    if (g_loadInBackground) {
        eng::TextureCache::get().addImageAsync(path, [done](eng::Texture2D*) {
            if (done)
                done();
        });
        return;
    }
    eng::TextureCache::get().addImage(path);
    eng::Director::getInstance()->runOnMainThread([done]() {
        if (done)
            done();
    });
}
}  // namespace

void ResourceHandler::setLoadInBackground(bool on) {
    g_loadInBackground = on;
}

bool ResourceHandler::isLoadInBackground() {
    return g_loadInBackground;
}

void ResourceHandler::toloadImage(const std::string& path) {
    eng::TextureCache::get().addImage(path);
}

void ResourceHandler::toloadImageAsync(const std::string& path, std::function<void()> callback) {
    // A picture that fails to load still completes (with a placeholder), so a loading chain goes on.
    loadPicture(path, std::move(callback));
}

void ResourceHandler::toloadPlist(const std::string& path) {
    eng::SpriteFrameCache::get().addSpriteFramesWithFile(path);
}

void ResourceHandler::toloadPlistAsync(const std::string& path, std::function<void()> callback) {
    // The sheet's picture decodes in the background; the frames are cut on the main thread.
    loadPicture(sheetPicturePath(path), [path, callback]() {
        // The frames are added before the callback runs, so the caller can look them up by name
        // straight away.
        eng::SpriteFrameCache::get().addSpriteFramesWithFile(path);
        if (callback)
            callback();
    });
}

void ResourceHandler::toloadArmature(const std::string& path) {
    eng::ArmatureCache::get().addArmatureFile(path);
}

// Despite the name, this overload works at once: the armature is added and the callback runs
// before it returns. Code that starts its next load from the callback therefore nests one call
// deeper here, unlike with the picture loads.
void ResourceHandler::toloadArmatureAsync(const std::string& path, std::function<void()> callback) {
    toloadArmature(path);
    if (callback)
        callback();
}

void ResourceHandler::toloadArmatureAsync(const std::string& path, const std::string& picture,
                                          std::function<void()> callback) {
    toloadImageAsync(picture, [this, path, callback]() {
        toloadArmature(path);
        if (callback)
            callback();
    });
}

void ResourceHandler::unloadImage(const std::string& path) {
    eng::TextureCache::get().removeTextureForKey(path);
}

// The picture is removed under the key that sheetPicturePath derives, the same one
// toloadPlistAsync loads it with, so both must keep using that function.
void ResourceHandler::unloadPlist(const std::string& path) {
    eng::SpriteFrameCache::get().removeSpriteFramesFromFile(path);
    eng::TextureCache::get().removeTextureForKey(sheetPicturePath(path));
}

void ResourceHandler::unloadArmature(const std::string& path) {
    eng::ArmatureCache::get().removeArmatureFile(path);
}

// Use this form when the armature was loaded with its own picture; the one-argument form leaves
// the picture in the texture cache.
void ResourceHandler::unloadArmature(const std::string& path, const std::string& picture) {
    unloadArmature(path);
    unloadImage(picture);
}

int ResourceHandler::getTextureReferenceCount(const std::string& path) const {
    return eng::TextureCache::get().getReferenceCount(path);
}

// The result refers to the map's own entry: later insertions leave it valid, but clearDataCache
// ends its life. The key is the name exactly as passed, so two spellings of one file are read and
// stored separately.
const std::vector<unsigned char>& ResourceHandler::getData(const std::string& fileName) {
    static const std::vector<unsigned char> kEmpty;
    auto it = data_.find(fileName);
    if (it != data_.end())
        return it->second;
    eng::FileUtils& files = eng::FileUtils::get();
    std::string path = files.fullPathForFilename(fileName);
    // An unresolved path is only logged; the read below still goes ahead with the original name.
    if (path.empty())
        eng::logTrace("%s function:%s line:%d", "ResourceHandler", "loadData", 51);
    std::vector<unsigned char> bytes = files.getData(fileName);
    eng::logTrace("QQQ ResHandler::getData fileName %s", fileName.c_str());
    eng::logTrace("QQQ ResHandler::getData size %d", static_cast<int>(bytes.size()));
    // A failed or empty read is not stored, so the next call tries the file again. The shared
    // static vector gives the returned reference something lasting to point to.
    if (bytes.empty()) {
        eng::logTrace("%s function:%s line:%d", "ResourceHandler", "loadData", 60);
        return kEmpty;
    }
    return data_.emplace(fileName, std::move(bytes)).first->second;
}

void ResourceHandler::printLog() const {
    size_t total = 0;
    for (const auto& [name, bytes] : data_) total += bytes.size();
    // Counts only the bytes held by getData, not textures or frames; 3,145,728 cached bytes print
    // as 3.000000 MB.
    eng::logTrace("QQQ ResHandler::printLog CS size = %f MB", static_cast<double>(total) / (1024.0 * 1024.0));
}
