#pragma once
// The language numbers of the game and the list of offered languages ("db/language_support.json").

#include <string>
#include <vector>

// One offered language.
struct LanguageDisplayName {
    int type = 0;      // language number
    std::string name;  // display name, as the list gives it
    bool isSupport = false;
};

namespace lang {

constexpr int kLanguageCount = 25;  // numbers 0 to 24
constexpr int kFontSlots = 23;      // fonts for the numbers 0 to 22
constexpr int kNameSlots = 23;      // display name slots

// File name used in paths ("english" for numbers outside 1..24).
const char* fileName(int type);
// Number of a name of the language list; any other name gives 0.
int parseListName(const std::string& name);
// The device rule: two-letter language code (only the first two letters count) and two-letter
// country code (any case).
int fromDevice(const std::string& languageCode, const std::string& countryCode);

// Reads the list's JSON text. Elements whose "support" exists and is not true are skipped; a text
// that does not parse or whose root is no array gives an empty list and one log line naming
// `origin`. At most kNameSlots entries are taken (the rest are logged and dropped).
std::vector<LanguageDisplayName> readLanguageList(const std::string& json, const std::string& origin);

}  // namespace lang
