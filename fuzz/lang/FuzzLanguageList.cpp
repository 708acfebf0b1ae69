// Arbitrary bytes as the language list, and as the device's language tag: the list never holds more
// than its slots or a number outside the table, and the tag parser and device rule stay in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "ui/lang/DeviceLocale.h"
#include "ui/lang/LanguageList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto list = lang::readLanguageList(text, "fuzz");
    if (list.size() > static_cast<size_t>(lang::kNameSlots))
        std::abort();
    for (const auto& e : list)
        if (e.type < 0 || e.type >= lang::kLanguageCount || !e.isSupport)
            std::abort();
    std::string language, country;
    if (DeviceLocale::parseTag(text, language, country)) {
        if (language.size() < 2 || language.size() > 3 || country.size() > 2)
            std::abort();
    }
    // --lang's country: the tag's region or the language's usual one, never more than two letters.
    if (DeviceLocale::localeForTag(text, language, country) && country.size() > 2)
        std::abort();
    DeviceLocale::parsePosixLocale(text, language, country);
    const int type = lang::fromDevice(text, text.substr(text.size() / 2));
    if (type < 0 || type >= lang::kLanguageCount)
        std::abort();
    if (std::string(lang::fileName(type)).empty())
        std::abort();
    return 0;
}
