#include "board/generator/BaseCellTypeMgr.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace {

// Integers of an array; other elements are skipped. Reals are truncated, as the phone build reads them.
std::vector<int> intList(const rapidjson::Value& arr) {
    std::vector<int> out;
    for (const auto& v : arr.GetArray()) {
        if (v.IsInt())
            out.push_back(v.GetInt());
        else if (v.IsNumber())
            out.push_back(static_cast<int>(v.GetDouble()));
    }
    return out;
}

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
            w = 0;
        }
        out.push_back(w);
    }
    return out;
}

int intMember(const rapidjson::Value& obj, const char* key, int fallback) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
}

bool boolMember(const rapidjson::Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

int weightAt(const std::vector<int>& w, size_t i) {
    return i < w.size() ? w[i] : -1;
}

bool inRange(int s, int min, int max) {
    return min <= s && (s <= max || max == -1);
}

}  // namespace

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
    if (loadFinishCallback_)
        loadFinishCallback_();
}

void BaseCellTypeMgr::initWithFile(const std::string& file) {
    eng::FileUtils& files = eng::FileUtils::get();
    if (!files.isFileExist(file)) {
        eng::logWarning("%s: piece configuration %s not found; single squares only", name_.c_str(),
                        file.c_str());
        return;
    }
    initWithData(files.getString(file));
}

void BaseCellTypeMgr::initWithData(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        eng::logWarning("%s: %s is not JSON (%s at offset %zu); configuration unchanged", name_.c_str(),
                        fileName_.c_str(), rapidjson::GetParseError_En(doc.GetParseError()),
                        doc.GetErrorOffset());
        return;
    }
    if (!doc.IsObject()) {
        eng::logWarning("%s: %s is not a JSON object; configuration unchanged", name_.c_str(),
                        fileName_.c_str());
        return;
    }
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
            ++i;
            if (!lv.IsObject())
                continue;
            LevelInfo info;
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
    version_ = intMember(doc, "version", version_);
    idGroups_ = std::move(groups);
    levels_ = std::move(levels);
    forces_ = std::move(forces);
}

std::vector<int> BaseCellTypeMgr::getRandomIds(const std::vector<int>& weights) {
    long sum = 0;
    for (int w : weights) sum += w > 0 ? w : 0;
    if (sum <= 0) {
        // A range whose weights add up to nothing cannot draw; the caller moves on.
        eng::logWarning("BaseCellTypeMgr::getRandomIds weights sum to 0, skipped");
        return {};
    }
    int r = eng::Random::get().nextInt(1, static_cast<int>(sum));
    for (size_t k = 0; k < weights.size(); ++k) {
        if (weights[k] < r) {
            r -= weights[k];
            continue;
        }
        if (k >= idGroups_.size()) {
            eng::logError("config error !!!");
            continue;
        }
        if (idGroups_[k].empty()) {
            // The tray cannot pick from an empty group; treat it like a missing one.
            eng::logWarning("BaseCellTypeMgr::getRandomIds group %zu is empty, skipped", k);
            continue;
        }
        eng::logTrace("BaseCellTypeMgr::getRandomIds rand_weight:%d, toindex:%d", r, static_cast<int>(k));
        return idGroups_[k];
    }
    return {};
}

std::vector<int> BaseCellTypeMgr::getCanRandomIds(int score) {
    if (levels_.empty()) {
        if (fileName_.empty()) {
            eng::logError("BaseCellTypeMgr:getCanRandomIds error!!!!!!!");
            return {0};
        }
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
    if (!idGroups_.empty() && !idGroups_[0].empty())
        return idGroups_[0];
    return {0};
}

std::vector<int> BaseCellTypeMgr::getForceRandomIds(int alreadyScore, int newScore, int reviveLeft) {
    for (const ForceInfo& rule : forces_) {
        if (rule.is_all && !adsLoadState_)
            continue;
        if (rule.need_revive_times > reviveLeft)
            continue;
        if (reviveLeft == 2 && rule.need_revive)
            continue;
        int s = newScore + (rule.is_all ? alreadyScore : 0);
        if (!inRange(s, rule.min, rule.max))
            continue;
        std::vector<int> ids = getRandomIds(rule.weights);
        if (ids.empty())
            continue;
        eng::logWarning(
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
