#include "platform/PlatformProperties.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/split.h"
#include "platform/RemoteDefaults.h"

namespace {

// Gives one decimal place, so 3.0f becomes "3.0"; a constant with finer digits would be rounded
// here.
std::string decimal(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

// Cuts blanks at both ends and keeps inner ones: "  a b " gives "a b". A text of blanks alone
// gives an empty one.
std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n\f\v";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos)
        return std::string();
    const size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

}  // namespace

const std::map<std::string, std::string>& PlatformProperties::defaults() {
    // Built on the first call, so the table is ready even for an object constructed during static
    // initialisation.
    static const std::map<std::string, std::string> kDefaults = {
        // Remote configuration the game reads.
        {"Types_cfg", "types_v1"},
        {"Magnet_Unlock", std::to_string(RemoteDefaults::kMagnetUnlockGames)},
        {"Magnet_CDTime", std::to_string(RemoteDefaults::kMagnetCDTimeSeconds)},
        {"Rotate_Gift_Unlock", "2"},
        {"Rotate_Gift_CDTime", "300"},
        {"Rotate_Gift_CountDown", std::to_string(RemoteDefaults::kRotateGiftCountDownSeconds)},
        {"Rotate_Gift_cfg", "3,1|5,2|8,3"},
        {"rate_switch", "true"},
        {"activity_level_guide", "true"},
        {"classic_adi_cfg", "300,60"},
        {"challenge_adi_cfg", "300,60"},
        {"ads_limit_banner", "10"},
        {"ads_limit_full_screen", "10"},
        {"relive_button_delay", decimal(RemoteDefaults::kReliveButtonDelaySeconds)},
        {"full_video_delay", decimal(RemoteDefaults::kFullVideoDelayMinutes)},
        // How the stand-in behaves.
        {"standin.network", "true"},
        {"standin.ads_filled", "true"},
        {"standin.ad_seconds", "0.2"},
        {"standin.video_seconds", "1.0"},
        {"standin.ads", "instant"},  // none | instant | overlay | fail | slow (AdsMode.h)
        {"standin.overlay_seconds", "3.0"},
        {"standin.slow_seconds", "8.0"},
        {"standin.banner_height", "100"},
        {"standin.version_name", "1.0.0"},
        {"standin.version_code", "1"},
        {"standin.country", ""},   // "": the desktop's locale
        {"standin.language", ""},  // "": the desktop's locale
        {"standin.consent_received", "true"},
        {"standin.eea", "false"},
        {"standin.game_service", "true"},  // true, sign_in, false or failing
        {"standin.game_service_seconds", "0.2"},
        {"standin.achievements", ""},
    };
    return kDefaults;
}

PlatformProperties::PlatformProperties() : values_(defaults()) {}

int PlatformProperties::parse(const std::string& text) {
    int settings = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Trimming also removes the '\r' that CRLF line ends leave behind, since load() reads the
        // file in binary mode.
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#' || t[0] == '!')
            continue;
        // The first '=' splits the line, so "a=b=c" sets "a" to "b=c".
        const size_t eq = t.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        const std::string key = trim(t.substr(0, eq));
        if (key.empty())
            continue;
        // An empty value is a setting too: "standin.ads=" replaces the default with an empty text.
        // When a key is repeated the last line wins, yet each of its lines is counted.
        values_[key] = trim(t.substr(eq + 1));
        ++settings;
    }
    return settings;
}

bool PlatformProperties::load(const std::string& dataDir) {
    // Reset before the file is opened, so a failed open leaves the plain defaults, and nothing
    // from an earlier load() or set() survives.
    values_ = defaults();
    std::ifstream f(dataDir + "/" + kFileName, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream text;
    text << f.rdbuf();
    parse(text.str());
    return true;
}

// An unset key and a key set to an empty text both read as empty; has() tells them apart.
std::string PlatformProperties::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

int PlatformProperties::parseInt(const std::string& text) {
    // Whole-text decimal, as Java's Integer.parseInt reads it: anything else is 0.
    const std::string t = trim(text);
    if (t.empty())
        return 0;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // Trailing text such as "12x" leaves *end on the 'x'. The range test is needed because long
    // long is wider than int: "3000000000" gives 0, not a truncated number.
    if (*end != '\0' || errno == ERANGE || v > INT_MAX || v < INT_MIN)
        return 0;
    return static_cast<int>(v);
}

float PlatformProperties::parseFloat(const std::string& text) {
    const std::string t = trim(text);
    if (t.empty())
        return 0.f;
    char* end = nullptr;
    const float v = std::strtof(t.c_str(), &end);
    // Java accepts a trailing f/F/d/D; nothing else may follow.
    if (*end == 'f' || *end == 'F' || *end == 'd' || *end == 'D')
        ++end;
    // strtof returns infinity on overflow and also reads "inf" and "nan"; the finite test turns
    // all of these into 0.
    if (*end != '\0' || !std::isfinite(v))
        return 0.f;
    return v;
}

bool PlatformProperties::parseBool(const std::string& text) {
    std::string t = trim(text);
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes, hence the cast to unsigned char.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t == "true" || t == "1" || t == "yes";
}

int PlatformProperties::getInt(const std::string& key) const {
    return parseInt(get(key));
}
float PlatformProperties::getFloat(const std::string& key) const {
    return parseFloat(get(key));
}
bool PlatformProperties::getBool(const std::string& key) const {
    return parseBool(get(key));
}

// For "300,60", index 1 gives 60 and index 2 gives 0. For a single "10" the index is not looked
// at, so 10 comes back even for index 5, while an unset key gives 5.
int PlatformProperties::getIntElement(const std::string& key, int index) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return index;
    if (it->second.find(',') == std::string::npos)
        return parseInt(it->second);
    const std::vector<std::string> parts = split(it->second, ",");
    return index >= 0 && static_cast<size_t>(index) < parts.size()
               ? parseInt(parts[static_cast<size_t>(index)])
               : 0;
}
