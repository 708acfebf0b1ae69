/*
 * Reads a JSON configuration of piece-type groups and weighted score ranges, then draws one group
 * of types for a given score. initWithFile checks the text and logs a fault, but initWithData
 * still takes the parts it can read. getForceRandomIds tries the special rules and may come back
 * empty, while getCanRandomIds tries the score levels and falls back until it has something to
 * return. Both draw through getRandomIds, where a weight's position in its list is the index of
 * its group in idGroups_. Load before drawing: with no file name set, the only answer is the list
 * {0}.
 */
#include "board/generator/BaseCellTypeMgr.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>

#include "board/CellShapes.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

// Integers of an array; other elements are skipped. Reals are truncated, as the phone build reads them.
std::vector<int> intList(const rapidjson::Value& arr) {
    std::vector<int> out;
    for (const auto& v : arr.GetArray()) {
        // IsInt is false for 3.0 as well as for 3.7, so both take the second branch and come out
        // as 3.
        if (v.IsInt())
            out.push_back(v.GetInt());
        else if (v.IsNumber() && std::fabs(v.GetDouble()) < 2147483647.0)
            out.push_back(static_cast<int>(v.GetDouble()));  // a number past int is no piece type: skipped
    }
    return out;
}

// A missing or non-array list gives an empty result, which getRandomIds sums to 0, so that level
// or rule is passed over. The where text only labels the warning.
std::vector<int> weightList(const rapidjson::Value& obj, const std::string& where) {
    std::vector<int> out;
    auto it = obj.FindMember("group_weights");
    if (it == obj.MemberEnd() || !it->value.IsArray())
        return out;
    for (const auto& v : it->value.GetArray()) {
        if (!v.IsInt())
            continue;
        int w = v.GetInt();
        if (w < 0) {
            // A negative weight would push the drawn number past the total; count it as 0.
            eng::logWarning("BaseCellTypeMgr: %s has a negative weight %d, read as 0", where.c_str(), w);
            // The entry stays in the list as 0 instead of being dropped, so the weights after it
            // keep their group index.
            w = 0;
        }
        out.push_back(w);
    }
    return out;
}

// A value of another type, a string or 3.0 for example, counts as absent and gives the fallback.
int intMember(const rapidjson::Value& obj, const char* key, int fallback) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

// Only a literal true counts; an absent member, 1 or "true" reads as false.
bool boolMember(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

// Serves the trace lines, which print five weights however short the list is; -1 marks a missing
// one.
int weightAt(const std::vector<int>& w, size_t i) {
    return i < w.size() ? w[i] : -1;
}

// Both ends are inclusive and a max of -1 means no upper end: with min 100 and max -1, 99 is out
// and 100 and everything above is in.
bool inRange(int s, int min, int max) {
    return min <= s && (s <= max || max == -1);
}

}  // namespace

// The tables are emptied first, so a file that cannot be read leaves none of the previous file's
// groups or rules behind. The star rate and version are not reset and keep their values unless the
// new file gives others. isLoaded_ becomes true even when the file was missing.
void BaseCellTypeMgr::loadConfiguration(const std::string& file) {
    idGroups_.clear();
    levels_.clear();
    forces_.clear();
    fileName_ = file;
    initWithFile(file);
    isLoaded_ = true;
}

void BaseCellTypeMgr::init(const std::string& file) {
    loadConfiguration(file);
    eng::logTrace("Current Version: %d", version_);
    // Runs after the tables are filled, so the callback can already draw. It runs after a failed
    // load too.
    if (loadFinishCallback_)
        loadFinishCallback_();
}

void BaseCellTypeMgr::initWithFile(const std::string& file) {
    eng::FileUtils& files = eng::FileUtils::get();
    if (!files.isFileExist(file)) {
        complainOnce(true, name_ + ": piece configuration " + file + " not found; single squares only");
        return;
    }
    const std::string text = files.getString(file);
    std::string why;
    // The check only decides what is logged. A file with one bad level can still supply its other
    // levels, so the text is loaded either way.
    if (!checkConfiguration(text, why))
        complainOnce(true, name_ + ": piece configuration " + file + " is unusable (" + why +
                               "); pieces may be single squares only");
    initWithData(text);
}

