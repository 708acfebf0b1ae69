/*
 * Loads JSON sheets into a table of frames and hands the frames out by name. A load first parses
 * the entire sheet into plain specs, then fetches the texture and checks bounds, and only then
 * registers frames, so a failed load adds none. The table owns one reference to each registered
 * frame, and sheets_ remembers which names a sheet brought so that they can be removed together.
 * Lookups that must show something fall back to one shared placeholder frame.
 */
#include "engine/SpriteFrameCache.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace eng {

namespace {

// Parsed values of one frame, held apart from the cache until the sheet has passed its checks.
struct FrameSpec {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size source;
};

// Reads an integer member; `where` names the fault for the log line.
bool readInt(const rapidjson::Value& obj, const char* key, bool required, int& out, std::string& where) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
        if (required)
            where = std::string(key) + " is missing";
        // An absent optional member counts as success and leaves `out` as the caller set it.
        return !required;
    }
    if (!it->value.IsInt()) {
        where = std::string(key) + " is not an integer";
        return false;
    }
    out = it->value.GetInt();
    return true;
}

// Fills `f` only once the checks have passed. Faults carry the path to the culprit: a frame "hero"
// without w gives "frames.hero.w is missing".
bool parseFrame(const std::string& name, const rapidjson::Value& v, FrameSpec& f, std::string& where) {
    std::string fault;
    if (!v.IsObject()) {
        where = "frames." + name + " is not an object";
        return false;
    }
    int x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, sw = 0, sh = 0;
    if (!readInt(v, "x", true, x, fault) || !readInt(v, "y", true, y, fault) ||
        !readInt(v, "w", true, w, fault) || !readInt(v, "h", true, h, fault) ||
        !readInt(v, "offsetX", false, ox, fault) || !readInt(v, "offsetY", false, oy, fault) ||
        !readInt(v, "sourceW", false, sw, fault) || !readInt(v, "sourceH", false, sh, fault)) {
        where = "frames." + name + "." + fault;
        return false;
    }
    // Offsets may be negative, since trimming can move the centre either way. A source size of 0
    // is let through and treated as not given.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || sw < 0 || sh < 0) {
        where = "frames." + name + " has a negative or empty rectangle";
        return false;
    }
    auto rot = v.FindMember("rotated");
    if (rot != v.MemberEnd()) {
        if (!rot->value.IsBool()) {
            where = "frames." + name + ".rotated is not true or false";
            return false;
        }
        f.rotated = rot->value.GetBool();
    }
    f.name = name;
    f.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
    f.offset = Vec2(static_cast<float>(ox), static_cast<float>(oy));
    // Each axis falls back by itself: w 40, h 30 and sourceW 64 without sourceH give a 64x30
    // source.
    f.source = Size(static_cast<float>(sw > 0 ? sw : w), static_cast<float>(sh > 0 ? sh : h));
    return true;
}

