/*
 * Parses JSON bytes and reads typed fields from them, up to a whole timeline. Reader methods do
 * not throw or return a status: they record a fault, and only the first one is kept. readTimeline
 * therefore tests failed() in its loops and leaves the final check to the caller. Since it fills
 * its output as it goes, a failed read can leave a partly built timeline. Absent fields keep the
 * value the caller put in beforehand, which is how defaults work.
 */
#include "layout/JsonRead.h"

#include <rapidjson/error/en.h>

namespace eng::json {

bool parse(const std::vector<unsigned char>& bytes, rapidjson::Document& doc, std::string& error) {
    if (bytes.empty()) {
        error = "empty or missing file";
        return false;
    }
    // The length is passed, so bytes needs no terminating NUL. The flag ends parsing after the
    // first complete value, so anything behind it is ignored.
    doc.Parse<rapidjson::kParseStopWhenDoneFlag>(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (doc.HasParseError()) {
        error = "offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (!doc.IsObject()) {
        error = "offset 0: the document is not an object";
        return false;
    }
    return true;
}

void Reader::fail(const std::string& place, const std::string& what) {
    // Later faults are dropped because they often follow from the first.
    if (error_.empty())
        error_ = (place.empty() ? std::string("(top)") : place) + ": " + what;
}

bool Reader::has(const rapidjson::Value& obj, const char* key) const {
    // The readers call this before obj[key], which RapidJSON does not allow for a missing member.
    // A value that is not an object counts as having no fields.
    return obj.IsObject() && obj.HasMember(key);
}

void Reader::num(const rapidjson::Value& obj, const char* key, float& out, const std::string& place) {
    if (!has(obj, key))
        return;
    const auto& v = obj[key];
    // Integers pass as well: 30 and 30.5 are both numbers here.
    if (!v.IsNumber())
        return fail(place, std::string("\"") + key + "\" is not a number");
    out = static_cast<float>(v.GetDouble());
}

void Reader::integer(const rapidjson::Value& obj, const char* key, int& out, const std::string& place) {
    if (!has(obj, key))
        return;
    const auto& v = obj[key];
    // Stricter than num: 5.0 is stored as a double and refused, as is a value outside the int
    // range.
    if (!v.IsInt())
        return fail(place, std::string("\"") + key + "\" is not an integer");
    out = v.GetInt();
}

void Reader::boolean(const rapidjson::Value& obj, const char* key, bool& out, const std::string& place) {
    if (!has(obj, key))
        return;
    const auto& v = obj[key];
    if (!v.IsBool())
        return fail(place, std::string("\"") + key + "\" is not true or false");
    out = v.GetBool();
}

void Reader::text(const rapidjson::Value& obj, const char* key, std::string& out, const std::string& place) {
    if (!has(obj, key))
        return;
    const auto& v = obj[key];
    if (!v.IsString())
        return fail(place, std::string("\"") + key + "\" is not a string");
    // The explicit length keeps text after an embedded NUL.
    out.assign(v.GetString(), v.GetStringLength());
}

void Reader::vec(const rapidjson::Value& obj, const char* key, float* out, size_t n,
                 const std::string& place) {
    if (!has(obj, key))
        return;
    const auto& v = obj[key];
    // The exact size is required, so the loop stays inside both the array and the n floats that
    // out must have room for.
    if (!v.IsArray() || v.Size() != n) {
        return fail(place,
                    std::string("\"") + key + "\" is not an array of " + std::to_string(n) + " numbers");
    }
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        // Elements before a bad one have already been written to out.
        if (!v[i].IsNumber())
            return fail(place, std::string("\"") + key + "\" holds a non-number");
        out[i] = static_cast<float>(v[i].GetDouble());
    }
}

namespace {
// How many numbers a key of this property holds; 0 means its value is text, a frame name.
size_t valueCount(TimelineProperty p) {
    switch (p) {
        case TimelineProperty::Position:
        case TimelineProperty::Scale:
            return 2;
        case TimelineProperty::Color:
            return 3;
        case TimelineProperty::SpriteFrame:
            return 0;
        default:
            return 1;
    }
}
}  // namespace

void readTimeline(const rapidjson::Value& obj, Timeline& out, Reader& r, const std::string& place) {
    if (!obj.IsObject())
        return r.fail(place, "the timeline is not an object");
    // Used when the file gives no fps.
    float fps = 60.f;
    int duration = 0;
    r.num(obj, "fps", fps, place);
    // Read before the arrays, because their frames are checked against it.
    r.integer(obj, "duration", duration, place);
    if (fps <= 0.f || fps > 1000.f)
        r.fail(place, "\"fps\" is out of range");
    if (duration < 0)
        r.fail(place, "\"duration\" is negative");
    out.setFps(fps);
    out.setDuration(duration);

    // An absent array is fine and gives null; a present non-array gives null and a fault. The
    // pointer refers into obj, so nothing is copied.
    auto arrayOf = [&](const char* key, const std::string& where) -> const rapidjson::Value* {
        if (!r.has(obj, key))
            return nullptr;
        if (!obj[key].IsArray()) {
            r.fail(where, std::string("\"") + key + "\" is not an array");
            return nullptr;
        }
        return &obj[key];
    };

    if (const auto* anims = arrayOf("animations", place)) {
        // Testing failed() here also skips the entries when an earlier field, such as fps, was
        // bad.
        for (rapidjson::SizeType i = 0; i < anims->Size() && !r.failed(); ++i) {
            std::string where = place + "/animations[" + std::to_string(i) + "]";
            const auto& a = (*anims)[i];
            AnimationRange range;
            if (!a.IsObject() || !r.has(a, "name")) {
                r.fail(where, "an animation needs a name");
                break;
            }
            r.text(a, "name", range.name, where);
            r.integer(a, "start", range.startFrame, where);
            r.integer(a, "end", range.endFrame, where);
            // Both ends are inclusive: with duration 60, a range of 0 to 60 or of 60 to 60 passes,
            // but 10 to 5 or 0 to 61 does not.
            if (range.startFrame < 0 || range.endFrame < range.startFrame || range.endFrame > duration) {
                r.fail(where, "the frame range lies outside the timeline");
            }
            out.addAnimation(range);
        }
    }
    if (const auto* events = arrayOf("events", place)) {
        for (rapidjson::SizeType i = 0; i < events->Size() && !r.failed(); ++i) {
            std::string where = place + "/events[" + std::to_string(i) + "]";
            const auto& e = (*events)[i];
            FrameEvent ev;
            if (!e.IsObject() || !r.has(e, "name")) {
                r.fail(where, "an event needs a name");
                break;
            }
            r.text(e, "name", ev.name, where);
            r.integer(e, "frame", ev.frame, where);
            r.text(e, "node", ev.nodePath, where);
            // An event may sit on the last frame itself, at frame == duration.
            if (ev.frame < 0 || ev.frame > duration)
                r.fail(where, "the frame lies outside the timeline");
            out.addEvent(ev);
        }
    }
    if (const auto* tracks = arrayOf("tracks", place)) {
        for (rapidjson::SizeType i = 0; i < tracks->Size() && !r.failed(); ++i) {
            std::string where = place + "/tracks[" + std::to_string(i) + "]";
            const auto& t = (*tracks)[i];
            if (!t.IsObject()) {
                r.fail(where, "a track is not an object");
                break;
            }
            TimelineTrack track;
            std::string prop;
            r.text(t, "node", track.nodePath, where);
            r.text(t, "property", prop, where);
            // Needed before the keys, since the property decides how each value is read. An absent
            // property arrives as empty text.
            if (!timelinePropertyFromName(prop, track.property)) {
                r.fail(where, "unknown property \"" + prop + "\"");
                break;
            }
            if (!r.has(t, "keys") || !t["keys"].IsArray()) {
                r.fail(where, "\"keys\" is not an array");
                break;
            }
            const auto& keys = t["keys"];
            size_t n = valueCount(track.property);
            // Lets the first key sit on frame 0 while refusing negative frames.
            int lastFrame = -1;
            for (rapidjson::SizeType k = 0; k < keys.Size() && !r.failed(); ++k) {
                std::string kw = where + "/keys[" + std::to_string(k) + "]";
                const auto& kv = keys[k];
                if (!kv.IsObject()) {
                    r.fail(kw, "a key is not an object");
                    break;
                }
                TimelineKey key;
                r.integer(kv, "frame", key.frame, kw);
                // Strictly rising, so duplicates fail too: for frames 0, 10, 10 the third key is
                // the fault.
                if (key.frame <= lastFrame || key.frame > duration)
                    r.fail(kw, "frames must rise inside the timeline");
                lastFrame = key.frame;
                if (n == 0) {
                    r.text(kv, "value", key.frameName, kw);
                } else if (n == 1) {
                    // true and false are accepted for any one-number property and stored as 1 and
                    // 0.
                    if (r.has(kv, "value") && kv["value"].IsBool()) {
                        key.v[0] = kv["value"].GetBool() ? 1.f : 0.f;
                    } else {
                        r.num(kv, "value", key.v[0], kw);
                    }
                } else {
                    r.vec(kv, "value", key.v, n, kw);
                }
                // The typed reads treat an absent field as fine, so a missing value has to be
                // caught separately.
                if (!r.has(kv, "value"))
                    r.fail(kw, "a key needs a value");
                std::string ease = "linear";
                r.text(kv, "ease", ease, kw);
                if (!easeFromName(ease, key.ease))
                    r.fail(kw, "unknown ease \"" + ease + "\"");
                // These values switch rather than blend, so Hold replaces the ease given. This
                // comes after the name check, so a misspelt ease is still a fault here.
                if (track.property == TimelineProperty::Visible ||
                    track.property == TimelineProperty::SpriteFrame) {
                    key.ease = Ease::Hold;
                }
                track.keys.push_back(key);
            }
            // Reached even if a key has just failed, so the track may hold a faulty key;
            // r.failed() tells whether out is usable.
            out.addTrack(std::move(track));
        }
    }
}

}  // namespace eng::json