void BaseCellTypeMgr::complainOnce(bool error, const std::string& line) {
    // The whole text is the key, so getCanRandomIds can retry a bad file on every draw without
    // repeating the log line, while another file name or fault is still reported.
    if (!complained_.insert(line).second)
        return;
    // The line goes in as an argument, not as the format, because a percent sign in a file name
    // would otherwise be read as a conversion.
    if (error)
        eng::logError("%s", line.c_str());
    else
        eng::logWarning("%s", line.c_str());
}

void BaseCellTypeMgr::initWithData(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        complainOnce(false, name_ + ": " + fileName_ + " is not JSON (" +
                                rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                                std::to_string(doc.GetErrorOffset()) + "); configuration unchanged");
        return;
    }
    if (!doc.IsObject()) {
        complainOnce(false, name_ + ": " + fileName_ + " is not a JSON object; configuration unchanged");
        return;
    }
    // Everything is collected in locals and moved into the members at the end, so the early
    // returns above leave the current tables untouched.
    std::vector<std::vector<int>> groups;
    std::vector<LevelInfo> levels;
    std::vector<ForceInfo> forces;

    auto g = doc.FindMember("id_groups");
    if (g != doc.MemberEnd() && g->value.IsArray())
        for (const auto& grp : g->value.GetArray())
            if (grp.IsArray())
                groups.push_back(intList(grp));

    auto l = doc.FindMember("levels");
    if (l != doc.MemberEnd() && l->value.IsArray()) {
        size_t i = 0;
        for (const auto& lv : l->value.GetArray()) {
            // Counted before the skip, so that i - 1 is the entry's real position in the file when
            // a warning names it.
            ++i;
            if (!lv.IsObject())
                continue;
            LevelInfo info;
            // An entry without min and max becomes the range 0 to 0 and matches only a score of 0.
            info.min = intMember(lv, "min", 0);
            info.max = intMember(lv, "max", 0);
            info.weights = weightList(lv, "levels[" + std::to_string(i - 1) + "]");
            levels.push_back(std::move(info));
        }
    }

    auto f = doc.FindMember("force");
    if (f != doc.MemberEnd() && f->value.IsArray()) {
        size_t i = 0;
        for (const auto& fr : f->value.GetArray()) {
            ++i;
            if (!fr.IsObject())
                continue;
            ForceInfo info;
            auto d = fr.FindMember("desc");
            if (d != fr.MemberEnd() && d->value.IsString())
                info.desc = d->value.GetString();
            info.need_revive = boolMember(fr, "need_revive");
            info.need_revive_times = intMember(fr, "need_revive_times", 0);
            info.is_all = boolMember(fr, "is_all");
            info.min = intMember(fr, "min", 0);
            info.max = intMember(fr, "max", 0);
            info.weights = weightList(fr, "force[" + std::to_string(i - 1) + "]");
            forces.push_back(std::move(info));
        }
    }

    auto sr = doc.FindMember("star_rate");
    if (sr != doc.MemberEnd() && sr->value.IsNumber())
        starRate_ = static_cast<float>(sr->value.GetDouble());
    // Passing the current version as the fallback keeps it when the file has none.
    version_ = intMember(doc, "version", version_);
    idGroups_ = std::move(groups);
    levels_ = std::move(levels);
    forces_ = std::move(forces);
}

// Draws a group with a chance proportional to its weight, or returns an empty list when nothing
// can be drawn. Weights must not be negative, which weightList ensures.
std::vector<int> BaseCellTypeMgr::getRandomIds(const std::vector<int>& weights) {
    long sum = 0;
    for (int w : weights) sum += w > 0 ? w : 0;
    if (sum <= 0) {
        // A range whose weights add up to nothing cannot draw; the caller moves on.
        complainOnce(false, "BaseCellTypeMgr::getRandomIds weights sum to 0, skipped");
        return {};
    }
    // With weights 10, 0, 30 the sum is 40. A draw of 25 passes the first weight and becomes 15,
    // passes the 0 unchanged and stops at 30, giving group 2. Since r stays at least 1, a weight
    // of 0 is never chosen.
    int r = eng::Random::get().nextInt(1, static_cast<int>(sum));
    for (size_t k = 0; k < weights.size(); ++k) {
        if (weights[k] < r) {
            r -= weights[k];
            continue;
        }
        if (k >= idGroups_.size()) {
            complainOnce(true, "config error !!!");
            // r is not reduced here, so the draw moves on to the next later group whose weight
            // reaches what is left of r. If there is none, the result is empty.
            continue;
        }
        if (idGroups_[k].empty()) {
            // The tray cannot pick from an empty group; treat it like a missing one.
            complainOnce(false,
                         "BaseCellTypeMgr::getRandomIds group " + std::to_string(k) + " is empty, skipped");
            continue;
        }
        eng::logTrace("BaseCellTypeMgr::getRandomIds rand_weight:%d, toindex:%d", r, static_cast<int>(k));
        return idGroups_[k];
    }
    return {};
}

