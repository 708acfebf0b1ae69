#pragma once
// Frames of the loaded sprite sheets by frame name ("new_common/mask.9.png").

#include <string>

namespace eng {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache& get();
    // Loads a sheet ("*.plist" path; the picture is the same path with ".png"); false when unreadable.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plistPath);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;
    void removeAll();
};

}  // namespace eng
