#pragma once
// Frames of the loaded sprite sheets by frame name ("new_common/mask.9.png").

#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache& get();
    // Loads a sheet ("*.plist" path holding a JSON frame list; the picture is its "texture" entry, or the
    // same path with ".png"). A malformed sheet logs its path and the place of the fault, loads nothing
    // and gives false. Loading a loaded sheet again is a no-op that gives true.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plistPath);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // The frame, or a shared placeholder frame; a missing name is logged once.
    SpriteFrame* getSpriteFrameOrPlaceholder(const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;
    void removeAll();
    size_t getFrameCount() const { return frames_.size(); }

    ~SpriteFrameCache();

private:
    SpriteFrameCache() = default;
    std::map<std::string, SpriteFrame*> frames_;              // each retained once
    std::map<std::string, std::vector<std::string>> sheets_;  // sheet path -> its frame names
    std::set<std::string> missing_;                           // names already reported
    SpriteFrame* placeholder_ = nullptr;                      // retained
};

}  // namespace eng