// Never returns an empty list. Levels are tried in file order and the first one that covers the
// score and can draw wins, so where ranges overlap the order matters.
std::vector<int> BaseCellTypeMgr::getCanRandomIds(int score) {
    if (levels_.empty()) {
        if (fileName_.empty()) {
            complainOnce(true, "BaseCellTypeMgr:getCanRandomIds error!!!!!!!");
            return {0};
        }
        // With no levels in memory the file is read again on each call, until a read supplies
        // some.
        initWithFile(fileName_);
    }
    for (const LevelInfo& lv : levels_) {
        if (!inRange(score, lv.min, lv.max))
            continue;
        std::vector<int> ids = getRandomIds(lv.weights);
        if (ids.empty())
            continue;
        eng::logTrace(
            "BaseCellTypeMgr.getCanRandomIds cur_score:%d, range:(%d, %d), weights(%d, %d, %d ,%d, %d)",
            score, lv.min, lv.max, weightAt(lv.weights, 0), weightAt(lv.weights, 1), weightAt(lv.weights, 2),
            weightAt(lv.weights, 3), weightAt(lv.weights, 4));
        return ids;
    }
    // Reached when the score lies in a gap between levels or no matching level could draw.
    if (!idGroups_.empty() && !idGroups_[0].empty())
        return idGroups_[0];
    return {0};
}

// The first rule that passes every test and can draw wins. An empty result means that no rule
// applied; unlike getCanRandomIds, this neither reloads the file nor falls back.
std::vector<int> BaseCellTypeMgr::getForceRandomIds(int alreadyScore, int newScore, int reviveLeft) {
    for (const ForceInfo& rule : forces_) {
        if (rule.is_all && !adsLoadState_)
            continue;
        if (rule.need_revive_times > reviveLeft)
            continue;
        if (reviveLeft == 2 && rule.need_revive)
            continue;
        // An is_all rule is measured on both scores together, the others on newScore alone. With
        // alreadyScore 3000 and newScore 200, a range of 0 to 500 matches only a rule without
        // is_all, since the sum is 3200.
        int s = newScore + (rule.is_all ? alreadyScore : 0);
        if (!inRange(s, rule.min, rule.max))
            continue;
        std::vector<int> ids = getRandomIds(rule.weights);
        if (ids.empty())
            continue;
        eng::logTrace(
            "BaseCellTypeMgr.getForceRandomIds alredyScore:%d, newScore:%d, retainReviveTime:%d, range:(%d, "
            "%d), "
            "weights(%d, %d, %d, %d, %d)",
            alreadyScore, newScore, reviveLeft, rule.min, rule.max, weightAt(rule.weights, 0),
            weightAt(rule.weights, 1), weightAt(rule.weights, 2), weightAt(rule.weights, 3),
            weightAt(rule.weights, 4));
        return ids;
    }
    return {};
}

namespace {

// The first fault of a weight list, or empty.
std::string weightFault(const rapidjson::Value& obj, const std::string& where, size_t groups, bool needDraw) {
    auto it = obj.FindMember("group_weights");
    if (it == obj.MemberEnd() || !it->value.IsArray())
        return where + ".group_weights is not an array";
    long sum = 0;
    rapidjson::SizeType k = 0;
    for (const auto& v : it->value.GetArray()) {
        const std::string at = where + ".group_weights[" + std::to_string(k) + "]";
        if (!v.IsInt())
            return at + " is not a whole number";
        if (v.GetInt() < 0)
            return at + " is negative";
        // Zeros past the last group are accepted: with two groups, 5, 5, 0 passes and 5, 5, 1
        // fails at index 2.
        if (v.GetInt() > 0 && k >= groups)
            return at + " weighs group " + std::to_string(k) + ", which does not exist";
        sum += v.GetInt();
        ++k;
    }
    // Levels must be able to draw. A force rule may add up to 0, and getForceRandomIds then passes
    // over it.
    if (needDraw && sum <= 0)
        return where + ".group_weights add up to 0";
    return "";
}

std::string rangeFault(const rapidjson::Value& obj, const std::string& where) {
    for (const char* key : {"min", "max"}) {
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd() || !it->value.IsInt())
            return where + "." + key + " is not a whole number";
    }
    // The loop above has proved that both members exist and are integers, which the lookups by key
    // rely on.
    const int min = obj["min"].GetInt(), max = obj["max"].GetInt();
    if (max != -1 && max < min)
        return where + ".max is below min";
    return "";
}

}  // namespace

