#pragma once
// Loads and unloads screen assets and keeps a byte cache of data files (layouts read through it).

#include <functional>
#include <map>
#include <string>
#include <vector>

class ResourceHandler {
public:
    static ResourceHandler* getInstance();

    void toloadImage(const std::string& path);
    void toloadImageAsync(const std::string& path, std::function<void()> callback);
    void toloadPlist(const std::string& path);
    void toloadPlistAsync(const std::string& path, std::function<void()> callback);
    void toloadArmature(const std::string& path);
    void toloadArmatureAsync(const std::string& path, std::function<void()> callback);
    void toloadArmatureAsync(const std::string& path, const std::string& picture,
                             std::function<void()> callback);
    void unloadImage(const std::string& path);
    void unloadPlist(const std::string& path);
    void unloadArmature(const std::string& path);
    void unloadArmature(const std::string& path, const std::string& picture);
    int getTextureReferenceCount(const std::string& path) const;
    void unloadLoading() { unloadPlist("plist/policy.plist"); }

    // The file's bytes, read and cached on first use; empty (and not cached) when unreadable.
    const std::vector<unsigned char>& getData(const std::string& fileName);
    void printLog() const;
    // Forgets cached bytes (tests).
    void clearDataCache() { data_.clear(); }

    // Background loading decodes pictures on the texture cache's loader thread; it is on by default.
    // With it off, the "async" loads decode at once and still complete on a later main-thread
    // drain, so a run on the fixed clock loads the same way every time (headless runs, tests).
    static void setLoadInBackground(bool on);
    static bool isLoadInBackground();

    // The picture that belongs to a sheet: the same path with ".png" for the extension.
    static std::string sheetPicturePath(const std::string& plistPath);

private:
    ResourceHandler() = default;
    std::map<std::string, std::vector<unsigned char>> data_;
};
