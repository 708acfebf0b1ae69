#pragma once
// The settings file of the desktop platform stand-in, "platform.properties": one "key=value" per
// line, blanks around key and value trimmed, lines starting with "#" or "!" and lines without a key
// skipped. Remote configuration values use their remote names; the stand-in's own behaviour uses
// "standin." keys. Every key has a built-in default, so a missing or broken file still gives a
// playable configuration. The Java stand-in reads the same file by the same rules.

#include <map>
#include <string>

class PlatformProperties {
public:
    static constexpr const char* kFileName = "platform.properties";

    PlatformProperties();  // the defaults

    // Layers the text's settings over the current values; returns how many lines were settings.
    int parse(const std::string& text);
    // Reads "<dataDir>/platform.properties" over the defaults; false (defaults kept) when unreadable.
    bool load(const std::string& dataDir);
    void set(const std::string& key, const std::string& value) { values_[key] = value; }

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Empty when unset.
    std::string get(const std::string& key) const;
    // Decimal integer; 0 for unset or not a number.
    int getInt(const std::string& key) const;
    // Element `index` of a comma-separated value; the value itself when it is single; `index` when
    // the key is unset; 0 for an index outside the list.
    int getIntElement(const std::string& key, int index) const;
    float getFloat(const std::string& key) const;
    // "true", "1" or "yes" (any case).
    bool getBool(const std::string& key) const;

    static int parseInt(const std::string& text);
    static float parseFloat(const std::string& text);
    static bool parseBool(const std::string& text);

    const std::map<std::string, std::string>& values() const { return values_; }
    static const std::map<std::string, std::string>& defaults();

private:
    std::map<std::string, std::string> values_;
};