// Stops at the first fault and describes it in error; no tables are changed. It is stricter than
// the loader: a type written as 3.0 fails here, though intList reads it as 3.
bool BaseCellTypeMgr::checkConfiguration(const std::string& text, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        error = std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                std::to_string(doc.GetErrorOffset());
        return false;
    }
    if (!doc.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    auto g = doc.FindMember("id_groups");
    if (g == doc.MemberEnd() || !g->value.IsArray() || g->value.Empty()) {
        error = "id_groups is not a non-empty array";
        return false;
    }
    // The groups are counted first because the weight checks below need the total.
    size_t groups = 0;
    for (const auto& grp : g->value.GetArray()) {
        const std::string at = "id_groups[" + std::to_string(groups) + "]";
        if (!grp.IsArray() || grp.Empty()) {
            error = at + " is not a non-empty array";
            return false;
        }
        for (const auto& id : grp.GetArray())
            if (!id.IsInt() || id.GetInt() < 0 || id.GetInt() >= CellShapes::kTypeCount) {
                error = at + " holds something that is not a piece type 0 to " +
                        std::to_string(CellShapes::kTypeCount - 1);
                return false;
            }
        ++groups;
    }
    auto l = doc.FindMember("levels");
    if (l == doc.MemberEnd() || !l->value.IsArray() || l->value.Empty()) {
        error = "levels is not a non-empty array";
        return false;
    }
    bool coversZero = false;
    size_t i = 0;
    for (const auto& lv : l->value.GetArray()) {
        const std::string at = "levels[" + std::to_string(i++) + "]";
        if (!lv.IsObject()) {
            error = at + " is not an object";
            return false;
        }
        error = rangeFault(lv, at);
        if (error.empty())
            error = weightFault(lv, at, groups, true);
        if (!error.empty())
            return false;
        // Reads min and max directly, which is possible only because rangeFault has just accepted
        // them. Only score 0 must be covered; gaps higher up pass, and getCanRandomIds answers
        // those with group 0.
        coversZero |= inRange(0, lv["min"].GetInt(), lv["max"].GetInt());
    }
    if (!coversZero) {
        error = "no level covers score 0";
        return false;
    }
    auto f = doc.FindMember("force");
    if (f != doc.MemberEnd()) {
        if (!f->value.IsArray()) {
            error = "force is not an array";
            return false;
        }
        i = 0;
        for (const auto& fr : f->value.GetArray()) {
            const std::string at = "force[" + std::to_string(i++) + "]";
            if (!fr.IsObject()) {
                error = at + " is not an object";
                return false;
            }
            error = rangeFault(fr, at);
            if (error.empty())
                error = weightFault(fr, at, groups, false);
            if (!error.empty())
                return false;
            // These flags may be left out, since the loader then reads them as false; only a wrong
            // type is a fault.
            for (const char* key : {"need_revive", "is_all"}) {
                auto it = fr.FindMember(key);
                if (it != fr.MemberEnd() && !it->value.IsBool()) {
                    error = at + "." + key + " is not true or false";
                    return false;
                }
            }
            auto t = fr.FindMember("need_revive_times");
            if (t != fr.MemberEnd() && !t->value.IsInt()) {
                error = at + ".need_revive_times is not a whole number";
                return false;
            }
        }
    }
    auto sr = doc.FindMember("star_rate");
    if (sr != doc.MemberEnd() &&
        (!sr->value.IsNumber() || sr->value.GetDouble() < 0 || sr->value.GetDouble() > 1)) {
        error = "star_rate is not a number from 0 to 1";
        return false;
    }
    auto v = doc.FindMember("version");
    if (v != doc.MemberEnd() && !v->value.IsInt()) {
        error = "version is not a whole number";
        return false;
    }
    error.clear();
    return true;
}
