// Arbitrary bytes as a string table file: no input may crash the reader, a text that does not load
// must leave the table as it was, and every key read back gives its value or itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "ui/lang/CStrinCfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    CStrinCfg table;  // no asset folder: starts empty
    table.mergeXml("<string><item key=\"keep\" value=\"kept\"/></string>", "seed");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int read = table.mergeXml(text, "fuzz");
    if (read < 0 || table.table().size() > 1 + static_cast<size_t>(read))
        std::abort();
    if (!table.has("keep"))
        std::abort();
    for (const auto& kv : table.table())
        if (table[kv.first] != kv.second)
            std::abort();
    const std::string missing = "\x01missing" + text.substr(0, 16);
    if (!table.has(missing) && table[missing] != missing)
        std::abort();
    return 0;
}
