/*
 * Turns armature JSON into ArmatureData and keeps it under two keys, the armature's name and its
 * file path. parse() checks bones first, then reads the timeline and rewrites its bone names into
 * node paths, because TimelinePlayer looks nodes up by path. addArmatureFile() stores a result
 * only after parse() accepted the whole file. nameOfPath_ remembers which name each path brought
 * in, so that removal can undo both entries.
 */
#include "engine/ArmatureCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "layout/JsonRead.h"

namespace eng {

ArmatureData* ArmatureData::create() {
    return makeAutoreleased<ArmatureData>();
}

const ArmatureMotion* ArmatureData::findMotion(const std::string& motion) const {
    for (const auto& m : motions)
        if (m.name == motion)
            return &m;
    return nullptr;
}

// Walks from the bone up to its root and puts each parent in front: with hand under arm under
// body, "hand" becomes "arm/hand" and then "body/arm/hand". An unknown bone or parent gives an
// empty string, and so does an empty name. The guard bounds the walk by the number of bones, so
// parents that form a ring cannot keep it running.
std::string ArmatureData::bonePath(const std::string& bone) const {
    std::string path;
    std::string cur = bone;
    for (size_t guard = 0; !cur.empty() && guard <= bones.size(); ++guard) {
        const ArmatureBone* found = nullptr;
        for (const auto& b : bones)
            if (b.name == cur)
                found = &b;
        if (!found)
            return "";
        path = path.empty() ? cur : cur + "/" + path;
        cur = found->parent;
    }
    return path;
}

ArmatureCache& ArmatureCache::get() {
    static ArmatureCache cache;
    return cache;
}

ArmatureData* ArmatureCache::parse(const std::vector<unsigned char>& bytes, const std::string& path,
                                   std::string& error) {
    rapidjson::Document doc;
    if (!json::parse(bytes, doc, error))
        return nullptr;
    json::Reader r;
    RefPtr<ArmatureData> data(ArmatureData::create());
    // Starts at a value the check below refuses, so a version that stays unset does not pass as 1.
    int version = 0;
    r.integer(doc, "version", version, "");
    if (!r.failed() && version != 1)
        r.fail("", "unsupported version " + std::to_string(version));
    r.text(doc, "name", data->name, "");
    if (!r.failed() && data->name.empty())
        r.fail("", "an armature needs a name");
    if (!r.failed() && (!doc.HasMember("bones") || !doc["bones"].IsArray()))
        r.fail("", "\"bones\" is not an array");
    if (!r.failed()) {
        const auto& bones = doc["bones"];
        for (rapidjson::SizeType i = 0; i < bones.Size() && !r.failed(); ++i) {
            std::string where = "bones[" + std::to_string(i) + "]";
            const auto& b = bones[i];
            ArmatureBone bone;
            if (!b.IsObject()) {
                r.fail(where, "a bone is not an object");
                break;
            }
            r.text(b, "name", bone.name, where);
            r.text(b, "parent", bone.parent, where);
            r.text(b, "frame", bone.frame, where);
            r.text(b, "file", bone.file, where);
            float v[2] = {0, 0};
            r.vec(b, "position", v, 2, where);
            bone.position = Vec2(v[0], v[1]);
            float s[2] = {1, 1};
            r.vec(b, "scale", s, 2, where);
            bone.scale = Vec2(s[0], s[1]);
            r.num(b, "rotation", bone.rotation, where);
            r.integer(b, "z", bone.z, where);
            if (bone.name.empty())
                r.fail(where, "a bone needs a name");
            // The new bone is not in data->bones yet, so these loops compare it with earlier bones
            // alone. A bone that names itself or a later bone as parent is therefore refused,
            // which rules out rings and lets Armature::build attach bones in file order.
            for (const auto& other : data->bones)
                if (other.name == bone.name)
                    r.fail(where, "bone \"" + bone.name + "\" is named twice");
            bool parentKnown = bone.parent.empty();
            for (const auto& other : data->bones)
                if (other.name == bone.parent)
                    parentKnown = true;
            if (!parentKnown)
                r.fail(where, "the parent \"" + bone.parent + "\" is not an earlier bone");
            data->bones.push_back(bone);
        }
    }
    if (!r.failed() && !doc.HasMember("timeline"))
        r.fail("", "no \"timeline\"");
    RefPtr<Timeline> timeline(Timeline::create());
    if (!r.failed())
        json::readTimeline(doc["timeline"], *timeline, r, "timeline");
    if (!r.failed()) {
        // Motions are the timeline's ranges; each may carry its loop flag.
        const auto& anims = doc["timeline"];
        if (anims.HasMember("animations")) {
            for (rapidjson::SizeType i = 0; i < anims["animations"].Size(); ++i) {
                const auto& a = anims["animations"][i];
                ArmatureMotion m;
                m.name = a["name"].GetString();
                r.boolean(a, "loop", m.loop, "timeline/animations[" + std::to_string(i) + "]");
                data->motions.push_back(m);
            }
        }
        // Tracks and events name bones; the player finds nodes by their path below the armature.
        RefPtr<Timeline> resolved(Timeline::create());
        resolved->setFps(timeline->getFps());
        resolved->setDuration(timeline->getDuration());
        for (const auto& a : timeline->getAnimations()) resolved->addAnimation(a);
        for (size_t i = 0; i < timeline->getTracks().size() && !r.failed(); ++i) {
            TimelineTrack t = timeline->getTracks()[i];
            // A track has to name a bone: an empty nodePath also yields an empty path and fails
            // here.
            std::string bonePath = data->bonePath(t.nodePath);
            if (bonePath.empty())
                r.fail("timeline/tracks[" + std::to_string(i) + "]", "no bone \"" + t.nodePath + "\"");
            t.nodePath = bonePath;
            resolved->addTrack(std::move(t));
        }
        for (size_t i = 0; i < timeline->getEvents().size() && !r.failed(); ++i) {
            FrameEvent e = timeline->getEvents()[i];
            // An event may leave its node out. The path then stays empty, which TimelinePlayer
            // resolves to the armature itself.
            if (!e.nodePath.empty()) {
                std::string bonePath = data->bonePath(e.nodePath);
                if (bonePath.empty())
                    r.fail("timeline/events[" + std::to_string(i) + "]", "no bone \"" + e.nodePath + "\"");
                e.nodePath = bonePath;
            }
            resolved->addEvent(std::move(e));
        }
        data->timeline = resolved;
    }
    if (r.failed()) {
        error = r.error();
        return nullptr;
    }
    // The local reference ends with this return. The object lives on through the autorelease made
    // in create(), so the caller has to store it in an owning pointer to keep it.
    return data.get();
}

// A path that is already loaded returns true without reading the file again; removeArmatureFile()
// has to come first to pick up changed contents. A failed file leaves no entry, so a later call
// tries it anew.
bool ArmatureCache::addArmatureFile(const std::string& path) {
    if (nameOfPath_.count(path))
        return true;
    std::string error;
    ArmatureData* data = parse(FileUtils::get().getData(path), path, error);
    if (!data) {
        logWarning("ArmatureCache: %s is not a usable armature (%s); skipped", path.c_str(), error.c_str());
        return false;
    }
    // A second file with the same armature name takes the name over, while the first stays
    // reachable by its path.
    byName_[data->name] = data;
    byName_[path] = data;
    nameOfPath_[path] = data->name;
    return true;
}

ArmatureData* ArmatureCache::getArmature(const std::string& nameOrPath) const {
    auto it = byName_.find(nameOrPath);
    return it == byName_.end() ? nullptr : it->second.get();
}

void ArmatureCache::removeArmatureFile(const std::string& path) {
    auto it = nameOfPath_.find(path);
    if (it == nameOfPath_.end())
        return;
    auto named = byName_.find(it->second);
    auto byPath = byName_.find(path);
    // The name goes only if it still leads to this file's data. If a.json and b.json both define
    // "hero" and b.json was added last, removing a.json must leave "hero" pointing at b.json.
    if (named != byName_.end() && byPath != byName_.end() && named->second.get() == byPath->second.get()) {
        byName_.erase(named);
    }
    // Erased by key and not through byPath: when name and path are the same string, the erase
    // above has already removed that entry and invalidated the iterator.
    byName_.erase(path);
    nameOfPath_.erase(it);
}

void ArmatureCache::removeAll() {
    byName_.clear();
    nameOfPath_.clear();
}

}  // namespace eng
