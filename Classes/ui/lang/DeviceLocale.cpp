/*
 * Answers which language and country the run uses, from an override if one is set and otherwise
 * from the platform, and turns locale strings into lower-case pairs of the same kind. The override
 * flag and its two strings share one mutex, which is released before the platform is asked.
 * Parsing is layered: parseTag() splits and validates, localeForTag() adds a likely country, and
 * desktopLocale() picks an environment variable for parsePosixLocale(), which strips the suffix
 * before it parses.
 */
#include "ui/lang/DeviceLocale.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/CJavaHelper.h"
#include "platform/CSingleton.h"

namespace {

std::mutex g_mutex;
bool g_override = false;
std::string g_language, g_country;

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool allAlpha(const std::string& s) {
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    // The loop alone would accept an empty string, so it is refused here.
    return !s.empty();
}

// Only letters, at most a few: anything else from the platform reads as unknown.
std::string cleanCode(const std::string& s) {
    std::string t = lower(s);
    if (t.size() > 3 || !allAlpha(t))
        return std::string();
    // Indonesian: newer platforms say "id", the game's table (like older phones) "in".
    if (t == "id")
        return "in";
    return t;
}

}  // namespace

std::string DeviceLocale::language() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_override)
            return g_language;
    }
    return cleanCode(
        CSingleton<CJavaHelper>::getInstance()->callStaticStringVoidFunction("getCurrentLanguage"));
}

std::string DeviceLocale::country() {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_override)
            return g_country;
    }
    return cleanCode(
        CSingleton<CJavaHelper>::getInstance()->callStaticStringVoidFunction("getCurrentCountry"));
}

void DeviceLocale::setOverride(const std::string& language, const std::string& country) {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The language alone decides: when it is empty, the country given with it is ignored too and
    // both getters go back to the platform.
    g_override = !language.empty();
    g_language = lower(language);
    g_country = lower(country);
}

bool DeviceLocale::hasOverride() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_override;
}

bool DeviceLocale::parseTag(const std::string& tag, std::string& language, std::string& country) {
    language.clear();
    country.clear();
    std::string parts[3];
    int n = 0;
    size_t start = 0;
    // The bound includes tag.size(), so a trailing separator yields an empty last part, which is
    // refused below: "de-" fails instead of reading as "de".
    while (start <= tag.size()) {
        size_t sep = tag.find_first_of("-_", start);
        // A fourth part is refused before it could be written past the end of the array.
        if (n == 3)
            return false;
        parts[n++] = tag.substr(start, sep == std::string::npos ? std::string::npos : sep - start);
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    if (parts[0].size() < 2 || parts[0].size() > 3 || !allAlpha(parts[0]))
        return false;
    std::string region;
    // A script counts only directly after the language: "zh-Hant-TW" gives zh and tw, while
    // "zh-TW-Hant" is refused. A second region is refused as well.
    for (int i = 1; i < n; ++i) {
        const std::string& p = parts[i];
        if (p.size() == 4 && allAlpha(p) && i == 1 && n >= 2)
            continue;  // a script ("Hant"); the region decides
        if (p.size() == 2 && allAlpha(p) && region.empty()) {
            region = p;
            continue;
        }
        return false;
    }
    // The outputs are filled only once all parts have passed, so a refused tag leaves both empty.
    language = lower(parts[0]);
    country = lower(region);
    return true;
}

std::string DeviceLocale::likelyCountry(const std::string& language) {
    // The game's languages, then the other languages of the consent countries.
    static const char* const kTable[][2] = {
        {"en", "us"}, {"zh", "cn"}, {"ja", "jp"}, {"fr", "fr"}, {"it", "it"}, {"de", "de"}, {"es", "es"},
        {"nl", "nl"}, {"ru", "ru"}, {"hu", "hu"}, {"pt", "pt"}, {"ko", "kr"}, {"ar", "sa"}, {"nb", "no"},
        {"pl", "pl"}, {"tr", "tr"}, {"uk", "ua"}, {"ro", "ro"}, {"bg", "bg"}, {"be", "by"}, {"in", "id"},
        {"id", "id"}, {"fa", "ir"}, {"vi", "vn"}, {"sv", "se"}, {"da", "dk"}, {"fi", "fi"}, {"el", "gr"},
        {"cs", "cz"}, {"sk", "sk"}, {"sl", "si"}, {"et", "ee"}, {"lv", "lv"}, {"lt", "lt"}, {"hr", "hr"},
        {"mt", "mt"}, {"ga", "ie"}, {"lb", "lu"}};
    // Callers may pass any case. Indonesian is in the table as both "in" and "id", so either code
    // finds its country.
    const std::string l = lower(language);
    for (const auto& row : kTable)
        if (l == row[0])
            return row[1];
    return std::string();
}

bool DeviceLocale::localeForTag(const std::string& tag, std::string& language, std::string& country) {
    if (!parseTag(tag, language, country))
        return false;
    if (country.empty())
        country = likelyCountry(language);
    return true;
}

void DeviceLocale::parsePosixLocale(const std::string& name, std::string& language, std::string& country) {
    language.clear();
    country.clear();
    // Cuts the encoding and the modifier: "de_DE.UTF-8" and "de_DE@euro" both become "de_DE".
    // Without either, npos makes substr() take the whole name.
    std::string s = name.substr(0, name.find_first_of(".@"));
    if (s.empty())
        return;
    if (s == "C" || s == "POSIX") {
        language = "en";
        return;
    }
    std::string l, c;
    if (parseTag(s, l, c)) {
        language = l;
        country = c;
    }
}

void DeviceLocale::desktopLocale(std::string& language, std::string& country) {
    language.clear();
    country.clear();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset. The first non-empty one ends the search even if it
        // does not parse: LC_ALL=xyz123 leaves both outputs empty without a look at LANG.
        if (v && *v) {
            parsePosixLocale(v, language, country);
            return;
        }
    }
}
