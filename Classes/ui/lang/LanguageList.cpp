/*
 * Translates between language numbers, file names, device codes and the entries of a JSON list.
 * The number is the common key: kFileNames is indexed by it, while list names and device codes are
 * searched for and give one back, with 0 (English) when nothing matches. readLanguageList()
 * resolves its type names through parseListName() and keeps no state between calls.
 */
#include "ui/lang/LanguageList.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cctype>
#include <cstring>

#include "engine/Log.h"

namespace lang {

namespace {

// The position is the language number, so reordering or inserting entries would renumber the
// languages. The numbers 17 to 20 and 22 repeat "english".
const char* const kFileNames[kLanguageCount] = {
    "english",    "chinese", "chinese_tradition", "french",     "italian",  "german",
    "spanish",    "dutch",   "russian",           "korean",     "japanese", "hungarian",
    "portuguese", "arabic",  "norwegian",         "polish",     "turkish",  "english",
    "english",    "english", "english",           "vietnamese", "english",  "indonesian",
    "farsi",
};

// Names the list may use: the file names of the offered numbers.
const int kListNumbers[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 16, 21, 23, 24};

struct DeviceCode {
    const char* code;
    int type;
};
const DeviceCode kDeviceCodes[] = {
    {"zh", 1},  {"ja", 10}, {"fr", 3},  {"it", 4},  {"de", 5},  {"es", 6},  {"nl", 7},  {"ru", 8},
    {"hu", 11}, {"pt", 12}, {"ko", 9},  {"ar", 13}, {"nb", 14}, {"pl", 15}, {"tr", 16}, {"uk", 17},
    {"ro", 18}, {"bg", 19}, {"be", 20}, {"in", 23}, {"fa", 24}, {"vi", 21},
};

std::string lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const char* fileName(int type) {
    if (type < 1 || type >= kLanguageCount)
        return kFileNames[0];
    return kFileNames[type];
}

// A file name whose number is not in kListNumbers gives 0 as well: "german" returns 5, but
// "dutch", number 7, returns 0.
int parseListName(const std::string& name) {
    for (int n : kListNumbers)
        if (name == kFileNames[n])
            return n;
    return 0;
}

int fromDevice(const std::string& languageCode, const std::string& countryCode) {
    // Longer codes are cut, so "deu" matches "de"; an empty or one-letter code is accepted here
    // and then matches no row.
    const std::string code = lower(languageCode.substr(0, 2));
    int type = 0;
    for (const DeviceCode& d : kDeviceCodes)
        if (code == d.code) {
            type = d.type;
            break;
        }
    // Chinese is the one language split by country: "zh" with "TW" gives 2, with "CN" or an empty
    // country it stays 1.
    if (type == 1) {
        const std::string country = lower(countryCode);
        if (country == "hk" || country == "mo" || country == "sg" || country == "tw")
            type = 2;
    }
    return type;
}

std::vector<LanguageDisplayName> readLanguageList(const std::string& json, const std::string& origin) {
    std::vector<LanguageDisplayName> out;
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        eng::logWarning("languages: %s does not parse (%s at byte %zu); no language is offered",
                        origin.c_str(), rapidjson::GetParseError_En(doc.GetParseError()),
                        doc.GetErrorOffset());
        return out;
    }
    if (!doc.IsArray()) {
        eng::logWarning("languages: %s is not a list; no language is offered", origin.c_str());
        return out;
    }
    int odd = 0;
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject()) {
            ++odd;
            continue;
        }
        // A missing "support" counts as offered. A false or non-boolean one drops the element
        // quietly, without adding to odd.
        auto support = e.FindMember("support");
        if (support != e.MemberEnd() && !(support->value.IsBool() && support->value.GetBool()))
            continue;
        auto type = e.FindMember("type");
        auto name = e.FindMember("name");
        if (type == e.MemberEnd() || !type->value.IsString() || name == e.MemberEnd() ||
            !name->value.IsString()) {
            ++odd;
            continue;
        }
        // Checked only once an element is known to be usable, so the limit is hit by the 24th
        // usable one; skipped elements take no slot.
        if (static_cast<int>(out.size()) >= kNameSlots) {
            eng::logWarning("languages: %s offers more than %d languages; the rest are dropped",
                            origin.c_str(), kNameSlots);
            break;
        }
        LanguageDisplayName entry;
        // Passing the length keeps text with an embedded zero character whole. An unknown type
        // name is not refused: its entry is kept with number 0.
        entry.type = parseListName(std::string(type->value.GetString(), type->value.GetStringLength()));
        entry.name.assign(name->value.GetString(), name->value.GetStringLength());
        entry.isSupport = true;
        out.push_back(std::move(entry));
    }
    if (odd)
        eng::logWarning("languages: %s: %d element(s) without a \"type\" and \"name\" text skipped",
                        origin.c_str(), odd);
    return out;
}

}  // namespace lang
