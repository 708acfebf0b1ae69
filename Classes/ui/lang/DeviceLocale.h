#pragma once
// The device's language and country, as the platform reports them ("getCurrentLanguage",
// "getCurrentCountry" of the function library), unless a run sets them (--lang CODE[-COUNTRY]).

#include <string>

class DeviceLocale {
public:
    // Two-letter language code in lower case ("" when the platform does not say).
    static std::string language();
    // Two-letter country code in lower case ("" when unknown).
    static std::string country();

    // Sets both for the rest of the run; an empty language clears the setting.
    static void setOverride(const std::string& language, const std::string& country);
    static bool hasOverride();
    // "pt-BR", "pt_BR", "zh-Hant-TW" or "de": false for anything that is not two or three letters
    // optionally followed by a script and/or a region.
    static bool parseTag(const std::string& tag, std::string& language, std::string& country);
    // The country a language is most often spoken in, for a tag without a region ("de" -> "de",
    // "en" -> "us", "ja" -> "jp", "sv" -> "se"); "" for a language the table does not know.
    static std::string likelyCountry(const std::string& language);
    // A tag's language and country, the country from likelyCountry() when the tag names none:
    // "de" -> de/de, "en-US" -> en/us, "en-GB" -> en/gb. False for a tag parseTag() refuses.
    static bool localeForTag(const std::string& tag, std::string& language, std::string& country);
    // A POSIX locale name ("de_DE.UTF-8", "C"); "C" and "POSIX" read as English without a country.
    static void parsePosixLocale(const std::string& name, std::string& language, std::string& country);
    // The desktop's locale from LC_ALL, LC_MESSAGES and LANG, in that order.
    static void desktopLocale(std::string& language, std::string& country);
};
