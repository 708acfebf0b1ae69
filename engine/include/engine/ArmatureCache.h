#pragma once
// Armature descriptions by file ("*.ExportJson" and skeleton ".json" paths; the JSON schema is in
// docs/FORMATS.md, section "Armatures"). An armature is a set of bones (sprites in a parent tree)
// and named motions, each a frame range of one timeline over the bones.

#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Timeline.h"

namespace eng {

struct ArmatureBone {
    std::string name;
    std::string parent;  // "" for a bone on the armature itself
    std::string frame;   // sheet frame shown, "" for none
    std::string file;    // or a picture file
    Vec2 position;
    float rotation = 0.f;
    Vec2 scale{1.f, 1.f};
    int z = 0;
};

struct ArmatureMotion {
    std::string name;
    bool loop = false;
};

class ArmatureData : public Ref {
public:
    static ArmatureData* create();
    bool init() { return true; }
    std::string name;
    std::vector<ArmatureBone> bones;  // parents before children
    std::vector<ArmatureMotion> motions;
    RefPtr<Timeline> timeline;  // track and event node paths are bone paths ("body/arm")
    const ArmatureMotion* findMotion(const std::string& motion) const;
    // The path of a bone below the armature ("body/arm").
    std::string bonePath(const std::string& bone) const;

    ArmatureData() = default;
};

class ArmatureCache {
public:
    static ArmatureCache& get();
    // Loads and keeps the file's armature under its name and under the path; false with a log
    // line (path and place of the fault) when missing or malformed.
    bool addArmatureFile(const std::string& path);
    // Parses without caching (validation, fuzzing); null with `error` set on a fault.
    static ArmatureData* parse(const std::vector<unsigned char>& bytes, const std::string& path,
                               std::string& error);
    ArmatureData* getArmature(const std::string& nameOrPath) const;
    void removeArmatureFile(const std::string& path);
    void removeAll();

private:
    std::map<std::string, RefPtr<ArmatureData>> byName_;
    std::map<std::string, std::string> nameOfPath_;
};

}  // namespace eng