std::string defaultTexturePath(const std::string& plistPath) {
    std::string ext = fileExtension(plistPath);
    if (ext.empty())
        return plistPath + ".png";
    // Cuts exactly as many characters as the extension has. With an extension of "json",
    // "hud.json" loses four characters, keeps its dot and becomes "hud.png".
    return plistPath.substr(0, plistPath.size() - ext.size()) + "png";
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::get() {
    static SpriteFrameCache instance;
    return instance;
}

SpriteFrameCache::~SpriteFrameCache() {
    // Left to the process at exit: the frames' textures may outlive their GL context otherwise.
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    // A second load of the same path returns at once without reading the file, so a sheet has to
    // be removed before it can be reloaded.
    if (isSpriteFramesWithFileLoaded(plistPath))
        return true;
    std::string text = FileUtils::get().getString(plistPath);
    if (text.empty()) {
        logWarning("SpriteFrameCache: %s: missing or empty sheet", plistPath.c_str());
        return false;
    }
    rapidjson::Document doc;
    doc.Parse(text.data(), text.size());
    if (doc.HasParseError()) {
        logWarning("SpriteFrameCache: %s: offset %zu: %s", plistPath.c_str(), doc.GetErrorOffset(),
                   rapidjson::GetParseError_En(doc.GetParseError()));
        return false;
    }
    auto fail = [&plistPath](const std::string& where) {
        logWarning("SpriteFrameCache: %s: %s; nothing loaded", plistPath.c_str(), where.c_str());
        return false;
    };
    if (!doc.IsObject())
        return fail("the document is not an object");
    auto fmt = doc.FindMember("format");
    if (fmt == doc.MemberEnd() || !fmt->value.IsString() ||
        std::string(fmt->value.GetString()) != "corvanta-sheet")
        return fail("format is not \"corvanta-sheet\"");
    auto ver = doc.FindMember("version");
    if (ver == doc.MemberEnd() || !ver->value.IsInt() || ver->value.GetInt() != 1)
        return fail("version is not 1");
    std::string texturePath = defaultTexturePath(plistPath);
    auto tex = doc.FindMember("texture");
    if (tex != doc.MemberEnd()) {
        if (!tex->value.IsString() || tex->value.GetStringLength() == 0)
            return fail("texture is not a path");
        texturePath = tex->value.GetString();
    }
    auto framesIt = doc.FindMember("frames");
    if (framesIt == doc.MemberEnd() || !framesIt->value.IsObject())
        return fail("frames is missing or not an object");

    std::vector<FrameSpec> specs;
    for (auto m = framesIt->value.MemberBegin(); m != framesIt->value.MemberEnd(); ++m) {
        FrameSpec f;
        std::string where;
        std::string name(m->name.GetString(), m->name.GetStringLength());
        if (name.empty())
            return fail("a frame has an empty name");
        if (!parseFrame(name, m->value, f, where))
            return fail(where);
        specs.push_back(std::move(f));
    }

    Texture2D* texture = TextureCache::get().addImage(texturePath);
    // The bounds check needs the real picture's size, so it is left out for a placeholder. The
    // frames are still registered then, and their names resolve.
    if (!texture->isPlaceholder()) {
        for (const FrameSpec& f : specs) {
            // A rotated frame lies on its side in the picture, so width and height trade places: a
            // 30x50 frame at x = 100 needs a picture 150 wide, not 130.
            float usedW = f.rotated ? f.rect.size.height : f.rect.size.width;
            float usedH = f.rotated ? f.rect.size.width : f.rect.size.height;
            if (f.rect.origin.x + usedW > texture->getPixelsWide() ||
                f.rect.origin.y + usedH > texture->getPixelsHigh())
                return fail("frames." + f.name + " lies outside the " +
                            std::to_string(texture->getPixelsWide()) + "x" +
                            std::to_string(texture->getPixelsHigh()) + " picture " + texturePath);
        }
    }
    // This entry marks the sheet as loaded, even one without frames, so it is created only after
    // the last check that can fail.
    std::vector<std::string>& names = sheets_[plistPath];
    for (const FrameSpec& f : specs) {
        addSpriteFrame(SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.source), f.name);
        names.push_back(f.name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    // Retaining first keeps a frame alive when it replaces itself under the same name.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_[name] = frame;
    }
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto sheet = sheets_.find(plistPath);
    if (sheet == sheets_.end())
        return;
    for (const std::string& name : sheet->second) {
        auto it = frames_.find(name);
        if (it == frames_.end())
            continue;
        // Only the table's reference goes. A sprite still showing the frame holds its own.
        it->second->release();
        frames_.erase(it);
    }
    sheets_.erase(sheet);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
    return sheets_.count(plistPath) != 0;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameOrPlaceholder(const std::string& name) {
    if (SpriteFrame* f = getSpriteFrameByName(name))
        return f;
    // insert() tells whether the name is new, so a missing name is logged once until removeAll()
    // clears the set.
    if (missing_.insert(name).second)
        logWarning("SpriteFrameCache: no frame named '%s', showing a placeholder", name.c_str());
    if (!placeholder_) {
        Texture2D* tex = Texture2D::createPlaceholder("<missing frame>");
        placeholder_ = SpriteFrame::create(tex, Rect(0, 0, static_cast<float>(tex->getPixelsWide()),
                                                     static_cast<float>(tex->getPixelsHigh())));
        // create() returns an autoreleased frame, so this reference is what keeps the placeholder
        // between calls.
        placeholder_->retain();
    }
    return placeholder_;
}

void SpriteFrameCache::removeAll() {
    for (auto& kv : frames_) kv.second->release();
    frames_.clear();
    sheets_.clear();
    missing_.clear();
    if (placeholder_)
        placeholder_->release();
    placeholder_ = nullptr;
}

}  // namespace eng
